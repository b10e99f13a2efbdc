// The real circuit-diagram viewer in the real engine over the ChS4's two generated sheets: the
// sheets are registered under the names the load gives, the battery and control bus are live,
// and each sheet is drawn at zoom 1: every wire in the window lies on a wire printed in the picture
// and shows its owner's live colour (but where another wire crosses it).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/locos/chs4/chs4_logic_stand_in.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint8_t> g_frames[3];  // RGBA, bottom row first, per sheet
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
  orvtest::chs4::LogicStandIn logic;
  std::string error;
  if (!orvtest::chs4::RegisterChs4Circuits(logic.CatenaryKv, &error)) return;
  RegisterSchemeSheet("data\\chs4\\chs4_silov.bmp", "");
  RegisterSchemeSheet(ORV_CP1251("data\\chs4\\chs4_52Е4.bmp"), "");
  for (int k = 0; k < 6; ++k) {
    logic.BeforePass();
    RunEquipmentStep();
    logic.AfterPass();
  }
  SchemeSettled.store(1);
  g_loaded = SchemeSheetCount == 2 && SchemeSheets[1].Texture != 0 && SchemeSheets[2].Texture != 0;
}

void Draw() {
  for (int sheet = 1; sheet <= 2; ++sheet) {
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

TEST(Chs4SheetsGl, BothSheetsOpenWithTheLiveColoursOnThePrint) {
  orvtest::TempDir dir;
  const std::filesystem::path dist = orvtest::DistDir();
  std::filesystem::create_symlink(dist / "libVextrel.so", dir / "libVextrel.so");
  std::filesystem::create_directory_symlink(dist / "data", dir / "data");
  {
    orvtest::ScopedCwd cwd(dir.Path());
    ASSERT_TRUE(LoadEngineLibrary("libVextrel.so"));
    Vx.ApplicationName("OrvChs4SheetsGl");
    Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
    Vx.PleaseNoLogo();
    Vx.RegProcedure(pkInit, Init);
    Vx.RegProcedure(pkDraw, Draw);
    Vx.StartEngine();
  }
  ASSERT_TRUE(g_loaded) << "both sheets registered with their pictures";
  std::filesystem::create_directories("screenshots");
  orvtest::BmpPicture pics[3];
  ASSERT_TRUE(pics[1].Load(dist / "data/chs4/chs4_silov.bmp"));
  ASSERT_TRUE(pics[2].Load(dist / std::filesystem::u8path(u8"data/chs4/chs4_52Е4.bmp")));
  ASSERT_EQ(ElementById(823).Potential, 1);
  for (int sheet = 1; sheet <= 2; ++sheet) {
    ASSERT_EQ(g_frames[sheet].size(), static_cast<std::size_t>(kW * kH * 4));
    std::ofstream("screenshots/chs4_sheet" + std::to_string(sheet) + ".bmp", std::ios::binary)
        << orvtest::Bmp24(kW, kH, g_frames[sheet].data(), 4, false);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Width, pics[sheet].w);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Height, pics[sheet].h);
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
        ASSERT_EQ(pics[sheet].At(x, y), (Rgb{0, 0, 0}));
        // Where two wires cross, the one drawn later shows.
        matching += ScreenAt(sheet, x, y) == colour;
        ++checked;
        live += colour != Rgb{0, 0, 0};
      }
    }
    EXPECT_GT(checked, 200) << "sheet " << sheet;
    EXPECT_GT(matching, checked * 97 / 100) << "sheet " << sheet << ": wire pixels in their owner's colour";
    if (sheet == 2) EXPECT_GT(live, 50) << "the battery's and control bus's wires are lit";
  }
  FreeEngineLibrary(false);
}
