/*
 * Checks how a bitmap font is stored as bytes and read back, and how text is measured with it, all
 * in memory. One small font feeds the tests: it is serialized and parsed again, then its bytes are
 * altered one way at a time to see which error the parser reports. Measuring bypasses the byte
 * format, with the font's layout copied straight into a slot.
 */
#include <gtest/gtest.h>

#include "engine/Textures_fonts.h"

using namespace vx;

namespace {

// A 16 × 8 atlas; 'A' is 5 × 7, 'B' 6 × 8, every other glyph 3 × 4.
FontFile SmallFont() {
  FontFile f;
  f.AtlasWidth = 16;
  f.AtlasHeight = 8;
  // Gives every glyph a box inside the atlas first, so that an unaltered font parses and a refusal
  // comes from the change under test.
  for (auto& g : f.Glyphs) g = {0, 0, 3, 4};
  f.Glyphs['A' - 32] = {1, 0, 5, 7};
  f.Glyphs['B' - 32] = {6, 0, 6, 8};
  f.Atlas.resize(16 * 8);
  // The 128 pixels all differ, so a shifted or reordered atlas cannot compare equal.
  for (std::size_t i = 0; i < f.Atlas.size(); ++i) f.Atlas[i] = static_cast<std::uint8_t>(i);
  return f;
}

FontSlot SlotOf(const FontFile& f) {
  FontSlot s;
  s.Loaded = true;
  s.AtlasWidth = f.AtlasWidth;
  s.AtlasHeight = f.AtlasHeight;
  s.Glyphs = f.Glyphs;
  return s;
}

}  // namespace

TEST(FontFileTest, RoundTripKeepsLayout) {
  FontFile f = SmallFont();
  std::string bytes = SerializeFontFile(f);
  ASSERT_EQ(bytes.size(), kFontHeaderSize + 128);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 16);  // width, little-endian at offset 4
  // Glyph records are 16 bytes each from offset 12, with the width 8 bytes in: for 'A' that is 12
  // + 16 × 33 + 8 = 548.
  EXPECT_EQ(static_cast<unsigned char>(bytes[12 + 16 * ('A' - 32) + 8]), 5);
  FontReadError err = FontReadError::Damaged;
  auto back = ParseFontFile(bytes, &err);
  ASSERT_TRUE(back);
  EXPECT_EQ(err, FontReadError::None);
  EXPECT_EQ(back->Glyphs['B' - 32].X, 6);
  EXPECT_EQ(back->Glyphs['B' - 32].Height, 8);
  EXPECT_EQ(back->Atlas, f.Atlas);
  // Trailing bytes beyond the atlas are not part of it.
  back = ParseFontFile(bytes + "junk", &err);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Atlas.size(), 128u);
}

TEST(FontFileTest, BadFilesAreRefused) {
  const std::string good = SerializeFontFile(SmallFont());
  // Returns a copy of the good file with four bytes at the offset replaced, low byte first; the
  // unsigned cast turns -16 into F0 FF FF FF.
  auto with = [&](std::size_t at, std::int32_t v) {
    std::string b = good;
    for (int i = 0; i < 4; ++i)
      b[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
  };
  std::string v2 = good;
  v2[0] = 2;
  FontFile wideFont = SmallFont();
  wideFont.AtlasWidth = 8193;
  wideFont.AtlasHeight = 1;
  // The usual 3 × 4 boxes would not fit an atlas one row high, so they shrink to leave the size as
  // the only fault.
  for (auto& g : wideFont.Glyphs) g = {0, 0, 1, 1};
  wideFont.Atlas.assign(8193, 0);
  const std::string wide = SerializeFontFile(wideFont);
  struct {
    const char* what;
    std::string bytes;
    FontReadError expect;
  } cases[] = {
      {"version 2", v2, FontReadError::Version},
      {"short header", good.substr(0, 100), FontReadError::Damaged},
      {"atlas cut short", good.substr(0, good.size() - 1), FontReadError::Damaged},
      {"negative width", with(4, -16), FontReadError::Damaged},
      {"width times height beyond the file", with(8, 1 << 20), FontReadError::Damaged},
      {"product overflowing 32 bits", with(8, 0x7FFFFFFF), FontReadError::Damaged},
      {"glyph beyond the atlas", with(12 + 16 * 3 + 8, 17), FontReadError::Damaged},
      {"negative glyph", with(12 + 16 * 3, -1), FontReadError::Damaged},
      // Beyond the picture limit even when the file really holds that many bytes: refused as too large.
      {"atlas of 8193 x 1", wide, FontReadError::TooLarge},
  };
  for (const auto& c : cases) {
    // Starts as None so that the parser itself has to set the expected error.
    FontReadError err = FontReadError::None;
    EXPECT_FALSE(ParseFontFile(c.bytes, &err)) << c.what;
    EXPECT_EQ(err, c.expect) << c.what;
  }
}

TEST(FontMetricsTest, WidthAndHeightWithScale) {
  FontSlot s = SlotOf(SmallFont());
  // Widths add up and the height is that of the tallest glyph. Rounding comes after the sum: AAB
  // at 0.5 is 8, whereas rounding each glyph to even would give 2 + 2 + 3 = 7.
  struct {
    std::string text;
    double scale;
    int width, height;
  } cases[] = {
      {"AB", 1, 11, 8},      {"AB", 2, 22, 16}, {"A", 0.5, 2, 4},  // 2.5 and 3.5 round to even
      {"AAB", 0.5, 8, 4},                                          // 16 × 0.5 = 8, height 4
      {"A\n\tB", 1, 11, 8},                                        // codes below 32 add nothing
      {"\x01\x1f", 1, 0, 0}, {"", 1, 0, 0},     {"x", 1, 3, 4},
      {"\xC0\xFF", 1, 6, 4},  // Cyrillic letters are glyphs like any other
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextWidth(s, c.text, c.scale), c.width) << c.text << " @" << c.scale;
    EXPECT_EQ(TextHeight(s, c.text, c.scale), c.height) << c.text << " @" << c.scale;
  }
  FontSlot unloaded = s;
  unloaded.Loaded = false;
  EXPECT_EQ(TextWidth(unloaded, "AB", 1), 0);
  EXPECT_EQ(TextHeight(unloaded, "AB", 1), 0);
  EXPECT_EQ(GlyphOf(s, 31), nullptr);
  EXPECT_EQ(GlyphOf(s, 255), &s.Glyphs[223]);
}
