// The real circuit-diagram viewer in the real engine over the ChS4T's three generated sheets,
// loaded through the unit's own Load: made ready on an AC line with the battery charged, each
// sheet is drawn at zoom 1; every wire in the window lies on a wire printed in the picture and
// shows its owner's live colour (but where another wire crosses it).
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
#include "sim/locos/chs4t/chs4t.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "tests/locos/chs4t/chs4t_service.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint8_t> g_frames[4];  // RGBA, bottom row first, per sheet
bool g_loaded = false;

void Init() {
  ScreenWidth = kW;
  ScreenHeight = kH;
  InfoOverlay = 1;
  CurrentPage = 0;
  chs4ttest::ResetUnitTables();
  chs4ttest::SetLocNum("001");
  chs4ttest::RegisterMainProgramElements();
  Chs4tLoad();
  Chs4tMakeReady();
  chs4ttest::PutOnLineCharged();
  for (int k = 0; k < 6; ++k) RunEquipmentStep();
  SchemeSettled.store(1);
  g_loaded = SchemeSheetCount == 3;
  for (int s = 1; s <= SchemeSheetCount; ++s) g_loaded = g_loaded && SchemeSheets[static_cast<std::size_t>(s)].Texture;
}

void Draw() {
  for (int sheet = 1; sheet <= 3; ++sheet) g_frames[sheet] = orvtest::DrawSheetFrame(sheet, kW, kH);
  Vx.QuitEngine();
}

}  // namespace

TEST(Chs4tSheetsGl, ThreeSheetsOpenWithTheLiveColoursOnThePrint) {
  const std::filesystem::path dist = orvtest::DistDir();
  ASSERT_TRUE(orvtest::RunViewerWindow("OrvChs4tSheetsGl", dist / "data", kW, kH, Init, Draw));
  ASSERT_TRUE(g_loaded) << "three sheets registered with their pictures";
  std::filesystem::create_directories("screenshots");
  const char* files[4] = {"", "sch_chs4t_silov.bmp", "sch_chs4t_cu.bmp", "sch_pum.bmp"};
  ASSERT_EQ(ElementById(820).Potential, 1) << "the battery feeds the control circuits";
  ASSERT_EQ(ElementById(823).Potential, 1) << "the control bus is on";
  for (int sheet = 1; sheet <= 3; ++sheet) {
    orvtest::BmpPicture pic;
    ASSERT_TRUE(pic.Load(dist / "data/chs4t" / files[sheet]));
    ASSERT_EQ(g_frames[sheet].size(), static_cast<std::size_t>(kW * kH * 4));
    std::ofstream("screenshots/chs4t_sheet" + std::to_string(sheet) + ".bmp", std::ios::binary)
        << orvtest::Bmp24(kW, kH, g_frames[sheet].data(), 4, false);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Width, pic.w);
    EXPECT_EQ(SchemeSheets[static_cast<std::size_t>(sheet)].Height, pic.h);
    const orvtest::SheetWireWalk wires = orvtest::WalkSheetWires(sheet, g_frames[sheet], kW, kH, pic);
    ASSERT_EQ(wires.offPrint, "") << "sheet " << sheet;
    EXPECT_GT(wires.checked, 100) << "sheet " << sheet;
    EXPECT_GT(wires.matching, wires.checked * 95 / 100) << "sheet " << sheet << ": wire pixels in their owner's colour";
    if (sheet != 1) {
      EXPECT_GT(wires.live, 10) << "sheet " << sheet << ": the battery's buses are lit";
    }
  }
  FreeEngineLibrary(false);
}
