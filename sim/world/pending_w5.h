#pragma once
// Stand-in for the cab-instrument branch (w5): the 2D pantograph symbol that the plan page
// shows. Defined EMPTY in pending_w5.cpp until that branch lands.
#include <cstdint>

void DrawPantographIcon2D(std::int16_t x, std::int16_t y, double raise, float scale);
