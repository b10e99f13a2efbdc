/*
 * Draws one locomotive unit with and without each of its parts and checks that enough pixels
 * change. RunUnitGlViews stores the unit description, builds the frame names and hands Init, Draw
 * and the frame array to RunGlShots. Init loads the unit and records in Loaded whether everything
 * expected arrived; Draw sets the scene afresh for a shot, takes away the part it names and draws
 * the rest. The tests compare the frames in Shots with the full cab or outside frame. These
 * functions share file-level state, so Unit must be set before any of them runs.
 */
#include "tests/support/unit_gl_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace orvtest {
namespace {

const UnitGlViews* Unit = nullptr;

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;  // the shared wheelset model
constexpr float kSectionLength = 16.2f;

using Frame = GlFrame;

// The order matters: Draw treats everything up to kCabWithoutLamps as a cab view and everything
// from kOutside on as an outside view, and the tests pass the same ranges to ShotsTaken. A new
// shot belongs inside its group, with its file name at the same place in kNames.
enum Shot {
  kCab,
  kCabWithoutShell,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kCabWithoutNeedles,
  kCabWithoutOverlay,
  kCabWithoutLamps,
  kOutside,
  kOutsideWithoutWheels,
  kOutsideLowered,
  kOutsideWithoutSection2,
  kShots
};
const char* const kNames[kShots] = {"_cab.bmp",
                                    "_cab_no_shell.bmp",
                                    "_cab_no_desk.bmp",
                                    "_cab_no_handles.bmp",
                                    "_cab_no_needles.bmp",
                                    "_cab_no_overlay.bmp",
                                    "_cab_no_lamps.bmp",
                                    "_outside.bmp",
                                    "_outside_no_wheels.bmp",
                                    "_outside_lowered.bmp",
                                    "_outside_one_section.bmp"};
// The frame files' names, the unit's prefix before each.
std::string Names[kShots];
const char* NamePointers[kShots];
Frame Shots[kShots];
bool Loaded = false;
FakeSoundSink Sound;

void Init() {
  SelectDemoUnit(Unit->TypeCode, Unit->LocNum, "");
  StartUnitLoad(Sound);
  Font2D = Vx.LoadFontFromFile("data/font.dft");
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Unit->Load();
  Unit->MakeReady();
  // The load counts only if the numbers of models and textures match the description exactly.
  // Section 1 may lack a body model when the cab drawing supplies that body; section 2 must have
  // one in either case.
  Loaded = LocoModelCount == Unit->ModelCount && LocoTextureCount == Unit->TextureCount &&
           SharedModel(kWheelSlot) != 0 && Font2D != 0 && (Unit->Section1BodyInCab || LocoSections[1].BodyModel != 0) &&
           LocoSections[2].BodyModel != 0;
  for (int i = 1; i <= LocoModelCount; ++i) Loaded = Loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
  for (int i = 1; i <= LocoTextureCount; ++i) {
    const bool empty =
        std::find(Unit->EmptyTextures.begin(), Unit->EmptyTextures.end(), i) != Unit->EmptyTextures.end();
    // A place passes when exactly one of the two holds: it has a texture, or it is listed as
    // empty. A listed place with handle 0 gives false != true and passes; a listed place that did
    // get a texture gives true != true and fails.
    Loaded = Loaded && (LocoTextures[static_cast<std::size_t>(i)] != 0) != empty;
  }
}

void SetScene(bool raised) {
  SetNoonScene();
  CurrentPage = 0;
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  CabLightIntensity = 0;
  for (int s = 1; s <= 2; ++s) LocoSections[static_cast<std::size_t>(s)].PantographSymbols[0].Raised = raised ? 1 : 0;
  // Needles off their rests, so taking them away shows.
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 0.5;
  // Runs last, so what the unit sets here wins over the common values above.
  if (Unit->Scene) Unit->Scene();
}

void Draw(int shot) {
  SetScene(shot != kOutsideLowered);
  // Declared at function level so that it lives through all the drawing below; inside one of the
  // ifs it would end before anything is drawn.
  ModelsAway away;
  if (shot == kCabWithoutShell) away.Take(LocoModels, Unit->Shell);
  if (shot == kCabWithoutDesk) away.Take(LocoModels, Unit->Desk);
  if (shot == kCabWithoutHandles) away.Take(LocoModels, Unit->Handles);
  if (shot == kCabWithoutNeedles) away.Take(LocoModels, Unit->Needles);
  if (shot == kCabWithoutLamps) away.Take(LocoModels, Unit->Lamps);
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot <= kCabWithoutLamps) {
    CameraMode = 0;
    CabViewX = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, Unit->LookX, Unit->LookY, Unit->LookZ);
  } else {
    CameraMode = 1;
    LookAt(24.0, -8.0, 5.0, 0, -8.0, 2.2);
  }
  // Outside views need this call too, because a unit with Section1BodyInCab draws the body of
  // section 1 here.
  Unit->DrawCab();
  if (shot >= kOutside) {
    // Section 1's own part, in its place, as the main program draws every section.
    Vx.BeginObj3D();
    Unit->DrawSection(1);
    Vx.EndObj3D();
  }
  if (shot >= kOutside && shot != kOutsideWithoutSection2) DrawPlacedSection(2, kSectionLength, Unit->DrawSection);
  // The overlay is left out of outside views, so their differences come from the models alone.
  if (shot <= kCabWithoutLamps && shot != kCabWithoutOverlay) {
    Vx.Begin2D();
    Unit->DrawOverlay();
    Vx.End2D();
  }
}

