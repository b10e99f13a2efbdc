// The real circuit-diagram viewer in the real engine over a generated sheet: the sample unit is
// loaded and driven by the real equipment step, its control sheet is drawn, and every wire's
// live colour must lie on the wire printed in the generated picture.
#include <GL/gl.h>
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
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/locos/sample/sample_unit.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kSheet = 2;  // the control sheet

std::vector<std::uint8_t> g_frame;  // RGBA, bottom row first
bool g_loaded = false;

using Rgb = orvtest::BmpPicture::Rgb;

Rgb ScreenAt(int x, int y) {
  const std::uint8_t* p = &g_frame[static_cast<std::size_t>(((kH - 1 - y) * kW + x) * 4)];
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
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  SampleUnit().Load();
  LocoSections[1].Charge = 0.99f * LocoSections[1].ChargeCapacity;
  // Control on: the bus live (blue), the relay coil and the lamp carrying current (red).
  CabControls[static_cast<std::size_t>(ControlIndexOf(sample::kControlSwitch))].Position = 1;
  for (int k = 0; k < 12; ++k) {
    SampleUnit().StepEquipment();
    RunEquipmentStep();
  }
  SchemeSettled.store(1);
  SchemeViewerSheet = kSheet;
  g_loaded = SchemeSheetCount == 2;
}

void Draw() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Vx.Begin2D();
  DrawSchemeViewer();
  Vx.End2D();
  g_frame.assign(static_cast<std::size_t>(kW * kH * 4), 0);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, g_frame.data());
  Vx.QuitEngine();
}

}  // namespace

TEST(CircuitgenViewerGl, LiveColoursLieOnThePrintedWires) {
  orvtest::TempDir dir;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::create_symlink(orvtest::DistDir() / "libVextrel.so", dir / "libVextrel.so");
  std::filesystem::create_directory_symlink(here / "data", dir / "data");
  {
    orvtest::ScopedCwd cwd(dir.Path());
    ASSERT_TRUE(LoadEngineLibrary("libVextrel.so"));
    Vx.ApplicationName("OrvCircuitgenGl");
    Vx.SetEngineInitParametrs(kW, kH, 32, 60, 0, 0, 0, 1);
    Vx.PleaseNoLogo();
    Vx.RegProcedure(pkInit, Init);
    Vx.RegProcedure(pkDraw, Draw);
    Vx.StartEngine();
  }
  ASSERT_TRUE(g_loaded);
  ASSERT_EQ(g_frame.size(), static_cast<std::size_t>(kW * kH * 4));
  std::filesystem::create_directories("screenshots");
  std::ofstream("screenshots/circuitgen_sample_sheet.bmp", std::ios::binary)
      << orvtest::Bmp24(kW, kH, g_frame.data(), 4, false);

  orvtest::BmpPicture pic;
  ASSERT_TRUE(pic.Load("data/sample/sample_control.bmp"));
  // The viewer's paper is the picture's paper.
  EXPECT_EQ(pic.At(pic.w - 2, 2), (Rgb{255, 238, 238}));
  EXPECT_EQ(ScreenAt(pic.w - 2, 2), (Rgb{255, 238, 238}));

  ASSERT_EQ(ElementById(sample::kControlBus).Potential, 1);
  ASSERT_EQ(ElementById(sample::kRelay).Flow, 1);
  int checked = 0, live = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    if (l.Sheet != kSheet || l.Kind != 2) continue;
    // Every pixel along the wire, ends left out: printed black, drawn in its owner's colour.
    const Rgb colour = FromEngineColour(SchemeStateColour(ElementById(l.OwnerId)));
    const int len = std::max(std::abs(l.X2 - l.X1), std::abs(l.Y2 - l.Y1));
    for (int t = 1; t < len; ++t) {
      const int x = l.X1 + (l.X2 - l.X1) * t / len, y = l.Y1 + (l.Y2 - l.Y1) * t / len;
      SCOPED_TRACE("wire of " + std::to_string(l.OwnerId) + " at " + std::to_string(x) + "," + std::to_string(y));
      ASSERT_EQ(pic.At(x, y), (Rgb{0, 0, 0}));
      ASSERT_EQ(ScreenAt(x, y), colour);
      ++checked;
      live += colour != Rgb{0, 0, 0};
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(live, 50);  // the bus, the relay coil's and the lamp's wires are lit
  // The live bus is blue on the print.
  const Rgb blue = FromEngineColour(SchemeEnergised);
  int busPixels = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    if (l.Sheet == kSheet && l.OwnerId == sample::kControlBus && l.Kind == 2)
      busPixels += ScreenAt((l.X1 + l.X2) / 2, (l.Y1 + l.Y2) / 2) == blue;
  }
  EXPECT_GT(busPixels, 0);
  FreeEngineLibrary(false);
}
