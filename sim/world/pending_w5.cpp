// Empty stand-ins; the sky and mirror drawing is built by w5.
#include "sim/world/pending_w5.h"

void DrawSky(float, float, float) {}
void RenderMirrorView() {}
