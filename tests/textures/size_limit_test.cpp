// One size limit for every picture reader: 8192 pixels a side, 16 million pixels in all. A few
// header bytes claiming more are refused before anything is sized by them, with one reason.
#include <gtest/gtest.h>

#include "engine/Textures_decode.h"
#include "tests/textures/picture_writers.h"
#include "tools/o3tcwrite/o3tcwrite.h"

namespace {

std::string O3tcClaiming(std::uint32_t width, std::uint32_t height) {
  std::string f = orvtools::BuildSolidO3tc(8, 8, 1, 0, 0xFF0000FF);
  for (int i = 0; i < 4; ++i) {
    f[36 + i] = char((width >> (8 * i)) & 0xFF);
    f[40 + i] = char((height >> (8 * i)) & 0xFF);
  }
  return f;
}

}  // namespace

TEST(PictureSizeLimit, TheLimitItself) {
  struct {
    std::int64_t w, h;
    bool tooLarge;
  } cases[] = {
      {8192, 2048, false},  {2048, 8192, false}, {4096, 4096, false}, {2900, 2200, false},
      {8193, 1, true},      {1, 8193, true},     {4097, 4096, true},  {8192, 2049, true},
      {65535, 65535, true}, {0, 9000, true},     {0, 0, false},       {-5, 10, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vx::PictureTooLarge(c.w, c.h), c.tooLarge) << c.w << " x " << c.h;
    EXPECT_EQ(vx::PictureSizeSane(c.w, c.h), c.w > 0 && c.h > 0 && !c.tooLarge) << c.w << " x " << c.h;
  }
  EXPECT_EQ(vx::PictureTooLargeText("a\\b.bmp"), "Couldn't load \"a\\b.bmp\". The picture is too large.");
}

TEST(PictureSizeLimit, EveryDecoderRefusesALargeHeaderAsTooLarge) {
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // 72 bytes: 14 file header, 40 info header, 4 palette entries and one end-of-picture code.
  const std::string rle8 = texfix::Bmp({8, 8000, 8000, 1, palette, {}, std::string("\0\1", 2)});
  ASSERT_EQ(rle8.size(), 72u);
  const struct {
    const char* what;
    std::string file;
  } bitmaps[] = {
      {"run-length 8 bits, 8000 x 8000 in 72 bytes", rle8},
      {"run-length 4 bits, 8000 x 8000", texfix::Bmp({4, 8000, 8000, 2, palette, {}, std::string("\0\1", 2)})},
      {"24 bits, one row of 8193", texfix::Bmp({24, 8193, 1, 0, {}, {}, std::string(16, '\0')})},
      {"24 bits, 4097 x 4097", texfix::Bmp({24, 4097, 4097, 0, {}, {}, std::string(16, '\0')})},
      {"top-down 1 x 9000", texfix::Bmp({24, 1, -9000, 0, {}, {}, std::string(16, '\0')})},
  };
  for (const auto& c : bitmaps) {
    vx::Picture p;
    std::string why;
    EXPECT_FALSE(vx::DecodeBmp(c.file, p, &why)) << c.what;
    EXPECT_EQ(why, vx::kPictureTooLargeWhy) << c.what;
    EXPECT_TRUE(p.rgb.empty()) << c.what;
  }

  vx::Picture p;
  std::string why;
  EXPECT_FALSE(vx::DecodeJpeg(texfix::JpegClaiming(9000, 8), p, &why));
  EXPECT_EQ(why, vx::kPictureTooLargeWhy);
  EXPECT_FALSE(vx::DecodeJpeg(texfix::JpegClaiming(5000, 5000), p, &why));
  EXPECT_EQ(why, vx::kPictureTooLargeWhy);

  vx::TgaImage tga;
  EXPECT_EQ(vx::DecodeTga(texfix::Tga(10, 32, 8000, 8000, std::string(64, '\xFF')), tga), vx::TgaStatus::TooLarge);
  EXPECT_EQ(vx::TgaStatusText(vx::TgaStatus::TooLarge, "t.tga", false), vx::PictureTooLargeText("t.tga"));

  vx::O3tcImage o3tc;
  EXPECT_EQ(vx::ParseO3tc(O3tcClaiming(8192, 8192), o3tc), vx::O3tcStatus::TooLarge);
  EXPECT_EQ(vx::O3tcStatusText(vx::O3tcStatus::TooLarge, "t.o3tc"), vx::PictureTooLargeText("t.o3tc"));
  EXPECT_TRUE(o3tc.levels.empty());
}

TEST(PictureSizeLimit, PicturesAtTheLimitStillDecode) {
  // A run-length picture of 8192 x 2048 with a single run: the limit is a limit, not a guess.
  const std::vector<std::uint32_t> palette = {0x102030, 0x405060};
  vx::Picture p;
  std::string why;
  ASSERT_TRUE(vx::DecodeBmp(texfix::Bmp({8, 8192, 2048, 1, palette, {}, std::string("\4\1\0\1", 4)}), p, &why)) << why;
  EXPECT_EQ(p.width, 8192);
  EXPECT_EQ(p.height, 2048);
  // The bottom row (first in the file) starts with four pixels of colour 1.
  const std::size_t bottom = std::size_t(2047) * 8192 * 3;
  EXPECT_EQ(p.rgb[bottom], 0x40);
  EXPECT_EQ(p.rgb[bottom + 3 * 4], 0x10);
}
