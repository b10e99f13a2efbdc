#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "common/cp1251.h"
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
std::uint8_t At(const FontFile& f, const GlyphRect& g, int x, int y) {
  return f.Atlas[static_cast<std::size_t>((g.Y + y) * f.AtlasWidth + g.X + x)];
}
// First and last row of a glyph's cell holding any ink (-1, -1 for none).
std::pair<int, int> InkRows(const FontFile& f, const GlyphRect& g) {
  int top = -1, bottom = -1;
  for (int y = 0; y < g.Height; ++y)
    for (int x = 0; x < g.Width; ++x)
      if (At(f, g, x, y) > 0) {
        if (top < 0) top = y;
        bottom = y;
      }
  return {top, bottom};
}
// The lowest row of a glyph holding strong ink: its baseline for a letter without descender.
int LowestStrongRow(const FontFile& f, const GlyphRect& g) {
  int row = -1;
  for (int y = 0; y < g.Height; ++y)
    for (int x = 0; x < g.Width; ++x)
      if (At(f, g, x, y) > 128) row = y;
  return row;
}

struct DemoFont {
  std::string face = demoworld::FindDemoFace();
  int size = demoworld::FittingPixelSize(face, demoworld::kDemoFontInkHeight, demoworld::kDemoFontWidthPercent);
  FontFile font =
      demoworld::RenderBitmapFont(face, size, demoworld::kDemoFontCellHeight, demoworld::kDemoFontWidthPercent);
};
const DemoFont& Demo() {
  static const DemoFont d;
  return d;
}

}  // namespace

TEST(DemoFontTest, CoversWindows1251OnOneBaseline) {
  const FontFile& f = Demo().font;
  ASSERT_GT(f.AtlasWidth, 0);
  ASSERT_EQ(f.Atlas.size(), static_cast<std::size_t>(f.AtlasWidth) * static_cast<std::size_t>(f.AtlasHeight));
  for (int code = 32; code < 256; ++code) {
    const GlyphRect& g = Glyph(f, static_cast<unsigned char>(code));
    if (code == 0x7F || code == 0x98) {  // the codes without a character
      EXPECT_EQ(g.Width, 0);
      continue;
    }
    EXPECT_GT(g.Width, 0) << code;
    EXPECT_EQ(g.Height, demoworld::kDemoFontCellHeight) << code;
  }
  EXPECT_EQ(InkIn(f, Glyph(f, ' ')), 0);
  EXPECT_GT(InkIn(f, Glyph(f, 'A')), 20);
  EXPECT_GT(InkIn(f, Glyph(f, 0xC6)), 20);  // Cyrillic capital Zhe
  EXPECT_GT(InkIn(f, Glyph(f, 0xB8)), 10);  // small io
  // One width for letters and digits, narrow or wide, Latin or Cyrillic: text drawn smaller
  // shrinks each glyph about its own centre and stays evenly spaced only so.
  for (int c : {int('i'), int('W'), int('m'), int('0'), int('.'), 0xD8 /* Ш */, 0xF9 /* щ */, 0xE8 /* и */})
    EXPECT_EQ(Glyph(f, static_cast<unsigned char>(c)).Width, Glyph(f, 'H').Width) << c;
  // Latin and Cyrillic letters and digits stand on one row.
  const int baseline = LowestStrongRow(f, Glyph(f, 'H'));
  for (int c :
       {int('x'), int('A'), int('z'), int('0'), int('5'), 0xCD /* Н */, 0xEF /* п */, 0xC6 /* Ж */, 0xE0 /* а */})
    EXPECT_EQ(LowestStrongRow(f, Glyph(f, static_cast<unsigned char>(c))), baseline) << c;
  // Capitals sit about the cell's middle row, the scaling centre of drawn text.
  const auto [capTop, capBottom] = InkRows(f, Glyph(f, 'H'));
  EXPECT_LE(std::abs(capTop + capBottom + 1 - demoworld::kDemoFontCellHeight), 2) << capTop << " " << capBottom;
  // Glyph boxes never overlap, and boxes start four pixels apart on multiples of four, so the
  // first mipmap levels of one glyph take nothing from another.
  std::vector<int> owner(f.Atlas.size(), 0);
  for (int code = 32; code < 256; ++code) {
    const GlyphRect& g = Glyph(f, static_cast<unsigned char>(code));
    EXPECT_EQ(g.X % 4, 0);
    EXPECT_EQ(g.Y % 4, 0);
    for (int y = g.Y - 4; y < g.Y + g.Height + 4; ++y)
      for (int x = g.X - 4; x < g.X + g.Width + 4; ++x) {
        if (x < 0 || y < 0 || x >= f.AtlasWidth || y >= f.AtlasHeight) continue;
        const bool inside = x >= g.X && x < g.X + g.Width && y >= g.Y && y < g.Y + g.Height;
        if (inside) {
          ++owner[static_cast<std::size_t>(y * f.AtlasWidth + x)];
        } else if (g.Width > 0) {
          EXPECT_EQ(f.Atlas[static_cast<std::size_t>(y * f.AtlasWidth + x)], 0) << code;
        }
      }
  }
  for (int n : owner) ASSERT_LE(n, 1);
  // What the generator writes reads back.
  FontReadError err;
  EXPECT_TRUE(ParseFontFile(SerializeFontFile(f), &err));
}

