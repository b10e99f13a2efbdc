// The safety device's vigilance indicator: a small lit disc on the display face that the display
// draws while a vigilance acknowledgement is due. It takes the green lamp of the housing's
// picture ("klub_bil.bmp"), so it shows in the picture's colour under the display's blink.
#include <cmath>
#include <numbers>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/mesh_builder.h"

namespace {

using demoworld::MeshBuilder;
using demoworld::Uv;

demoworld::DmdModel VigilanceIndicator() {
  // Centre in the display's frame (the display adds its own offset); the disc faces -y, where the
  // driver sits, and has a back face so that it shows from either side.
  constexpr float cx = 0.06f, cz = 0.28f, y = -0.001f, r = 0.006f;
  constexpr int n = 12;
  const Uv green{70 / 128.0f, 12 / 64.0f, 74 / 128.0f, 16 / 64.0f};
  MeshBuilder b;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * i / n, c = 2 * std::numbers::pi_v<float> * (i + 1) / n;
    const demoworld::Vec3 p0{cx, y, cz}, p1{cx + r * std::cos(a), y, cz + r * std::sin(a)},
        p2{cx + r * std::cos(c), y, cz + r * std::sin(c)};
    b.Tri(p0, p1, p2, green);
    b.Tri(p0, p2, p1, green);
  }
  return b.Model();
}

}  // namespace

DEMOWORLD_STEP(47, KlubVigilanceIndicator) {
  out.Text("data/loc/klub_bil_v_pss.dmd", demoworld::WriteDmd(VigilanceIndicator()));
}
