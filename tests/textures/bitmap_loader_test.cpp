/*
 * Checks how decoded pictures become texture pixels: colour keying, reduced detail, alpha maps,
 * resampling, side lengths and the choice of loader by file name. Solid supplies one-colour
 * pictures, so a single pixel usually tells the result of a whole build.
 */
#include <gtest/gtest.h>

#include "engine/Textures_decode.h"

namespace {

vx::Picture Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  vx::Picture p;
  p.width = w, p.height = h;
  for (int i = 0; i < w * h; ++i) p.rgb.insert(p.rgb.end(), {r, g, b});
  return p;
}

}  // namespace

TEST(BitmapLoader, ColourKeyToleranceIsPercentOf255) {
  // Default JPEG tolerance 15 % gives 38 per channel: 38 is keyed, 39 is not.
  struct Case {
    std::uint8_t r, g, b, tolerance, alpha;
  };
  // 15 % of 255 is 38.25, cut to 38. One channel beyond the tolerance is enough to keep a pixel
  // opaque, as {0, 39, 38} shows, and 200 % keys white just as 100 % does.
  const Case cases[] = {
      {38, 38, 38, 15, 0}, {39, 0, 0, 15, 255},     {0, 39, 38, 15, 255},    {0, 0, 0, 0, 0},
      {1, 0, 0, 0, 255},   {255, 255, 255, 100, 0}, {255, 255, 255, 200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b) << " tol " << int(c.tolerance));
    vx::Picture p = Solid(1, 1, c.r, c.g, c.b);
    vx::BitmapTexture t;
    ASSERT_TRUE(vx::BuildBitmapTexture(&p, 0, 0x000000, c.tolerance, nullptr, t));
    EXPECT_EQ(t.kind, 2);
    EXPECT_EQ(t.channels, 4);
    // A keyed pixel keeps its colour; only its alpha becomes 0.
    EXPECT_EQ(t.pixels, (std::vector<std::uint8_t>{c.r, c.g, c.b, c.alpha}));
  }
}

TEST(BitmapLoader, KeyChannelsComeFromTheColourBytes) {
  // 0x00BBGGRR: red is the low byte.
  vx::Picture p = Solid(1, 1, 10, 20, 30);
  vx::BitmapTexture t;
  // 0x1E140A splits into red 0x0A = 10, green 0x14 = 20 and blue 0x1E = 30, an exact match at
  // tolerance 0. The second key has red and blue swapped and must miss.
  ASSERT_TRUE(vx::BuildBitmapTexture(&p, 0, 0x1E140A, 0, nullptr, t));
  EXPECT_EQ(t.pixels[3], 0);
  ASSERT_TRUE(vx::BuildBitmapTexture(&p, 0, 0x0A141E, 0, nullptr, t));
  EXPECT_EQ(t.pixels[3], 255);
}

TEST(BitmapLoader, KindsAndDetail) {
  vx::Picture main = Solid(256, 256, 1, 2, 3);
  vx::Picture alpha = Solid(256, 256, 77, 0, 0);
  vx::BitmapTexture t;
  // Detail 2 quarters each side, 256 to 64, while regWidth and regHeight keep the full size. A key
  // of -1 means no keying, so the result has three channels.
  ASSERT_TRUE(vx::BuildBitmapTexture(&main, 2, -1, 0, nullptr, t));
  EXPECT_EQ(t.kind, 3);
  EXPECT_EQ(t.channels, 3);
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.height, 64);
  EXPECT_EQ(t.regWidth, 256);
  EXPECT_EQ(t.regHeight, 256);

  ASSERT_TRUE(vx::BuildBitmapTexture(&main, 1, -1, 0, &alpha, t));
  EXPECT_EQ(t.kind, 2);
  EXPECT_EQ(t.width, 128);
  // Alpha is taken from the red channel of the alpha map, the only one that is not zero there.
  EXPECT_EQ(t.pixels[3], 77);

  ASSERT_TRUE(vx::BuildBitmapTexture(nullptr, 0, -1, 0, &alpha, t));
  EXPECT_EQ(t.kind, 6);
  EXPECT_EQ(t.channels, 1);
  EXPECT_EQ(t.pixels.size(), 256u * 256);
  EXPECT_EQ(t.pixels[0], 77);

  EXPECT_FALSE(vx::BuildBitmapTexture(nullptr, 0, -1, 0, nullptr, t));
  // Unknown detail values load at full size.
  ASSERT_TRUE(vx::BuildBitmapTexture(&main, 7, -1, 0, nullptr, t));
  EXPECT_EQ(t.width, 256);
}

