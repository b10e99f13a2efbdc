// Empty stand-ins: w5 builds the sky and the rear-view mirrors.
#include "sim/world/pending_w5.h"

void DrawSky(float, float, float) {}
void RenderMirrorView() {}
