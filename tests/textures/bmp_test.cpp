#include <gtest/gtest.h>

#include "engine/Textures_decode.h"
#include "tests/textures/picture_writers.h"

using texfix::BmpSpec;

namespace {

// The 3 x 2 picture every depth below encodes: top row red, green, blue; bottom row white,
// black, grey. Pictures come out top row first.
const std::vector<std::uint8_t> kPicture = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
const std::vector<std::uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

std::string S(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += char(b);
  return s;
}

}  // namespace

TEST(Bmp, EveryDepthGivesTheSamePicture) {
  struct Case {
    const char* what;
    BmpSpec spec;
    std::vector<std::uint8_t> grey = {128, 128, 128};  // the last pixel
  };
  const Case cases[] = {
      // Bottom row first, each row padded to four bytes.
      {"24 bits", {24, 3, 2, 0, {}, {}, S({255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0,  //
                                           0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0})}},
      {"24 bits top-down", {24, 3, -2, 0, {}, {}, S({0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0,  //
                                                     255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0})}},
      {"32 bits", {32, 3, 2, 0, {}, {}, S({255, 255, 255, 9, 0, 0,   0, 9, 128, 128, 128, 9,  //
                                           0,   0,   255, 9, 0, 255, 0, 9, 255, 0,   0,   9})}},
      // 5-5-5: white 0x7FFF, grey 16 per channel = 0x4210.
      {"16 bits 555",
       {16,
        3,
        2,
        0,
        {},
        {},
        S({0xFF, 0x7F, 0, 0, 0x10, 0x42, 0, 0,  //
           0x00, 0x7C, 0xE0, 0x03, 0x1F, 0, 0, 0})},
       {132, 132, 132}},
      // 5-6-5 through bit fields: grey 16/32/16 = 0x8410.
      {"16 bits 565",
       {16,
        3,
        2,
        3,
        {},
        {0xF800, 0x07E0, 0x001F},
        S({0xFF, 0xFF, 0, 0, 0x10, 0x84, 0, 0,  //
           0x00, 0xF8, 0xE0, 0x07, 0x1F, 0, 0, 0})},
       {132, 130, 132}},
      {"8 bits", {8, 3, 2, 0, kPalette, {}, S({3, 4, 5, 0, 0, 1, 2, 0})}},
      {"4 bits", {4, 3, 2, 0, kPalette, {}, S({0x34, 0x50, 0, 0, 0x01, 0x20, 0, 0})}},
      {"RLE8", {8, 3, 2, 1, kPalette, {}, S({0, 3, 3, 4, 5, 0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1})}},
      {"RLE4", {4, 3, 2, 2, kPalette, {}, S({0, 3, 0x34, 0x50, 0, 0, 2, 0x01, 1, 0x22, 0, 1})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vx::Picture p;
    std::string why;
    ASSERT_TRUE(vx::DecodeBmp(texfix::Bmp(c.spec), p, &why)) << why;
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    auto expected = kPicture;
    std::copy(c.grey.begin(), c.grey.end(), expected.end() - 3);
    EXPECT_EQ(p.rgb, expected);
  }
}

TEST(Bmp, OneBitUsesItsTwoColours) {
  // 10 pixels wide so a row spans two bytes: 1010101010 on top, 0000000001 below.
  BmpSpec spec{1, 10, 2, 0, {0x000000, 0xFFFFFF}, {}, S({0x00, 0x40, 0, 0, 0xAA, 0x80, 0, 0})};
  vx::Picture p;
  ASSERT_TRUE(vx::DecodeBmp(texfix::Bmp(spec), p));
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(p.rgb[3 * x], x % 2 == 0 ? 255 : 0) << x;
    EXPECT_EQ(p.rgb[30 + 3 * x], x == 9 ? 255 : 0) << x;
  }
}

TEST(Bmp, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::string file;
  };
  std::string good = texfix::Bmp({24, 3, 2, 0, {}, {}, std::string(24, '\0')});
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  const Case cases[] = {
      {"pixels cut short", good.substr(0, good.size() - 4)},
      {"header only", good.substr(0, 40)},
      {"wrong magic", wrongMagic},
      {"huge size, tiny file", texfix::Bmp({24, 65535, 65535, 0, {}, {}, std::string(16, '\0')})},
      {"wider than allowed", texfix::Bmp({24, 100000, 1, 0, {}, {}, std::string(16, '\0')})},
      {"zero width", texfix::Bmp({24, 0, 4, 0, {}, {}, std::string(16, '\0')})},
      {"depth 7", texfix::Bmp({7, 1, 1, 0, {}, {}, std::string(4, '\0')})},
      {"run-length at 24 bits", texfix::Bmp({24, 1, 1, 1, {}, {}, std::string(4, '\0')})},
      {"absolute run past the end", texfix::Bmp({8, 4, 4, 1, kPalette, {}, S({0, 200, 1, 2})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vx::Picture p;
    EXPECT_FALSE(vx::DecodeBmp(c.file, p));
    EXPECT_TRUE(p.rgb.empty());
  }
}

TEST(Bmp, RunLengthCodesMoveAndStopSafely) {
  // Delta (0 2 dx dy) skips pixels, which keep palette colour 0; a stream without an end
  // code simply ends with the file; runs past the right edge are clipped.
  BmpSpec spec{8, 4, 2, 1, kPalette, {}, S({0, 2, 2, 1, 2, 3, 9, 5})};
  vx::Picture p;
  ASSERT_TRUE(vx::DecodeBmp(texfix::Bmp(spec), p));
  const std::uint8_t white = 255, red = 255;
  // Top row (second in the file): two skipped pixels (red, index 0), then white, white.
  EXPECT_EQ(p.rgb[0], red);
  EXPECT_EQ(p.rgb[6], white);
  EXPECT_EQ(p.rgb[9 + 1], white);
  // Bottom row: never written, all index 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.rgb[12 + 3 * i], red);
}
