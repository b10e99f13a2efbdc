// Empty stand-ins: w5 builds the rear-view mirrors and the cab instruments.
#include "sim/world/pending_w5.h"

void RenderMirrorView() {}

void DrawPantographIcon2D(std::int16_t, std::int16_t, double, float) {}
