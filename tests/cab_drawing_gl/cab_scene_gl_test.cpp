// A cab scene made of the shared parts (sky, wheelset, pantograph, speed indicator, brake valve,
// cab-signal lamps, vigilance button, rear mirror, wiper with rain, smoke and the 2D pantograph
// symbol), drawn through the real engine library with the demo world's files. The frame is
// read back and checked by its colours; it is also written to cab_scene.bmp beside the test
// for a look.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/main/process_tick.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/smoke_drawing.h"
#include "sim/world/world_drawing.h"
#include "tests/support/e2e.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr int kCaptureFrame = 4;
constexpr int kNightFrame = 6;  // the same scene at midnight

using Frame = orvtest::GlFrame;

Frame Screen, Mirror, Night;
int FrameNumber = 0;
bool Loaded = false;

void Init() {
  // The GL driver's libraries stay loaded for LeakSanitizer's exit scan.
  orvtest::KeepLoadedLibraries();
  RoutePath = "demo";
  LocomotiveType = 2070;  // a diesel: wheelsets, brake device and the smoke picture of its kind
  // Its number's folder holds the dial and the brake valves (number 1 has no safety device, so
  // the speed indicator takes the dial slot).
  LocoFolder = "tep70\\001";
  LoadSharedCabResources();
  MirrorTexture = Vx.CreateTextureToRenderIn(MirrorTextureSize, MirrorTextureSize);
  Loaded = SharedModel(1) != 0 && SharedModel(20) != 0 && SharedTexture(57) != 0 && SharedModel(2) != 0 &&
           SharedTexture(25) != 0 && SharedModel(18) != 0 && SharedModel(34) != 0;
}

void SetScene(bool night) {
  SimClock = night ? 0 : 12 * 3600;
  Hour = night ? 0 : 12;
  Minute = 0;
  SunriseHour = 5;
  SunsetHour = 22;
  Lighting = 1;
  IsNight = night ? 1 : 0;
  CabSignalLamp = 5;
  Wheelsets[1].WheelSpeedKmh = 80;
  SpeedometerWearFactor = 1;
  LocoSections[1].DrawX = 0;
  LocoSections[1].DrawY = 0;
  LocoSections[1].Z = 0;
  DriverEyeX = 0.6f;
  DriverEyeY = 7.0f;
  DriverEyeZ = 3.5f;
  WiperAngle = WiperDrawAngle = 60;
  RainIntensity = 1;
  Fps = 60;
  for (int i = 0; i < 200; ++i)
    RainDrops[static_cast<std::size_t>(i)] = {float(100 + (i * 37) % 800), float(50 + (i * 53) % 650), 3, 0, 0, 200};
  SmokeColors[1] = 0x505050;
  for (int k = 1; k <= SmokePuffCount; ++k)
    SmokeParticles[1][static_cast<std::size_t>(k)] = {0.05f * k, 0, 0.35f * k, 0.4f + 0.12f * k, 230.0f - 18 * k};
}

// A part magnified about its own place, so that small instruments show at this distance.
void Magnified(float x, float y, float z, float scale, const std::function<void()>& draw) {
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  Vx.Scale3D(scale);
  draw();
  Vx.EndObj3D();
}

