// The ChS4T's drawing against the recording engine: the controller and drum bars over sheet 1,
// the indications over its pages (drum and crank, heat needle, energy meter, lamps and boxes of
// page 3) and the cab's smoothing gates, handle frames, battery meter stop and beam alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/main/circuit_viewer.h"
#include "tests/locos/chs4t/chs4t_logic_fixture.h"

namespace chs4ttest {
namespace {

using Calls = std::vector<orvtest::EngineCall>;

class Chs4tDrawing : public Chs4tLogic {
 protected:
  Calls Lines() const { return engine_.Calls("DrawLine2D"); }
  static std::string Stroke(const orvtest::EngineCall& c) {
    return c.args[0] + "," + c.args[1] + " " + c.args[2] + "," + c.args[3] + " w" + c.args[6];
  }
  void TearDown() override {
    SchemeViewerSheet = 0;
    CurrentPage = 0;
    FrameScale = 100.0f;
    EptCommand = 0;
    EptPower = 0;
    Chs4tLogic::TearDown();
  }
};

TEST_F(Chs4tDrawing, SchemeOverlayBarsFollowControllerAndDrum) {
  ASSERT_GE(SchemeSheetCount, 1);
  TSchemeSheet& sheet = SchemeSheets[1];
  sheet.OriginX = 0;
  sheet.OriginY = 0;
  sheet.Zoom = 1.0f;
  SchemeViewerSheet = 0;
  Chs4tDrawSchemeOverlay();
  SchemeViewerSheet = 2;
  Chs4tDrawSchemeOverlay();
  EXPECT_TRUE(Lines().empty()) << "nothing with the viewer closed or on another sheet";

  struct Case {
    float position;
    int drum;
    std::vector<std::string> strokes;
  };
  const Case cases[] = {
      {1.75f, 10, {"339,423 353,423 w2", "369,430 382,430 w2", "376,548 376,536 w2", "384,507 384,495 w2"}},
      {0.0f,
       15,
       {"339,437 353,437 w2", "369,430 382,430 w2", "376,548 376,536 w2", "384,507 384,495 w2", "445,507 445,496 w2"}},
      {32.0f, 30, {"339,213 353,213 w2", "369,206 382,206 w2", "445,507 445,496 w2", "452,548 452,536 w2"}},
      {2.0f, 12, {"339,423 353,423 w2", "369,416 382,416 w2"}},
  };
  SchemeViewerSheet = 1;
  for (const Case& c : cases) {
    engine_.ClearCalls();
    LocoSections[1].ControllerPosition = c.position;
    Chs4tDrumPosition = c.drum;
    Chs4tDrawSchemeOverlay();
    std::vector<std::string> drawn;
    for (const auto& l : Lines()) drawn.push_back(Stroke(l));
    EXPECT_EQ(drawn, c.strokes) << c.position << " at drum " << c.drum;
  }
  // Zoomed 1.2 and panned: the bars move and grow with the sheet.
  engine_.ClearCalls();
  sheet.Zoom = 1.2f;
  sheet.OriginX = -200;
  sheet.OriginY = 10;
  LocoSections[1].ControllerPosition = 0;
  Chs4tDrumPosition = 12;
  Chs4tDrawSchemeOverlay();
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Stroke(Lines()[0]), "207,534 224,534 w2");
}

TEST_F(Chs4tDrawing, PageNineDrumCrankAndHeatNeedle) {
  engine_.SetResult("GetTextureInfo", TTextureInfo{0, 86, 80, 0, 0});
  engine_.ClearCalls();
  CurrentPage = 0;
  Chs4tDrawOverlay();
  EXPECT_TRUE(engine_.Calls().empty()) << "nothing over the 3D cab";

  CurrentPage = 9;
  Chs4tDrumPosition = 45;
  LocoSections[1].ControllerPosition = 12.25f;
  MousePoint() = {70, 600};
  Chs4tDrawOverlay();
  const Calls pictures = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].args[0], std::to_string(LocoTextures[10]));
  EXPECT_EQ(pictures[0].args[1] + "," + pictures[0].args[2] + " " + pictures[0].args[3] + "x" + pictures[0].args[4],
            "50,578 86x80");
  const Calls texts = engine_.Calls("DrawText2D");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].args[3], "12.25");
  const Calls boxes = engine_.Calls("DrawRectangle2D");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].args[0] + "," + boxes[0].args[1], "50,577") << "the left zone lights";
  EXPECT_EQ(Chs4tPositionText(3.0f), "3");

  for (const TScreenPoint p : {TScreenPoint{93, 600}, TScreenPoint{70, 577}, TScreenPoint{70, 657}}) {
    engine_.ClearCalls();
    MousePoint() = p;
    Chs4tDrawOverlay();
    EXPECT_TRUE(engine_.Calls("DrawRectangle2D").empty()) << p.X << "," << p.Y;
  }

  // The heat needle of thermal element 15, stretched above 80.
  ASSERT_GT(ThermalElementIndex[15], 0);
  TThermalElement& heat = ThermalElements[static_cast<std::size_t>(ThermalElementIndex[15])];
  struct Needle {
    float t;
    std::string line;
  };
  for (const Needle& n : {Needle{0, "450,565 441,588 w2"}, Needle{40, "476,565 474,588 w2"},
                          Needle{80, "502,565 508,588 w2"}, Needle{100, "533,565 545,588 w2"}}) {
    engine_.ClearCalls();
    heat.Temperature = n.t;
    Chs4tDrawOverlay();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Stroke(Lines()[0]), n.line) << n.t;
  }
}

