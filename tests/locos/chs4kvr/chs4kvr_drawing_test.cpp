// The ChS4 KVR's cab drawing and page overlay on its real load with the recording engine: the
// cab part's exact calls, the handles and their shadows, packet switches and cocks, the
// integrated safety device in place of the recorder and vigilance lamps, the jumps at a slow frame
// rate, the lamps' alphas under a load-free current, and the overlay's items page by page.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/shared_value.h"
#include "sim/locos/chs4kvr/chs4kvr_cab.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/world/shared_resources.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/chs4kvr/chs4kvr_logic_fixture.h"

namespace orvtest::chs4kvr {
namespace {

constexpr int kCommon = 500;  // shared model slot n is handle 500 + n

// Builds on the logic fixture: SetUp puts the drawing globals into a known daytime cab view, a
// test changes controls or circuit elements, Draw or Overlay runs one frame, and the helpers read
// the engine's recorded calls back.
class Chs4kvrDrawing : public Chs4kvrLogicTest {
 protected:
  void SetUp() override {
    Chs4kvrLogicTest::SetUp();
    // Slot numbers start at 1, so one entry stays at index 0 and the appended handles land at the
    // index of their slot: slot 3 at index 3 with handle 503.
    CommonModels.Resize(1);
    for (int i = 1; i <= SharedModelSlotCount; ++i) CommonModels.Append() = static_cast<std::uint16_t>(kCommon + i);
    CommonModelCount = SharedModelSlotCount;
    FrameScale = 100;  // everything takes its target at once
    SchemeSettled = 1;
    IsNight = 0;
    SunShading = 1;
    FogTarget = 4500;
    SimClock = 0;
    ViewHeading = 0;
    KlubInstalled = 0;
    engine_.ClearCalls();
  }
  // These are globals that outlive the test, so values changed by a test must be put back here or
  // they would leak into the next one.
  void TearDown() override {
    CommonModels.Resize(1);
    CommonModelCount = 0;
    CabAnimValues = {};
    CurrentPage = 0;
    CameraMode = 0;
    CabViewX = 0;
    FrameScale = 100;
    SchemeSettled = 1;
    EptPower = 0;
    KlubInstalled = 0;
    Chs4kvrLogicTest::TearDown();
  }

  // Recorded calls are dropped first, so counts and indices in a test refer to this one frame
  // only.
  void Draw() {
    engine_.ClearCalls();
    Chs4kvrDrawCab();
  }
  void Overlay() {
    engine_.ClearCalls();
    Chs4kvrDrawOverlay();
  }

  // Each drawing of a model: its mesh, its block's place, turns (in call order) and alpha.
  struct Drawing {
    int mesh = -1;
    std::array<float, 3> at{};
    std::vector<float> turns;
    int alpha = -1;
  };
  // Finds each DrawModel call with the model's handle and walks back to the BeginObj3D that opened
  // its block, gathering what was set in between. The results keep drawing order, so tests can
  // pick one of several copies of a model by index.
  std::vector<Drawing> DrawingsOf(int model) const {
    const std::uint32_t handle = UnitModel(model);
    const auto calls = engine_.Calls();
    std::vector<Drawing> out;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || static_cast<std::uint32_t>(calls[i].Value<TModelHandle>(0)) != handle)
        continue;
      Drawing d;
      d.mesh = calls[i].Value<std::int32_t>(1);
      // The decrement happens inside the test, so the walk starts at the call before DrawModel and
      // stops at index 0 without the unsigned index being used after it wraps.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        // The walk runs backwards, so each turn goes in at the front to restore call order;
        // turns.back() is then the last rotation before the model, which for a cab part is the one
        // about Z.
        if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
          d.turns.insert(d.turns.begin(), c.Value<float>(0));
        if (c.name == "Position3D") d.at = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
        // Alpha is taken only while still -1, so the Color3D nearest before DrawModel counts, the
        // one in force when the model is drawn.
        if (c.name == "Color3D" && d.alpha < 0) d.alpha = c.Value<std::uint8_t>(1);
      }
      out.push_back(d);
    }
    return out;
  }
  std::vector<std::vector<std::string>> Args(std::string_view name) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : engine_.Calls(name)) out.push_back(c.args);
    return out;
  }
};

