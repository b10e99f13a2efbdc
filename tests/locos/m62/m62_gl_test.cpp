// The M62 loaded by its own Load from the demo world's files and drawn by its own cab drawing
// through the real engine library: from the driver's seat the cab and its desk, from outside
// (CameraMode 1) the body on its wheelsets. Each part is found by its colour and by what goes
// missing when its model is taken away. The frames are written beside the test for a look
// (m62_cab.bmp, m62_outside.bmp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kWheelSlot = 26;  // the shared wheelset model

using Frame = orvtest::GlFrame;

enum Shot { kCab, kCabWithoutShell, kOutside, kOutsideWithoutWheels, kShots };
Frame Shots[kShots];
int FrameNumber = 0;
bool Loaded = false;
orvtest::FakeSoundSink Sound;

void Init() {
  orvtest::KeepLoadedLibraries();
  InstallSoundSink(&Sound);  // the sounds load without a device
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}, TSettingsItem{"WagsName", "green", 0, 0}};
  SettingsItemCount = 2;
  LocomotiveType = M62TypeCode;
  RoutePath = "demo";
  LocoFolder = "m62\\001";
  ResetResourceLists();
  LoadSharedCabResources();
  M62Load();
  M62MakeReady();
  Loaded = LocoModelCount == 9 && LocoTextureCount == 2 && SharedModel(kWheelSlot) != 0;
  for (int i = 1; i <= LocoModelCount; ++i) Loaded = Loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
  for (int i = 1; i <= LocoTextureCount; ++i) Loaded = Loaded && LocoTextures[static_cast<std::size_t>(i)] != 0;
}

void SetScene() {
  SimClock = 12 * 3600;
  Hour = 12;
  Minute = 0;
  SunriseHour = 5;
  SunsetHour = 22;
  Lighting = 1;
  IsNight = 0;
  LocoSections[1].DrawX = LocoSections[1].DrawY = LocoSections[1].Z = 0;
  ViewHeading = 90;  // the cab frame's y along the world's y
  ViewPitch = 0;
  TrainSpeedAbs = 0;
  FrameScale = 100;
  LocoSections[1].ControllerPosition = 4;
  Bogies[1].Direction = 1;
}

void LookAt(double ex, double ey, double ez, double tx, double ty, double tz) {
  orv::Gl.MatrixMode(0);
  orv::Gl.LoadIdentity();
  orv::Gl.LookAt(ex, ey, ez, tx, ty, tz, 0, 0, 1);
}

void Draw() {
  ++FrameNumber;
  SetScene();
  // Two frames per shot: the second is read back.
  const int shot = (FrameNumber - 1) / 2;
  const bool capture = FrameNumber % 2 == 0;
  const std::uint16_t shell = LocoModels[1], wheel = CommonModels[kWheelSlot];
  if (shot == kCabWithoutShell) LocoModels[1] = 0;
  if (shot == kOutsideWithoutWheels) CommonModels[kWheelSlot] = 0;
  if (shot <= kCabWithoutShell) {
    CameraMode = 0;
    LookAt(DriverEyeX, DriverEyeY, DriverEyeZ, 0.72, 7.75, 2.78);
  } else {
    CameraMode = 1;
    LookAt(9.0, 7.0, 2.2, 0, 2.5, 1.4);
  }
  M62DrawCab();
  LocoModels[1] = shell;
  CommonModels[kWheelSlot] = wheel;
  if (capture && shot < kShots) Shots[shot] = orvtest::ReadBackBuffer(kWidth, kHeight);
  if (shot == kShots - 1 && capture) Vx.QuitEngine();
}

int Count(const Frame& f, const std::function<bool(Frame::Rgb)>& pred) {
  return f.Count(0, 0, f.width, f.height, pred);
}
int Differing(const Frame& a, const Frame& b, int y0 = 0) {
  int n = 0;
  for (int y = y0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  return n;
}

TEST(M62Gl, DemoFilesLoadThroughTheUnitsOwnLoad) {
  EXPECT_TRUE(Loaded) << "a model or texture of the M62 did not load from the demo world";
  EXPECT_EQ(MissingFileCount, 0) << (MissingFileCount > 0 ? MissingFiles[1] : "");
}

TEST(M62Gl, CabViewShowsTheDesk) {
  ASSERT_EQ(Shots[kCab].width, kWidth);
  ASSERT_EQ(Shots[kCabWithoutShell].width, kWidth);
  // The desk's grey-green fills a good part of the view below the windscreen.
  const int desk = Count(Shots[kCab], [](Frame::Rgb c) { return c.g > c.r + 5 && c.b > c.r && c.r > 25 && c.r < 150; });
  EXPECT_GT(desk, kWidth * kHeight / 12);
  // The dials' pale faces.
  const int faces =
      Count(Shots[kCab], [](Frame::Rgb c) { return c.r > 170 && c.g > 170 && c.b > 150 && std::abs(c.r - c.b) < 50; });
  EXPECT_GT(faces, 150);
  // The shell is most of the picture: without it the view changes over a third of the frame.
  EXPECT_GT(Differing(Shots[kCab], Shots[kCabWithoutShell]), kWidth * kHeight / 3);
}

TEST(M62Gl, OutsideTheBodyStandsOnItsWheelsets) {
  ASSERT_EQ(Shots[kOutside].width, kWidth);
  ASSERT_EQ(Shots[kOutsideWithoutWheels].width, kWidth);
  // The green body paint.
  const int paint = Count(Shots[kOutside], [](Frame::Rgb c) { return c.g > c.r + 15 && c.g > c.b + 10 && c.g > 50; });
  EXPECT_GT(paint, kWidth * kHeight / 15);
  // The wheelsets under it: taking their model away changes the lower part of the picture.
  EXPECT_GT(Differing(Shots[kOutside], Shots[kOutsideWithoutWheels], kHeight / 2), 300);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const std::filesystem::path here = std::filesystem::current_path();
  if (!orvtest::RunEngineWindow(kWidth, kHeight, 60.0f, 0.05f, &Init, &Draw)) return 1;
  const char* names[kShots] = {"m62_cab.bmp", "m62_cab_without_shell.bmp", "m62_outside.bmp", "m62_no_wheels.bmp"};
  for (int i = 0; i < kShots; ++i)
    if (Shots[i].width > 0)
      std::ofstream(here / names[i], std::ios::binary)
          << orvtest::Bmp24(Shots[i].width, Shots[i].height, Shots[i].rgba.data(), 4, false);
  const int result = RUN_ALL_TESTS();
  InstallSoundSink(nullptr);
  return result;
}
