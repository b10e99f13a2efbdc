// The ChS7 loaded by its own Load from the demo world's files and drawn by its own cab and section
// drawing through the real engine library: from the driver's seat the cab (shell, desk, handles,
// needles), from outside (CameraMode 1) both sections with their pantographs on their wheelsets.
// Each part is found by what goes missing when its model is taken away. The frames are written
// beside the test for a look (chs7_cab.bmp, chs7_outside.bmp, ...).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

// A window run draws nine views of the locomotive, and the tests afterwards compare the pictures
// it left. Init loads the unit once and records in Loaded whether that worked; Draw then runs once
// per frame, resets the scene, blanks the models the current shot leaves out, draws, and restores
// them. Shots and Loaded carry the results to the tests, so the window has to run before them.
constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;                              // the shared wheelset model
constexpr int kPantographFirst = 20, kPantographLast = 25;  // the shared pantograph's parts
constexpr float kSectionLength = 16.3f;

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;

// The order matters: values below kOutside are taken from the driver's seat, the rest from
// outside, and kNames follows the same order. kShots is the count, 9.
enum Shot {
  kCab,
  kCabHidden,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kCabWithoutNeedles,
  kOutside,
  kOutsideWithoutWheels,
  kOutsideWithoutPantographs,
  kOutsideWithoutSection2,
  kShots
};
const char* const kNames[kShots] = {"chs7_cab.bmp",
                                    "chs7_cab_hidden.bmp",
                                    "chs7_cab_no_desk.bmp",
                                    "chs7_cab_no_handles.bmp",
                                    "chs7_cab_no_needles.bmp",
                                    "chs7_outside.bmp",
                                    "chs7_outside_no_wheels.bmp",
                                    "chs7_outside_no_pantographs.bmp",
                                    "chs7_outside_one_section.bmp"};
Frame Shots[kShots];
int FrameNumber = 0;
bool Loaded = false;
orvtest::FakeSoundSink Sound;

// The sound sink goes in before the unit loads its sounds, and the shared cab resources are loaded
// before the unit's own.
void Init() {
  orvtest::KeepLoadedLibraries();
  InstallSoundSink(&Sound);  // the sounds load without a device
  orvtest::SelectDemoUnit(Chs7TypeCode, "001", "chs7\\001");
  KlubInstalled = 1;
  ResetResourceLists();
  LoadSharedCabResources();
  Chs7Load();
  Chs7MakeReady();
  Loaded = LocoModelCount == 28 && LocoTextureCount == 7 && SharedModel(kWheelSlot) != 0 &&
           LocoSections[2].BodyModel != 0 && SharedModel(40) != 0;
  Loaded = Loaded && orvtest::LocoFilesAllLoaded();
}

// Draw calls this every frame, so each shot starts from the same state and differs only by what it
// leaves out.
void SetScene() {
  orvtest::SetNoonScene();
  CurrentPage = 0;
  CabLightIntensity = 0;
  Bogies[1].Direction = 1;
  Chs7ControllerHandle = 1;
  // Needles off their rests and both pantographs up.
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 1.0;
  // Has to follow the loop, which has just set this gauge to 1.0.
  Gauges[6].Needle = 400;
}

void Draw() {
  ++FrameNumber;
  // Two frames per shot: the second is read back.
  const int shot = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  SetScene();
  // A reference, so a zero written below lands in the unit's real model table and would stay
  // missing in later shots if it were not put back.
  auto& models = LocoModels;
  const std::uint16_t cabShell = models[3], desk = models[4], controller = models[6], reverser = models[7],
                      amp = models[11], pressure = models[12], wheel = CommonModels[kWheelSlot];
  // Sized 26 so that a part keeps its slot number as index; entries below 20 stay unused.
  std::uint16_t pantograph[kPantographLast + 1] = {};
  for (int i = kPantographFirst; i <= kPantographLast; ++i) pantograph[i] = CommonModels[static_cast<std::size_t>(i)];
  if (shot == kCabWithoutDesk) models[4] = 0;
  if (shot == kCabWithoutHandles) models[6] = models[7] = 0;
  if (shot == kCabWithoutNeedles) models[11] = models[12] = 0;
  if (shot == kOutsideWithoutWheels) CommonModels[kWheelSlot] = 0;
  if (shot == kOutsideWithoutPantographs)
    for (int i = kPantographFirst; i <= kPantographLast; ++i) CommonModels[static_cast<std::size_t>(i)] = 0;
  if (shot < kOutside) {
    CameraMode = 0;
    // With CameraMode 0 and the view at 0 the cab drawing leaves out the body and roof.
    CabViewX = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.4, 7.4, 3.3);
    if (shot != kCabHidden) Chs7DrawCab();
  } else {
    CameraMode = 1;
    LookAt(26.0, -9.0, 6.0, 0, -8.0, 2.4);
    // The outside view needs the cab drawing too: it draws the body and roof in CameraMode 1 and
    // carries section 1's pantograph.
    Chs7DrawCab();
    orvtest::DrawPlacedSection(1, kSectionLength, &Chs7DrawSection);
    if (shot != kOutsideWithoutSection2) orvtest::DrawPlacedSection(2, kSectionLength, &Chs7DrawSection);
  }
  models[3] = cabShell;
  models[4] = desk;
  models[6] = controller;
  models[7] = reverser;
  models[11] = amp;
  models[12] = pressure;
  CommonModels[kWheelSlot] = wheel;
  for (int i = kPantographFirst; i <= kPantographLast; ++i) CommonModels[static_cast<std::size_t>(i)] = pantograph[i];
  // The bound keeps a frame drawn after the ninth shot from writing past the array.
  if (capture && shot < kShots) Shots[shot] = orvtest::ReadBackBuffer(kWidth, kHeight);
  if (shot == kShots - 1 && capture) Vx.QuitEngine();
}

TEST(Chs7Gl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the ChS7 did not load from the demo world";
  std::string missing;
  for (int i = 1; i <= MissingFileCount; ++i) missing += MissingFiles[static_cast<std::size_t>(i)] + "\n";
  EXPECT_EQ(MissingFileCount, 0) << missing;
}

TEST(Chs7Gl, CabViewShowsShellDeskHandlesAndNeedles) {
  for (int s = kCab; s < kOutside; ++s) ASSERT_EQ(Shots[s].width, kWidth) << kNames[s];
  // More than 40000 of the 120000 pixels have to change, while small parts such as the needles
  // need only over 20.
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabHidden]), kWidth * kHeight / 3) << "the cab";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutDesk]), 200) << "the desk";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutHandles]), 30) << "the handles";
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutNeedles]), 20) << "the needles";
}

TEST(Chs7Gl, OutsideBothSectionsOnTheirWheelsetsWithPantographs) {
  for (int s = kOutside; s < kShots; ++s) ASSERT_EQ(Shots[s].width, kWidth) << kNames[s];
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutSection2]), kWidth * kHeight / 20) << "section 2";
  // Only rows from 150 down count for the wheelsets, and only the rows above for the pantographs,
  // so a change in the other half cannot pass for either.
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutWheels], 0, kHeight / 2), 300) << "the wheelsets";
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutPantographs], 0, 0, kWidth, kHeight / 2), 100)
      << "the pantographs";
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
