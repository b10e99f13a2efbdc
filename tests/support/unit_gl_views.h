#pragma once
// A two-section locomotive unit loaded by its own Load from the demo world's files and drawn by
// its own cab, section and overlay drawing through the real engine library: from the driver's
// seat the shell, the desk, the handles, the needles and the overlay text; from outside
// (CameraMode 1) both sections with their pantographs and wheelsets; the lit lamps when the unit
// names them. Each part is found by what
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
  // A unit that writes no status line over its cab view: its overlay must leave the whole view
  // alone (TextArea and QuietArea are not read).
  bool StatusLine = true;
  // What the load fills: models and texture places, and the places it keeps without a texture.
  int ModelCount = 15;
  int TextureCount = 3;
  std::vector<int> EmptyTextures{};
  // How many pixels of the cab view the desk model must cover at least (a unit whose desk body
  // belongs to its shell has only the boards on it in its desk model).
  int DeskPixels = 400 * 300 / 20;
  // The lamps' models, lit by Scene; none: no lamp check.
  std::vector<int> Lamps{};
  // A unit whose cab drawing draws section 1's body itself (no body model in the section record).
  bool Section1BodyInCab = false;
  // How many pixels of the outside view's lower half the wheelsets must cover at least.
  int WheelPixels = 300;
};

// Runs the views and the tests: the unit's main().
int RunUnitGlViews(int argc, char** argv, const UnitGlViews& unit);

}  // namespace orvtest
