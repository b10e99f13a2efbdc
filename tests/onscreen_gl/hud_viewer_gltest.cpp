// The head-up display and a circuit-diagram sheet through the real engine library: the test
// binds libVextrel.so like the simulator, starts it in a small window, draws one frame of each,
// then the sheet again with the mouse moved over a device by xdotool, and reads the pixels back
// before each frame is shown.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/hud.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "sim/world/shared_resources.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr const char* kCaption = "OrvOnScreenGl";
// The mouse is moved here, inside the label, near its lower right corner: the name's box at the
// mouse + 5 lies beyond the sheet's right edge (x 400), on the black around it.
constexpr int kHoverX = 395, kHoverY = 128;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A 24-bit BMP of RGB pixels given top row first.
std::string Bmp(int w, int h, const std::vector<Rgb>& px) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(px.size() * 3);
  for (const Rgb& c : px) bytes.insert(bytes.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
  return orvtest::Bmp24(w, h, bytes.data(), 3, true);
}

std::vector<Rgb> Frame() {
  std::vector<unsigned char> raw(static_cast<std::size_t>(kW * kH * 4));
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  std::vector<Rgb> px(static_cast<std::size_t>(kW * kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const unsigned char* p = &raw[static_cast<std::size_t>(((kH - 1 - y) * kW + x) * 4)];
      px[static_cast<std::size_t>(y * kW + x)] = {p[0], p[1], p[2]};
    }
  return px;
}

void Keep(const std::string& name, const std::vector<Rgb>& px) {
  std::filesystem::create_directories("screenshots");
  std::ofstream("screenshots/" + name, std::ios::binary) << Bmp(kW, kH, px);
}

Rgb At(const std::vector<Rgb>& px, int x, int y) {
  return px[static_cast<std::size_t>(y * kW + x)];
}

::testing::AssertionResult Near(Rgb c, int r, int g, int b, int tol = 40) {
  if (std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << c.r << "," << c.g << "," << c.b << ") expected (" << r << ","
                                       << g << "," << b << ")";
}

std::filesystem::path g_screens;
std::vector<Rgb> g_hud, g_viewer, g_hover;
int g_frame = 0;
int g_hoverFrame = -1;
std::chrono::steady_clock::time_point g_hoverSince{}, g_nextMove{};
TScreenPoint g_mouseAtSheet{};

void Init() {
  Font2D = Vx.LoadFontFromFile((orvtest::DistDir() / "data" / "font.dft").string().c_str());
  ScreenWidth = kW;
  ScreenHeight = kH;
  InfoOverlay = 1;
  HudCompact = 0;
  CurrentPage = 0;
  Professional = true;
  TrainCoupled = 1;
  TotalTractionForce = 120;
  TotalBrakeForce = 0;
  LocoResistance = 10;
  SpeedKmh = 63;
  HourText = "12";
  MinuteText = "30";
  LocoSectionCount = 1;
  LocoSections[1].Brake.AuxReservoir.Pressure = 5.0f;
  LocoSections[1].Brake.BrakeCylinder.Pressure = 3.0f;
  LocoSections[1].Brake.BrakePipe.Pressure = 4.0f;
  WagonsAmount = 10;
  WagonCount = 2;
  Wagons.Resize(3);
  for (int i = 1; i <= 2; ++i) {
    Wagons[i].AuxReservoir.Pressure = 5.0f;
    Wagons[i].BrakeCylinder.Pressure = 2.5f;
    Wagons[i].BrakePipe.Pressure = 4.0f;
  }
  TrainMass = 600;

  // A sheet with one lit circuit: a wire energised with current (red), a closed contact on the
  // path back (green), a lamp, and a label over the lamp.
  ResetCircuitTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(11, 100, 1, 1, 0, 0, 0, 0);
  RegisterCircuitElement(12, 11, 0, 1, 0, 0, 0, 0);
  ElementById(11).Potential = 1;
  ElementById(11).Flow = 1;
  ElementById(12).Potential = 1;
  ElementById(12).Flow = 2;
  ElementById(12).Contact = 1;
  AddSchemeLine(11, 1, 40, 100, 300, 100, 2);
  AddSchemeLineKind4(11, 1, 300, 80, 340, 120);
  AddSchemeLineKind0(12, 1, 340, 100, 380, 80);
  AddSchemeLineKind1(12, 1, 340, 100, 380, 100);
  std::vector<Rgb> paper(static_cast<std::size_t>(400 * 200), Rgb{255, 255, 238});
  for (int x = 0; x < 400; ++x) paper[static_cast<std::size_t>(150 * 400 + x)] = {120, 120, 120};
  std::ofstream("sheet.bmp", std::ios::binary) << Bmp(400, 200, paper);
  RegisterSchemeSheet("sheet.bmp", "Test sheet");
  RegisterSchemeLabel(1, 290, 70, 399, 130, "Lamp HL1");
  SchemeSettled.store(1);
}

void Draw() {
  ++g_frame;
  if (g_frame == 1) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Vx.Begin2D();
    DrawHud();
    Vx.End2D();
    g_hud = Frame();
  } else if (g_frame == 2) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SchemeViewerSheet = 1;
    Vx.Begin2D();
    DrawSchemeViewer();
    Vx.End2D();
    g_viewer = Frame();
    g_mouseAtSheet = Vx.GetMousePos();
  } else if (g_frame >= 3 && g_hover.empty()) {
    // The pointer is moved until a frame sees it there (sent again every two seconds, in case the
    // window was not yet to be found), within a minute.
    const auto now = std::chrono::steady_clock::now();
    if (g_frame == 3) g_hoverSince = now;
    if (g_hoverFrame < 0 && now >= g_nextMove) {
      orvtest::SendToWindow("mousemove --window %1 " + std::to_string(kHoverX) + " " + std::to_string(kHoverY),
                            std::string("search --name '^") + kCaption + "$'");
      g_nextMove = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Vx.Begin2D();
    DrawSchemeViewer();
    Vx.End2D();
    const TScreenPoint m = Vx.GetMousePos();
    if (g_hoverFrame < 0 && m.X == kHoverX && m.Y == kHoverY) g_hoverFrame = g_frame;
    // A frame drawn with the mouse there (or, after the minute, whatever was drawn).
    if ((g_hoverFrame > 0 && g_frame >= g_hoverFrame + 1) || now - g_hoverSince > std::chrono::minutes(1))
      g_hover = Frame();
  } else if (!g_hover.empty()) {
    Vx.QuitEngine();
  }
}

}  // namespace

