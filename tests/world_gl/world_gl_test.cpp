// The demo route drawn by the real engine from a fixed camera standing on track 1 a little
// before a block signal: the picture is not empty, and the signal's lamp shows red, then
// green, at the pixel its position projects to.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/signals.h"
#include "sim/world/world_drawing.h"
#include "tests/support/e2e.h"
#include "tests/support/world_view.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Captured {
  bool loaded = false;
  std::string loadError;
  int frames = 0;
  int signal = 0;
  // The lamp's pixel and its colour in the red frame and in the green frame.
  int lampX = -1, lampY = -1;
  std::array<int, 3> red{}, green{};
  int distinctColours = 0;
  double coveredShare = 0;  // share of pixels not left at the clear colour
};
Captured Got;

void Init() {
  std::string error;
  if (!orvtest::LoadDemoRouteForDrawing(error)) {
    Got.loadError = error;
    Vx.QuitEngine();
    return;
  }
  Got.loaded = true;
  Got.signal = orvtest::FirstBlockSignal();
  if (Got.signal == 0) {
    Got.loadError = "no block signal on track 1";
    Vx.QuitEngine();
  }
}

std::array<int, 3> PixelAt(const std::vector<unsigned char>& px, int x, int y) {
  // The brightest pixel in a small window around the point: the lamp's centre is its glow.
  std::array<int, 3> best{};
  int bestSum = -1;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int xx = x + dx, yy = y + dy;
      if (xx < 0 || yy < 0 || xx >= kWidth || yy >= kHeight) continue;
      const unsigned char* p = &px[(static_cast<std::size_t>(yy) * kWidth + static_cast<std::size_t>(xx)) * 4];
      const int sum = p[0] + p[1] + p[2];
      if (sum > bestSum) {
        bestSum = sum;
        best = {p[0], p[1], p[2]};
      }
    }
  return best;
}

void Draw() {
  if (!Got.loaded || Got.signal == 0) return;
  ++Got.frames;
  TSvetofor& s = Signals[Got.signal];
  orvtest::LookAtSignal(Got.signal);
  // Red while the world loads, green for the last frame.
  const bool loading = WorldLoadPercent < 99 && Got.frames < 600;
  static int settled = 0;
  if (!loading) ++settled;
  s.Aspect = settled < 3 ? 1 : 4;
  DrawWorld(ViewDistance);
  if (loading || (settled != 2 && settled != 4)) return;

  // Where the lit lamp stands (red 4.78 m, green 5.13 m up the mast of a block signal).
  const double lampZ = s.Aspect == 1 ? 4.78 : 5.13;
  std::array<double, 16> model{}, proj{};
  std::array<int, 4> view{};
  glGetDoublev(GL_MODELVIEW_MATRIX, model.data());
  glGetDoublev(GL_PROJECTION_MATRIX, proj.data());
  glGetIntegerv(GL_VIEWPORT, view.data());
  double wx = 0, wy = 0, wz = 0;
  gluProject(s.X, s.Y, s.Z + lampZ, model.data(), proj.data(), view.data(), &wx, &wy, &wz);
  std::vector<unsigned char> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  Got.lampX = static_cast<int>(std::lround(wx));
  Got.lampY = static_cast<int>(std::lround(wy));
  const auto colour = PixelAt(px, Got.lampX, Got.lampY);
  if (const char* dump = std::getenv("ORV_WORLD_GL_DUMP"); dump && settled == 2)
    std::ofstream(dump, std::ios::binary) << orvtest::Bmp24(kWidth, kHeight, px.data(), 4, false);  // for a look
  if (settled == 2) {
    Got.red = colour;
    const orvtest::FrameCoverage c = orvtest::CoverageOf(px);
    Got.distinctColours = c.colours;
    Got.coveredShare = c.covered;
  } else {
    Got.green = colour;
    Vx.QuitEngine();
  }
}

}  // namespace

TEST(WorldGl, TheDemoRouteLoadsAndDraws) {
  ASSERT_TRUE(Got.loaded) << Got.loadError;
  ASSERT_GT(Got.signal, 0) << Got.loadError;
  EXPECT_GT(Got.coveredShare, 0.5) << "the picture is mostly empty";
  EXPECT_GT(Got.distinctColours, 50);
}

TEST(WorldGl, TheSignalLampShowsItsAspectColour) {
  ASSERT_TRUE(Got.loaded) << Got.loadError;
  ASSERT_GE(Got.lampX, 0);
  ASSERT_GE(Got.lampY, 0);
  ASSERT_LT(Got.lampX, kWidth);
  ASSERT_LT(Got.lampY, kHeight);
  EXPECT_GT(Got.red[0], Got.red[1] + 60) << Got.red[0] << "," << Got.red[1] << "," << Got.red[2];
  EXPECT_GT(Got.red[0], Got.red[2] + 60) << Got.red[0] << "," << Got.red[1] << "," << Got.red[2];
  EXPECT_GT(Got.green[1], Got.green[0] + 60) << Got.green[0] << "," << Got.green[1] << "," << Got.green[2];
  EXPECT_GT(Got.green[1], Got.green[2] + 60) << Got.green[0] << "," << Got.green[1] << "," << Got.green[2];
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (test discovery) needs no window.
  const bool listing = ::testing::GTEST_FLAG(list_tests);
  if (!listing) {
    if (!orvtest::RunEngineInDist(kWidth, kHeight, &Init, &Draw)) return 1;
  }
  return RUN_ALL_TESTS();
}
