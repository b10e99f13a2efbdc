// The 2ES5K loaded by its own Load from the demo world's files and drawn by its own cab, section
// and overlay drawing through the real engine library: from the driver's seat the shell, the
// desk, the controller and reverser handles, the needles and the status line; from outside
// (CameraMode 1) both sections with their pantographs and wheelsets (frames es5k_cab.bmp,
// es5k_outside.bmp, ...).
#include <cstdint>

#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "tests/support/unit_gl_views.h"

namespace {

// The handles off their rests, so that each shows; the pantographs as the view raises them.
void Scene() {
  SchemeSettled = 1;
  Es5kControllerPosition = 20;
  Es5kReverser = 1;
  Es5kPantographHeight1 = static_cast<float>(LocoSections[1].PantographSymbols[0].Raised);
  Es5kPantographHeight2 = static_cast<float>(LocoSections[2].PantographSymbols[0].Raised);
}

}  // namespace

int main(int argc, char** argv) {
  orvtest::UnitGlViews unit{.Prefix = "es5k",
                            .TypeCode = Es5kTypeCode,
                            .LocNum = "001",
                            .Load = &Es5kLoad,
                            .MakeReady = &Es5kMakeReady,
                            .DrawCab = &Es5kDrawCab,
                            .DrawSection = &Es5kDrawSection,
                            .DrawOverlay = &Es5kDrawOverlay,
                            .Scene = &Scene,
                            .Shell = {3},
                            .Desk = {1},
                            .Handles = {4, 5},
                            .Needles = {6, 7, 8},
                            .LookX = 0.5f,
                            .LookY = 7.7f,
                            .LookZ = 3.1f,
                            .TextArea = {0, 270, 200, 300},
                            .QuietArea = {250, 0, 400, 150},
                            .StatusLine = true,
                            .ModelCount = 20,
                            .TextureCount = 11,
                            .EmptyTextures = {},
                            .DeskPixels = 400,
                            // Section 1's body is the cab's model 2; the wheels stand half inside it.
                            .Section1BodyInCab = true,
                            .WheelPixels = 150};
  return orvtest::RunUnitGlViews(argc, argv, unit);
}