TEST_F(Chs4kvrDrawing, CabPartMakesExactlyItsCallsInOrder) {
  const std::vector<std::string> plain = {"BeginObj3D", "Position3D", "RotateX",   "RotateY", "RotateZ",
                                          "SetTexture", "Color3D",    "DrawModel", "EndObj3D"};
  engine_.ClearCalls();
  Chs4kvrDrawCabPart(7, 3, 1, 0.1, 0.2, 0.3, 10, 20, 30, 1.0, 200, 0x123456);
  EXPECT_EQ(engine_.CallNames(), plain);
  const auto calls = engine_.Calls();
  EXPECT_EQ(calls[2].args[0], "10");
  EXPECT_EQ(calls[3].args[0], "20");
  EXPECT_EQ(calls[4].args[0], "30");
  EXPECT_EQ(calls[6].Value<std::uint8_t>(1), 200);
  EXPECT_EQ(calls[7].Value<std::int32_t>(1), 1);
  std::vector<std::string> scaled = plain;
  // Index 5 lies just after RotateZ and before SetTexture. The scale call appears for 0.5 but not
  // for 1.0, where the plain sequence is expected.
  scaled.insert(scaled.begin() + 5, "Scale3D");
  engine_.ClearCalls();
  Chs4kvrDrawCabPart(7, 3, 0, 0, 0, 0, 0, 0, 0, 0.5, 255, 0xFFFFFF);
  EXPECT_EQ(engine_.CallNames(), scaled);
}

TEST_F(Chs4kvrDrawing, ControllerAngleMountingAndShadow) {
  struct Case {
    int p;
    float angle, z, shadowOffset;
  };
  // The positions form two ranges: 0 to 4 reaches 60 degrees, then the angle starts again, with 10
  // at position 5 and 50 at position 9. In the second range the handle sits 0.02 lower and its
  // shadow lies half as far away.
  for (const Case& c : {Case{0, 0, 3.084f, 0.02f}, Case{4, 60, 3.084f, 0.02f}, Case{5, 10, 3.064f, 0.01f},
                        Case{9, 50, 3.064f, 0.01f}}) {
    Set(34021, c.p);
    Draw();
    const auto d = DrawingsOf(kKvrController);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0].turns.back(), c.angle) << c.p;
    EXPECT_FLOAT_EQ(d[0].at[2], c.z) << c.p;
    const auto s = DrawingsOf(kKvrControllerShadow);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].alpha, 64);
    // Only the shadow's distance from the handle's axis at (0.502, 8.739) is checked, not its
    // direction.
    EXPECT_NEAR(std::hypot(s[0].at[0] - 0.502, s[0].at[1] - 8.739), c.shadowOffset, 1e-5) << c.p;
  }
  // At night the shadows go, the handles stay.
  IsNight = 1;
  Draw();
  EXPECT_TRUE(DrawingsOf(kKvrControllerShadow).empty());
  EXPECT_TRUE(DrawingsOf(kKvrReverserShadow).empty());
  EXPECT_EQ(DrawingsOf(kKvrController).size(), 1u);
  EXPECT_EQ(DrawingsOf(kKvrReverser).size(), 1u);
}

