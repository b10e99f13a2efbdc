// The real circuit-diagram viewer in the real engine over the VL80T's four generated sheets,
// loaded through the unit's own Load: made ready on an AC line with both pantographs raised and
// both main breakers closed, the batteries charged and the control circuits on, each sheet is
// drawn at zoom 1; every wire in the window lies on a wire printed in the picture and shows its
// owner's live colour (but where another wire crosses it), and the section-2 sheets lie on the
// section-1 pictures. The machine-room plan (page 1) shows too, with its running gear, lamps and
// switches over the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/locos/shared/unit_sheets_gl.h"
#include "tests/locos/vl80t/vl80t_service.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<std::uint8_t> g_frames[5];  // RGBA, bottom row first, per sheet
std::vector<std::uint8_t> g_plan;       // page 1, the same way
bool g_loaded = false;

void Init() {
  orvtest::ResetForSheets(kW, kH);
  vl80ttest::SetLocNum("001");
  vl80ttest::RegisterMainProgramElements();
  Vl80tLoad();
  Vl80tMakeReady();
  // An AC line, charged batteries, both main breakers closed, the control circuits and the
  // pantograph valves on.
  vl80ttest::PutOnLine(25.0);
  vl80ttest::ChargeBatteries();
  for (std::uint32_t id : {11u, 12u, 41u, 42u}) ElementById(id).Contact = 1;
  for (std::uint32_t id : {22413u, 2235u, 2239u})
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = 1;
  g_loaded = orvtest::SettleFourSheets();
}

void Draw() {
  for (int sheet = 1; sheet <= 4; ++sheet) g_frames[sheet] = orvtest::DrawSheetFrame(sheet, kW, kH);
  CurrentPage = 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Vx.Begin2D();
  DrawPanelPage();
  Vx.End2D();
  g_plan.assign(static_cast<std::size_t>(kW * kH * 4), 0);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, g_plan.data());
  Vx.QuitEngine();
}

}  // namespace

TEST(Vl80tSheetsGl, FourSheetsOpenWithTheLiveColoursOnThePrint) {
  const std::filesystem::path dist = orvtest::DistDir();
  ASSERT_TRUE(orvtest::RunViewerWindow("OrvVl80tSheetsGl", dist / "data", kW, kH, Init, Draw));
  ASSERT_TRUE(g_loaded) << "four sheets registered with their pictures";
  std::filesystem::create_directories("screenshots");
  orvtest::BmpPicture power, control;
  ASSERT_TRUE(power.Load(dist / "data/vl80t/sch_vl80t_silov.bmp"));
  ASSERT_TRUE(control.Load(dist / "data/vl80t/sch_vl80t_cu.bmp"));
  ASSERT_EQ(ElementById(101).Potential, 1);
  ASSERT_EQ(ElementById(3155).Potential, 1);
  ASSERT_NO_FATAL_FAILURE(orvtest::ExpectSheetsOnThePrint(g_frames, kW, kH, power, control, "vl80t"));

  // Page 1 at its origin: the plan picture, with the bogies, wheelsets, pantographs, handbrakes and
  // the switches of the plan drawn over part of it.
  orvtest::BmpPicture plan;
  ASSERT_TRUE(plan.Load(dist / "data/vl80t/machinnoe.bmp"));
  ASSERT_EQ(g_plan.size(), static_cast<std::size_t>(kW * kH * 4));
  std::ofstream("screenshots/vl80t_page1.bmp", std::ios::binary) << orvtest::Bmp24(kW, kH, g_plan.data(), 4, false);
  int same = 0, covered = 0;
  const int rows = std::min(kH, plan.h), cols = std::min(kW, plan.w);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const orvtest::BmpPicture::Rgb a = orvtest::FramePixel(g_plan, kW, kH, x, y), b = plan.At(x, y);
      const bool near = std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
      (near ? same : covered) += 1;
    }
  EXPECT_GT(same, rows * cols * 3 / 4) << "the plan picture is shown";
  EXPECT_GT(covered, 2000) << "the running gear and the switches are drawn over it";
  FreeEngineLibrary(false);
}
