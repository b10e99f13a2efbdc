#pragma once
// Stand-ins for the train drawing, the route strip and the pause-menu drawing (branch w6): the
// mirror view, the head-up display and the on-screen texts call them. Defined empty in
// pending_w6.cpp until that branch lands.
#include <cstdint>

// The own train's cars and the second section's body.
void DrawTrainCars();
void DrawRouteMap(std::int16_t width, std::int16_t height, std::int16_t startX);
void DrawPauseMenu(std::int16_t alpha);
