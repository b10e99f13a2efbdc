// The engine's demonstration model: a lit unit box with a material naming its own texture, a
// 64 × 64 true-colour TGA (panels with a frame) that also serves as a 2D sprite sheet of 2 × 2 cells.
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"

namespace {

std::string PanelsTga() {
  constexpr int kSize = 64;
  std::string tga(18, '\0');
  tga[2] = 2;  // uncompressed true colour
  tga[12] = static_cast<char>(kSize);
  tga[14] = static_cast<char>(kSize);
  tga[16] = 24;
  const unsigned char tints[4][3] = {{200, 170, 90}, {90, 140, 200}, {120, 190, 100}, {210, 110, 90}};  // RGB
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int cell = (y / 32) * 2 + x / 32;
      const int cx = x % 32, cy = y % 32;
      const bool frame = cx < 3 || cy < 3 || cx > 28 || cy > 28;
      const bool line = (cx + cy) % 8 == 0;
      const int shade = frame ? 60 : (line ? 80 : 100);
      for (int c = 2; c >= 0; --c) tga += static_cast<char>(tints[cell][c] * shade / 100);  // BGR
    }
  return tga;
}

}  // namespace

DEMOWORLD_STEP(21, DemoModel) {
  auto box = demoworld::MakeBox(1, 1, 1);
  box.Material = demoworld::DmdMaterialText{{200, 170, 90}, 20, 100, {"demo_box.tga", "None", "None"}};
  out.Text("data/models/demo_box.dmd", demoworld::WriteDmd(box));
  out.Bytes("data/models/demo_box.tga", PanelsTga());
}
