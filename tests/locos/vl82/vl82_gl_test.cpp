// The VL82M loaded by its own Load from the demo world's files and drawn by its own cab and
// section drawing through the real engine library: from the driver's seat the shell, the desk,
// the handles, the needles and the status text "КМЭ 0"; from outside (CameraMode 1) both
// sections with their pantographs and wheelsets (frames vl82_cab.bmp, vl82_outside.bmp, ...).
#include "sim/core/shared_value.h"
#include "sim/locos/vl82/vl82.h"
#include "tests/support/unit_gl_views.h"

int main(int argc, char** argv) {
  orvtest::UnitGlViews unit{.Prefix = "vl82",
                            .TypeCode = Vl82TypeCode,
                            .LocNum = "001",
                            .Load = &Vl82Load,
                            .MakeReady = &Vl82MakeReady,
                            .DrawCab = &Vl82DrawCab,
                            .DrawSection = &Vl82DrawSection,
                            .DrawOverlay = &Vl82DrawOverlay,
                            .Scene = [] { Vl82ControllerNotch = 0; },
                            .Shell = {1},
                            .Desk = {4},
                            .Handles = {2, 3, 9},
                            .Needles = {7, 10},
                            .LookX = 0.7f,
                            .LookY = 6.9f,
                            .LookZ = 3.05f,
                            // "КМЭ 0" at the top left of the view, from x 150.
                            .TextArea = {140, 0, 400, 20},
                            .QuietArea = {0, 30, 400, 300}};
  return orvtest::RunUnitGlViews(argc, argv, unit);
}
