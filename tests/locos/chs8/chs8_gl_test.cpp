// The ChS8 loaded by its own Load from the demo world's files and drawn by its own cab and
// section drawing through the real engine library: from the driver's seat the shell, the desk,
// the controller, reverser and rheostat handles, the needles and the lit lamps; its overlay
// leaves the cab view alone (the ChS8 writes no status line); from outside (CameraMode 1) both
// sections with their pantographs and wheelsets (frames chs8_cab.bmp, chs8_outside.bmp, ...).
#include <cstdint>

#include "sim/core/circuits.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/support/unit_gl_views.h"

namespace {

// The desk lamps and their elements, the backlight and the EPT line lit, the controller at 2.
void LitDesk() {
  SchemeSettled = 1;
  for (std::uint32_t id : {88301, 833, 832, 894, 895,   285,   284, 567, 568, 547, 546,
                           596,   595, 597, 594, 86201, 86301, 845, 846, 750, 751, 63601})
    ElementById(id).Flow = 1;
  ElementById(8963).Potential = 1;
}

}  // namespace

int main(int argc, char** argv) {
  orvtest::UnitGlViews unit{.Prefix = "chs8",
                            .TypeCode = Chs8TypeCode,
                            .LocNum = "001",
                            .Load = &Chs8Load,
                            .MakeReady = &Chs8MakeReady,
                            .DrawCab = &Chs8DrawCab,
                            .DrawSection = &Chs8DrawSection,
                            .DrawOverlay = &Chs8DrawOverlay,
                            .Scene = &LitDesk,
                            .Shell = {3},
                            .Desk = {4},
                            .Handles = {10, 11, 22},
                            .Needles = {15, 18},
                            .LookX = 0.35f,
                            .LookY = 7.3f,
                            .LookZ = 3.1f,
                            .TextArea = {0, 0, 0, 0},
                            .QuietArea = {0, 0, 0, 0},
                            .StatusLine = false,
                            .ModelCount = 41,
                            .TextureCount = 18,
                            .EmptyTextures = {2, 5, 8, 9, 10},
                            // The desk body is the shell's; the desk model is the two boards on it,
                            // the instrument panel leaning back behind the instrument row.
                            .DeskPixels = 1000,
                            .Lamps = {12, 16, 17, 21, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}};
  return orvtest::RunUnitGlViews(argc, argv, unit);
}
