// The ChS4's two generated diagram sheets against the drawing the description registers: each
// primitive lies on the printed ink, so the viewer's live colours cover the print at zoom 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/core/circuits.h"
#include "sim/locos/chs4/chs4_scheme.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs4 {
namespace {

// The generator's pictures: black ink on the viewer's paper.
bool Ink(const BmpPicture& pic, int x, int y) {
  return x >= 0 && y >= 0 && x < pic.w && y < pic.h && pic.At(x, y) == BmpPicture::Rgb{0, 0, 0};
}
bool Paper(const BmpPicture& pic, int x, int y) {
  return pic.At(x, y) == BmpPicture::Rgb{255, 238, 238};
}

TEST(Chs4Sheets, EveryPrimitiveLiesOnThePrint) {
  ScopedCwd cwd(DistDir());
  ResetCircuitTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4BuildScheme();
  ASSERT_EQ(SchemeLineCount, 2068);
  BmpPicture sheets[3];
  ASSERT_TRUE(sheets[1].Load("data/chs4/chs4_silov.bmp"));
  ASSERT_TRUE(sheets[2].Load(std::filesystem::u8path(u8"data/chs4/chs4_52Е4.bmp")));
  EXPECT_GE(sheets[1].w, 1320);
  EXPECT_GE(sheets[1].h, 1128);
  EXPECT_GE(sheets[2].w, 2112);
  EXPECT_GE(sheets[2].h, 960);
  EXPECT_TRUE(Paper(sheets[1], sheets[1].w - 2, 2));
  EXPECT_TRUE(Paper(sheets[2], sheets[2].w - 2, 2));
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_TRUE(l.Sheet == 1 || l.Sheet == 2) << "primitive " << k;
    const BmpPicture& pic = sheets[l.Sheet];
    const std::string where =
        "primitive " + std::to_string(k) + " of " + std::to_string(l.OwnerId) + ", kind " + std::to_string(l.Kind);
    if (l.Kind <= 2) {
      // Lines and blades: every pixel between the ends.
      const int len = std::max(std::abs(l.X2 - l.X1), std::abs(l.Y2 - l.Y1));
      for (int t = 1; t < len; ++t) {
        const int x = l.X1 + (l.X2 - l.X1) * t / len, y = l.Y1 + (l.Y2 - l.Y1) * t / len;
        ASSERT_TRUE(Ink(pic, x, y)) << where << " at " << x << "," << y;
        ++checked;
      }
    } else if (l.Kind == 3 || l.Kind == 5) {
      // Boxes: the middle of each side.
      const int cx = (l.X1 + l.X2) / 2, cy = (l.Y1 + l.Y2) / 2;
      for (auto [x, y] :
           {std::pair{cx, int{l.Y1}}, std::pair{cx, int{l.Y2}}, std::pair{int{l.X1}, cy}, std::pair{int{l.X2}, cy}}) {
        ASSERT_TRUE(Ink(pic, x, y)) << where << " at " << x << "," << y;
        ++checked;
      }
    } else {
      // Circles: the ring of radius |X2 - X1| / 2 around the middle of the two points.
      const double r = std::abs(l.X2 - l.X1) / 2.0, cx = (l.X1 + l.X2) / 2.0, cy = (l.Y1 + l.Y2) / 2.0;
      for (int a = 0; a < 8; ++a) {
        const int x = static_cast<int>(std::lround(cx + r * std::cos(a * M_PI / 4)));
        const int y = static_cast<int>(std::lround(cy + r * std::sin(a * M_PI / 4)));
        ASSERT_TRUE(Ink(pic, x, y) || Ink(pic, x + 1, y) || Ink(pic, x, y + 1) || Ink(pic, x - 1, y) ||
                    Ink(pic, x, y - 1))
            << where << " at " << x << "," << y;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 10000);
  ResetCircuitTables();
}

}  // namespace
}  // namespace orvtest::chs4
