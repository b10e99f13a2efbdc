// Rendering a free system face (Liberation Mono, else DejaVu Sans Mono, found through fontconfig)
// with FreeType into the engine's bitmap font, one glyph per Windows-1251 code 32..255.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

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

struct FtFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit FtFace(const std::string& file) {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(lib, file.c_str(), 0, &face)) throw std::runtime_error("cannot open face " + file);
  }
  ~FtFace() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  FtFace(const FtFace&) = delete;
  FtFace& operator=(const FtFace&) = delete;

  void SetSize(int pixelSize, int widthPercent) {
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(NarrowedPixelWidth(pixelSize, widthPercent)),
                           static_cast<FT_UInt>(pixelSize)))
      throw std::runtime_error("the face has no size " + std::to_string(pixelSize));
  }
  // The rendered glyph of a Windows-1251 code, or nothing when the face lacks the character.
  FT_GlyphSlot Render(int code) {
    const FT_UInt index = FT_Get_Char_Index(face, orv::Cp1251ToCodePoint(static_cast<unsigned char>(code)));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER)) return nullptr;
    return face->glyph;
  }
};

// Rows of ink above (Top) and below (Bottom, negative) the baseline over all glyphs.
struct InkBand {
  int Top = INT_MIN, Bottom = INT_MAX;
  int Height() const { return Top - Bottom; }
};

InkBand BandOf(FtFace& ft) {
  InkBand band;
  for (int code = vx::kFontFirstCode; code < vx::kFontFirstCode + vx::kFontGlyphCount; ++code) {
    const FT_GlyphSlot g = ft.Render(code);
    if (!g || g->bitmap.rows == 0) continue;
    band.Top = std::max(band.Top, g->bitmap_top);
    band.Bottom = std::min(band.Bottom, g->bitmap_top - static_cast<int>(g->bitmap.rows));
  }
  return band;
}

}  // namespace

std::string FindDemoFace() {
  if (!FcInit()) throw std::runtime_error("fontconfig cannot start");
  std::string file;
  // A monospaced face: drawn text shrinks every glyph about its own centre, which spaces
  // glyphs of different widths unevenly; glyphs of one width stay evenly spaced at every scale.
  // Liberation Mono first: its zero stays a zero at the route diagram's small scale.
  for (const char* family : {"Liberation Mono", "DejaVu Sans Mono"}) {
    file = FindFaceFile(family);
    if (!file.empty()) break;
  }
  FcFini();
  if (file.empty())
    throw std::runtime_error("neither Liberation Mono nor DejaVu Sans Mono is installed (fonts-liberation)");
  return file;
}

int NarrowedPixelWidth(int pixelSize, int widthPercent) {
  return std::max(1, (pixelSize * widthPercent + 50) / 100);
}

int FittingPixelSize(const std::string& faceFile, int inkHeight, int widthPercent) {
  constexpr int kSmallestReadable = 8;
  FtFace ft(faceFile);
  // Hinting moves edges by whole pixels, so the band does not grow evenly with the size: try
  // every size downwards from the band's own height.
  for (int size = inkHeight; size >= kSmallestReadable; --size) {
    ft.SetSize(size, widthPercent);
    if (BandOf(ft).Height() <= inkHeight) return size;
  }
  throw std::runtime_error("face " + faceFile + " has no size whose glyphs fit " + std::to_string(inkHeight) + " rows");
}

vx::FontFile RenderBitmapFont(const std::string& faceFile, int pixelSize, int cellHeight, int widthPercent) {
  FtFace ft(faceFile);
  ft.SetSize(pixelSize, widthPercent);
  const InkBand band = BandOf(ft);
  if (band.Height() > cellHeight)
    throw std::runtime_error("glyphs of " + std::to_string(pixelSize) + " pixels do not fit cells of " +
                             std::to_string(cellHeight) + " rows");
  // The baseline's row: capital letters centred on the cell's middle row, kept low enough for
  // the accents and high enough for the descenders.
  const FT_GlyphSlot capital = ft.Render('H');
  const int capHeight = capital ? capital->bitmap_top : band.Top;
  const int baseline = std::clamp((cellHeight + capHeight) / 2, band.Top, cellHeight + band.Bottom);

  // Every glyph in its own cell, on the common baseline. Drawing glyph after glyph by cell
  // width sets the text as the face does; where the ink reaches past the advance (an italic-like
  // overhang of a pixel or two) the ink moves into the cell, or the cell widens to hold it.
  struct Cell {
    int width = 0;
    std::vector<std::uint8_t> pixels;  // width × cellHeight
  };
  std::vector<Cell> cells(vx::kFontGlyphCount);
  for (int i = 0; i < vx::kFontGlyphCount; ++i) {
    const FT_GlyphSlot g = ft.Render(vx::kFontFirstCode + i);
    if (!g) continue;  // no character: no width
    const FT_Bitmap& bm = g->bitmap;
    const int inkWidth = static_cast<int>(bm.width);
    Cell& cell = cells[static_cast<std::size_t>(i)];
    cell.width = std::max(static_cast<int>((g->advance.x + 32) >> 6), inkWidth);
    const int left = std::clamp(g->bitmap_left, 0, cell.width - inkWidth);
    cell.pixels.assign(static_cast<std::size_t>(cell.width * cellHeight), 0);
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        const int x = left + static_cast<int>(c);
        const int y = baseline - g->bitmap_top + static_cast<int>(r);
        cell.pixels[static_cast<std::size_t>(y * cell.width + x)] =
            bm.buffer[static_cast<std::ptrdiff_t>(r) * bm.pitch + static_cast<std::ptrdiff_t>(c)];
      }
  }

  // Shelf packing. Cells start on multiples of four with at least four empty pixels between
  // them, so that neither filtered sampling nor the first mipmap levels mix in a neighbour.
  constexpr int kAtlasWidth = 512, kGap = 4;
  auto aligned = [](int v) { return (v + kGap - 1) / kGap * kGap; };
  vx::FontFile font;
  font.AtlasWidth = kAtlasWidth;
  int x = kGap, y = kGap;
  for (int i = 0; i < vx::kFontGlyphCount; ++i) {
    const Cell& cell = cells[static_cast<std::size_t>(i)];
    if (x + cell.width + kGap > kAtlasWidth) {
      x = kGap;
      y = aligned(y + cellHeight + kGap);
    }
    font.Glyphs[static_cast<std::size_t>(i)] = {x, y, cell.width, cellHeight};
    x = aligned(x + cell.width + kGap);
  }
  int height = 1;
  while (height < y + cellHeight + kGap) height *= 2;
  font.AtlasHeight = height;
  font.Atlas.assign(static_cast<std::size_t>(kAtlasWidth * height), 0);
  for (int i = 0; i < vx::kFontGlyphCount; ++i) {
    const Cell& cell = cells[static_cast<std::size_t>(i)];
    const vx::GlyphRect& r = font.Glyphs[static_cast<std::size_t>(i)];
    for (int row = 0; row < cellHeight && cell.width > 0; ++row)
      std::copy_n(cell.pixels.begin() + row * cell.width, cell.width,
                  font.Atlas.begin() + (r.Y + row) * kAtlasWidth + r.X);
  }
  return font;
}

}  // namespace demoworld