void CaptureMirror(Frame& f) {
  f.width = f.height = MirrorTextureSize;
  f.rgba.assign(static_cast<std::size_t>(MirrorTextureSize) * MirrorTextureSize * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBindTexture(GL_TEXTURE_2D, MirrorTexture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void Draw() {
  ++FrameNumber;
  SetScene(FrameNumber > kCaptureFrame);
  if (MirrorTexture != 0) RenderMirrorView();
  const float eye[3] = {0, -3.2f, 1.6f};
  Vx.SetCamera(eye[0], eye[1], eye[2], 0, 0, 1.1f);
  DrawSky(eye[0], eye[1], eye[2]);
  SetSceneLights(0, -2, 2.5f, 0xDDFFFF, 40, 0);

  DrawWheelset(1, -1.3f, 0.8f, 0.35f, 90);
  DrawPantograph(1.1f, 1.2f, 0.0f, 90, 1.2f, 0.6f);
  Magnified(-0.2f, -1.0f, 1.45f, 4, [] { DrawSpeedRecorder(false, 0, 0, 0, 0, 0); });
  Magnified(0.65f, -1.0f, 1.05f, 1.5f, [] { DrawDriverBrakeValve(1, 1, 0, 0, 0, 0, 2); });
  Magnified(-1.05f, -1.0f, 1.1f, 3, [] { DrawCabSignalLamps(5, 0, 0, 0, 0, 0); });
  DrawVigilanceButton(0, 0.3f, -1.2f, 0.75f, 0, 90, 3);
  Magnified(1.5f, -0.8f, 1.7f, 2, [] { DrawRearMirror(0, 0, 0, 0); });
  DrawWiper(false, -1.7f, -0.6f, 2.0f, 1.2f, 0.9f, 0, 0);
  DrawExhaustSmoke(1, 0.3f, 2.5f, 1.8f);

  Vx.Begin2D();
  DrawPantographIcon2D(30, 225, 1.0, 1.0f);
  Vx.End2D();

  if (FrameNumber == kCaptureFrame) {
    Screen = orvtest::ReadBackBuffer(kWidth, kHeight);
    if (MirrorTexture != 0) CaptureMirror(Mirror);
  } else if (FrameNumber == kNightFrame) {
    Night = orvtest::ReadBackBuffer(kWidth, kHeight);
    Vx.QuitEngine();
  }
}

void WriteBmp(const std::filesystem::path& path, const Frame& f) {
  std::ofstream(path, std::ios::binary) << orvtest::Bmp24(f.width, f.height, f.rgba.data(), 4, false);
}

TEST(CabScene, DemoWorldFilesLoaded) {
  EXPECT_TRUE(Loaded) << "sky, pantograph, smoke picture, dial or brake valve missing";
}

TEST(CabScene, FrameWasDrawn) {
  ASSERT_EQ(Screen.width, kWidth);
  EXPECT_GE(FrameNumber, kCaptureFrame);
}

TEST(CabScene, NoonSkyFillsTheTop) {
  ASSERT_EQ(Screen.width, kWidth);
  const int blue = Screen.Count(0, 0, kWidth, 12, [](Frame::Rgb c) { return c.b > 120 && c.b > c.r + 20; });
  EXPECT_GT(blue, kWidth * 12 * 6 / 10);
}

// The mean brightness of the top rows, where only the sky shows.
double SkyBrightness(const Frame& f) {
  double sum = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < f.width; ++x) {
      const auto c = f.At(x, y);
      sum += c.r + c.g + c.b;
    }
  return sum / (12.0 * f.width * 3);
}

TEST(CabScene, MidnightSkyIsDark) {
  ASSERT_EQ(Night.width, kWidth);
  EXPECT_LT(SkyBrightness(Night), 60);
  EXPECT_LT(SkyBrightness(Night), SkyBrightness(Screen) / 3);
}

TEST(CabScene, GreenCabSignalLampGlows) {
  ASSERT_EQ(Screen.width, kWidth);
  const int green = Screen.Count(0, 0, kWidth / 2, kHeight,
                                 [](Frame::Rgb c) { return c.g > 150 && c.g > c.r + 50 && c.g > c.b + 50; });
  EXPECT_GT(green, 15);
}

TEST(CabScene, SpeedDialFaceShows) {
  ASSERT_EQ(Screen.width, kWidth);
  // The dial's off-white face around its centre (about 142, 100); the pale sky is bluer.
  const int face = Screen.Count(
      115, 72, 170, 128, [](Frame::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 190 && std::abs(c.r - c.b) < 30; });
  EXPECT_GT(face, 1000);
}

TEST(CabScene, PantographSymbolIsDarkRedIn2D) {
  ASSERT_EQ(Screen.width, kWidth);
  const int red = Screen.Count(0, 150, 120, kHeight, [](Frame::Rgb c) { return c.r > 140 && c.g < 40 && c.b < 40; });
  EXPECT_GT(red, 100);
}

TEST(CabScene, MirrorHoldsTheRearViewOfTheSky) {
  ASSERT_EQ(Mirror.width, MirrorTextureSize);
  // The sky's gradient and clouds: not one flat colour, and mostly lit.
  const int lit = Mirror.Count(0, 0, Mirror.width, Mirror.height, [](Frame::Rgb c) { return c.r + c.g + c.b > 150; });
  EXPECT_GT(lit, Mirror.width * Mirror.height / 2);
  const auto first = Mirror.At(0, 0);
  const int other = Mirror.Count(0, 0, Mirror.width, Mirror.height,
                                 [&](Frame::Rgb c) { return std::abs(c.r - first.r) + std::abs(c.b - first.b) > 30; });
  EXPECT_GT(other, 100);
}

TEST(CabScene, MirrorGlassShowsTheRearViewUpright) {
  ASSERT_EQ(Screen.width, kWidth);
  ASSERT_EQ(Mirror.width, MirrorTextureSize);
  // The glass stands at about x 275..310, y 51..105 of the frame. The rear view holds the sky
  // above and the darker, green-grey far ground in its lower part: the glass must show it the same
  // way up.
  const auto sky = [](Frame::Rgb c) { return c.b > 120 && c.b > c.r + 20; };
  const auto ground = [](Frame::Rgb c) { return c.g >= c.b && c.r + c.g + c.b < 400; };
  const int x0 = 283, x1 = 303;
  const int band = (x1 - x0) * 8;
  EXPECT_GT(Screen.Count(x0, 55, x1, 63, sky), band * 8 / 10) << "the top of the glass is not sky";
  EXPECT_GT(Screen.Count(x0, 95, x1, 103, ground), band * 8 / 10) << "the bottom of the glass is not ground";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const std::filesystem::path here = std::filesystem::current_path();
  if (!orvtest::RunEngineWindow(kWidth, kHeight, 60.0f, 0.1f, &Init, &Draw)) return 1;
  if (Screen.width > 0) WriteBmp(here / "cab_scene.bmp", Screen);
  if (Mirror.width > 0) WriteBmp(here / "cab_mirror.bmp", Mirror);
  if (Night.width > 0) WriteBmp(here / "cab_night.bmp", Night);
  // The library stays loaded: the GL driver's threads may still be inside it at exit.
  return RUN_ALL_TESTS();
}