TEST(OnScreenGl, HudAndCircuitSheetInTheRunningEngine) {
  orvtest::TempDir dir;
  std::filesystem::create_symlink(orvtest::DistDir() / "libVextrel.so", dir / "libVextrel.so");
  const std::filesystem::path screens = std::filesystem::current_path();
  {
    orvtest::ScopedCwd cwd(dir.Path());
    ASSERT_TRUE(LoadEngineLibrary("libVextrel.so"));
    Vx.ApplicationName(kCaption);
    Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
    Vx.PleaseNoLogo();
    Vx.RegProcedure(pkInit, Init);
    Vx.RegProcedure(pkDraw, Draw);
    Vx.StartEngine();
  }
  ASSERT_EQ(g_hud.size(), static_cast<std::size_t>(kW * kH));
  ASSERT_EQ(g_viewer.size(), static_cast<std::size_t>(kW * kH));
  {
    orvtest::ScopedCwd cwd(screens);
    Keep("hud.bmp", g_hud);
    Keep("circuit_viewer.bmp", g_viewer);
    if (!g_hover.empty()) Keep("circuit_viewer_hover.bmp", g_hover);
  }
  // The traction bar (green, half transparent over black) ends 120 pixels right of x 480.
  EXPECT_TRUE(Near(At(g_hud, 540, 110), 26, 128, 26));
  EXPECT_TRUE(Near(At(g_hud, 610, 110), 0, 0, 0));
  // The brake chart: the locomotive's yellow cylinder bar and a wagon group's fainter one.
  EXPECT_TRUE(Near(At(g_hud, 28, 70), 255, 255, 0));
  EXPECT_TRUE(Near(At(g_hud, 45, 75), 128, 128, 0));
  // The red brake pipe over the second group at 4 bar (y 40).
  EXPECT_TRUE(Near(At(g_hud, 63, 40), 196, 0, 0, 60));

  // The sheet's paper, the red wire, the paper over the open blade, the green closed blade.
  EXPECT_TRUE(Near(At(g_viewer, 200, 60), 255, 255, 238));
  EXPECT_TRUE(Near(At(g_viewer, 500, 60), 0, 0, 0));  // beside the sheet
  EXPECT_TRUE(Near(At(g_viewer, 150, 100), 255, 0, 0));
  EXPECT_TRUE(Near(At(g_viewer, 360, 100), 0, 170, 0));
  EXPECT_TRUE(Near(At(g_viewer, 370, 85), 255, 238, 238, 30));

  // The device name under the mouse: a white box (alpha 200) at the mouse + 5, beside the sheet.
  ASSERT_EQ(g_hover.size(), static_cast<std::size_t>(kW * kH));
  EXPECT_GT(g_hoverFrame, 0) << "the pointer never arrived over the label";
  int boxPixels = 0, before = 0;
  for (int y = kHoverY + 6; y <= kHoverY + 12; ++y)
    for (int x = kHoverX + 7; x <= kHoverX + 30; ++x) {
      boxPixels += Near(At(g_hover, x, y), 200, 200, 200, 30) ? 1 : 0;
      before += Near(At(g_viewer, x, y), 200, 200, 200, 30) ? 1 : 0;
    }
  EXPECT_GT(boxPixels, 20);
  // Without the mouse over a label the same place stays black (unless an earlier test left the
  // pointer there).
  if (g_mouseAtSheet.X < 290 || g_mouseAtSheet.X > 399 || g_mouseAtSheet.Y < 70 || g_mouseAtSheet.Y > 130) {
    EXPECT_EQ(before, 0);
  }
  EXPECT_TRUE(Near(At(g_hover, 500, 60), 0, 0, 0));  // far from the box: untouched
  FreeEngineLibrary(false);
}
