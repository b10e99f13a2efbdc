// The demo world's bitmap font, data/font.dft, rendered from a free system face at the largest
// size that keeps the simulator's text layouts apart.
#include "tools/demoworld/font.h"
#include "engine/Textures_fonts.h"
#include "tools/demoworld/demoworld.h"

DEMOWORLD_STEP(20, BitmapFont) {
  const std::string face = demoworld::FindDemoFace();
  const int size = demoworld::FittingPixelSize(face, demoworld::kDemoFontInkHeight, demoworld::kDemoFontWidthPercent);
  auto font = demoworld::RenderBitmapFont(face, size, demoworld::kDemoFontCellHeight, demoworld::kDemoFontWidthPercent);
  out.Bytes("data/font.dft", vx::SerializeFontFile(font));
}
