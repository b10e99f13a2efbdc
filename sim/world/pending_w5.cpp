// Empty stand-ins: w5 builds the rear-view mirrors and the cab instruments.
#include "sim/world/pending_w5.h"

void RenderMirrorView() {}

void DrawLampGlow(TEngineColor, std::int32_t, float, float, float, float, float, float) {}
