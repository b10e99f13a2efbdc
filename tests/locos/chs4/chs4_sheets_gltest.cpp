// The real circuit-diagram viewer in the real engine over the ChS4's two generated sheets: the
// sheets are registered under the names the load gives, the battery and control bus are live,
// and each sheet is drawn at zoom 1: every wire in the window lies on a wire printed in the picture
// and shows its owner's live colour (but where another wire crosses it).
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
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint8_t> g_frames[3];  // RGBA, bottom row first, per sheet
bool g_loaded = false;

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
    g_frames[sheet] = orvtest::DrawSheetFrame(sheet, kW, kH);
  }
  Vx.QuitEngine();
}

}  // namespace

TEST(Chs4SheetsGl, BothSheetsOpenWithTheLiveColoursOnThePrint) {
  const std::filesystem::path dist = orvtest::DistDir();
  ASSERT_TRUE(orvtest::RunViewerWindow("OrvChs4SheetsGl", dist / "data", kW, kH, Init, Draw));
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
    const orvtest::SheetWireWalk wires = orvtest::WalkSheetWires(sheet, g_frames[sheet], kW, kH, pics[sheet]);
    ASSERT_EQ(wires.offPrint, "");
    EXPECT_GT(wires.checked, 200) << "sheet " << sheet;
    EXPECT_GT(wires.matching, wires.checked * 97 / 100) << "sheet " << sheet << ": wire pixels in their owner's colour";
    if (sheet == 2) {
      EXPECT_GT(wires.live, 50) << "the battery's and control bus's wires are lit";
    }
  }
  FreeEngineLibrary(false);
}