// Halves go to the even neighbour, so 2.5 becomes 2 while 1.5 also becomes 2; plain rounding up
// would give 3 for the first.
TEST(BitmapLoader, HalfOfAnOddSideRoundsToEven) {
  vx::Picture p = Solid(5, 3, 0, 0, 0);
  vx::BitmapTexture t;
  ASSERT_TRUE(vx::BuildBitmapTexture(&p, 1, -1, 0, nullptr, t));
  EXPECT_EQ(t.width, 2);   // 2.5
  EXPECT_EQ(t.height, 2);  // 1.5
}

TEST(BitmapLoader, SmallerAlphaMapLeavesTheRestOpaque) {
  vx::Picture main = Solid(4, 4, 9, 9, 9);
  vx::Picture alpha = Solid(2, 2, 0, 0, 0);
  vx::BitmapTexture t;
  ASSERT_TRUE(vx::BuildBitmapTexture(&main, 0, -1, 0, &alpha, t));
  EXPECT_EQ(t.pixels[4 * 0 + 3], 0);
  // Pixel 3 ends the top row, to the right of the 2 x 2 map, and pixel 15 is the bottom right
  // corner; both lie outside the map.
  EXPECT_EQ(t.pixels[4 * 3 + 3], 255);
  EXPECT_EQ(t.pixels[4 * 15 + 3], 255);
}

TEST(BitmapLoader, ResampleIsNearestNeighbour) {
  vx::Picture p;
  p.width = 4, p.height = 1;
  p.rgb = {0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30};
  vx::Picture half = vx::ResamplePicture(p, 2, 1);
  // Columns 0 and 2 are picked unchanged; averaging neighbours would give 5 and 25.
  EXPECT_EQ(half.rgb, (std::vector<std::uint8_t>{0, 0, 0, 20, 20, 20}));
}

TEST(TextureSizing, PowerOfTwoSides) {
  const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 4}, {200, 256}, {300, 512}, {4096, 4096}, {5000, 4096}};
  for (auto [in, out] : cases) EXPECT_EQ(vx::PowerOfTwoSide(in), out) << in;
  // 1 is a power of two but below the smallest side of 2, and 8192 is above the largest of 4096.
  EXPECT_FALSE(vx::IsPowerOfTwoSide(1));
  EXPECT_TRUE(vx::IsPowerOfTwoSide(512));
  EXPECT_FALSE(vx::IsPowerOfTwoSide(8192));
  EXPECT_FALSE(vx::IsPowerOfTwoSide(300));
}

TEST(TextureSizing, LoaderChosenByTheLastFourCharacters) {
  using K = vx::TextureFileKind;
  // "b.jpeg" ends in "jpeg", not ".jpg", so it is unknown, while "texO3TC" passes without a dot.
  // Names shorter than four characters must give Unknown as well.
  const std::pair<const char*, K> cases[] = {
      {"a.bmp", K::Bmp},     {"A.BMP", K::Bmp},    {"x.Jpg", K::Jpg}, {"b.jpeg", K::Unknown}, {"c.png", K::Unknown},
      {"tex.o3tc", K::O3tc}, {"texO3TC", K::O3tc}, {"d.tga", K::Tga}, {"tga", K::Unknown},    {"", K::Unknown},
  };
  for (auto [name, kind] : cases) EXPECT_EQ(vx::TextureKindOfName(name), kind) << name;
}
