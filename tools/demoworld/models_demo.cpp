// The engine's demonstration model: a textured, lit unit box with a material.
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"

DEMOWORLD_STEP(21, DemoModel) {
  auto box = demoworld::MakeBox(1, 1, 1);
  box.Material = demoworld::DmdMaterialText{{200, 170, 90}, 20, 100, {"None", "None", "None"}};
  out.Text("data/models/demo_box.dmd", demoworld::WriteDmd(box));
}
