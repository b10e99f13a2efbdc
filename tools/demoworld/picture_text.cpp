/*
 * Sets UTF-8 text in one FreeType face and either blends it into a picture or only measures it.
 * DrawText and TextWidth share SetText, so the measured width is the one drawn; they differ just
 * in what they do with each inked pixel. SetText holds one lock throughout, because the face, its
 * current size and its glyph slot are shared by all callers.
 */
#include "tools/demoworld/picture_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/demoworld/font.h"

namespace demoworld {
namespace {

// The face, opened once for the whole run.
class Face {
 public:
  Face() {
    if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType cannot start");
    const std::string file = FindDemoFace();
    if (FT_New_Face(lib_, file.c_str(), 0, &face_)) throw std::runtime_error("cannot open face " + file);
  }
  ~Face() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  FT_Face Get(int pixels) {
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(4, pixels))))
      throw std::runtime_error("the text face has no size " + std::to_string(pixels));
    return face_;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

// Not recursive: the put callback given to SetText must not call DrawText or TextWidth.
std::mutex FaceLock;

Face& TheFace() {
  static Face face;
  return face;
}

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra))
      throw std::invalid_argument("text is not UTF-8: " + std::string(s));
    // Keeps the payload bits of the lead byte; the loop then adds six bits from each following
    // byte: D0 96 gives 0x10, then 0x416.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Sets the text, calling put(x, y, coverage) for every inked pixel, and gives its width.
template <class Put>
int SetText(std::string_view utf8, int pixels, Put put) {
  std::lock_guard lock(FaceLock);
  FT_Face face = TheFace().Get(pixels);
  // FreeType counts these in 1/64 pixel. Adding 63 before the shift rounds up (653 gives 11); the
  // 32 added to the advance below rounds to the nearest.
  const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int pen = 0;
  for (char32_t cp : CodePoints(utf8)) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        const std::uint8_t a = bm.buffer[static_cast<std::ptrdiff_t>(r) * bm.pitch + static_cast<std::ptrdiff_t>(c)];
        // bitmap_top counts upward from the baseline while y runs down from the top of the text,
        // so it is subtracted from the ascent.
        if (a != 0) put(pen + g->bitmap_left + static_cast<int>(c), ascent - g->bitmap_top + static_cast<int>(r), a);
      }
    pen += static_cast<int>((g->advance.x + 32) >> 6);
  }
  return pen;
}

}  // namespace

void DrawText(Picture& p, int x, int y, std::string_view utf8, int pixels, std::uint32_t rgb) {
  SetText(utf8, pixels, [&](int px, int py, std::uint8_t a) {
    const int tx = x + px, ty = y + py;
    // At and AlphaAt do not check bounds, so pixels outside the picture must be dropped here
    // first.
    if (tx < 0 || ty < 0 || tx >= p.Width() || ty >= p.Height()) return;
    const std::uint32_t under = p.At(tx, ty);
    auto mix = [&](int s) {
      const unsigned top = (rgb >> s) & 0xFF, bottom = (under >> s) & 0xFF;
      return static_cast<std::uint32_t>((top * a + bottom * (255u - a) + 127) / 255);
    };
    // Taking the larger alpha keeps opaque ground opaque and gives text on transparent ground its
    // own coverage.
    p.Set(tx, ty, (mix(16) << 16) | (mix(8) << 8) | mix(0), std::max(a, p.AlphaAt(tx, ty)));
  });
}

int TextWidth(std::string_view utf8, int pixels) {
  return SetText(utf8, pixels, [](int, int, std::uint8_t) {});
}

}  // namespace demoworld
