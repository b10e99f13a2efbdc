// The VL11M loaded by its own Load from the demo world's files and drawn by its own cab and section
// drawing through the real engine library: from the driver's seat the cab (shell, desk, handles,
// needles), from outside (CameraMode 1) both sections with their pantographs on their wheelsets.
// Each part is found by what goes missing when its model is taken away. The frames are written
// beside the test for a look (vl11m_cab.bmp, vl11m_outside.bmp, ...).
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
#include "sim/locos/vl11m/vl11m.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;                                // the shared wheelset model
constexpr int kPantographParts[] = {20, 21, 22, 23, 24, 25};  // the shared pantograph's parts
constexpr float kSectionLength = 16.4f;

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;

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
const char* const kNames[kShots] = {"vl11m_cab.bmp",
                                    "vl11m_cab_hidden.bmp",
                                    "vl11m_cab_no_desk.bmp",
                                    "vl11m_cab_no_handles.bmp",
                                    "vl11m_cab_no_needles.bmp",
                                    "vl11m_outside.bmp",
                                    "vl11m_outside_no_wheels.bmp",
                                    "vl11m_outside_no_pantographs.bmp",
                                    "vl11m_outside_one_section.bmp"};
Frame Shots[kShots];
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::SelectDemoUnit(Vl11mTypeCode, "001", "vl11m\\001");
  KlubInstalled = 0;
  orvtest::StartUnitLoad(Sound);
  Vl11mLoad();
  Vl11mMakeReady();
  Loaded = LocoModelCount == 41 && LocoTextureCount == 6 && SharedModel(kWheelSlot) != 0 &&
           SharedModel(kPantographParts[0]) != 0;
  Loaded = Loaded && orvtest::LocoFilesAllLoaded();
}

void SetScene() {
  orvtest::SetNoonScene();
  CurrentPage = 0;
  CabLightIntensity = 0;
  Vl11mReverser = 1;
  Vl11mControllerPos = 20;
  Bogies[1].Direction = 1;
  // Needles off their rests and both pantographs up.
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 1.0;
  Gauges[5].Needle = 3.2;
  Gauges[6].Needle = Gauges[7].Needle = 400;
  Gauges[8].Needle = 300;
  Vl11mPantograph1 = Vl11mPantograph2 = 1.0f;
}

void Draw(int shot) {
  SetScene();
  orvtest::ModelsAway away;
  if (shot == kCabWithoutDesk) away.Take(LocoModels, {4});
  if (shot == kCabWithoutHandles) away.Take(LocoModels, {6, 7, 10});
  if (shot == kCabWithoutNeedles) away.Take(LocoModels, {11, 12});
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot == kOutsideWithoutPantographs) away.Take(CommonModels, kPantographParts);
  if (shot < kOutside) {
    CameraMode = 0;
    CabViewX = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.5, 7.3, 2.9);
    if (shot != kCabHidden) Vl11mDrawCab();
  } else {
    CameraMode = 1;
    LookAt(26.0, -9.0, 6.0, 0, -8.0, 2.4);
    Vl11mDrawCab();
    orvtest::DrawPlacedSection(1, kSectionLength, &Vl11mDrawSection);
    if (shot != kOutsideWithoutSection2) orvtest::DrawPlacedSection(2, kSectionLength, &Vl11mDrawSection);
  }
}

TEST(Vl11mGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the VL11M did not load from the demo world";
  orvtest::ExpectNoMissingFiles();
}

TEST(Vl11mGl, CabViewShowsShellDeskHandlesAndNeedles) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kCab, kOutside, kWidth));
  orvtest::ExpectCabDeskAndHandles(Shots[kCab], Shots[kCabHidden], Shots[kCabWithoutDesk], Shots[kCabWithoutHandles]);
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutNeedles]), 20) << "the needles";
}

TEST(Vl11mGl, OutsideBothSectionsOnTheirWheelsetsWithPantographs) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kOutside, kShots, kWidth));
  orvtest::ExpectOutsideBodyWheelsAndPantographs(Shots[kOutside], Shots[kOutsideWithoutSection2], "section 2",
                                                 Shots[kOutsideWithoutWheels], Shots[kOutsideWithoutPantographs], 100);
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