// The ink of every glyph, accents and descenders included, lies in one band of rows of the
// cell, and no glyph loses ink to its cell: what FreeType renders is all there.
TEST(DemoFontTest, EveryGlyphWholeWithinTheInkBand) {
  const DemoFont& d = Demo();
  const FontFile& f = d.font;
  int top = demoworld::kDemoFontCellHeight, bottom = -1;
  for (int code = 32; code < 256; ++code) {
    const auto [t, b] = InkRows(f, Glyph(f, static_cast<unsigned char>(code)));
    if (t < 0) continue;
    top = std::min(top, t);
    bottom = std::max(bottom, b);
  }
  EXPECT_LE(bottom - top + 1, demoworld::kDemoFontInkHeight);
  EXPECT_GE(top, 0);
  EXPECT_LT(bottom, demoworld::kDemoFontCellHeight);

  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(lib, d.face.c_str(), 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(
                face, static_cast<FT_UInt>(demoworld::NarrowedPixelWidth(d.size, demoworld::kDemoFontWidthPercent)),
                static_cast<FT_UInt>(d.size)),
            0);
  for (int code = 32; code < 256; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, orv::Cp1251ToCodePoint(static_cast<unsigned char>(code)));
    if (index == 0) continue;
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER), 0);
    const FT_Bitmap& bm = face->glyph->bitmap;
    long rendered = 0, kept = 0;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) rendered += bm.buffer[static_cast<std::ptrdiff_t>(r) * bm.pitch + c];
    const GlyphRect& g = Glyph(f, static_cast<unsigned char>(code));
    for (int y = 0; y < g.Height; ++y)
      for (int x = 0; x < g.Width; ++x) kept += At(f, g, x, y);
    EXPECT_EQ(kept, rendered) << code;
    // The advance of the face is kept, unless the ink needs a wider cell.
    EXPECT_GE(g.Width, static_cast<int>((face->glyph->advance.x + 32) >> 6)) << code;
    EXPECT_LE(g.Width, std::max<int>((face->glyph->advance.x + 32) >> 6, static_cast<int>(bm.width))) << code;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// No larger size fits the band: the font is as large as the layouts allow.
TEST(DemoFontTest, LargestSizeThatFits) {
  const DemoFont& d = Demo();
  EXPECT_GE(d.size, 14);
  for (int size = d.size + 1; size <= demoworld::kDemoFontInkHeight; ++size) {
    const FontFile big = demoworld::RenderBitmapFont(d.face, size, 40, demoworld::kDemoFontWidthPercent);
    int top = 40, bottom = -1;
    for (int code = 32; code < 256; ++code) {
      const auto [t, b] = InkRows(big, Glyph(big, static_cast<unsigned char>(code)));
      if (t < 0) continue;
      top = std::min(top, t);
      bottom = std::max(bottom, b);
    }
    EXPECT_GT(bottom - top + 1, demoworld::kDemoFontInkHeight) << size;
  }
  // Cells too low for the glyphs, or a band no readable size fits, are refused.
  EXPECT_THROW(
      demoworld::RenderBitmapFont(d.face, 40, demoworld::kDemoFontCellHeight, demoworld::kDemoFontWidthPercent),
      std::runtime_error);
  EXPECT_THROW(demoworld::FittingPixelSize(d.face, 4, demoworld::kDemoFontWidthPercent), std::runtime_error);
}