TEST(UnitGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model, texture or the font of the unit did not load from the demo world";
  ExpectNoMissingFiles();
}

TEST(UnitGl, CabViewShowsShellDeskHandlesNeedlesAndStatusText) {
  ASSERT_TRUE(ShotsTaken(Shots, NamePointers, kCab, kCabWithoutLamps + 1, kWidth));
  // Asks for more than 400 * 300 / 5 = 24000 changed pixels, since the shell fills much of the
  // view; the small parts below need only 20 or 40.
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutShell]), kWidth * kHeight / 5) << "the shell";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutDesk]), Unit->DeskPixels) << "the desk";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutHandles]), 40) << "the handles";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutNeedles]), 20) << "the needles";
  if (!Unit->Lamps.empty()) {
    EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutLamps]), 20) << "the lit lamps";
  }
  // Without a status line the two frames must be identical, and the test returns before it reads
  // TextArea and QuietArea, which such a unit need not fill.
  if (!Unit->StatusLine) {
    EXPECT_EQ(Differing(Shots[kCab], Shots[kCabWithoutOverlay]), 0) << "the overlay draws over the cab view";
    return;
  }
  const int* t = Unit->TextArea;
  const int* q = Unit->QuietArea;
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutOverlay], t[0], t[1], t[2], t[3]), 20) << "the status text";
  EXPECT_EQ(Differing(Shots[kCab], Shots[kCabWithoutOverlay], q[0], q[1], q[2], q[3]), 0);
}

TEST(UnitGl, OutsideBothSectionsOnTheirWheelsetsWithPantographs) {
  ASSERT_TRUE(ShotsTaken(Shots, NamePointers, kOutside, kShots, kWidth));
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutSection2]), kWidth * kHeight / 20) << "section 2";
  // The comparison starts at row 150 of 300, counted from the top, so only the lower half counts
  // for the wheels. The pantograph check below takes rows 0 to 150 instead, which keeps changes
  // lower down out of its count.
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutWheels], 0, kHeight / 2), Unit->WheelPixels)
      << "the wheelsets";
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideLowered], 0, 0, kWidth, kHeight / 2), 100) << "the pantographs";
}

}  // namespace

int RunUnitGlViews(int argc, char** argv, const UnitGlViews& unit) {
  // Only the address is kept, so the description must outlive the RunGlShots call below.
  Unit = &unit;
  for (int i = 0; i < kShots; ++i) {
    Names[i] = std::string(unit.Prefix) + kNames[i];
    // Points into the string stored in Names, which therefore must not be changed after this.
    NamePointers[i] = Names[i].c_str();
  }
  return RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, NamePointers, kShots);
}

}  // namespace orvtest
