// The sample unit's cab, built by the unit kit, drawn by the real engine library the way a
// unit's cab drawing draws it: the shell, the controller handle, the needles and the lamp at
// the places and turns of the drawing. Two frames with the controller at two positions: the
// handle's yellow knob must have moved, the right way. The frames are written beside the test
// (unit_cab_0.bmp, unit_cab_1.bmp) for a look, with a third from outside (unit_cab_2.bmp).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/world_drawing.h"
#include "tests/demoworld/sample_unit.h"
#include "tests/support/engine_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kFirstCapture = 3, kSecondCapture = 5, kOutsideCapture = 7;
constexpr float kControllerTurn = 90;  // the second frame's controller angle

using Frame = orvtest::GlFrame;

// Count and mean place of the pixels that match.
struct Blob {
  int count = 0;
  double x = 0, y = 0;
};
Blob Find(const Frame& f, const std::function<bool(Frame::Rgb)>& pred) {
  Blob b;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (pred(f.At(x, y))) {
        ++b.count;
        b.x += x;
        b.y += y;
      }
  if (b.count > 0) {
    b.x /= b.count;
    b.y /= b.count;
  }
  return b;
}

std::unique_ptr<orvtest::TempDir> Files;
Frame Shots[3];
int FrameNumber = 0;
bool Loaded = false;
enum Model { ShellModel = 1, ControllerModel, ReverserModel, ToggleModel, NeedleModel, LampModel, BodyModel };

std::string FileOf(const char* name) {
  return (Files->Path() / "data" / "sample" / "001" / name).string();
}

void Init() {
  orvtest::KeepLoadedLibraries();
  // Noon, lit as the simulator lights its cabs by day.
  SimClock = 12 * 3600;
  Hour = 12;
  SunriseHour = 5;
  SunsetHour = 22;
  Lighting = 1;
  IsNight = 0;
  ResetResourceLists();
  // In the order a unit's Load loads them: models 1..6, texture 1.
  for (const char* name :
       {"cab_pult.dmd", "kontroller.dmd", "reversivka.dmd", "tumb.dmd", "strelka_black.dmd", "pss.dmd", "kuzov.dmd"})
    LoadLocoModel(FileOf(name));
  LoadLocoTexture(FileOf("cab_pult.tga"), NoColorKey);
  LoadLocoTexture(FileOf("kuzov.tga"), NoColorKey);
  Loaded = LocoModelCount == 7 && LocoTextureCount == 2 && LocoTextures[1] != 0 && LocoTextures[2] != 0;
  for (int i = 1; i <= 7; ++i) Loaded = Loaded && LocoModels[static_cast<std::size_t>(i)] != 0;
}

void Part(Model model, const demoworld::kit::Pose& p, float ax, float ay, float az, std::uint8_t alpha = 255) {
  DrawCabModel(LocoModels[model], LocoTextures[1], 1, p.At[0], p.At[1], p.At[2], p.X + ax, p.Y + ay, p.Z + az, 1.0,
               alpha, 0xFFFFFF, true);
}

// The camera with z up, as the simulator's frame sets it (the engine's SetCamera keeps y up).
void LookAt(float ex, float ey, float ez, float cx, float cy, float cz) {
  float f[3] = {cx - ex, cy - ey, cz - ez};
  auto normalise = [](float* v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) v[i] /= l;
  };
  normalise(f);
  float s[3] = {f[1], -f[0], 0};  // f × (0, 0, 1)
  normalise(s);
  const float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  const float m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMultMatrixf(m);
  glTranslatef(-ex, -ey, -ez);
}

