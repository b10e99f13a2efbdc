// The real circuit-diagram viewer in the real engine over a generated sheet: the sample unit is
// loaded and driven by the real equipment step, its control sheet is drawn, and every wire's
// live colour must lie on the wire printed in the generated picture.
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
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kSheet = 2;  // the control sheet

std::vector<std::uint8_t> g_frame;  // RGBA, bottom row first
bool g_loaded = false;

using Rgb = orvtest::BmpPicture::Rgb;

Rgb ScreenAt(int x, int y) {
  return orvtest::FramePixel(g_frame, kW, kH, x, y);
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
  g_frame = orvtest::DrawSheetFrame(kSheet, kW, kH);
  Vx.QuitEngine();
}

}  // namespace

TEST(CircuitgenViewerGl, LiveColoursLieOnThePrintedWires) {
  ASSERT_TRUE(
      orvtest::RunViewerWindow("OrvCircuitgenGl", std::filesystem::current_path() / "data", kW, kH, Init, Draw));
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
  // Every pixel along the wires, ends left out: printed black, drawn in its owner's colour.
  const orvtest::SheetWireWalk wires = orvtest::WalkSheetWires(kSheet, g_frame, kW, kH, pic);
  ASSERT_EQ(wires.offPrint, "");
  EXPECT_EQ(wires.matching, wires.checked);
  EXPECT_GT(wires.checked, 100);
  EXPECT_GT(wires.live, 50);  // the bus, the relay coil's and the lamp's wires are lit
  // The live bus is blue on the print.
  const Rgb blue = orvtest::FromEngineColour(SchemeEnergised);
  int busPixels = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    if (l.Sheet == kSheet && l.OwnerId == sample::kControlBus && l.Kind == 2)
      busPixels += ScreenAt((l.X1 + l.X2) / 2, (l.Y1 + l.Y2) / 2) == blue;
  }
  EXPECT_GT(busPixels, 0);
  FreeEngineLibrary(false);
}
