#pragma once
// Stand-ins for the cab-instrument, sky and mirror branch (w5): the rear-view mirrors that the
// start-up renders and the 2D pantograph symbol that the plan page shows. Defined EMPTY in
// pending_w5.cpp until that branch lands.
#include <cstdint>

// Renders the rear view into MirrorTexture; only while MirrorTexture is not 0.
void RenderMirrorView();

void DrawPantographIcon2D(std::int16_t x, std::int16_t y, double raise, float scale);
