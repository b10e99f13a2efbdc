// The pure geometry of the 2D primitives: sprite cells, circle points and arc segments.
#include <cmath>
#include <numbers>

#include "engine/DrawFunc2D.h"

namespace vx {
namespace {
// Turns frame numbers, circles and arcs into texture coordinates and screen pixels without a
// single GL call, so the results depend on the arguments alone. The three functions share no
// state. Circles and arcs use the absolute value of the radius and subtract the sine, because
// screen y grows downwards.
constexpr double kPi = std::numbers::pi;
}  // namespace

SpriteCell SpriteCellOf(uint8_t frame, uint8_t framesX, uint8_t framesY) {
  const int fx = framesX == 0 ? 1 : framesX, fy = framesY == 0 ? 1 : framesY;
  // With 4 columns, frame 5 gives row (5+3)/4-1 = 1 and column 5-4-1 = 0, so S runs from 0 to
  // 0.25.
  const int row = (frame + fx - 1) / fx - 1;  // ceil(frame / framesX) - 1
  const int col = frame - fx * row - 1;
  return {static_cast<float>(col) / fx, static_cast<float>(row) / fy, static_cast<float>(col + 1) / fx,
          static_cast<float>(row + 1) / fy};
}

std::vector<ScreenPixel> CirclePoints(int32_t x, int32_t y, int32_t radius, int32_t resX, int32_t resY) {
  std::vector<ScreenPixel> pts;
  const double r = std::abs(static_cast<double>(radius));
  const double n = r * 2 * kPi;
  if (n <= 0) {  // radius 0: the centre alone, rather than a division by zero
    if (x > 0 && y > 0 && x < resX && y < resY) pts.push_back({x, y});
    return pts;
  }
  for (double i = 0; i <= n; i += 1) {
    // n is the circumference in pixels, so neighbouring points lie about one pixel of arc apart;
    // rounding can give the same pixel twice.
    const double a = i * 2 * kPi / n;
    const long px = std::lround(std::nearbyint(x + r * std::cos(a)));
    const long py = std::lround(std::nearbyint(y - r * std::sin(a)));
    if (px <= 0 || py <= 0 || px >= resX || py >= resY) continue;
    pts.push_back({static_cast<int32_t>(px), static_cast<int32_t>(py)});
  }
  return pts;
}

std::vector<std::pair<ScreenPixel, ScreenPixel>> ArcSegments(int32_t x, int32_t y, int32_t radius, int32_t start,
                                                             int32_t end, int32_t resX, int32_t resY) {
  auto onScreen = [&](int32_t px, int32_t py) { return px >= 0 && py >= 0 && px < resX && py < resY; };
  std::vector<std::pair<ScreenPixel, ScreenPixel>> segs;
  const double r = std::abs(static_cast<double>(radius));
  auto at = [&](double a) {
    return ScreenPixel{static_cast<int32_t>(std::nearbyint(x + r * std::cos(a))),
                       static_cast<int32_t>(std::nearbyint(y - r * std::sin(a)))};
  };
  const double a0 = start * kPi / 128, a1 = end * kPi / 128;
  ScreenPixel prev = at(a0);
  if (r <= 0) {  // radius 0: one point, rather than a step of infinity
    segs.push_back({prev, prev});
    return segs;
  }
  // One step covers 22/(2*pi), about 3.5 pixels of arc, whatever the radius.
  const double step = 22 / (2 * kPi * r);
  auto run = [&](double from, double to) {
    for (double a = from; a <= to; a += step) {
      ScreenPixel p = at(a);
      // A point off the screen leaves prev alone, so the next visible point is joined straight to
      // the last one kept.
      if (!onScreen(p.X, p.Y)) continue;
      segs.push_back({prev, p});
      prev = p;
    }
  };
  if (start <= end) {
    run(a0 + step, a1);
  } else {
    // From 192 to 64 the arc runs from 1.5*pi to 2*pi, then on from 0 to pi/2; prev carries over
    // and closes the join.
    run(a0 + step, 2 * kPi);
    run(0, a1);
  }
  return segs;
}

}  // namespace vx
