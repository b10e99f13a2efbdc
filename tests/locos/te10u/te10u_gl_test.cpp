// The 2TE10U loaded by its own Load from the demo world's files and drawn by its own drawing
// through the real engine library: from the driver's seat the cab and its desk; from outside
// (CameraMode 1) section 1 from the cab drawing and section 2 from its section drawing with the
// body the consist drawing gives it, both on their wheelsets and with the exhaust of their running
// diesels. Each part is found by its colour and by what goes missing when its model is taken
// away. The frames are written beside the test for a look (te10u_*.bmp).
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
#include "sim/locos/te10u/te10u.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/unit_gl_shots.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;         // the shared wheelset model
constexpr float kSectionSpacing = 17;  // section 2's place behind section 1, metres

using Frame = orvtest::GlFrame;
using orvtest::Count;
using orvtest::Differing;
using orvtest::LookAt;

// The outside shots without smoke come first, before either diesel has run.
enum Shot { kCab, kCabWithoutShell, kOutsideStopped, kOutside, kOutsideWithoutWheels, kShots };
const char* const kNames[kShots] = {"te10u_cab.bmp", "te10u_cab_without_shell.bmp", "te10u_outside_stopped.bmp",
                                    "te10u_outside.bmp", "te10u_no_wheels.bmp"};
Frame Shots[kShots];
int FrameNumber = 0;
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::SelectDemoUnit(Te10uTypeCode, "001", "2te10u\\001");
  orvtest::StartUnitLoad(Sound);
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Te10uLoad();
  Te10uMakeReady();
  Loaded = LocoModelCount == 20 && LocoTextureCount == 4 && SharedModel(kWheelSlot) != 0 &&
           LocoSections[2].BodyModel > 0 && CircuitElementCount > 800;
  Loaded = Loaded && orvtest::LocoFilesAllLoaded();
}

void SetScene() {
  orvtest::SetNoonScene();
  Te10uControllerNotch = 4;
}

// Section 2 behind section 1, turned round, as the frame's sections and the consist drawing
// place it: its body, then the unit's section drawing.
void DrawSectionTwo() {
  const TLocoSection& s = LocoSections[2];
  Vx.BeginObj3D();
  Vx.Position3D(0, -kSectionSpacing, 0);
  Vx.RotateZ(180);
  Vx.Color3D(0xFFFFFF, 255, 0, 0);
  Vx.SetTexture(static_cast<TTextureHandle>(s.BodyTexture));
  Vx.DrawModel(static_cast<TModelHandle>(s.BodyModel), 0, 1);
  Te10uDrawSection(2);
  Vx.EndObj3D();
}

// Frames drawn for each shot, the last of which is read back: the smoke rises for a while
// before the first shot with running diesels.
constexpr int kFramesOf[kShots] = {2, 2, 2, 400, 2};

void Draw() {
  ++FrameNumber;
  SetScene();
  int shot = 0, last = 0;
  while (shot < kShots && FrameNumber > last + kFramesOf[shot]) last += kFramesOf[shot++];
  if (shot >= kShots) return;
  const bool capture = FrameNumber == last + kFramesOf[shot];
  const float running = shot >= kOutside ? 1.0f : 0.0f;
  Te10uDiesel1Running = running;
  Te10uDiesel2Running = running;
  LocoSections[1].ControllerPosition = LocoSections[2].ControllerPosition = 4 * running;
  Te10uHandleInput();  // the exhaust of the running diesels

  orvtest::ModelsAway away;
  if (shot == kCabWithoutShell) away.Take(LocoModels[1]);
  if (shot == kOutsideWithoutWheels) away.Take(CommonModels[kWheelSlot]);
  if (shot <= kCabWithoutShell) {
    CameraMode = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.6, 7.4, 3.2);
  } else {
    CameraMode = 1;
    LookAt(30.0, -8.0, 4.0, 0, -8.5, 2.5);
  }
  Te10uDrawCab();
  if (shot > kCabWithoutShell) DrawSectionTwo();
  away.PutBack();
  if (capture) Shots[shot] = orvtest::ReadBackBuffer(kWidth, kHeight);
  if (shot == kShots - 1 && capture) Vx.QuitEngine();
}

bool BodyGreen(Frame::Rgb c) {
  return c.g > c.r + 15 && c.g > c.b + 10 && c.g > 50;
}

TEST(Te10uGl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model, texture or circuit of the 2TE10U did not load from the demo world";
  EXPECT_EQ(MissingFileCount, 0) << (MissingFileCount > 0 ? MissingFiles[1] : "");
}

TEST(Te10uGl, CabViewShowsTheDeskAndItsDials) {
  ASSERT_EQ(Shots[kCab].width, kWidth);
  ASSERT_EQ(Shots[kCabWithoutShell].width, kWidth);
  // The dials' pale faces: four thermometers, two oil gauges, meters and manometers.
  const int faces = Count(Shots[kCab], orvtest::DialFace);
  EXPECT_GT(faces, 300);
  // The desk's blue-grey fills most of the view.
  const int desk =
      Count(Shots[kCab], [](Frame::Rgb c) { return c.b > c.r + 8 && c.g > c.r + 5 && c.r > 40 && c.r < 200; });
  EXPECT_GT(desk, kWidth * kHeight / 4);
  // The shell around it: without it the view changes at its edges.
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutShell], 0, 0, kWidth, kHeight), kWidth * kHeight / 30);
}

TEST(Te10uGl, OutsideBothSectionsStandOnTheirWheelsetsAndSmoke) {
  ASSERT_EQ(Shots[kOutside].width, kWidth);
  ASSERT_EQ(Shots[kOutsideWithoutWheels].width, kWidth);
  ASSERT_EQ(Shots[kOutsideStopped].width, kWidth);
  // The eye looks across the coupled sections: section 2 on the left half, section 1 on the right.
  const Frame& f = Shots[kOutside];
  EXPECT_GT(Count(f, BodyGreen, 0, kWidth / 2), kWidth * kHeight / 60) << "section 2's body";
  EXPECT_GT(Count(f, BodyGreen, kWidth / 2, kWidth), kWidth * kHeight / 60) << "section 1's body";
  // The wheelsets under both: taking their model away changes the lower part of each half.
  EXPECT_GT(Differing(f, Shots[kOutsideWithoutWheels], 0, kHeight / 2, kWidth / 2, kHeight), 150) << "section 2";
  EXPECT_GT(Differing(f, Shots[kOutsideWithoutWheels], kWidth / 2, kHeight / 2, kWidth, kHeight), 150) << "section 1";
  // The exhaust above each roof: pale smoke where the stopped diesels showed sky.
  const auto smoke = [&](int x0, int x1) { return Differing(f, Shots[kOutsideStopped], x0, 0, x1, kHeight / 2) > 100; };
  EXPECT_TRUE(smoke(0, kWidth / 2)) << "section 2's exhaust";
  EXPECT_TRUE(smoke(kWidth / 2, kWidth)) << "section 1's exhaust";
}

}  // namespace

int main(int argc, char** argv) {
  return orvtest::RunGlShots(argc, argv, kWidth, kHeight, &Init, &Draw, Shots, kNames, kShots);
}
