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
#include "tests/support/tempdir.h"

namespace orvtest::chs4 {
namespace {

// A 24-bit bottom-up BMP as the generator writes it.
struct Picture {
  int w = 0, h = 0;
  std::string data;
  bool Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), {});
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    auto u32 = [&](int at) {
      return static_cast<int>(static_cast<std::uint8_t>(data[at]) | static_cast<std::uint8_t>(data[at + 1]) << 8 |
                              static_cast<std::uint8_t>(data[at + 2]) << 16 |
                              static_cast<std::uint8_t>(data[at + 3]) << 24);
    };
    w = u32(18);
    h = u32(22);
    return data.size() >= static_cast<std::size_t>(54 + (w * 3 + 3) / 4 * 4 * h);
  }
  bool Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const std::size_t at = 54 + static_cast<std::size_t>((h - 1 - y) * ((w * 3 + 3) / 4 * 4) + x * 3);
    return data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 0;
  }
  bool Paper(int x, int y) const {
    const std::size_t at = 54 + static_cast<std::size_t>((h - 1 - y) * ((w * 3 + 3) / 4 * 4) + x * 3);
    return static_cast<std::uint8_t>(data[at + 2]) == 255 && static_cast<std::uint8_t>(data[at + 1]) == 238 &&
           static_cast<std::uint8_t>(data[at]) == 238;
  }
};

TEST(Chs4Sheets, EveryPrimitiveLiesOnThePrint) {
  ScopedCwd cwd(DistDir());
  ResetCircuitTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4BuildScheme();
  ASSERT_EQ(SchemeLineCount, 2068);
  Picture sheets[3];
  ASSERT_TRUE(sheets[1].Load("data/chs4/chs4_silov.bmp"));
  ASSERT_TRUE(sheets[2].Load(std::filesystem::u8path(u8"data/chs4/chs4_52Е4.bmp")));
  EXPECT_GE(sheets[1].w, 1320);
  EXPECT_GE(sheets[1].h, 1128);
  EXPECT_GE(sheets[2].w, 2112);
  EXPECT_GE(sheets[2].h, 960);
  EXPECT_TRUE(sheets[1].Paper(sheets[1].w - 2, 2));
  EXPECT_TRUE(sheets[2].Paper(sheets[2].w - 2, 2));
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_TRUE(l.Sheet == 1 || l.Sheet == 2) << "primitive " << k;
    const Picture& pic = sheets[l.Sheet];
    const std::string where =
        "primitive " + std::to_string(k) + " of " + std::to_string(l.OwnerId) + ", kind " + std::to_string(l.Kind);
    if (l.Kind <= 2) {
      // Lines and blades: every pixel between the ends.
      const int len = std::max(std::abs(l.X2 - l.X1), std::abs(l.Y2 - l.Y1));
      for (int t = 1; t < len; ++t) {
        const int x = l.X1 + (l.X2 - l.X1) * t / len, y = l.Y1 + (l.Y2 - l.Y1) * t / len;
        ASSERT_TRUE(pic.Ink(x, y)) << where << " at " << x << "," << y;
        ++checked;
      }
    } else if (l.Kind == 3 || l.Kind == 5) {
      // Boxes: the middle of each side.
      const int cx = (l.X1 + l.X2) / 2, cy = (l.Y1 + l.Y2) / 2;
      for (auto [x, y] :
           {std::pair{cx, int{l.Y1}}, std::pair{cx, int{l.Y2}}, std::pair{int{l.X1}, cy}, std::pair{int{l.X2}, cy}}) {
        ASSERT_TRUE(pic.Ink(x, y)) << where << " at " << x << "," << y;
        ++checked;
      }
    } else {
      // Circles: the ring of radius |X2 - X1| / 2 around the middle of the two points.
      const double r = std::abs(l.X2 - l.X1) / 2.0, cx = (l.X1 + l.X2) / 2.0, cy = (l.Y1 + l.Y2) / 2.0;
      for (int a = 0; a < 8; ++a) {
        const int x = static_cast<int>(std::lround(cx + r * std::cos(a * M_PI / 4)));
        const int y = static_cast<int>(std::lround(cy + r * std::sin(a * M_PI / 4)));
        ASSERT_TRUE(pic.Ink(x, y) || pic.Ink(x + 1, y) || pic.Ink(x, y + 1) || pic.Ink(x - 1, y) || pic.Ink(x, y - 1))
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
