// The smoke that fills the cab while equipment overheats: a grey haze of soft puffs, drawn
// twice over the screen and scrolled upward by the frame.
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/picture.h"

namespace demoworld {
namespace {

Picture CabSmoke() {
  Picture p(128, 128, 0x707070);
  for (int i = 0; i < 40; ++i) {
    const int x = (i * 53) % 128, y = (i * 29 + 11) % 128;
    const std::uint32_t shade = (i % 3 == 0) ? 0x9A9A9A : (i % 3 == 1) ? 0x858585 : 0x606060;
    p.Disc(x, y, 6 + i % 9, shade);
  }
  return p;
}

}  // namespace
}  // namespace demoworld

DEMOWORLD_STEP(43, CabSmokePicture) {
  out.Bytes("data/loc/smoke.bmp", demoworld::CabSmoke().Bmp());
}
