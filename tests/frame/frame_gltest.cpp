// The real program's frame on the demo world under the virtual display: Kestrun's own start-up
// runs in dist/ with the engine library, and a wrapper around the draw callback sets a view or
// a condition directly, lets the frame settle and reads the picture back before the buffer
// swap. The pictures are kept as BMP files in tests/frame_screens/ of the build; the tests then
// compare them. Listing the tests needs no window.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/paths.h"
#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/Kestrun.h"
#include "sim/main/callbacks.h"
#include "sim/main/camera.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top first
};

struct Scene {
  std::string name;
  std::function<void()> set;  // applied before every frame of the scene
};

// The conditions: the default view, the two outside orbits, night, fog, overheating.
void DayInCab() {
  CameraMode = 0;
  CabViewTurn = CabViewPitch = 0;
  SimClock = 12 * 3600.0;
  std::atomic_ref<std::uint8_t>(IsNight).store(0);
  FogDistance = FogTarget = 4500.0;
  FogColour = 0xffffdd;
  std::atomic_ref<std::int32_t>(OverheatLevel).store(0);
}

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"cab_day", DayInCab},
      {"orbit",
       [] {
         DayInCab();
         CameraMode = 1;
         CabViewTurn = 200;
         CabViewPitch = -25;
         ExternalViewDistance = 40;
       }},
      {"orbit_last_car",
       [] {
         DayInCab();
         CameraMode = 2;
         CabViewTurn = 20;
         CabViewPitch = -25;
         ExternalViewDistance = 40;
       }},
      {"cab_night",
       [] {
         DayInCab();
         SimClock = 23 * 3600.0;
         std::atomic_ref<std::uint8_t>(IsNight).store(1);
         FogColour = 0x333333;
       }},
      {"cab_fog",
       [] {
         DayInCab();
         FogDistance = FogTarget = 20.0;
         FogColour = 0x808080;
       }},
      {"cab_overheat",
       [] {
         DayInCab();
         std::atomic_ref<std::int32_t>(OverheatLevel).store(90);
       }},
  };
  return scenes;
}

constexpr int kWarmUpFrames = 120;
constexpr int kFramesPerScene = 12;
// Only a run that hangs reaches it: a busy machine draws the scenes slowly.
constexpr auto kTimeLimit = std::chrono::seconds(450);

std::map<std::string, Shot> Shots;
fs::path ShotFolder;
int FrameNumber = 0;
std::chrono::steady_clock::time_point StartedAt;
void (*RealRegProcedure)(TEngineProcKind, TEngineProc) = nullptr;

void WriteBmp(const fs::path& path, const Shot& s) {
  std::ofstream(path, std::ios::binary) << orvtest::Bmp24(s.width, s.height, s.rgb.data(), 3, true);
}

Shot ReadBack() {
  GLint vp[4] = {};
  glGetIntegerv(GL_VIEWPORT, vp);
  Shot s;
  s.width = vp[2];
  s.height = vp[3];
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(s.width) * s.height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.width, s.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  s.rgb.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(s.width) * 3;
  for (int y = 0; y < s.height; ++y)
    std::copy_n(&bottomUp[(s.height - 1 - y) * row], row, &s.rgb[static_cast<std::size_t>(y) * row]);
  return s;
}

void TestDraw() {
  const auto& scenes = Scenes();
  const int frame = FrameNumber++;
  const int index = frame < kWarmUpFrames ? 0 : (frame - kWarmUpFrames) / kFramesPerScene;
  if (index >= static_cast<int>(scenes.size()) || std::chrono::steady_clock::now() - StartedAt > kTimeLimit) {
    EngineDrawProc();
    Vx.QuitEngine();
    return;
  }
  scenes[static_cast<std::size_t>(index)].set();
  EngineDrawProc();
  const bool last = frame >= kWarmUpFrames && (frame - kWarmUpFrames) % kFramesPerScene == kFramesPerScene - 1;
  if (last) {
    Shot s = ReadBack();
    WriteBmp(ShotFolder / (scenes[static_cast<std::size_t>(index)].name + ".bmp"), s);
    Shots[scenes[static_cast<std::size_t>(index)].name] = std::move(s);
  }
}

// The GL driver's libraries are unloaded at shutdown, and LeakSanitizer's exit scan can then
// trip over their stale thread-local blocks: keep everything loaded by now resident.
int PinLoadedLibrary(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

void TestInit() {
  dl_iterate_phdr(PinLoadedLibrary, nullptr);
  EngineInitProc();
  StartedAt = std::chrono::steady_clock::now();
}

void RegisterWrapped(TEngineProcKind kind, TEngineProc proc) {
  if (kind == pkDraw) proc = &TestDraw;
  if (kind == pkInit) proc = &TestInit;
  RealRegProcedure(kind, proc);
}

// The program's own loader, then a small window and the wrapped callbacks.
bool LoadForTest(std::string_view fileName) {
  if (!LoadEngineLibrary(fileName)) return false;
  ScreenWidth = 640;
  ScreenHeight = 480;
  FullScreen = 0;
  RealRegProcedure = Vx.RegProcedure;
  Vx.RegProcedure = &RegisterWrapped;
  return true;
}

int RunResult = -1;

const Shot& Get(const std::string& name) {
  static const Shot empty;
  auto it = Shots.find(name);
  return it == Shots.end() ? empty : it->second;
}

double Luminance(const Shot& s, std::size_t i) {
  return 0.3 * s.rgb[i] + 0.59 * s.rgb[i + 1] + 0.11 * s.rgb[i + 2];
}

double MeanLuminance(const Shot& s, int y0 = 0, int y1 = -1) {
  if (y1 < 0) y1 = s.height;
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < s.width; ++x) sum += Luminance(s, (static_cast<std::size_t>(y) * s.width + x) * 3);
  return sum / (static_cast<double>(s.width) * (y1 - y0));
}

