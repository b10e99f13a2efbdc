// Empty stand-ins: w5 builds the rear-view mirrors and the cab-part drawing helpers.
#include "sim/world/pending_w5.h"

void RenderMirrorView() {}

// Draws nothing until the cab-part helpers land.
void DrawPantograph(float, float, float, float, float, float) {}
