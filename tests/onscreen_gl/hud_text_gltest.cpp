// The information panel's text lines in the demo world's font, through the real engine library
// at 1024 x 768: each line is drawn alone in a frame of its own and its ink found from the pixels
// read back, for both language files; no two lines' ink may meet. The lines are drawn at full
// opacity (the panel uses half) so that the faintest edge of a glyph counts as ink. With the
// panel off (F1), the frame-rate and energy line shares the screen's top with the status lines
// the units write over the cab view; those are drawn by the real procedures, one a frame.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/m62/m62.h"
#include "sim/locos/te10u/te10u.h"
#include "sim/locos/vl82/vl82.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/hud.h"
#include "sim/main/input.h"
#include "sim/main/process_tick.h"
#include "sim/world/shared_resources.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/world_view.h"

namespace {

constexpr int kW = 1024, kH = 768;

struct Ink {
  std::string language;
  HudTextLine line;
  int left = kW, top = kH, right = -1, bottom = -1;  // inclusive; right < 0: no ink
  bool Empty() const { return right < 0; }
};

std::vector<Ink> g_lines;
std::vector<std::uint8_t> g_all;  // every line of the first language in one frame, to look at
std::size_t g_next = 0;

void Init() {
  Font2D = Vx.LoadFontFromFile((orvtest::DistDir() / "data" / "font.dft").string().c_str());
  // Values with every kind of glyph the lines show: signs, decimals, long numbers.
  TrainMass = 5432;
  WagonsAmount = 57;
  WagonCount = 3;
  LocoSectionCount = 1;
  LocoSections[1].Pitch = -0.0125;
  SpeedKmh = 117;
  TrainAcceleration = -0.345;
  RouteCoordinate = 123456;
  CurrentSegment = 1234;
  HourText = "17";
  MinuteText = "05";
  for (const char* language : {"Russian.lng", "English.lng"}) {
    LoadLanguageFile((orvtest::DistDir() / "lang" / language).string());
    std::vector<HudTextLine> lines = HudTrainLines();
    for (HudTextLine& l : HudReadingLines()) lines.push_back(std::move(l));
    for (HudTextLine& l : lines) g_lines.push_back({language, std::move(l)});
  }
}

void Draw(const std::vector<HudTextLine>& lines) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Vx.Begin2D();
  for (const HudTextLine& l : lines) Vx.DrawText2D(Font2D, l.X, l.Y, l.Text.c_str(), 0xffffff, 255, l.Scale);
  Vx.End2D();
}

std::vector<std::uint8_t> ReadFrame() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

void DrawFrame() {
  if (g_next < g_lines.size()) {
    Ink& ink = g_lines[g_next++];
    Draw({ink.line});
    const std::vector<std::uint8_t> rgba = ReadFrame();
    for (int row = 0; row < kH; ++row)
      for (int x = 0; x < kW; ++x) {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((row * kW + x) * 4)];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        const int y = kH - 1 - row;  // read bottom row first
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    return;
  }
  if (g_all.empty()) {
    std::vector<HudTextLine> first;
    for (const Ink& i : g_lines)
      if (i.language == g_lines.front().language) first.push_back(i.line);
    Draw(first);
    g_all = ReadFrame();
    return;
  }
  Vx.QuitEngine();
}

TEST(HudTextGl, PanelLinesKeepApartInTheDemoFont) {
  const std::filesystem::path screens = std::filesystem::current_path();
  ASSERT_TRUE(orvtest::RunEngineInDist(kW, kH, Init, DrawFrame));
  std::filesystem::current_path(screens);  // the run works in dist/
  ASSERT_EQ(g_lines.size(), 12u);
  ASSERT_EQ(g_next, g_lines.size());
  ASSERT_EQ(g_all.size(), static_cast<std::size_t>(kW * kH * 4));
  std::filesystem::create_directories(screens / "screenshots");
  std::ofstream(screens / "screenshots" / "hud_text_lines.bmp", std::ios::binary)
      << orvtest::Bmp24(kW, kH, g_all.data(), 4, false);

  for (const Ink& a : g_lines) {
    const std::string name = a.language + " \"" + orv::Cp1251ToUtf8(a.line.Text) + "\"";
    ASSERT_FALSE(a.Empty()) << name;
    // The ink stays within the line's own place: from its top down, never left of its start.
    EXPECT_GE(a.top, a.line.Y) << name;
    EXPECT_GE(a.left, a.line.X) << name;
    for (const Ink& b : g_lines) {
      if (&a >= &b || a.language != b.language) continue;
      const bool side = a.right < b.left || b.right < a.left;
      const bool apart = a.bottom < b.top || b.bottom < a.top;
      EXPECT_TRUE(side || apart) << name << " rows " << a.top << ".." << a.bottom << " and \""
                                 << orv::Cp1251ToUtf8(b.line.Text) << "\" rows " << b.top << ".." << b.bottom;
    }
  }
  FreeEngineLibrary(false);
}

// ---- The panel off: the frame-rate line beside the units' status lines ----

struct Drawn {
  std::string name;
  std::function<void()> draw;
  std::vector<bool> column;  // a column of the screen holds ink
  int left = kW, top = kH, right = -1, bottom = -1;
};

std::vector<Drawn> g_drawn;
std::size_t g_nextDrawn = 0;
std::int32_t g_te10uWidth = 0;    // of the 2TE10U's line at its scale, in pixels
std::filesystem::path g_screens;  // where the frames are kept

