#pragma once
// Stand-ins for the drawing that helper w5 is building in parallel (rear-view mirrors in
// sim/world/sky_mirrors*, cab instruments); defined empty in pending_w5.cpp and removed when that
// work is merged.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

// Renders the rear view into MirrorTexture; only while MirrorTexture is not 0.
void RenderMirrorView();

// The glow of a lit lamp at (x, y, z) in the caller's frame.
void DrawLampGlow(TEngineColor colour, std::int32_t alpha, float x, float y, float z, float angleX, float angleZ,
                  float scale);