TEST_F(Chs4tDrawing, EnergyMeterLatchesAndLampsOfTheWalls) {
  EXPECT_EQ(Chs4tEnergyMeterText(1234.6f), "101235");
  EXPECT_EQ(Chs4tEnergyMeterText(0.5f), "100000");
  EXPECT_EQ(Chs4tEnergyMeterText(1.5f), "100002");
  EXPECT_EQ(Chs4tEnergyMeterText(0.0f), "100000");

  // Page 3: a lamp with current at 192, one on the return path at 128, lamp 18 always dark; the
  // states are taken only while the circuits are settled.
  CurrentPage = 3;
  ElementById(56310).Flow = 1;
  ElementById(56720).Flow = 2;
  ElementById(56210).Flow = 1;
  SchemeSettled.store(0);
  Chs4tDrawOverlay();
  for (const auto& r : engine_.Calls("DrawRectangle2D")) EXPECT_EQ(r.args[5], "0") << "not yet settled";
  engine_.ClearCalls();
  SchemeSettled.store(1);
  Chs4tDrawOverlay();
  const Calls rects = engine_.Calls("DrawRectangle2D");
  ASSERT_EQ(rects.size(), 7u + 36u);
  const TCabPage& page = CabPages[3];
  const auto at = [&](const orvtest::EngineCall& c) {
    return std::to_string(std::stoi(c.args[0]) - page.OriginX) + "," +
           std::to_string(std::stoi(c.args[1]) - page.OriginY);
  };
  EXPECT_EQ(at(rects[0]), "1584,94");
  EXPECT_EQ(rects[0].args[5], "192");
  EXPECT_EQ(at(rects[7]), "763,272");
  EXPECT_EQ(rects[7].args[5], "192");
  EXPECT_EQ(at(rects[10]), "784,220");
  EXPECT_EQ(rects[10].args[5], "128");
  EXPECT_EQ(rects[7 + 34].args[5], "0") << "Z lamp 18";
  EXPECT_EQ(rects[7 + 35].args[5], "0") << "Y lamp 18";
  const Calls texts = engine_.Calls("DrawText2D");
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2].args[3].size(), 141u);
  EXPECT_EQ(texts.back().args[3].size(), 142u);
  for (const auto& t : texts) EXPECT_NE(t.args[3], ".") << "no dot without the device's supply";

  // Page 5: the latch discs and the meter.
  engine_.ClearCalls();
  CurrentPage = 5;
  ElementById(860212).Contact = 1;
  LocoSections[1].EnergyMeter = 1234.6f;
  Chs4tDrawOverlay();
  EXPECT_EQ(engine_.Calls("DrawCircle2D_Fill").size(), 1u);
  ASSERT_EQ(engine_.Calls("DrawText2D").size(), 1u);
  EXPECT_EQ(engine_.Calls("DrawText2D")[0].args[3], "101235");
}