void Draw() {
  using namespace sample_unit;
  ++FrameNumber;
  if (FrameNumber > kSecondCapture) {
    // Outside, ahead and to the right of the front cab: the body and the cab within it.
    LookAt(6.5f, 13.5f, 4.2f, 0, 3, 2.2f);
    SetSceneLights(0.48f, 7.8f, 2.95f, 0xDDFFFF, 40, 0);
    DrawCabModel(LocoModels[BodyModel], LocoTextures[2], 0, 0, 0, 0, 0, 0, 0, 1.0, 255, 0xFFFFFF, true);
    DrawCabModel(LocoModels[ShellModel], LocoTextures[1], 0, 0, 0, 0, 0, 0, 0, 1.0, 254, 0xFFFFFF, true);
    if (FrameNumber == kOutsideCapture) {
      Shots[2] = orvtest::ReadBackBuffer(kWidth, kHeight);
      Vx.QuitEngine();
    }
    return;
  }
  const bool turned = FrameNumber > kFirstCapture;
  LookAt(kEyeX, kEyeY, kEyeZ, 0.72f, 7.75f, 2.78f);
  SetSceneLights(0.48f, 7.8f, 2.95f, 0xDDFFFF, 40, 0);
  // The shell as a cab drawing draws it: unit texture 1, frame 0, blended at full opacity.
  DrawCabModel(LocoModels[ShellModel], LocoTextures[1], 0, 0, 0, 0, 0, 0, 0, 1.0, 254, 0xFFFFFF, true);
  Part(ControllerModel, kController, 0, 0, turned ? kControllerTurn : 0);
  Part(ReverserModel, kReverser, 0, 0, 30);
  Part(ToggleModel, {kFuelPump.At}, 60 * 1 - 50, 0, 0);  // the fuel-pump switch on
  Part(NeedleModel, kBrakeGauge, 0, GaugeAngle(turned ? 3.5f : 0.0f), 0);
  Part(NeedleModel, kPipeGauge, 0, GaugeAngle(5.0f), 0);
  Part(LampModel, kAlarmLamp, 0, 0, 0, 255);
  if (FrameNumber == kFirstCapture) Shots[0] = orvtest::ReadBackBuffer(kWidth, kHeight);
  if (FrameNumber == kSecondCapture) Shots[1] = orvtest::ReadBackBuffer(kWidth, kHeight);
}

bool Yellow(Frame::Rgb c) {
  return c.r > 110 && c.g > 80 && c.b < 70 && c.r > c.b + 70 && c.g > c.b + 50;
}

TEST(UnitCab, KitModelsLoadThroughTheEngine) {
  EXPECT_TRUE(Loaded) << "a model or the texture of the sample cab did not load";
}

TEST(UnitCab, ShellAndDialsAreDrawn) {
  ASSERT_EQ(Shots[0].width, kWidth);
  // The desk's grey-blue and the dials' pale faces fill a good part of the view.
  const auto desk = Find(Shots[0], [](Frame::Rgb c) { return c.b > c.r + 5 && c.g > c.r && c.r > 25 && c.r < 140; });
  const auto face =
      Find(Shots[0], [](Frame::Rgb c) { return c.r > 170 && c.g > 170 && c.b > 150 && std::abs(c.r - c.b) < 50; });
  EXPECT_GT(desk.count, kWidth * kHeight / 20);
  EXPECT_GT(face.count, 200);
  // The lit alarm lamp is red.
  const auto red = Find(Shots[0], [](Frame::Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; });
  EXPECT_GT(red.count, 3);
}

TEST(UnitCab, TheControllerHandleMovedWithItsTurn) {
  ASSERT_EQ(Shots[0].width, kWidth);
  ASSERT_EQ(Shots[1].width, kWidth);
  const auto before = Find(Shots[0], Yellow), after = Find(Shots[1], Yellow);
  ASSERT_GT(before.count, 20) << "the yellow knob is not in the first frame";
  ASSERT_GT(after.count, 20) << "the yellow knob is not in the second frame";
  // RotateZ 90 swings the handle from pointing at the driver to pointing left: the knob goes
  // left on the screen, by a good part of the handle's length.
  EXPECT_LT(after.x, before.x - 15) << "knob at x " << before.x << " then " << after.x;
  // The rest of the picture stayed: only the knob and the brake needle moved.
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto a = Shots[0].At(x, y), b = Shots[1].At(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
    }
  EXPECT_LT(changed, kWidth * kHeight / 10);
}

TEST(UnitCab, TheBodyShowsFromOutside) {
  ASSERT_EQ(Shots[2].width, kWidth);
  // The sample's olive body paint and the dark glass of its windscreen.
  const auto paint = Find(Shots[2], [](Frame::Rgb c) { return c.g > c.b + 25 && c.r > c.b && c.g > 60; });
  EXPECT_GT(paint.count, kWidth * kHeight / 15);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  const std::filesystem::path here = std::filesystem::current_path();
  Files = std::make_unique<orvtest::TempDir>();
  {
    demoworld::Out out(Files->Path());
    if (!demoworld::RunSteps(out, {"SampleUnit"})) return 1;
  }
  if (!orvtest::RunEngineWindow(kWidth, kHeight, 60.0f, 0.05f, &Init, &Draw)) return 1;
  for (int i = 0; i < 3; ++i)
    if (Shots[i].width > 0)
      std::ofstream(here / ("unit_cab_" + std::to_string(i) + ".bmp"), std::ios::binary)
          << orvtest::Bmp24(Shots[i].width, Shots[i].height, Shots[i].rgba.data(), 4, false);
  const int result = RUN_ALL_TESTS();
  Files.reset();
  return result;
}
