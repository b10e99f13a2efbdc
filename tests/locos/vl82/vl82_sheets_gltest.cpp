// The real circuit-diagram viewer in the real engine over the VL82M's four generated sheets,
// loaded through the unit's own Load: on an AC line with both pantographs raised, the batteries
// charged and every breaker on, each sheet is drawn at zoom 1; every wire in the window lies on a
// wire printed in the picture and shows its owner's live colour (but where another wire crosses
// it), and the section-2 sheets lie on the section-1 pictures.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/vl82/vl82.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint8_t> g_frames[5];  // RGBA, bottom row first, per sheet
bool g_loaded = false;

using Rgb = orvtest::BmpPicture::Rgb;

Rgb ScreenAt(int sheet, int x, int y) {
  const std::uint8_t* p = &g_frames[sheet][static_cast<std::size_t>(((kH - 1 - y) * kW + x) * 4)];
  return {p[0], p[1], p[2]};
}

Rgb FromEngineColour(TEngineColor c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

void Init() {
  ScreenWidth = kW;
  ScreenHeight = kH;
  InfoOverlay = 1;
  CurrentPage = 0;
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}};
  SettingsItemCount = 1;
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Vl82Load();
  // An AC line, charged batteries, every breaker on, both pantographs up, the cab switches on.
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  TrackSegments[1][1].Electrification = 25;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = 27.5;
  for (int s = 1; s <= LocoSectionCount; ++s) LocoSections[static_cast<std::size_t>(s)].Charge = 5700000.0f;
  for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
  for (std::uint32_t id : {11u, 12u, 51521u, 51522u}) ElementById(id).Contact = 1;
  for (std::uint32_t id : {21u, 22u, 1512u, 17181u, 17182u, 22314u, 22312u, 22310u, 22418u})
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = 1;
  for (int k = 0; k < 6; ++k) RunEquipmentStep();
  SchemeSettled.store(1);
  g_loaded = SchemeSheetCount == 4;
  for (int s = 1; s <= SchemeSheetCount; ++s) g_loaded = g_loaded && SchemeSheets[static_cast<std::size_t>(s)].Texture;
}

void Draw() {
  for (int sheet = 1; sheet <= 4; ++sheet) {
    SchemeViewerSheet = sheet;
    SchemeSheets[static_cast<std::size_t>(sheet)].Zoom = 1.0f;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Vx.Begin2D();
    DrawSchemeViewer();
    Vx.End2D();
    g_frames[sheet].assign(static_cast<std::size_t>(kW * kH * 4), 0);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, g_frames[sheet].data());
  }
  Vx.QuitEngine();
}

}  // namespace

TEST(Vl82SheetsGl, FourSheetsOpenWithTheLiveColoursOnThePrint) {
  orvtest::TempDir dir;
  const std::filesystem::path dist = orvtest::DistDir();
  std::filesystem::create_symlink(dist / "libVextrel.so", dir / "libVextrel.so");
  std::filesystem::create_directory_symlink(dist / "data", dir / "data");
  {
    orvtest::ScopedCwd cwd(dir.Path());
    ASSERT_TRUE(LoadEngineLibrary("libVextrel.so"));
    Vx.ApplicationName("OrvVl82SheetsGl");
    Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
    Vx.PleaseNoLogo();
    Vx.RegProcedure(pkInit, Init);
    Vx.RegProcedure(pkDraw, Draw);
    Vx.StartEngine();
  }
  ASSERT_TRUE(g_loaded) << "four sheets registered with their pictures";
  std::filesystem::create_directories("screenshots");
  orvtest::BmpPicture power, control;
  ASSERT_TRUE(power.Load(dist / "data/vl82/sch_silov.bmp"));
  ASSERT_TRUE(control.Load(dist / "data/vl82/sch_cu.bmp"));
  ASSERT_EQ(ElementById(31).Potential, 1);
  ASSERT_EQ(ElementById(3177).Potential, 1);
  for (int sheet = 1; sheet <= 4; ++sheet) {
    const orvtest::BmpPicture& pic = sheet <= 2 ? power : control;
    ASSERT_EQ(g_frames[sheet].size(), static_cast<std::size_t>(kW * kH * 4));
    std::ofstream("screenshots/vl82_sheet" + std::to_string(sheet) + ".bmp", std::ios::binary)
        << orvtest::Bmp24(kW, kH, g_frames[sheet].data(), 4, false);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Width, pic.w);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Height, pic.h);
    int checked = 0, live = 0, matching = 0;
    for (int k = 1; k <= SchemeLineCount; ++k) {
      const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
      if (l.Sheet != sheet || l.Kind != 2 || std::max(l.X1, l.X2) >= kW || std::max(l.Y1, l.Y2) >= kH) continue;
      const Rgb colour = FromEngineColour(SchemeStateColour(ElementById(l.OwnerId)));
      const int len = std::max(std::abs(l.X2 - l.X1), std::abs(l.Y2 - l.Y1));
      for (int t = 1; t < len; ++t) {
        const int x = l.X1 + (l.X2 - l.X1) * t / len, y = l.Y1 + (l.Y2 - l.Y1) * t / len;
        SCOPED_TRACE("sheet " + std::to_string(sheet) + ", wire of " + std::to_string(l.OwnerId) + " at " +
                     std::to_string(x) + "," + std::to_string(y));
        ASSERT_EQ(pic.At(x, y), (Rgb{0, 0, 0}));
        matching += ScreenAt(sheet, x, y) == colour;
        ++checked;
        live += colour != Rgb{0, 0, 0};
      }
    }
    EXPECT_GT(checked, 200) << "sheet " << sheet;
    EXPECT_GT(matching, checked * 95 / 100) << "sheet " << sheet << ": wire pixels in their owner's colour";
    EXPECT_GT(live, 50) << "sheet " << sheet << ": the buses and the battery feeds are lit";
  }
  FreeEngineLibrary(false);
}