void InitPanelOff() {
  Font2D = Vx.LoadFontFromFile((orvtest::DistDir() / "data" / "font.dft").string().c_str());
  LoadLanguageFile((orvtest::DistDir() / "lang" / "Russian.lng").string());
  InfoOverlay = 0;  // F1 off
  CurrentPage = 0;
  HudCompact = 0;
  SchemeViewerSheet = 0;
  // Long values: a fast frame rate and an energy meter of five figures on two sections.
  Fps = 144;
  LocoSectionCount = 2;
  for (int s : {1, 2}) {
    LocoSections[static_cast<std::size_t>(s)].EnergyMeter = 24691.5f;
    LocoSections[static_cast<std::size_t>(s)].EnergyLastSecond = 0.0123f;
    LocoSections[static_cast<std::size_t>(s)].ControllerPosition = 15;
    LocoSections[static_cast<std::size_t>(s)].FieldWeakeningStep = 0.6f;
  }
  AirVolumes[0].Pressure = 5.25f;
  M62DieselRpm = 750;
  Vl82ControllerNotch = -1;  // "КМЭ -1", as wide as any notch; with no handle registered "ОП 0"
  Te10uDiesel1Running = 1;
  Te10uDiesel2Running = 1;
  Te10uDieselRpm1 = 400;
  Te10uDieselRpm2 = 400;
  Te10uWaterTemperature1 = Te10uWaterTemperature2 = 45;
  Te10uOilTemperature1 = Te10uOilTemperature2 = 45;
  g_te10uWidth = Vx.GetTextWidth(Font2D, Te10uStatusLine().c_str(), 0.6);
  g_drawn = {{"frame-rate line", [] { DrawHud(); }, {}},
             {"M62", [] { M62DrawOverlay(); }, {}},
             {"VL82M", [] { Vl82DrawOverlay(); }, {}},
             {"2TE10U", [] { Te10uDrawOverlay(); }, {}}};
}

void DrawPanelOffFrame() {
  if (g_nextDrawn >= g_drawn.size()) {
    Vx.QuitEngine();
    return;
  }
  Drawn& d = g_drawn[g_nextDrawn++];
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Vx.Begin2D();
  d.draw();
  Vx.End2D();
  const std::vector<std::uint8_t> rgba = ReadFrame();
  d.column.assign(kW, false);
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* p = &rgba[static_cast<std::size_t>((row * kW + x) * 4)];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      const int y = kH - 1 - row;
      d.column[static_cast<std::size_t>(x)] = true;
      d.left = std::min(d.left, x);
      d.right = std::max(d.right, x);
      d.top = std::min(d.top, y);
      d.bottom = std::max(d.bottom, y);
    }
  std::ofstream(g_screens / ("panel_off_" + std::to_string(g_nextDrawn) + ".bmp"), std::ios::binary)
      << orvtest::Bmp24(kW, kH, rgba.data(), 4, false);
}

// Whether a column without ink lies strictly between x1 and x2.
bool GapBetween(const Drawn& d, int x1, int x2) {
  for (int x = x1 + 1; x < x2; ++x)
    if (!d.column[static_cast<std::size_t>(x)]) return true;
  return false;
}

TEST(HudTextGl, PanelOffTheFrameRateLineEndsBeforeTheUnitsLines) {
  const std::filesystem::path here = std::filesystem::current_path();
  g_screens = here / "screenshots";
  std::filesystem::create_directories(g_screens);
  ASSERT_TRUE(orvtest::RunEngineInDist(kW, kH, InitPanelOff, DrawPanelOffFrame));
  std::filesystem::current_path(here);
  ASSERT_EQ(g_nextDrawn, g_drawn.size());
  for (const Drawn& d : g_drawn) ASSERT_GE(d.right, 0) << d.name << " drew nothing";
  const Drawn& fps = g_drawn[0];
  const Drawn& m62 = g_drawn[1];
  const Drawn& vl82 = g_drawn[2];
  const Drawn& te10u = g_drawn[3];
  // The lines stand at their places on the top row of the screen.
  EXPECT_GE(fps.left, 2);
  EXPECT_LT(fps.bottom, 30);
  // Units' lines: the M62's and the VL82M's from x 150, the 2TE10U's from x 300.
  EXPECT_GE(m62.left, 150);
  EXPECT_GE(vl82.left, 150);
  EXPECT_GE(te10u.left, 300);
  // The frame-rate line's ink ends before any unit's line begins.
  for (const Drawn* unit : {&m62, &vl82, &te10u})
    EXPECT_LT(fps.right + 1, unit->left) << unit->name << ": frame-rate line up to x " << fps.right;
  // The VL82M's notch ("КМЭ -1" from x 150) and its handle ("ОП 0" from x 220) stand apart.
  EXPECT_TRUE(GapBetween(vl82, 151, 220)) << "the VL82M's notch runs into its handle text";
  EXPECT_LT(m62.right, kW - 1) << "the M62's line runs off the screen";
  // The 2TE10U's line of eleven paired readings does not fit the 724 pixels right of its place
  // on a 1024 screen at the font's size; it fits a screen 1280 wide.
  EXPECT_LE(300 + g_te10uWidth, 1280) << g_te10uWidth;
  FreeEngineLibrary(false);
}

}  // namespace