TEST_F(Chs4tDrawing, CabGatesFramesAndStops) {
  // Slow frames jump to the targets; while the circuits are unsettled the held values stay.
  FrameScale = 40.5f;
  SchemeSettled.store(1);
  ElementById(3782).Flow = 1;
  ElementById(3330).Flow = 0;
  Chs4tDrawCab();
  EXPECT_EQ(CabAnimValues[3], 150.0);
  EXPECT_EQ(CabAnimValues[5], 6.0) << "the position indicator rests at 6 without 3330";
  ElementById(3782).Flow = 0;
  ElementById(3781).Flow = 1;
  SchemeSettled.store(0);
  Chs4tDrawCab();
  EXPECT_EQ(CabAnimValues[3], 150.0);
  SchemeSettled.store(1);
  FrameScale = 25.0f;  // F-rated parts move, the 2F-rated selectors jump
  Chs4tDrawCab();
  EXPECT_EQ(CabAnimValues[3], 60.0);

  // The controller handle: frame 0 at 3.075 below position 5, frame 1 at 3.045 from 5 on (the
  // models get handles of their own here: the recording engine loads none).
  for (std::size_t k = 1; k <= 37 && k < LocoModels.size(); ++k) LocoModels[k] = static_cast<std::uint16_t>(100 + k);
  const auto handleFrame = [&] {
    for (const auto& c : engine_.Calls("DrawModel"))
      if (c.args[0] == std::to_string(UnitModel(3))) return std::stoi(c.args[1]);
    return -1;
  };
  engine_.ClearCalls();
  CabControls[static_cast<std::size_t>(ControlIndexOf(34021))].Position = 5;
  Chs4tDrawCab();
  EXPECT_EQ(handleFrame(), 1);
  engine_.ClearCalls();
  CabControls[static_cast<std::size_t>(ControlIndexOf(34021))].Position = 4;
  Chs4tDrawCab();
  EXPECT_EQ(handleFrame(), 0);

  // The battery meter's needle stops at 121 degrees however much the battery discharges.
  FrameScale = 40.5f;
  LocoSections[1].ChargeRate = -200;
  for (int k = 0; k < 400; ++k) Chs4tDrawCab();
  EXPECT_LT(CabAnimValues[24], -100.0);
  bool stopped = false;
  for (const auto& c : engine_.Calls("RotateY"))
    if (c.args[0] == "121") stopped = true;
  EXPECT_TRUE(stopped);

  // EPT: supply off with a brake command darkens all three and clears the power.
  ElementById(8963).Potential = 0;
  EptCommand = 2;
  CabAnimValues[6] = CabAnimValues[7] = CabAnimValues[8] = 255;
  Chs4tDrawCab();
  EXPECT_EQ(CabAnimValues[8], 0.0);
  EXPECT_EQ(EptPower, 0);
  ElementById(8963).Potential = 1;
  EptCommand = 0;
  Chs4tDrawCab();
  EXPECT_EQ(CabAnimValues[6], 255.0);
  EXPECT_EQ(CabAnimValues[7], 0.0);
  EXPECT_EQ(EptPower, 1);

  // The beam: alpha 120 at full brightness in clear air, doubled and limited outside.
  EXPECT_EQ(HeadlightGlowAlpha(1.0, 4500, false), 120);
  EXPECT_EQ(HeadlightGlowAlpha(1.0, 500, false), 227);
  EXPECT_EQ(HeadlightGlowAlpha(1.0, 30, false), 239);
  EXPECT_EQ(HeadlightGlowAlpha(1.0, 4500, true), 240);
  EXPECT_EQ(HeadlightGlowAlpha(0.0, 4500, false), 0);
}

}  // namespace
}  // namespace chs4ttest
