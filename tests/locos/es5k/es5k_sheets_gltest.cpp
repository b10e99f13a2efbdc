// The real engine over the 2ES5K loaded through its own Load and made ready on an AC line with
// the control circuits on: sheet 1 in the circuit-diagram viewer at zoom 1, every primitive on a
// wire printed in the picture and in its owner's live colour; the relay panel of section 1
// (page 6) with its relay pictures at their fourteen places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "sim/locos/es5k/es5k.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/equipment_step.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_print.h"

namespace {

constexpr int kW = 960, kH = 1000;
// The relay pictures' places on the relay panels.
constexpr int kPlaces[14][2] = {{80, 46},   {300, 46},   {512, 46},   {712, 46},  {721, 373},  {509, 683}, {716, 683},
                                {86, 1009}, {509, 1009}, {718, 1009}, {89, 1317}, {298, 1317}, {85, 1631}, {298, 1631}};
constexpr int kScroll = 980;  // the second view of page 6 starts this far down

std::vector<std::uint8_t> g_sheet;     // RGBA, bottom row first
std::vector<std::uint8_t> g_page6[2];  // page 6 from its top, and scrolled down
bool g_loaded = false;

void Init() {
  ScreenWidth = kW;
  ScreenHeight = kH;
  InfoOverlay = 1;
  CurrentPage = 0;
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 0.0}};
  SettingsItemCount = 1;
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Es5kLoad();
  Es5kMakeReady();
  // An AC line, charged batteries, Switch 8, Y and the pantograph switches on.
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  TrackSegments[1][1].Electrification = 25;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = 25.0;
  for (int s = 1; s <= LocoSectionCount; ++s) LocoSections[static_cast<std::size_t>(s)].Charge = 0.99f * 5760000.0f;
  for (std::uint32_t id : {Es5kSwitch8, Es5kSwitchY, Es5kSwitchI, Es5kSwitchO})
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = 1;
  for (int k = 0; k < 6; ++k) RunEquipmentStep();
  SchemeSettled.store(1);
  g_loaded = SchemeSheetCount == 2 && SchemeSheets[1].Texture != 0;
}

std::vector<std::uint8_t> DrawPage(int page, int originY) {
  CurrentPage = page;
  CabPages[static_cast<std::size_t>(page)].OriginX = 0;
  CabPages[static_cast<std::size_t>(page)].OriginY = static_cast<std::int16_t>(originY);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Vx.Begin2D();
  DrawPanelPage();
  Vx.End2D();
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(kW * kH * 4), 0);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
  return frame;
}

void Draw() {
  g_sheet = orvtest::DrawSheetFrame(1, kW, kH);
  g_page6[0] = DrawPage(6, 0);
  g_page6[1] = DrawPage(6, -kScroll);
  Vx.QuitEngine();
}

bool Near(const orvtest::BmpPicture::Rgb& a, std::uint32_t rgb) {
  return std::abs(a.r - int(rgb >> 16 & 0xff)) <= 10 && std::abs(a.g - int(rgb >> 8 & 0xff)) <= 10 &&
         std::abs(a.b - int(rgb & 0xff)) <= 10;
}

}  // namespace

TEST(Es5kSheetsGl, SheetOneOnThePrintAndTheRelayPanelWithItsPictures) {
  const std::filesystem::path dist = orvtest::DistDir();
  ASSERT_TRUE(orvtest::RunViewerWindow("OrvEs5kSheetsGl", dist / "data", kW, kH, Init, Draw));
  ASSERT_TRUE(g_loaded) << "two sheets registered with the picture";
  std::filesystem::create_directories("screenshots");
  orvtest::BmpPicture pic;
  ASSERT_TRUE(pic.Load(dist / "data/2es5k/2es5k_cu.bmp"));
  ASSERT_EQ(ElementById(3105).Potential, 1);
  ASSERT_EQ(g_sheet.size(), static_cast<std::size_t>(kW * kH * 4));
  std::ofstream("screenshots/es5k_sheet1.bmp", std::ios::binary) << orvtest::Bmp24(kW, kH, g_sheet.data(), 4, false);
  EXPECT_EQ(SchemeSheets[1].Width, pic.w);
  EXPECT_EQ(SchemeSheets[1].Height, pic.h);
  const orvtest::SheetWireWalk wires = orvtest::WalkSheetWires(1, g_sheet, kW, kH, pic);
  ASSERT_EQ(wires.offPrint, "");
  EXPECT_GT(wires.checked, 200);
  EXPECT_GT(wires.matching, wires.checked * 95 / 100) << "wire pixels in their owner's colour";
  EXPECT_GT(wires.live, 50) << "the battery's feeds are lit";

  // Page 6: a relay picture (its plate) at each of the fourteen places, 32 entries in all.
  int entries = 0;
  for (int i = 1; i <= PanelSwitchCount; ++i) entries += PanelSwitches[static_cast<std::size_t>(i)].Page == 6;
  EXPECT_EQ(entries, 32);
  for (int v = 0; v < 2; ++v) {
    ASSERT_EQ(g_page6[v].size(), static_cast<std::size_t>(kW * kH * 4));
    std::ofstream("screenshots/es5k_page6_" + std::to_string(v) + ".bmp", std::ios::binary)
        << orvtest::Bmp24(kW, kH, g_page6[v].data(), 4, false);
  }
  for (const auto& place : kPlaces) {
    const int view = place[1] + 120 < kH ? 0 : 1;
    const int y0 = place[1] - (view ? kScroll : 0);
    int plate = 0;
    for (int y = y0; y < y0 + 90 && y < kH; ++y)
      for (int x = place[0]; x < place[0] + 60 && x < kW; ++x) {
        const orvtest::BmpPicture::Rgb c = orvtest::FramePixel(g_page6[view], kW, kH, x, y);
        plate += Near(c, 0x5a6a7a) || Near(c, 0x8a5a3a);
      }
    EXPECT_GT(plate, 1500) << "the relay picture at " << place[0] << ", " << place[1];
  }
  FreeEngineLibrary(false);
}