TEST_F(Chs4kvrDrawing, PacketSwitchesAndCocksTurnFromTheirStartPositions) {
  Set(456, 1);
  Set(611, 2);
  Draw();
  auto d = DrawingsOf(kKvrPacketSwitch);
  // Copies are told apart by drawing order: index 4 is switch 456, index 8 is 611 and index 10 is
  // 331.
  ASSERT_EQ(d.size(), 11u);
  EXPECT_FLOAT_EQ(d[4].turns.back(), 0) << "456 at 1";
  EXPECT_FLOAT_EQ(d[8].turns.back(), 0) << "611 at 2";
  // Switch 611 has its zero angle at position 2 and turns 45 degrees a step: position 4 gives (4 -
  // 2) * 45 = 90, position 0 gives -90.
  for (const auto& [position, angle] : std::vector<std::pair<int, float>>{{4, 90}, {0, -90}}) {
    Set(611, position);
    Draw();
    d = DrawingsOf(kKvrPacketSwitch);
    EXPECT_FLOAT_EQ(d[8].turns.back(), angle) << position;
  }
  Set(331, 1);
  Draw();
  EXPECT_FLOAT_EQ(DrawingsOf(kKvrPacketSwitch)[10].turns.back(), 90);

  for (std::uint32_t cock : {9781, 9721, 9811}) Cock(cock).Open = 1;
  Cock(9721).Open = 0;
  Draw();
  const auto cocks = DrawingsOf(kKvrCockHandle);
  ASSERT_EQ(cocks.size(), 3u);
  EXPECT_EQ(cocks[0].turns, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(cocks[1].turns, (std::vector<float>{60, 0, 0})) << "closed: turned 60 about X";
  // The third cock is mounted with a turn of -90 about Z, which stays when it closes; closing adds
  // 60 about Y here, where the second cock turns about X.
  EXPECT_EQ(cocks[2].turns, (std::vector<float>{0, 0, -90}));
  Cock(9811).Open = 0;
  Draw();
  EXPECT_EQ(DrawingsOf(kKvrCockHandle)[2].turns, (std::vector<float>{0, 60, -90}));
}

TEST_F(Chs4kvrDrawing, IntegratedSafetyDeviceReplacesTheRecorderAndTheVigilanceLamps) {
  Draw();
  EXPECT_EQ(DrawingsOf(kKvrVigilanceLamp).size(), 3u);
  // Both counts are the baseline without the device; the same frame is drawn again with it and
  // compared.
  const int lightsOff = engine_.Count("DeactiveLight");
  const int recorderCalls = engine_.Count("DrawModel");
  KlubInstalled = 1;
  Draw();
  EXPECT_TRUE(DrawingsOf(kKvrVigilanceLamp).empty());
  EXPECT_EQ(engine_.Count("DeactiveLight"), lightsOff - 1) << "lighting stays on for the whole cab";
  EXPECT_NE(engine_.Count("DrawModel"), recorderCalls);
  // The EPK valve's mesh is control 1505's position.
  for (int on : {0, 1}) {
    Set(1505, on);
    Draw();
    bool found = false;
    // Shared models have handles above 500, so the search looks among those for a mesh number
    // equal to the control's position.
    for (const auto& c : engine_.Calls("DrawModel"))
      if (static_cast<std::uint32_t>(c.Value<TModelHandle>(0)) > kCommon && c.Value<std::int32_t>(1) == on)
        found = true;
    EXPECT_TRUE(found) << on;
  }
}

TEST_F(Chs4kvrDrawing, SlowFramesJumpAndTheRotarySwitchesJumpSooner) {
  FrameScale = 20;  // under 25: the handles follow smoothly
  Set(34021, 4);
  Draw();
  // A smooth step covers FrameScale / 40 of the way to the target: from 0 towards 60 at a frame
  // scale of 20 that is 30.
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 60.0 * 20 / 40);
  E(3781).Flow = 1;
  // The value is set back to 0 so that the next step starts from a known place. The rotary
  // switches step with twice the frame scale, so 12 gives 45 * 24 / 40 = 27.
  CabAnimValues[22] = 0;
  FrameScale = 12;  // twice 12 is not above 25
  Draw();
  EXPECT_DOUBLE_EQ(CabAnimValues[22], 45.0 * 24 / 40);
  FrameScale = 13;  // twice 13 is: the rotary switches jump, the handles do not
  CabAnimValues[1] = 0;
  Draw();
  EXPECT_DOUBLE_EQ(CabAnimValues[22], 45.0);
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 60.0 * 13 / 40);
  FrameScale = 26;
  Draw();
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 60.0);
}

