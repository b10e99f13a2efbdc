#pragma once
// The simulator's sound slots.
#include <cstdint>

// Sets the slot's gain (1.0 when outside 0..1) and plays it from the start.
void PlaySlot(std::int32_t slot, float gain);
