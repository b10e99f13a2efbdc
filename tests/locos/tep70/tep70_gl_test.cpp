// The TEP70 loaded by its own Load from the demo world's files and drawn by its own cab drawing
// through the real engine library: from the driver's seat the cab and its desk, for number 001
// with the speed recorder and for number 034 with the integrated safety device; from outside
// (CameraMode 1) the body on its wheelsets. Each part is found by its colour and by what goes
// missing when its model is taken away. The frames are written beside the test for a look
// (tep70_cab.bmp, tep70_outside.bmp, tep70_cab_034.bmp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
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
#include "sim/locos/tep70/tep70.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;   // the shared wheelset model
constexpr int kHousingSlot = 2;  // the safety device's housing (the recorder's dial without it)

using Frame = orvtest::GlFrame;
using orvtest::Count;
using orvtest::Differing;
using orvtest::LookAt;

enum Shot { kCab, kCabWithoutShell, kOutside, kOutsideWithoutWheels, kKlubCab, kKlubCabWithoutHousing, kShots };
const char* const kNames[kShots] = {"tep70_cab.bmp",     "tep70_cab_without_shell.bmp",
                                    "tep70_outside.bmp", "tep70_no_wheels.bmp",
                                    "tep70_cab_034.bmp", "tep70_cab_034_without_housing.bmp"};
Frame Shots[kShots];
int FrameNumber = 0;
bool Loaded = false, KlubLoaded = false;
int MissingAfterKlub = -1;
std::string FirstMissing;
orvtest::FakeSoundSink Sound;

bool UnitFilesLoaded() {
  bool loaded = LocoModelCount == 23 && LocoTextureCount == 4 && SharedModel(kWheelSlot) != 0;
  return loaded && orvtest::LocoFilesAllLoaded();
}

// The unit from its number's folder, as the program's start-up loads it.
void LoadNumber(const char* number, std::uint8_t klub) {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  Handbrakes = {};
  HandbrakeIndex = {};
  HandbrakeCount = 0;
  orvtest::SelectDemoUnit(Tep70TypeCode, number, std::string("tep70\\") + number);
  KlubInstalled = klub;
  LoadSharedCabResources();
  Tep70Load();
  Tep70MakeReady();
}

void Init() {
  orvtest::KeepLoadedLibraries();
  InstallSoundSink(&Sound);  // the sounds load without a device
  LoadNumber("001", 0);
  Loaded = UnitFilesLoaded();
  if (MissingFileCount > 0) FirstMissing = MissingFiles[1];
}

void SetScene() {
  orvtest::SetNoonScene();
  LocoSections[1].ControllerPosition = 4;
  Bogies[1].Direction = 1;
}

void Draw() {
  ++FrameNumber;
  // Two frames per shot: the second is read back.
  const int shot = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  if (shot == kKlubCab && !capture) {
    LoadNumber("034", 1);
    KlubLoaded = UnitFilesLoaded() && SharedModel(kHousingSlot) != 0;
    MissingAfterKlub = MissingFileCount;
    if (MissingFileCount > 0 && FirstMissing.empty()) FirstMissing = MissingFiles[1];
    // The device switched on, so that its display shows.
    CabControls[static_cast<std::size_t>(ControlIndexOf(1505))].Position = 1;
  }
  SetScene();
  orvtest::ModelsAway away;
  if (shot == kCabWithoutShell) away.Take(LocoModels[2]);
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot == kKlubCabWithoutHousing) away.Take(CommonModels[kHousingSlot]);
  if (shot == kOutside || shot == kOutsideWithoutWheels) {
    CameraMode = 1;
    LookAt(13.0, 9.0, 2.6, 0, 3.0, 1.6);
  } else {
    CameraMode = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.75, 10.1, 3.05);
  }
  Tep70DrawCab();
  away.PutBack();
  if (capture && shot < kShots) Shots[shot] = orvtest::ReadBackBuffer(kWidth, kHeight);
  if (shot == kShots - 1 && capture) Vx.QuitEngine();
}

TEST(Tep70Gl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the TEP70 did not load from the demo world";
  EXPECT_TRUE(KlubLoaded) << "number 034 or its safety device did not load";
  EXPECT_EQ(MissingAfterKlub, 0) << FirstMissing;
  EXPECT_TRUE(FirstMissing.empty()) << FirstMissing;
}

TEST(Tep70Gl, CabViewShowsTheDesk) {
  ASSERT_EQ(Shots[kCab].width, kWidth);
  ASSERT_EQ(Shots[kCabWithoutShell].width, kWidth);
  orvtest::ExpectDeskDialsAndShell(Shots[kCab], Shots[kCabWithoutShell]);
}

TEST(Tep70Gl, NumberWithTheSafetyDeviceShowsItsHousing) {
  ASSERT_EQ(Shots[kKlubCab].width, kWidth);
  ASSERT_EQ(Shots[kKlubCabWithoutHousing].width, kWidth);
  const int desk = Count(Shots[kKlubCab], orvtest::DeskGreyGreen);
  EXPECT_GT(desk, kWidth * kHeight / 12);
  // The housing stands right of the driver: without its model the picture changes there.
  EXPECT_GT(Differing(Shots[kKlubCab], Shots[kKlubCabWithoutHousing]), 200);
  // And the cab differs from the one with the recorder.
  EXPECT_GT(Differing(Shots[kCab], Shots[kKlubCab]), 200);
}

TEST(Tep70Gl, OutsideTheBodyStandsOnItsWheelsets) {
  ASSERT_EQ(Shots[kOutside].width, kWidth);
  ASSERT_EQ(Shots[kOutsideWithoutWheels].width, kWidth);
  // The red body paint.
  const int paint = Count(Shots[kOutside], [](Frame::Rgb c) { return c.r > c.g + 30 && c.r > c.b + 30 && c.r > 60; });
  EXPECT_GT(paint, kWidth * kHeight / 15);
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutWheels], 0, kHeight / 2), 300);
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
