// Face lookup and code mapping of the 3D fonts (the glyph lists themselves are checked under GL).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Advanced3D_fonts.h"

using namespace vx;

TEST(Font3D, ArialFindsAnInstalledOutlineFace) {
  int index = -1;
  const std::string file = FindFontFile("Arial", index);
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_GE(index, 0);
}

TEST(Font3D, Windows1251CodesMapToUnicode) {
  EXPECT_EQ(Cp1251CodePoint('A'), 0x41u);
  EXPECT_EQ(Cp1251CodePoint(0xC0), 0x410u);   // А
  EXPECT_EQ(Cp1251CodePoint(0xFF), 0x44Fu);   // я
  EXPECT_EQ(Cp1251CodePoint(0xA8), 0x401u);   // Ё
  EXPECT_EQ(Cp1251CodePoint(0xB9), 0x2116u);  // №
}
