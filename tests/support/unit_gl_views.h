#pragma once
// A two-section locomotive unit loaded by its own Load from the demo world's files and drawn by
// its own cab, section and overlay drawing through the real engine library: from the driver's
// seat the shell, the desk, the handles, the needles and the overlay text; from outside
// (CameraMode 1) both sections with their pantographs and wheelsets. Each part is found by what
// goes missing when it is taken away; the frames are written beside the test for a look
// (<prefix>_cab.bmp, <prefix>_outside.bmp, ...). Compiled into the unit's gl test with
// engine_window.cpp; the unit's test file holds only its description and main().
#include <cstdint>
#include <vector>

namespace orvtest {

struct UnitGlViews {
  const char* Prefix;  // of the frame files: "vl82"
  std::uint16_t TypeCode;
  const char* LocNum;
  void (*Load)();
  void (*MakeReady)();
  void (*DrawCab)();
  void (*DrawSection)(std::int32_t section);
  void (*DrawOverlay)();
  void (*Scene)();  // the unit's own state of every frame (handles at rest), may be null
  // The unit's model numbers of each part.
  std::vector<int> Shell, Desk, Handles, Needles;
  float LookX, LookY, LookZ;  // where the driver looks from his eye
  // Where the overlay writes (x0, y0, x1, y1 from the top left, in the 400 × 300 frame), and a
  // band it leaves alone.
  int TextArea[4];
  int QuietArea[4];
};

// Runs the views and the tests: the unit's main().
int RunUnitGlViews(int argc, char** argv, const UnitGlViews& unit);

}  // namespace orvtest
