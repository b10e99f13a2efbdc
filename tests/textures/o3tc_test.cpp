/*
 * Checks the O3TC parser on files built in memory. One test follows the level chain of a picture
 * whose sides are not powers of two; the other starts from a good file, changes or cuts a few
 * bytes and expects a particular status for each kind of damage. Both go through ParseO3tc, which
 * fills the level table that the checks then read.
 */
#include <gtest/gtest.h>

#include "engine/Textures_decode.h"
#include "tools/o3tcwrite/o3tcwrite.h"

TEST(O3tc, LevelSizesOfA13By7Chain) {
  // DXT1: 13x7 -> 4x2 blocks; 6x3 -> 2x1; 3x1 -> 1x1. DXT5 blocks are twice the size.
  const std::string file = orvtools::BuildSolidO3tc(13, 7, 1, 0, 0xFF0000FF);
  vx::O3tcImage img;
  ASSERT_EQ(vx::ParseO3tc(file, img), vx::O3tcStatus::Ok);
  ASSERT_EQ(img.levels.size(), 3u);
  const std::uint32_t dims[3][2] = {{13, 7}, {6, 3}, {3, 1}};
  const std::size_t sizes[3] = {64, 16, 8};
  std::size_t at = vx::kO3tcLevelsOffset;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(img.levels[i].width, dims[i][0]);
    EXPECT_EQ(img.levels[i].height, dims[i][1]);
    EXPECT_EQ(img.levels[i].size, sizes[i]);
    EXPECT_EQ(img.levels[i].offset, at);
    // Levels lie back to back: after 64 and 16 bytes the third starts 80 bytes past the first, and
    // the file ends 88 bytes past it.
    at += sizes[i];
  }
  EXPECT_EQ(file.size(), at);
  EXPECT_EQ(vx::O3tcLevelSize(13, 7, 4), 128u);
  // A side of 0 has no blocks, so the size is 0 and not one block.
  EXPECT_EQ(vx::O3tcLevelSize(1, 0, 1), 0u);
}

TEST(O3tc, RefusalsAndTheirTexts) {
  std::string good = orvtools::BuildSolidO3tc(8, 8, 4, 2, 0x80FFFFFF);
  vx::O3tcImage img;
  ASSERT_EQ(vx::ParseO3tc(good, img), vx::O3tcStatus::Ok);

  std::string wrongMagic = good;
  wrongMagic[7] = 'X';
  EXPECT_EQ(vx::ParseO3tc(wrongMagic, img), vx::O3tcStatus::BadHeader);
  EXPECT_EQ(vx::O3tcStatusText(vx::O3tcStatus::BadHeader, "t.o3tc"),
            "Couldn't load O3TC \"t.o3tc\"! Wrong O3TC header.");

  std::string ati = good;
  ati[32] = 16;
  EXPECT_EQ(vx::ParseO3tc(ati, img), vx::O3tcStatus::Ati2n);
  EXPECT_EQ(vx::O3tcStatusText(vx::O3tcStatus::Ati2n, "t.o3tc"),
            "Couldn't load O3TC \"t.o3tc\"! \"O3_TC_ATI3DC_ATI2N\" format is not supported by engine.");

  std::string other = good;
  other[32] = 2;
  EXPECT_EQ(vx::ParseO3tc(other, img), vx::O3tcStatus::UnknownFormat);

  // Levels are checked against the file size: one byte short of the last level.
  EXPECT_EQ(vx::ParseO3tc(good.substr(0, good.size() - 1), img), vx::O3tcStatus::Truncated);
  // img held levels after the first, successful parse; a refusal must not leave them behind.
  EXPECT_TRUE(img.levels.empty());
  EXPECT_EQ(vx::ParseO3tc(good.substr(0, 100), img), vx::O3tcStatus::Truncated);

  std::string manyLevels = good;
  manyLevels[48] = 40;
  EXPECT_EQ(vx::ParseO3tc(manyLevels, img), vx::O3tcStatus::BadSize);
  std::string huge = good;
  huge[38] = 1;  // width 65536 + 8
  EXPECT_EQ(vx::ParseO3tc(huge, img), vx::O3tcStatus::TooLarge);
}
