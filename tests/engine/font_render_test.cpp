#include <gtest/gtest.h>

#include "engine/Textures_fonts.h"
#include "tools/demoworld/font.h"

using namespace vx;

namespace {

int InkIn(const FontFile& f, const GlyphRect& g) {
  int ink = 0;
  for (int y = g.Y; y < g.Y + g.Height; ++y)
    for (int x = g.X; x < g.X + g.Width; ++x)
      if (f.Atlas[static_cast<std::size_t>(y * f.AtlasWidth + x)] > 128) ++ink;
  return ink;
}
const GlyphRect& Glyph(const FontFile& f, unsigned char code) {
  return f.Glyphs[static_cast<std::size_t>(code - 32)];
}

}  // namespace

TEST(DemoFontTest, CoversWindows1251OnOneBaseline) {
  const FontFile f = demoworld::RenderBitmapFont(demoworld::FindDemoFace(), 32);
  ASSERT_GT(f.AtlasWidth, 0);
  ASSERT_EQ(f.Atlas.size(), static_cast<std::size_t>(f.AtlasWidth) * static_cast<std::size_t>(f.AtlasHeight));
  const int lineHeight = Glyph(f, 'A').Height;
  EXPECT_GT(lineHeight, 30);
  for (int code = 32; code < 256; ++code) {
    const GlyphRect& g = Glyph(f, static_cast<unsigned char>(code));
    if (code == 0x7F || code == 0x98) {  // the codes without a character
      EXPECT_EQ(g.Width, 0);
      continue;
    }
    EXPECT_GT(g.Width, 0) << code;
    EXPECT_EQ(g.Height, lineHeight) << code;
  }
  EXPECT_EQ(InkIn(f, Glyph(f, ' ')), 0);
  EXPECT_GT(InkIn(f, Glyph(f, 'A')), 40);
  EXPECT_GT(InkIn(f, Glyph(f, 0xC6)), 40);  // Cyrillic capital Zhe
  EXPECT_GT(InkIn(f, Glyph(f, 0xB8)), 20);  // small io
  EXPECT_GT(Glyph(f, 'W').Width, Glyph(f, 'i').Width);
  // Glyph boxes never overlap: every ink pixel belongs to exactly one box.
  std::vector<int> owner(f.Atlas.size(), 0);
  for (int code = 32; code < 256; ++code) {
    const GlyphRect& g = Glyph(f, static_cast<unsigned char>(code));
    for (int y = g.Y; y < g.Y + g.Height; ++y)
      for (int x = g.X; x < g.X + g.Width; ++x) ++owner[static_cast<std::size_t>(y * f.AtlasWidth + x)];
  }
  for (int n : owner) ASSERT_LE(n, 1);
  // What the generator writes reads back.
  FontReadError err;
  EXPECT_TRUE(ParseFontFile(SerializeFontFile(f), &err));
}
