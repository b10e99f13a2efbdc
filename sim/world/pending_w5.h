#pragma once
// Stand-ins for the cab-instrument drawing that helper w5 is building in parallel; defined empty
// in pending_w5.cpp and removed when that work is merged.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

// The glow of a lit lamp at (X, Y, Z) in the caller's frame.
void DrawLampGlow(TEngineColor colour, std::int32_t alpha, float x, float y, float z, float angleX, float angleZ,
                  float scale);
