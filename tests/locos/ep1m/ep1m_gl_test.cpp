// The EP1M loaded by its own Load from the demo world's files and drawn by its own cab drawing and
// display through the real engine library: from the driver's seat the cab, its desk and handles,
// the display dark on page 0 and lit with page 1 rendered into its texture; from outside
// (CameraMode 1) the body with both single-arm pantographs and six wheelsets. Each part is found by
// what goes missing when it is taken away. The frames are written beside the test for a look
// (ep1m_cab.bmp, ep1m_outside.bmp, ...).
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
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
#include "sim/locos/ep1m/ep1m.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;                        // the shared wheelset model
constexpr int kPantographParts[] = {28, 29, 32, 33};  // the shared single-arm pantograph's parts

using Frame = orvtest::GlFrame;
using orvtest::Differing;
using orvtest::LookAt;

enum Shot {
  kCab,
  kCabHidden,
  kCabWithoutDesk,
  kCabWithoutHandles,
  kDisplayDark,
  kDisplayPage1,
  kDisplayPicture,
  kDisplayPictureUnturned,
  kOutside,
  kOutsideWithoutWheels,
  kOutsideWithoutPantographs,
  kOutsideWithoutBody,
  kShots
};
const char* const kNames[kShots] = {"ep1m_cab.bmp",
                                    "ep1m_cab_hidden.bmp",
                                    "ep1m_cab_no_desk.bmp",
                                    "ep1m_cab_no_handles.bmp",
                                    "ep1m_display_dark.bmp",
                                    "ep1m_display_page1.bmp",
                                    "ep1m_display_picture.bmp",
                                    "ep1m_display_picture_unturned.bmp",
                                    "ep1m_outside.bmp",
                                    "ep1m_outside_no_wheels.bmp",
                                    "ep1m_outside_no_pantographs.bmp",
                                    "ep1m_outside_no_body.bmp"};
Frame Shots[kShots];
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::SelectDemoUnit(Ep1mTypeCode, "001", "ep1m\\001");
  KlubInstalled = 1;
  orvtest::StartUnitLoad(Sound);
  Ep1mLoad();
  Ep1mMakeReady();
  Loaded = LocoModelCount == 51 && LocoTextureCount == 11 && SharedModel(kWheelSlot) != 0 && Ep1mDisplayTexture != 0;
  Loaded = Loaded && orvtest::LocoFilesAllLoaded();
}

void SetScene(int shot) {
  orvtest::SetNoonScene();
  LocoSections[1].PantographSymbols[0].Raised = LocoSections[1].PantographSymbols[1].Raised = 1.0;
  CurrentPage = 0;
  CabLightIntensity = 0;
  Ep1mReverser = 1;
  Ep1mControllerPos = 20;
  Ep1mSpeedSetting = 80;
  Ep1mForceSetpoint = 600;
  ScreenWidth = kWidth;
  ScreenHeight = kHeight;
  Ep1mDisplayPage = static_cast<std::int8_t>(shot == kDisplayDark || shot == kCabHidden ? 0 : 1);
  // The fixed picture of the page instead of the render.
  WeakComputer = shot == kDisplayPicture || shot == kDisplayPictureUnturned;
  for (int g = 1; g <= GaugeCount; ++g) Gauges[static_cast<std::size_t>(g)].Needle = g <= 4 ? 5.0 : 20.0;
  Gauges[6].Needle = 800;
}

void Draw(int shot) {
  SetScene(shot);
  // The display renders first in its frame, as the program's frame does.
  if (shot < kShots) Ep1mRenderDisplay();
  orvtest::ModelsAway away;
  if (shot == kCabWithoutDesk) away.Take(LocoModels, {4});
  if (shot == kCabWithoutHandles) away.Take(LocoModels, {5, 6});
  if (shot == kOutsideWithoutBody) away.Take(LocoModels, {1});
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot == kOutsideWithoutPantographs) away.Take(CommonModels, kPantographParts);
  if (shot < kOutside) {
    CameraMode = 0;
    CabViewX = 0;
    if (shot == kDisplayDark || shot == kDisplayPage1 || shot == kDisplayPicture || shot == kDisplayPictureUnturned)
      LookAt(0.24, 9.85, 3.5, 0.04, 10.35, 3.27);  // the display (lifted with the cab by 0.3) in the middle
    else
      LookAt(DriverEyeX, DriverEyeY, DriverEyeZ + 0.3, 0.5, 10.3, 2.9);
    if (shot == kDisplayPictureUnturned) {
      const orvtest::PictureRowsAsLoaded unturned;
      Ep1mDrawCab();
    } else if (shot != kCabHidden) {
      Ep1mDrawCab();
    }
  } else {
    CameraMode = 1;
    LookAt(22.0, -4.0, 4.0, 0, 0, 2.2);
    Ep1mDrawCab();
  }
}

TEST(Ep1mGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the EP1M did not load from the demo world";
  orvtest::ExpectNoMissingFiles();
}

TEST(Ep1mGl, CabViewShowsShellDeskAndHandles) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kCab, kDisplayDark, kWidth));
  orvtest::ExpectCabDeskAndHandles(Shots[kCab], Shots[kCabHidden], Shots[kCabWithoutDesk], Shots[kCabWithoutHandles]);
}

TEST(Ep1mGl, TheDisplayShowsTheRenderedPageOne) {
  ASSERT_EQ(Shots[kDisplayDark].width, kWidth);
  ASSERT_EQ(Shots[kDisplayPage1].width, kWidth);
  // The display fills the middle of these views: page 1's picture, bars, needles and words differ
  // from the dark screen of page 0.
  EXPECT_GT(
      Differing(Shots[kDisplayPage1], Shots[kDisplayDark], kWidth / 4, kHeight / 4, 3 * kWidth / 4, 3 * kHeight / 4),
      kWidth * kHeight / 20);
}

TEST(Ep1mGl, AWeakComputersPagePictureStandsAsTheRenderDoes) {
  ASSERT_EQ(Shots[kDisplayPage1].width, kWidth);
  ASSERT_EQ(Shots[kDisplayPicture].width, kWidth);
  ASSERT_EQ(Shots[kDisplayPictureUnturned].width, kWidth);
  // The page picture is the render's background: shown in its place it is far closer to the
  // render than the same picture upside down.
  orvtest::ExpectPictureStandsAsTheRender(Shots[kDisplayPage1], Shots[kDisplayPicture], Shots[kDisplayPictureUnturned],
                                          kWidth / 4, kHeight / 4, 3 * kWidth / 4, 3 * kHeight / 4);
}

TEST(Ep1mGl, OutsideTheBodyOnSixWheelsetsWithBothPantographs) {
  ASSERT_TRUE(orvtest::ShotsTaken(Shots, kNames, kOutside, kShots, kWidth));
  orvtest::ExpectOutsideBodyWheelsAndPantographs(Shots[kOutside], Shots[kOutsideWithoutBody], "the body",
                                                 Shots[kOutsideWithoutWheels], Shots[kOutsideWithoutPantographs], 40);
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