double LuminanceSpread(const Shot& s) {
  const double mean = MeanLuminance(s);
  double sq = 0;
  for (std::size_t i = 0; i < s.rgb.size(); i += 3) sq += (Luminance(s, i) - mean) * (Luminance(s, i) - mean);
  return std::sqrt(sq / (s.rgb.size() / 3.0));
}

double MeanDifference(const Shot& a, const Shot& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / a.rgb.size();
}

// Mean distance of the colour channels from mid grey, over the pixels that are drawn (not the
// black background) in the reference picture, in the rows y0..y1 and columns x0..x1 given as
// fractions of the picture.
double DistanceFromGrey(const Shot& s, const Shot& reference, double x0 = 0, double y0 = 0, double x1 = 1,
                        double y1 = 1) {
  if (s.width != reference.width || s.height != reference.height) return 0;
  double sum = 0;
  std::size_t n = 0;
  for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y)
    for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 3;
      if (reference.rgb[i] + reference.rgb[i + 1] + reference.rgb[i + 2] <= 30) continue;
      for (int c = 0; c < 3; ++c) sum += std::abs(int(s.rgb[i + c]) - 128);
      n += 3;
    }
  return n == 0 ? 0 : sum / n;
}

}  // namespace

TEST(FrameOnTheDemoWorld, EveryConditionWasDrawn) {
  EXPECT_EQ(RunResult, 0);
  for (const Scene& scene : Scenes()) {
    const Shot& s = Get(scene.name);
    EXPECT_GT(s.width, 0) << scene.name;
    EXPECT_TRUE(fs::exists(ShotFolder / (scene.name + ".bmp"))) << scene.name;
  }
}

TEST(FrameOnTheDemoWorld, CabViewShowsTheRouteAhead) {
  const Shot& s = Get("cab_day");
  ASSERT_GT(s.width, 0);
  // Not one flat colour: the track and the lineside stand out from the ground and the sky.
  EXPECT_GT(LuminanceSpread(s), 8.0);
  // The ground below the horizon differs from the sky above it, seen below the information
  // panel that covers the top 150 rows.
  EXPECT_GT(std::fabs(MeanLuminance(s, 150, s.height / 2) - MeanLuminance(s, 2 * s.height / 3, s.height)), 5.0);
}

TEST(FrameOnTheDemoWorld, OrbitViewSeesTheSceneFromOutside) {
  const Shot& s = Get("orbit");
  ASSERT_GT(s.width, 0);
  EXPECT_GT(LuminanceSpread(s), 8.0);
  EXPECT_GT(MeanDifference(s, Get("cab_day")), 5.0);
}

TEST(FrameOnTheDemoWorld, LastCarOrbitSeesTheTrainFromItsEnd) {
  const Shot& s = Get("orbit_last_car");
  ASSERT_GT(s.width, 0);
  EXPECT_GT(LuminanceSpread(s), 8.0);
  EXPECT_GT(MeanDifference(s, Get("orbit")), 5.0);
}

TEST(FrameOnTheDemoWorld, NightIsDarker) {
  EXPECT_LT(MeanLuminance(Get("cab_night")), 0.8 * MeanLuminance(Get("cab_day")));
}

TEST(FrameOnTheDemoWorld, CloseFogGreysTheView) {
  const Shot& day = Get("cab_day");
  ASSERT_GT(day.width, 0);
  // The world ahead, seen through the windscreen in the middle of the view: the cab itself lies
  // within a few metres of the eye and keeps its colours.
  const auto ahead = [&](const Shot& s) { return DistanceFromGrey(s, day, 0.25, 0.35, 0.75, 0.6); };
  EXPECT_LT(ahead(Get("cab_fog")), 0.6 * ahead(day));
}

TEST(FrameOnTheDemoWorld, OverheatingFillsTheCabWithSmoke) {
  EXPECT_GT(MeanDifference(Get("cab_overheat"), Get("cab_day")), 5.0);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  ShotFolder = fs::current_path() / "frame_screens";
  fs::create_directories(ShotFolder);
  {
    orvtest::ScopedCwd cwd(orvtest::DistDir());
    orv::ForgetResolvedFolders();
    RunResult = RunStartUp(&LoadForTest);
  }
  orv::ForgetResolvedFolders();
  return RUN_ALL_TESTS();
}
