// The engine's bitmap font files: the atlas and the 224 glyph rectangles.
#include "engine/Textures_fonts.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::FontReadError err = vx::FontReadError::None;
  const auto font = vx::ParseFontFile(orvfuzz::Text(data, size), &err);
  if (!font) return 0;
  // Every glyph is drawn from its rectangle of the atlas.
  volatile unsigned sum = 0;
  for (const auto& g : font->Glyphs)
    if (g.Width > 0 && g.Height > 0)
      sum =
          sum + font->Atlas[static_cast<std::size_t>(g.Y + g.Height - 1) * static_cast<std::size_t>(font->AtlasWidth) +
                            static_cast<std::size_t>(g.X + g.Width - 1)];
  vx::FontSlot slot;
  slot.Loaded = true;
  slot.Glyphs = font->Glyphs;
  (void)vx::TextWidth(slot, "\x41\xC0\xFF", 1.5);
  return 0;
}
