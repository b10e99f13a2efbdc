#pragma once
// The generated diagram pictures against the drawing a description registers: every primitive
// must lie on the printed ink (black on the viewer's paper), so that the viewer's live colours
// cover the print at zoom 1. Header only; the tests that include it link the simulation core.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>

#include "sim/core/circuits.h"
#include "tests/support/screenshot.h"

namespace orvtest {

// Black ink of the generator's pictures; the viewer's paper round it.
inline bool Ink(const BmpPicture& pic, int x, int y) {
  return x >= 0 && y >= 0 && x < pic.w && y < pic.h && pic.At(x, y) == BmpPicture::Rgb{0, 0, 0};
}
inline bool Paper(const BmpPicture& pic, int x, int y) {
  return pic.At(x, y) == BmpPicture::Rgb{255, 238, 238};
}

// Checks one primitive against its sheet's picture: lines and blades pixel by pixel between their
// ends, boxes at the middle of each side, circles at eight points of their ring (a pixel off).
// Adds the points checked to `checked`; returns "" or where the first one misses the ink.
inline std::string PrimitiveOffPrint(const TSchemeLine& l, const BmpPicture& pic, int& checked) {
  const std::string what = "primitive of " + std::to_string(l.OwnerId) + " on sheet " + std::to_string(l.Sheet) +
                           ", kind " + std::to_string(l.Kind) + ", at ";
  auto miss = [&](int x, int y) { return what + std::to_string(x) + "," + std::to_string(y); };
  if (l.Kind <= 2) {
    const int len = std::max(std::abs(l.X2 - l.X1), std::abs(l.Y2 - l.Y1));
    for (int t = 1; t < len; ++t, ++checked) {
      const int x = l.X1 + (l.X2 - l.X1) * t / len, y = l.Y1 + (l.Y2 - l.Y1) * t / len;
      if (!Ink(pic, x, y)) return miss(x, y);
    }
  } else if (l.Kind == 3 || l.Kind == 5) {
    const int cx = (l.X1 + l.X2) / 2, cy = (l.Y1 + l.Y2) / 2;
    for (auto [x, y] :
         {std::pair{cx, int{l.Y1}}, std::pair{cx, int{l.Y2}}, std::pair{int{l.X1}, cy}, std::pair{int{l.X2}, cy}}) {
      if (!Ink(pic, x, y)) return miss(x, y);
      ++checked;
    }
  } else {
    // The ring of radius |X2 - X1| / 2 around the middle of the two points.
    const double r = std::abs(l.X2 - l.X1) / 2.0, cx = (l.X1 + l.X2) / 2.0, cy = (l.Y1 + l.Y2) / 2.0;
    for (int a = 0; a < 8; ++a, ++checked) {
      const int x = static_cast<int>(std::lround(cx + r * std::cos(a * std::numbers::pi / 4)));
      const int y = static_cast<int>(std::lround(cy + r * std::sin(a * std::numbers::pi / 4)));
      if (!Ink(pic, x, y) && !Ink(pic, x + 1, y) && !Ink(pic, x, y + 1) && !Ink(pic, x - 1, y) && !Ink(pic, x, y - 1))
        return miss(x, y);
    }
  }
  return "";
}

}  // namespace orvtest
