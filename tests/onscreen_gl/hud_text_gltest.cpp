// The information panel's text lines in the demo world's font, through the real engine library
// at 1024 x 768: each line is drawn alone in a frame of its own and its ink found from the pixels
// read back, for both language files; no two lines' ink may meet. The lines are drawn at full
// opacity (the panel uses half) so that the faintest edge of a glyph counts as ink.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/hud.h"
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

}  // namespace
