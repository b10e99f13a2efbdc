#pragma once
// Bitmap fonts: the font file format, the font slots and text measurement. The file holds an
// alpha atlas and one rectangle per character code 32..255 (Windows-1251); a glyph's rectangle
// width is also its advance.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

inline constexpr int kFontFirstCode = 32;
inline constexpr int kFontGlyphCount = 224;                                // codes 32..255
inline constexpr std::size_t kFontHeaderSize = 12 + kFontGlyphCount * 16;  // 3596

struct GlyphRect {
  std::int32_t X = 0, Y = 0, Width = 0, Height = 0;  // atlas pixels from the first column and stored row
};

struct FontFile {
  std::int32_t AtlasWidth = 0, AtlasHeight = 0;
  std::array<GlyphRect, kFontGlyphCount> Glyphs{};
  std::vector<std::uint8_t> Atlas;  // AtlasWidth × AtlasHeight alpha bytes, row after row
};

enum class FontReadError { None, Version, Damaged, TooLarge };

// Parses a whole font file. Version: the first byte is not 1. Damaged: the header is short, the
// atlas sizes are negative or ask for more bytes than the file has, or a glyph lies outside the atlas.
// TooLarge: the atlas is beyond the size limit of every picture the engine reads.
std::optional<FontFile> ParseFontFile(std::string_view bytes, FontReadError* error);

// The file image of a font (version 1).
std::string SerializeFontFile(const FontFile& font);

// One slot of the engine's font list: slots are appended by every load, never removed.
struct FontSlot {
  bool Loaded = false;
  std::int32_t AtlasWidth = 0, AtlasHeight = 0;
  std::array<GlyphRect, kFontGlyphCount> Glyphs{};
  std::uint32_t Atlas = 0;  // GL alpha texture, not in the texture registry
};

// The glyph of a character, or nothing for codes below 32.
const GlyphRect* GlyphOf(const FontSlot& font, unsigned char c);
// round(sum of the glyph widths × scale), halves to even; 0 for an unloaded slot or empty text.
std::int32_t TextWidth(const FontSlot& font, std::string_view text, double scale);
// round(largest glyph height × scale); 0 for an unloaded slot or empty text.
std::int32_t TextHeight(const FontSlot& font, std::string_view text, double scale);

// Deletes the atlas of every loaded font and empties the font list (shutdown); the count of
// atlases deleted, for the log.
std::int32_t FreeAllBitmapFonts();

}  // namespace vx
