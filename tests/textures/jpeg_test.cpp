#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Textures_decode.h"
#include "tests/textures/picture_writers.h"

TEST(Jpeg, DecodesToRowsFromTheTop) {
  // 16 x 16: upper half red, lower half blue (8-pixel blocks, so the halves stay clean).
  std::vector<std::uint8_t> rgb(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      rgb[(y * 16 + x) * 3 + 0] = y < 8 ? 255 : 0;
      rgb[(y * 16 + x) * 3 + 2] = y < 8 ? 0 : 255;
    }
  vx::Picture p;
  std::string why;
  ASSERT_TRUE(vx::DecodeJpeg(texfix::Jpeg(16, 16, rgb), p, &why)) << why;
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 16);
  ASSERT_EQ(p.rgb.size(), 16u * 16 * 3);
  EXPECT_NEAR(p.rgb[0], 255, 4);
  EXPECT_NEAR(p.rgb[2], 0, 4);
  const std::size_t bottom = (15 * 16) * 3;
  EXPECT_NEAR(p.rgb[bottom], 0, 4);
  EXPECT_NEAR(p.rgb[bottom + 2], 255, 4);
}

TEST(Jpeg, DamagedDataIsRefusedWithAReason) {
  std::vector<std::uint8_t> rgb(8 * 8 * 3, 200);
  const std::string good = texfix::Jpeg(8, 8, rgb);
  for (const std::string& bad : {std::string("not a jpeg at all"), good.substr(0, 20), std::string()}) {
    vx::Picture p;
    std::string why;
    EXPECT_FALSE(vx::DecodeJpeg(bad, p, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(p.rgb.empty());
  }
}

TEST(Jpeg, TruncatedScanStillDecodes) {
  // libjpeg fills a cut-off scan; the picture keeps its size and nothing is read past the end.
  std::vector<std::uint8_t> rgb(64 * 64 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(std::rand());
  const std::string good = texfix::Jpeg(64, 64, rgb, 90);
  vx::Picture p;
  ASSERT_TRUE(vx::DecodeJpeg(good.substr(0, good.size() / 2), p));
  EXPECT_EQ(p.rgb.size(), 64u * 64 * 3);
}

TEST(Jpeg, AdobeCmykBecomesRgb) {
  // Adobe stores CMYK inverted, 255 meaning no ink. Red: no cyan (255), full magenta and
  // yellow (0), no black (255).
  std::vector<std::uint8_t> cmyk;
  for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  vx::Picture p;
  std::string why;
  ASSERT_TRUE(vx::DecodeJpeg(texfix::JpegCmyk(16, 16, cmyk), p, &why)) << why;
  EXPECT_NEAR(p.rgb[0], 255, 4);
  EXPECT_NEAR(p.rgb[1], 0, 4);
  EXPECT_NEAR(p.rgb[2], 0, 4);
}
