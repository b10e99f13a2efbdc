// The bitmap font file format and text measurement (no GL here, so tools and tests use it too).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Textures_decode.h"
#include "engine/Textures_fonts.h"

namespace vx {
namespace {

// Reads and writes the font file and measures text by the glyph table. Integers are 32 bits, low
// byte first: GetI32 rebuilds them from the highest byte down and PutI32 mirrors it. ParseFontFile
// goes from header to sizes to glyph rectangles and copies the atlas last, once the sizes are
// known to fit the bytes given. TextWidth and TextHeight reach the rectangles through GlyphOf and
// round with RoundToInt.
std::int32_t GetI32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}
// Shifting an unsigned copy keeps negative values exact; 300 is written as 2C 01 00 00.
void PutI32(std::string& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Rounded to the nearest, halves to even; clamped so an absurd scale cannot overflow.
std::int32_t RoundToInt(double v) {
  v = std::nearbyint(v);
  // Written as a negated test so that NaN also ends here instead of reaching the cast.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<FontFile> ParseFontFile(std::string_view bytes, FontReadError* error) {
  auto fail = [&](FontReadError e) -> std::optional<FontFile> {
    if (error) *error = e;
    return std::nullopt;
  };
  if (bytes.size() < kFontHeaderSize) return fail(bytes.empty() ? FontReadError::Version : FontReadError::Damaged);
  if (static_cast<unsigned char>(bytes[0]) != 1) return fail(FontReadError::Version);
  FontFile f;
  f.AtlasWidth = GetI32(bytes, 4);
  f.AtlasHeight = GetI32(bytes, 8);
  // The atlas sizes come from the file: checked against what the file holds before anything is sized by them.
  if (f.AtlasWidth <= 0 || f.AtlasHeight <= 0) return fail(FontReadError::Damaged);
  const auto need = static_cast<std::uint64_t>(f.AtlasWidth) * static_cast<std::uint64_t>(f.AtlasHeight);
  if (need > bytes.size() - kFontHeaderSize) return fail(FontReadError::Damaged);
  // Comes after the byte count test, so an oversized claim the file can't back is Damaged, not
  // TooLarge.
  if (PictureTooLarge(f.AtlasWidth, f.AtlasHeight)) return fail(FontReadError::TooLarge);
  for (int i = 0; i < kFontGlyphCount; ++i) {
    GlyphRect& g = f.Glyphs[static_cast<std::size_t>(i)];
    // Glyph i belongs to code 32 + i: 'A' (65) is glyph 33, at byte 12 + 528 = 540.
    std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
    g = {GetI32(bytes, at), GetI32(bytes, at + 4), GetI32(bytes, at + 8), GetI32(bytes, at + 12)};
    // Summed in 64 bits, as X near the 32-bit maximum plus Width would overflow. A glyph may end
    // exactly on the atlas edge.
    const std::int64_t x2 = std::int64_t{g.X} + g.Width, y2 = std::int64_t{g.Y} + g.Height;
    if (g.X < 0 || g.Y < 0 || g.Width < 0 || g.Height < 0 || x2 > f.AtlasWidth || y2 > f.AtlasHeight)
      return fail(FontReadError::Damaged);
  }
  f.Atlas.assign(bytes.begin() + kFontHeaderSize, bytes.begin() + static_cast<std::ptrdiff_t>(kFontHeaderSize + need));
  if (error) *error = FontReadError::None;
  return f;
}

std::string SerializeFontFile(const FontFile& font) {
  std::string out;
  out.reserve(kFontHeaderSize + font.Atlas.size());
  out += '\x01';
  // Filler up to byte 4, where the sizes start; ParseFontFile doesn't look at it.
  out.append(3, '\0');
  PutI32(out, font.AtlasWidth);
  PutI32(out, font.AtlasHeight);
  for (const auto& g : font.Glyphs) {
    PutI32(out, g.X);
    PutI32(out, g.Y);
    PutI32(out, g.Width);
    PutI32(out, g.Height);
  }
  // Written as it is, so Atlas must hold at least AtlasWidth * AtlasHeight bytes for ParseFontFile
  // to accept the result.
  out.append(reinterpret_cast<const char*>(font.Atlas.data()), font.Atlas.size());
  return out;
}

const GlyphRect* GlyphOf(const FontSlot& font, unsigned char c) {
  if (c < kFontFirstCode) return nullptr;
  return &font.Glyphs[static_cast<std::size_t>(c - kFontFirstCode)];
}

std::int32_t TextWidth(const FontSlot& font, std::string_view text, double scale) {
  if (!font.Loaded) return 0;
  double sum = 0;
  for (char ch : text)
    if (const GlyphRect* g = GlyphOf(font, static_cast<unsigned char>(ch))) sum += g->Width;
  // Rounded once, after the sum: widths 7 and 8 at scale 0.5 give 7.5, so 8.
  return RoundToInt(sum * scale);
}

std::int32_t TextHeight(const FontSlot& font, std::string_view text, double scale) {
  if (!font.Loaded) return 0;
  std::int32_t h = 0;
  for (char ch : text)
    if (const GlyphRect* g = GlyphOf(font, static_cast<unsigned char>(ch))) h = std::max(h, g->Height);
  return RoundToInt(h * scale);
}

}  // namespace vx
