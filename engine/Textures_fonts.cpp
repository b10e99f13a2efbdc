// Bitmap font slots and the text exports. A slot is appended by every load, also a failed one,
// so handles given out earlier keep their numbers.
#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/msgbox.h"
#include "common/paths.h"
#include "engine/DrawFunc2D.h"
#include "engine/EngineUtils.h"
#include "engine/Textures_decode.h"
#include "engine/Textures_fonts.h"
#include "engine/include/vextrel.h"

namespace vx {
namespace {

// Holds the bitmap fonts behind the exported text calls; a handle is an index into this list.
// LoadFontFromFile appends a slot, parses the file and uploads the atlas, and the other exported
// calls turn the handle back into a slot through SlotOf, where an unknown handle does nothing or
// measures 0. FreeFont unloads a slot but keeps its place. The list has no lock, and the texture
// calls need a current GL context.
std::vector<FontSlot> Fonts;

// The pointer is good only until the next load or FreeAllBitmapFonts, as the vector may move or be
// cleared.
FontSlot* SlotOf(TFontHandle font) {
  if (font < 0 || static_cast<std::size_t>(font) >= Fonts.size()) return nullptr;
  return &Fonts[static_cast<std::size_t>(font)];
}

void FontFailure(const std::string& text) {
  orv::ShowMessageBox("FONT Unit", text);
  Log(text);
}

}  // namespace

// Slots already freed or never loaded are skipped and not counted. Clearing the list makes handles
// start from 0 again, so old ones must not be used afterwards.
int32_t FreeAllBitmapFonts() {
  int32_t freed = 0;
  for (auto& f : Fonts) {
    if (!f.Loaded) continue;
    glDeleteTextures(1, &f.Atlas);
    f.Loaded = false;
    ++freed;
  }
  Fonts.clear();
  return freed;
}

}  // namespace vx

using namespace vx;

extern "C" {

TFontHandle LoadFontFromFile(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  // Appended before the file is read, so a failed load returns a handle to an unloaded slot that
  // draws nothing and measures 0.
  Fonts.emplace_back();
  const auto handle = static_cast<TFontHandle>(Fonts.size() - 1);
  auto bytes = orv::ReadWholeFile(name);
  if (!bytes) {
    FontFailure("File \"" + name + "\" not found!");
    return handle;
  }
  FontReadError err = FontReadError::None;
  auto file = ParseFontFile(*bytes, &err);
  if (!file) {
    FontFailure(err == FontReadError::Version    ? "Incorrect font(\"" + name + "\") version!"
                : err == FontReadError::TooLarge ? PictureTooLargeText(name)
                                                 : "Font file \"" + name + "\" is damaged!");
    return handle;
  }
  FontSlot& slot = Fonts.back();
  slot.AtlasWidth = file->AtlasWidth;
  slot.AtlasHeight = file->AtlasHeight;
  slot.Glyphs = file->Glyphs;
  slot.Atlas = CreateTexture(file->AtlasWidth, file->AtlasHeight, GL_ALPHA, file->Atlas.data());
  slot.Loaded = true;
  Log("Font \"" + name + "\" loaded successfully.");
  return handle;
}

void FreeFont(TFontHandle font) {
  FontSlot* f = SlotOf(font);
  if (!f || !f->Loaded) return;
  f->Loaded = false;
  glDeleteTextures(1, &f->Atlas);
  f->Atlas = 0;
}

int32_t GetTextWidth(TFontHandle font, const char* text, double scale) {
  const FontSlot* f = SlotOf(font);
  return f && text ? TextWidth(*f, text, scale) : 0;
}

int32_t GetTextHeight(TFontHandle font, const char* text, double scale) {
  const FontSlot* f = SlotOf(font);
  return f && text ? TextHeight(*f, text, scale) : 0;
}

void DrawText2D(TFontHandle font, int32_t x, int32_t y, const char* text, TEngineColor color, uint8_t alpha,
                double scale) {
  const FontSlot* f = SlotOf(font);
  if (!f || !f->Loaded || !text || !*text) return;
  // Each glyph starts where the scaled width of the text before it ends.
  double prefix = 0;
  for (const char* p = text; *p; ++p) {
    const GlyphRect* g = GlyphOf(*f, static_cast<unsigned char>(*p));
    if (!g) continue;
    // Rounding the running total keeps errors from adding up: widths of 5 at scale 1.5 start at 0,
    // 8 and 15, where rounding each advance would give 16.
    const auto xi = static_cast<int32_t>(x + std::nearbyint(prefix * scale));
    DrawTexture2D_Split(f->Atlas, xi, y, f->AtlasWidth, f->AtlasHeight, 0, alpha, color, g->X, g->Y, g->X + g->Width,
                        g->Y + g->Height, static_cast<float>(scale), 0, 0);
    prefix += g->Width;
  }
}

}  // extern "C"
