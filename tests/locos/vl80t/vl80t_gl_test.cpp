// The VL80T loaded by its own Load from the demo world's files and drawn by its own cab and
// section drawing through the real engine library: from the driver's seat the shell, the desk,
// the handles, the needles and the status line under the view; from outside (CameraMode 1) both
// sections with their pantographs and wheelsets (frames vl80t_cab.bmp, vl80t_outside.bmp, ...).
#include "sim/locos/vl80t/vl80t.h"
#include "tests/support/unit_gl_views.h"

int main(int argc, char** argv) {
  orvtest::UnitGlViews unit{.Prefix = "vl80t",
                            .TypeCode = Vl80tTypeCode,
                            .LocNum = "001",
                            .Load = &Vl80tLoad,
                            .MakeReady = &Vl80tMakeReady,
                            .DrawCab = &Vl80tDrawCab,
                            .DrawSection = &Vl80tDrawSection,
                            .DrawOverlay = &Vl80tDrawOverlay,
                            .Scene = nullptr,
                            .Shell = {1},
                            .Desk = {2},
                            .Handles = {3, 4},
                            .Needles = {6, 7, 9},
                            .LookX = 0.7f,
                            .LookY = 6.95f,
                            .LookZ = 3.1f,
                            // The status line at a fifth of the width, 20 pixels above the bottom.
                            .TextArea = {70, 275, 400, 300},
                            .QuietArea = {0, 0, 400, 265}};
  return orvtest::RunUnitGlViews(argc, argv, unit);
}
