// The M62 loaded by its own Load from the demo world's files and drawn by its own cab drawing
// through the real engine library: from the driver's seat the cab and its desk, from outside
// (CameraMode 1) the body on its wheelsets. Each part is found by its colour and by what goes
// missing when its model is taken away. The frames are written beside the test for a look
// (m62_cab.bmp, m62_outside.bmp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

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
#include "sim/locos/m62/m62.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;  // the shared wheelset model

using Frame = orvtest::GlFrame;
using orvtest::Count;
using orvtest::Differing;
using orvtest::LookAt;

enum Shot { kCab, kCabWithoutShell, kOutside, kOutsideWithoutWheels, kShots };
const char* const kNames[kShots] = {"m62_cab.bmp", "m62_cab_without_shell.bmp", "m62_outside.bmp", "m62_no_wheels.bmp"};
Frame Shots[kShots];
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::SelectDemoUnit(M62TypeCode, "001", "m62\\001");
  orvtest::StartUnitLoad(Sound);
  M62Load();
  M62MakeReady();
  Loaded = LocoModelCount == 9 && LocoTextureCount == 2 && SharedModel(kWheelSlot) != 0;
  Loaded = Loaded && orvtest::LocoFilesAllLoaded();
}

void SetScene() {
  orvtest::SetNoonScene();
  LocoSections[1].ControllerPosition = 4;
  Bogies[1].Direction = 1;
}

void Draw(int shot) {
  SetScene();
  orvtest::ModelsAway away;
  if (shot == kCabWithoutShell) away.Take(LocoModels[1]);
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot <= kCabWithoutShell) {
    CameraMode = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.72, 7.75, 2.78);
  } else {
    CameraMode = 1;
    LookAt(9.0, 7.0, 2.2, 0, 2.5, 1.4);
  }
  M62DrawCab();
}

TEST(M62Gl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the M62 did not load from the demo world";
  EXPECT_EQ(MissingFileCount, 0) << (MissingFileCount > 0 ? MissingFiles[1] : "");
}

TEST(M62Gl, CabViewShowsTheDesk) {
  ASSERT_EQ(Shots[kCab].width, kWidth);
  ASSERT_EQ(Shots[kCabWithoutShell].width, kWidth);
  orvtest::ExpectDeskDialsAndShell(Shots[kCab], Shots[kCabWithoutShell]);
}

TEST(M62Gl, OutsideTheBodyStandsOnItsWheelsets) {
  ASSERT_EQ(Shots[kOutside].width, kWidth);
  ASSERT_EQ(Shots[kOutsideWithoutWheels].width, kWidth);
  // The green body paint.
  const int paint = Count(Shots[kOutside], [](Frame::Rgb c) { return c.g > c.r + 15 && c.g > c.b + 10 && c.g > 50; });
  EXPECT_GT(paint, kWidth * kHeight / 15);
  // The wheelsets under it: taking their model away changes the lower part of the picture.
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutWheels], 0, kHeight / 2), 300);
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