TEST_F(Chs4kvrDrawing, LampAlphasStayWithinAByteUnderALoadFreeCurrent) {
  // The target lies above what an alpha byte can hold. Without a limit the value would wrap past
  // 255 and show as a drop between two frames, which the comparison of neighbouring frames would
  // catch.
  E(8890).Flow = 2;  // a forced current: the target is 510
  FrameScale = 10;
  std::vector<int> alphas;
  for (int i = 0; i < 12; ++i) {
    Draw();
    alphas.push_back(DrawingsOf(17)[0].alpha);
  }
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]) << "never wraps";
  EXPECT_EQ(alphas.back(), 255);
  // While the circuits propagate the lamps keep their brightness and EptPower its value.
  Energise(8963, 1);
  // Element 8963 is already energised here, yet EptPower must stay 0 until the circuits have
  // settled; the next frame with SchemeSettled at 1 takes the new value over.
  SchemeSettled = 0;
  Draw();
  EXPECT_EQ(EptPower, 0);
  SchemeSettled = 1;
  Draw();
  EXPECT_EQ(EptPower, 1);
}

TEST_F(Chs4kvrDrawing, OutsideViewsDrawTheBodyAndTheEndLampsTheirCab) {
  Draw();
  EXPECT_TRUE(DrawingsOf(kKvrBody).empty());
  EXPECT_TRUE(DrawingsOf(kKvrRoofKnife).empty());
  CameraMode = 1;
  Draw();
  EXPECT_EQ(DrawingsOf(kKvrBody).size(), 1u);
  EXPECT_EQ(DrawingsOf(kKvrRoofKnife).size(), 1u);
  CameraMode = 0;
  EndLamps = {};
  EndLamps[1][1] = 1;
  EndLamps[2][3] = 1;
  EndLamps[2][4] = 2;  // not exactly 1: not drawn
  Draw();
  const auto lamps = DrawingsOf(kKvrEndLamp);
  ASSERT_EQ(lamps.size(), 2u);
  // Place and alpha identify the lamps: EndLamps[1][1] is drawn first with alpha 254,
  // EndLamps[2][3] second with 200.
  EXPECT_NEAR(lamps[0].at[0], -0.922f, 1e-6);
  EXPECT_EQ(lamps[0].alpha, 254);
  EXPECT_NEAR(lamps[1].at[0], -0.617f, 1e-6);
  EXPECT_EQ(lamps[1].alpha, 200);
  EndLamps = {};
}

// ---- Overlay ----

TEST_F(Chs4kvrDrawing, NothingOnTheCabViewOrOtherPages) {
  // An open main switch is what brings up the warning bar on page 1, so the empty frames below
  // also show that the bar stays off these pages.
  E(6).Contact = 0;
  for (int page : {0, 2, 3, 5, 8, 10, 20, 22, 24}) {
    CurrentPage = page;
    Overlay();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(engine_.Calls().empty()) << "page " << page << ": " << engine_.CallNames().front();
  }
}

TEST_F(Chs4kvrDrawing, ThermometerNeedle) {
  CurrentPage = 9;
  const std::int16_t t = ThermalElementIndex[15];
  ASSERT_GT(t, 0);
  // The scale has a knee at 80 degrees: the needle's upper end moves 52 pixels over the first 80
  // degrees, from 450 to 502, then 31 pixels for every 20 degrees, to 533 and 564.
  for (const auto& [temperature, line] :
       std::vector<std::pair<float, std::vector<std::string>>>{{0, {"450", "565", "441", "588"}},
                                                               {80, {"502", "565", "508", "588"}},
                                                               {100, {"533", "565", "545", "588"}},
                                                               {120, {"564", "565", "582", "588"}}}) {
    ThermalElements[static_cast<std::size_t>(t)].Temperature = temperature;
    Overlay();
    const auto lines = Args("DrawLine2D");
    ASSERT_EQ(lines.size(), 1u);
    // Just the two end points are compared; the arguments after them are left out.
    EXPECT_EQ(std::vector<std::string>(lines[0].begin(), lines[0].begin() + 4), line) << temperature;
  }
}

