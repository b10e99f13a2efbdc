// The lamp of a light signal: one small square lens (drawn twice by the signal drawing: once
// with the coloured lens picture, once much larger with the soft flare), the five lens pictures
// and the two flares. The lamp is double-sided so it shows whichever way a mast is turned.
#include <cstdint>
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/mesh_builder.h"
#include "tools/demoworld/picture.h"

namespace demoworld {
namespace {

constexpr float kHalf = 0.1f;  // the lens is 0.2 m across

DmdModel LampModel() {
  MeshBuilder b;
  const Uv all{0, 0, 1, 1};
  const Vec3 a{-kHalf, 0, -kHalf}, c{kHalf, 0, -kHalf}, d{kHalf, 0, kHalf}, e{-kHalf, 0, kHalf};
  b.Quad(a, c, d, e, all);
  b.Quad(e, d, c, a, all);
  return b.Model();
}

// A lit lens in its black hood: bright centre, the colour towards the rim.
Picture Lens(std::uint32_t rgb) {
  Picture p(64, 64, 0x101010);
  p.Disc(32, 32, 28, 0x303030);
  const Picture glow = Sprite(52, 0xFFFFFF, rgb, 0.6);
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 52; ++x)
      if (glow.AlphaAt(x, y) > 0) p.Set(x + 6, y + 6, glow.At(x, y));
  return p;
}

}  // namespace
}  // namespace demoworld

DEMOWORLD_STEP(43, SignalLights) {
  using namespace demoworld;
  out.Text("data/global/siglight/siglight.dmd", WriteDmd(LampModel()));
  const struct {
    const char* name;
    std::uint32_t rgb;
  } lenses[] = {{"red", 0xFF3020}, {"yellow", 0xFFD040}, {"green", 0x30FF60}, {"white", 0xF0F4FF}, {"blue", 0x4060FF}};
  for (const auto& l : lenses)
    out.Bytes(std::string("data/global/siglight/") + l.name + "light.bmp", Lens(l.rgb).Bmp());
  // The flares are white: the drawing colours them per lamp.
  out.Bytes("data/global/siglight/flare.tga", Sprite(64, 0xFFFFFF, 0xFFFFFF, 2.2).Tga());
  out.Bytes("data/global/siglight/flare2.tga", Sprite(64, 0xFFFFFF, 0xFFFFFF, 1.2).Tga());
}
