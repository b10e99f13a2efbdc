// The real circuit-diagram viewer in the real engine over the ChS8's generated reverser and block-850
// sheets: each is drawn at zoom 1, every wire in the window lies on a wire printed in the picture
// and shows its owner's live colour (but where another wire crosses it), the supply 822 that feeds
// block 850 lit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/input.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 1024, kH = 768;

std::vector<std::uint8_t> g_frames[5];  // RGBA, bottom row first, per sheet
bool g_loaded = false;
std::string g_error;

void Init() {
  ScreenWidth = kW;
  ScreenHeight = kH;
  InfoOverlay = 1;
  CurrentPage = 0;
  ResetCircuitTables();
  ResetCabTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  if (!LoadCircuitDescription("data\\chs8\\chs8.tab", false, &g_error)) return;
  RegisterSchemeSheet("data\\chs8\\sch_ab_osv.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_gv_380.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_revers.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_blok850.bmp", "");
  // The supplies of block 850 and of the reverser sheet carry potential; the rest is as declared.
  for (std::uint32_t id : {822u, 864u, 3001u}) ElementById(id).Potential = 1;
  SchemeSettled.store(1);
  g_loaded = SchemeSheetCount == 4 && SchemeSheets[3].Texture != 0 && SchemeSheets[4].Texture != 0;
}

void Draw() {
  for (int sheet = 3; sheet <= 4; ++sheet) g_frames[sheet] = orvtest::DrawSheetFrame(sheet, kW, kH);
  Vx.QuitEngine();
}

}  // namespace

TEST(Chs8SheetsGl, ReverserAndBlock850SheetsShowTheLiveColoursOnThePrint) {
  const std::filesystem::path dist = orvtest::DistDir();
  ASSERT_TRUE(orvtest::RunViewerWindow("OrvChs8SheetsGl", dist / "data", kW, kH, Init, Draw));
  ASSERT_TRUE(g_loaded) << "the sheets registered with their pictures " << g_error;
  std::filesystem::create_directories("screenshots");
  orvtest::BmpPicture pics[5];
  ASSERT_TRUE(pics[3].Load(dist / "data/chs8/sch_revers.bmp"));
  ASSERT_TRUE(pics[4].Load(dist / "data/chs8/sch_blok850.bmp"));
  for (int sheet = 3; sheet <= 4; ++sheet) {
    ASSERT_EQ(g_frames[sheet].size(), static_cast<std::size_t>(kW * kH * 4));
    std::ofstream("screenshots/chs8_sheet" + std::to_string(sheet) + ".bmp", std::ios::binary)
        << orvtest::Bmp24(kW, kH, g_frames[sheet].data(), 4, false);
    const orvtest::SheetWireWalk wires = orvtest::WalkSheetWires(sheet, g_frames[sheet], kW, kH, pics[sheet]);
    ASSERT_EQ(wires.offPrint, "") << "sheet " << sheet;
    EXPECT_GT(wires.checked, 200) << "sheet " << sheet;
    EXPECT_GT(wires.matching, wires.checked * 97 / 100) << "sheet " << sheet << ": wire pixels in their owner's colour";
    EXPECT_GT(wires.live, 20) << "sheet " << sheet << ": the supplies' wires are lit";
  }
  FreeEngineLibrary(false);
}
