#pragma once
// Exhaust smoke of the diesel units: the ten puffs of one emitter as camera-facing sprites.
#include <cstdint>

// The puffs of `emitter` (1..) at (x, y, z), the stack's place in the caller's frame.
void DrawExhaustSmoke(std::int8_t emitter, float x, float y, float z);
