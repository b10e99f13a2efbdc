#pragma once
// Cab-part drawing helpers that the train drawing calls and whose own module is not built yet.
// Each is defined EMPTY in pending_w5.cpp until the cab-part module takes its place.
#include <cstdint>

// A diamond pantograph at (x, y, z) in the caller's frame, turned by angle degrees about z,
// its head lifted by raise, the whole scaled by scale.
void DrawPantograph(float x, float y, float z, float angle, float raise, float scale);
