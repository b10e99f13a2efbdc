// The demo world's bitmap font, data/font.dft, rendered from a free system face.
#include "tools/demoworld/font.h"
#include "engine/Textures_fonts.h"
#include "tools/demoworld/demoworld.h"

DEMOWORLD_STEP(20, BitmapFont) {
  auto font = demoworld::RenderBitmapFont(demoworld::FindDemoFace(), 32);
  out.Bytes("data/font.dft", vx::SerializeFontFile(font));
}
