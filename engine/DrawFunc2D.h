#pragma once
// Internals of the 2D drawing module shared with the font and model code, and the pure geometry
// of sprite cells, circles and arcs.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/include/vextrel_exports.h"

namespace vx {

// glColor from an engine colour (0x00BBGGRR) and a separate alpha.
void SetGLColor(TEngineColor color, uint8_t alpha);

// Texture coordinates of sprite-sheet cell `frame` (from 1, row after row); 0 columns or rows count as 1.
struct SpriteCell {
  float S1, T1, S2, T2;
};
SpriteCell SpriteCellOf(uint8_t frame, uint8_t framesX, uint8_t framesY);

struct ScreenPixel {
  int32_t X, Y;
};
// The points DrawCircle2D sets (those on the screen, away from its left and top edge).
std::vector<ScreenPixel> CirclePoints(int32_t x, int32_t y, int32_t radius, int32_t resX, int32_t resY);
// The line segments DrawCircleArc2D draws (angles in 256 units per turn); radius 0 gives the centre once.
std::vector<std::pair<ScreenPixel, ScreenPixel>> ArcSegments(int32_t x, int32_t y, int32_t radius, int32_t start,
                                                             int32_t end, int32_t resX, int32_t resY);

}  // namespace vx
