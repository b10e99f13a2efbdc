// The ChS2K loaded by its own Load from the demo world's files and drawn by its own cab drawing and
// monitors through the real engine library: from the driver's seat the cab, its desk and handles;
// the two monitors rendered into their textures against the fixed pictures a weak computer shows;
// from outside (CameraMode 1) the body with both pantographs and six wheelsets. Each part is found
// by what goes missing when it is taken away. The frames are written beside the test for a look
// (chs2k_cab.bmp, chs2k_outside.bmp, ...).
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/klub_state.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs2k/chs2k.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;                                // the shared wheelset model
constexpr int kPantographParts[] = {20, 21, 22, 23, 24, 25};  // the shared diamond pantograph's parts

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;

enum Shot {
  kCab,
  kCabHidden,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kMonitorsRendered,
  kMonitorsWeak,
  kMonitorsWeakUnturned,
  kOutside,
  kOutsideWithoutWheels,
  kOutsideWithoutPantographs,
  kOutsideWithoutBody,
  kShots
};
const char* const kNames[kShots] = {"chs2k_cab.bmp",
                                    "chs2k_cab_hidden.bmp",
                                    "chs2k_cab_no_desk.bmp",
                                    "chs2k_cab_no_handles.bmp",
                                    "chs2k_monitors.bmp",
                                    "chs2k_monitors_weak.bmp",
                                    "chs2k_monitors_weak_unturned.bmp",
                                    "chs2k_outside.bmp",
                                    "chs2k_outside_no_wheels.bmp",
                                    "chs2k_outside_no_pantographs.bmp",
                                    "chs2k_outside_no_body.bmp"};
Frame Shots[kShots];
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::SelectDemoUnit(Chs2kTypeCode, "001", "chs2k\\001");
  KlubInstalled = 1;
  orvtest::StartUnitLoad(Sound);
  Chs2kLoad();
  Chs2kMakeReady();
  Loaded = LocoModelCount == 34 && LocoTextureCount == 8 && SharedModel(kWheelSlot) != 0 && Chs2kMonitor1Texture != 0 &&
           Chs2kMonitor2Texture != 0;
  Loaded = Loaded && orvtest::LocoFilesAllLoaded();
}

void SetScene(int shot) {
  orvtest::SetNoonScene();
  HourText = "12";
  MinuteText = "00";
  CurrentPage = 0;
  CabLightIntensity = 0;
  Bogies[1].Direction = 1;
  LocoSections[1].ControllerPosition = 34.25f;
  LocoSections[1].LineVoltage = 3.3f;
  Wheelsets[1].MotorCurrent = 500;
  Wheelsets[1].WheelSpeedKmh = 62;
  Chs2kCurrentSetpoint = 600;
  KlubPermittedSpeed = 80;
  KlubTargetSpeed = 40;
  KlubTrackDataValid = 1;  // the map mode: the monitor shows the safety device's fields
  CabControls[static_cast<std::size_t>(ControlIndexOf(Chs2kEpkKeyId))].Position = 1;
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  // The fixed pictures instead of the renders.
  WeakComputer = shot == kMonitorsWeak || shot == kMonitorsWeakUnturned;
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 3.3;
  Gauges[10].Needle = Gauges[11].Needle = 1.0;  // both pantographs up
}

void Draw(int shot) {
  SetScene(shot);
  // The monitors render first in their frame, as the program's frame does, and never on a weak
  // computer.
  if (shot < kShots && !WeakComputer) {
    Chs2kRenderDisplay1();
    Chs2kRenderDisplay2();
  }
  orvtest::ModelsAway away;
  if (shot == kCabWithoutDesk) away.Take(LocoModels, {3});
  if (shot == kCabWithoutHandles) away.Take(LocoModels, {4, 5});
  if (shot == kOutsideWithoutBody) away.Take(LocoModels, {1});
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot == kOutsideWithoutPantographs) away.Take(CommonModels, kPantographParts);
  if (shot < kOutside) {
    CameraMode = 0;
    CabViewX = 0;
    if (shot == kMonitorsRendered || shot == kMonitorsWeak || shot == kMonitorsWeakUnturned)
      LookAt(-0.515, 7.92, 3.32, -0.515, 8.39, 3.02);  // the two monitors (lifted with the cab by 0.3)
    else
      LookAt(DriverEyeX, DriverEyeY, DriverEyeZ + 0.3, 0.4, 8.4, 2.95);
    if (shot == kMonitorsWeakUnturned) {
      const orvtest::PictureRowsAsLoaded unturned;
      Chs2kDrawCab();
    } else if (shot != kCabHidden) {
      Chs2kDrawCab();
    }
  } else {
    CameraMode = 1;
    LookAt(20.0, -4.0, 4.0, 0, 0, 2.2);
    Chs2kDrawCab();
  }
}

TEST(Chs2kGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the ChS2K did not load from the demo world";
  orvtest::ExpectNoMissingFiles();
}

TEST(Chs2kGl, CabViewShowsShellDeskAndHandles) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kCab, kMonitorsRendered, kWidth));
  orvtest::ExpectCabDeskAndHandles(Shots[kCab], Shots[kCabHidden], Shots[kCabWithoutDesk], Shots[kCabWithoutHandles]);
}

TEST(Chs2kGl, TheMonitorsShowTheirRendersAndTheFixedPicturesUpright) {
  ASSERT_EQ(Shots[kMonitorsRendered].width, kWidth);
  ASSERT_EQ(Shots[kMonitorsWeak].width, kWidth);
  ASSERT_EQ(Shots[kMonitorsWeakUnturned].width, kWidth);
  // The monitors fill the middle of these views: the rendered clock, numbers and bars differ from
  // the bare pictures a weak computer shows; those pictures are the renders' backgrounds and
  // stand as the renders do, far closer to them than the same pictures upside down.
  const int weak = orvtest::ExpectPictureStandsAsTheRender(Shots[kMonitorsRendered], Shots[kMonitorsWeak],
                                                           Shots[kMonitorsWeakUnturned], kWidth / 8, kHeight / 4,
                                                           7 * kWidth / 8, 3 * kHeight / 4);
  EXPECT_GT(weak, kWidth * kHeight / 400) << "the renders";
}

TEST(Chs2kGl, OutsideTheBodyOnSixWheelsetsWithBothPantographs) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kOutside, kShots, kWidth));
  orvtest::ExpectOutsideBodyWheelsAndPantographs(Shots[kOutside], Shots[kOutsideWithoutBody], "the body",
                                                 Shots[kOutsideWithoutWheels], Shots[kOutsideWithoutPantographs], 40);
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
