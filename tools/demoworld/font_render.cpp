// Rendering a free system face (DejaVu Sans, else Liberation Sans, found through fontconfig)
// with FreeType into the engine's bitmap font, one glyph per Windows-1251 code 32..255.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/cp1251.h"
#include "engine/Textures_fonts.h"
#include "tools/demoworld/font.h"

namespace demoworld {
namespace {

// The file of a face whose family is exactly the one asked for; fontconfig would otherwise
// substitute whatever it has, and the demo font must not depend on that.
std::string FindFaceFile(const char* family) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pat) return file;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  if (match) {
    FcChar8* fam = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(fam)) == family)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

}  // namespace

std::string FindDemoFace() {
  if (!FcInit()) throw std::runtime_error("fontconfig cannot start");
  std::string file;
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    file = FindFaceFile(family);
    if (!file.empty()) break;
  }
  FcFini();
  if (file.empty())
    throw std::runtime_error("neither DejaVu Sans nor Liberation Sans is installed (fonts-dejavu-core)");
  return file;
}

namespace {

struct FtLibrary {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~FtLibrary() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

}  // namespace

vx::FontFile RenderBitmapFont(const std::string& faceFile, int pixelHeight) {
  FtLibrary ft;
  if (FT_Init_FreeType(&ft.lib)) throw std::runtime_error("FreeType cannot start");
  if (FT_New_Face(ft.lib, faceFile.c_str(), 0, &ft.face)) throw std::runtime_error("cannot open face " + faceFile);
  if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelHeight)))
    throw std::runtime_error("face " + faceFile + " has no size " + std::to_string(pixelHeight));
  const int ascent = static_cast<int>((ft.face->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-ft.face->size->metrics.descender + 63) >> 6);
  const int lineHeight = ascent + descent;

  // Render every glyph into its own cell: advance wide, one line high, on a common baseline, so
  // that drawing glyph after glyph by rectangle width sets the text as the face does.
  struct Cell {
    int width = 0;
    std::vector<std::uint8_t> pixels;  // width × lineHeight
  };
  std::vector<Cell> cells(vx::kFontGlyphCount);
  for (int i = 0; i < vx::kFontGlyphCount; ++i) {
    auto code = static_cast<unsigned char>(vx::kFontFirstCode + i);
    char32_t cp = orv::Cp1251ToCodePoint(code);
    FT_UInt index = FT_Get_Char_Index(ft.face, cp);
    if (index == 0 || FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER)) continue;  // no character: no width
    FT_GlyphSlot g = ft.face->glyph;
    Cell& cell = cells[static_cast<std::size_t>(i)];
    cell.width = static_cast<int>((g->advance.x + 32) >> 6);
    cell.pixels.assign(static_cast<std::size_t>(cell.width * lineHeight), 0);
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        int x = g->bitmap_left + static_cast<int>(c);
        int y = ascent - g->bitmap_top + static_cast<int>(r);
        if (x < 0 || x >= cell.width || y < 0 || y >= lineHeight) continue;  // overhang is clipped
        cell.pixels[static_cast<std::size_t>(y * cell.width + x)] =
            bm.buffer[static_cast<std::ptrdiff_t>(r) * bm.pitch + static_cast<std::ptrdiff_t>(c)];
      }
  }

  // Shelf packing with a gap, so filtered sampling never picks up a neighbour.
  constexpr int kAtlasWidth = 512, kGap = 2;
  vx::FontFile font;
  font.AtlasWidth = kAtlasWidth;
  int x = kGap, y = kGap;
  for (int i = 0; i < vx::kFontGlyphCount; ++i) {
    const Cell& cell = cells[static_cast<std::size_t>(i)];
    if (x + cell.width + kGap > kAtlasWidth) {
      x = kGap;
      y += lineHeight + kGap;
    }
    font.Glyphs[static_cast<std::size_t>(i)] = {x, y, cell.width, lineHeight};
    x += cell.width + kGap;
  }
  int height = 1;
  while (height < y + lineHeight + kGap) height *= 2;
  font.AtlasHeight = height;
  font.Atlas.assign(static_cast<std::size_t>(kAtlasWidth * height), 0);
  for (int i = 0; i < vx::kFontGlyphCount; ++i) {
    const Cell& cell = cells[static_cast<std::size_t>(i)];
    const vx::GlyphRect& r = font.Glyphs[static_cast<std::size_t>(i)];
    for (int row = 0; row < lineHeight && cell.width > 0; ++row)
      std::copy_n(cell.pixels.begin() + row * cell.width, cell.width,
                  font.Atlas.begin() + (r.Y + row) * kAtlasWidth + r.X);
  }
  return font;
}

}  // namespace demoworld
