#pragma once
// Stand-ins for the route strip and the pause-menu drawing (branch w6), called by the head-up
// display and the on-screen texts. Defined empty in pending_w6.cpp until that branch lands.
#include <cstdint>

void DrawRouteMap(std::int16_t width, std::int16_t height, std::int16_t startX);
void DrawPauseMenu(std::int16_t alpha);