TEST_F(Chs4kvrDrawing, DeskKnobBarsAtTheSwitchsAngles) {
  CurrentPage = 25;
  ASSERT_GT(CabPages.size(), 25u);
  const int cx = CabPages[25].OriginX + 497, cy = CabPages[25].OriginY + 46;
  struct Case {
    double angle;
    std::array<int, 4> bar;
  };
  // The bar reaches 15 pixels either side of the centre and lies level at -45 degrees, so 45
  // stands it upright. At -90 it is diagonal, and 15 * cos 45 = 10.6 rounds to 11 on both axes.
  for (const Case& c : {Case{-45, {cx - 15, cy, cx + 15, cy}}, Case{45, {cx, cy - 15, cx, cy + 15}},
                        Case{-90, {cx - 11, cy + 11, cx + 11, cy - 11}}}) {
    CabAnimValues[22] = c.angle;
    Overlay();
    const auto lines = Args("DrawLine2D");
    ASSERT_EQ(lines.size(), 1u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[0][static_cast<std::size_t>(k)], std::to_string(c.bar[k])) << c.angle;
  }
}

TEST_F(Chs4kvrDrawing, EnergyCounterEndsAt845) {
  CurrentPage = 21;
  // With the width fixed at 60 the text must start at 845 - 60 = 785 to end at 845.
  engine_.SetResult("GetTextWidth", std::int32_t{60});
  // The counter shows 100000 plus the energy, with halves rounded to the even number: 12.5 becomes
  // 12, 13.5 becomes 14.
  for (const auto& [energy, text] :
       std::vector<std::pair<float, std::string>>{{0, "100000"}, {12.5f, "100012"}, {13.5f, "100014"}}) {
    LocoSections[1].EnergyMeter = energy;
    Overlay();
    const auto texts = Args("DrawText2D");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0][3], text);
    EXPECT_EQ(texts[0][1], "785");
  }
}

TEST_F(Chs4kvrDrawing, DrumPictureControllerFigureAndRelayDots) {
  CurrentPage = 9;
  Chs4kvrDrumPhase = 45;
  // 12.25 is exact in a float, so the two printed decimals do not depend on rounding.
  LocoSections[1].ControllerPosition = 12.25f;
  Overlay();
  const auto pictures = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Value<TTextureHandle>(0), static_cast<TTextureHandle>(LocoTextures[13]));
  EXPECT_EQ(pictures[0].args[1], "50");
  EXPECT_EQ(pictures[0].args[2], "578");
  EXPECT_EQ(Args("DrawText2D").at(0).at(3), "12.25");
  Chs4kvrDrumPhase = 12;  // no picture; the figure and the needle still
  Overlay();
  EXPECT_TRUE(engine_.Calls("DrawTexture2D").empty());
  EXPECT_EQ(Args("DrawText2D").size(), 1u);
  EXPECT_EQ(Args("DrawLine2D").size(), 1u);
  // The phase is a global that this class's TearDown does not reset, so the test sets it to 15
  // itself.
  Chs4kvrDrumPhase = 15;

  CurrentPage = 4;
  // One contact is closed and the other open, so a single dot at x 86 shows that the dot follows
  // its own relay's contact.
  E(860212).Contact = 1;
  E(861212).Contact = 0;
  Overlay();
  const auto dots = Args("DrawCircle2D_Fill");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0][0], "86");
  CurrentPage = 1;
  E(6).Contact = 1;
  Overlay();
  EXPECT_TRUE(engine_.Calls("DrawRectangle2D").empty()) << "no warning bar with the main switch closed";
  E(6).Contact = 0;
  Overlay();
  EXPECT_EQ(engine_.Calls("DrawRectangle2D").size(), 1u);
}

}  // namespace
}  // namespace orvtest::chs4kvr
