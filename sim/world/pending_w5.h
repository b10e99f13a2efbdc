#pragma once
// Stand-ins for the cab-instrument drawing that helper w5 is building in parallel; defined empty
// in pending_w5.cpp and removed when that work is merged.
#include <cstdint>

// The glow of a lit lamp at (X, Y, Z) in the caller's frame.
void DrawLampGlow(std::int32_t Color, std::int32_t Alpha, float X, float Y, float Z, float AngleX, float AngleZ,
                  float Scale);
