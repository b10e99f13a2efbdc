// The real circuit-diagram viewer in the real engine over the VL82M's four generated sheets,
// loaded through the unit's own Load: on an AC line with both pantographs raised, the batteries
// charged and every breaker on, each sheet is drawn at zoom 1; every wire in the window lies on a
// wire printed in the picture and shows its owner's live colour (but where another wire crosses
// it), and the section-2 sheets lie on the section-1 pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
#include "tests/locos/shared/unit_sheets_gl.h"
#include "tests/locos/vl82/vl82_service.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint8_t> g_frames[5];  // RGBA, bottom row first, per sheet
bool g_loaded = false;

void Init() {
  orvtest::ResetForSheets(kW, kH);
  vl82test::SetLocNum("001");
  vl82test::RegisterMainProgramElements();
  Vl82Load();
  // An AC line, charged batteries, every breaker on, both pantographs up, the cab switches on.
  vl82test::PutOnLine(27.5);
  vl82test::ChargeBatteriesAndSwitchOnBreakers();
  for (std::uint32_t id : {11u, 12u, 51521u, 51522u}) ElementById(id).Contact = 1;
  for (std::uint32_t id : {21u, 22u, 1512u, 17181u, 17182u, 22314u, 22312u, 22310u, 22418u})
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = 1;
  g_loaded = orvtest::SettleFourSheets();
}

void Draw() {
  for (int sheet = 1; sheet <= 4; ++sheet) {
    g_frames[sheet] = orvtest::DrawSheetFrame(sheet, kW, kH);
  }
  Vx.QuitEngine();
}

}  // namespace

TEST(Vl82SheetsGl, FourSheetsOpenWithTheLiveColoursOnThePrint) {
  const std::filesystem::path dist = orvtest::DistDir();
  ASSERT_TRUE(orvtest::RunViewerWindow("OrvVl82SheetsGl", dist / "data", kW, kH, Init, Draw));
  ASSERT_TRUE(g_loaded) << "four sheets registered with their pictures";
  std::filesystem::create_directories("screenshots");
  orvtest::BmpPicture power, control;
  ASSERT_TRUE(power.Load(dist / "data/vl82/sch_silov.bmp"));
  ASSERT_TRUE(control.Load(dist / "data/vl82/sch_cu.bmp"));
  ASSERT_EQ(ElementById(31).Potential, 1);
  ASSERT_EQ(ElementById(3177).Potential, 1);
  ASSERT_NO_FATAL_FAILURE(orvtest::ExpectSheetsOnThePrint(g_frames, kW, kH, power, control, "vl82"));
  FreeEngineLibrary(false);
}
