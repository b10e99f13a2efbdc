// The route diagram and the pause menu drawn by the real engine under the virtual display:
// the simulator's binding loads libVextrel.so, the mouse is moved onto a menu item with
// xdotool, and a screenshot of the drawn frame is checked pixel by pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/engine_binding.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/world/menu_drawing.h"
#include "sim/world/route_diagram.h"
#include "sim/world/shared_resources.h"
#include "sim/world/vehicles.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 480;
constexpr const char* kCaption = "OrvW6RouteMenu";

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The frame as drawn, read back before it is shown: bottom-up RGBA rows.
struct Screenshot {
  std::vector<unsigned char> rgba;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(kH - 1 - y) * kW + static_cast<std::size_t>(x)) * 4;
    if (i + 2 >= rgba.size()) return {};
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // A 24-bit BMP of it, to look at when a check fails.
  void SaveBmp(const fs::path& path) const {
    std::ofstream(path, std::ios::binary) << orvtest::Bmp24(kW, kH, rgba.data(), 4, false);
  }
};
Screenshot Shot;

// The frames: draw the same picture every frame, move the mouse once, wait for the hover to
// arrive, then take the screenshot of a finished frame and end.
int Frame = 0;
int HoverFrame = -1;
int ShotFrame = -1;
std::int8_t HoverSeen = 0;
std::chrono::steady_clock::time_point HoverSince{}, NextMove{};

void InitProc() {
  Font2D = Vx.LoadFontFromFile("font.dft");
}

void DrawProc() {
  ++Frame;
  Vx.Begin2D();
  DrawRouteMap(kW, 150, 275);
  DrawPauseMenu(160);
  Vx.End2D();
  // Onto the middle of item 2 (the menu is centred, item 2 is the middle row), sent again every
  // two seconds until a frame sees the pointer there (the window may not be found at first).
  const auto now = std::chrono::steady_clock::now();
  if (Frame == 5) HoverSince = now;
  if (Frame >= 5 && HoverFrame < 0 && now >= NextMove) {
    orvtest::SendToWindow("mousemove --window %1 " + std::to_string(kW / 2) + " " + std::to_string(kH / 2),
                          std::string("search --name '^") + kCaption + "$'");
    NextMove = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  }
  if (HoverFrame < 0 && MenuHoverItem != 0) {
    HoverFrame = Frame;
    HoverSeen = MenuHoverItem;
  }
  // A few frames after the hover showed (or after a minute without it).
  if (ShotFrame < 0 && Frame > 5 &&
      (HoverFrame > 0 ? Frame >= HoverFrame + 3 : now - HoverSince > std::chrono::minutes(1))) {
    ShotFrame = Frame;
    Shot.rgba.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, Shot.rgba.data());
    Vx.QuitEngine();
  }
}

// A straight, level track of 60 segments of 100 m: a signal on segment 3, a limit of 80 km/h
// from the start and 60 from segment 30, kilometre 2 at segment 10, curves from segment 20.
void MakeTrack() {
  for (auto& t : TrackSegments) t.assign(61, TTrackSegment{});
  for (int n = 1; n <= 60; ++n) {
    TTrackSegment& s = TrackSegments[1][static_cast<std::size_t>(n)];
    s.X1 = 100.0f * (n - 1);
    s.X2 = 100.0f * n;
    s.Code = n < 20 ? "0" : "600";
    s.Coordinate = 100 * (n + 10);
    s.SignalHere = n == 3;
    s.SpeedLimit = n < 30 ? 80 : 60;
  }
  TrackSegmentCount = 60;
  Route = 1;
  RouteDirection = 1;
  TailSegment = 1;
  CurrentSegment = 2;
}

}  // namespace

TEST(RouteMenuGl, RouteDiagramAndPauseMenuOnScreen) {
  orvtest::TempDir dir;
  fs::create_symlink(orvtest::DistDir() / "libVextrel.so", dir.Path() / "libVextrel.so");
  fs::copy_file(orvtest::DistDir() / "data" / "font.dft", dir.Path() / "font.dft");
  orvtest::ScopedCwd cwd(dir.Path());
  ASSERT_TRUE(LoadEngineLibrary("libVextrel.so"));

  MakeTrack();
  ResetWidgets();
  AddMenuItem("Resume", 0);
  AddMenuItem("Lighting", 2);
  AddMenuItem("Quit", 0);
  ScreenWidth = kW;
  ScreenHeight = kH;
  Professional = false;

  Vx.ApplicationName(kCaption);
  Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
  Vx.PleaseNoLogo();
  Vx.SetGameProcessInterval(25);
  Vx.RegProcedure(pkInit, InitProc);
  Vx.RegProcedure(pkDraw, DrawProc);
  Vx.StartEngine();
  FreeEngineLibrary(false);

  EXPECT_EQ(HoverSeen, 2) << "the pointer over the middle row hovers item 2";
  ASSERT_GT(ShotFrame, 0);
  const Screenshot& shot = Shot;
  if (const char* keep = std::getenv("ORV_KEEP_SCREENSHOT")) shot.SaveBmp(keep);

  // The strip's dark box across the top, black below it.
  const Rgb strip = shot.At(100, 100), below = shot.At(100, 200);
  EXPECT_GT(strip.r, 8);
  EXPECT_LT(strip.r, 60);
  EXPECT_EQ(below.r + below.g + below.b, 0);
  // The level green profile from x = 275 at the strip's middle, yellow where the curves begin
  // (segment 20, x = 275 + 19 x 10).
  const auto strongest = [&](int x, auto channel) {
    Rgb best;
    for (int y = 72; y <= 78; ++y)
      if (channel(shot.At(x, y)) > channel(best)) best = shot.At(x, y);
    return best;
  };
  const Rgb green = strongest(300, [](Rgb c) { return c.g; });
  EXPECT_GT(green.g, 100);
  EXPECT_LT(green.r, 60);
  const Rgb yellow = strongest(500, [](Rgb c) { return c.r + c.g; });
  EXPECT_GT(yellow.r, 100);
  EXPECT_GT(yellow.g, 100);
  EXPECT_LT(yellow.b, 60);
  // The first speed sign's white disc, 22 pixels above the start, left of its number's reach.
  const Rgb disc = shot.At(275 - 7, 75 - 22 + 3);
  EXPECT_GT(disc.r, 100);
  EXPECT_GT(disc.b, 100);
  // Nothing to the left of the profile's start at its height.
  EXPECT_LT(strongest(200, [](Rgb c) { return c.g; }).g, 60);

  // The menu's box around the centre stands out of the black picture: its left edge lies left
  // of the captions, and the hovered row shows its white caption.
  int left = -1;
  for (int x = 0; x < kW / 2 && left < 0; ++x) {
    const Rgb c = shot.At(x, kH / 2);
    if (c.r + c.g + c.b > 30) left = x;
  }
  EXPECT_GT(left, 150);
  EXPECT_LT(left, kW / 2 - 20);
  bool whiteText = false;
  for (int y = kH / 2 - 8; y <= kH / 2 + 8 && !whiteText; ++y)
    for (int x = kW / 2 - 60; x <= kW / 2 + 60 && !whiteText; ++x) {
      const Rgb c = shot.At(x, y);
      whiteText = c.r > 200 && c.g > 200 && c.b > 200;
    }
  EXPECT_TRUE(whiteText);
  EXPECT_EQ(shot.At(kW / 2, kH - 20).r, 0);  // far below the menu: untouched
}
