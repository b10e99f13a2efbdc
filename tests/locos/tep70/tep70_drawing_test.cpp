// The TEP70's drawing on the recording engine: the parts with and without the integrated safety
// device, handles and needles, the lamps that wait for settled circuits, the outside view and
// the status text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/world/shared_resources.h"
#include "tests/locos/tep70/tep70_fixture.h"
#include "tests/support/drawn_models.h"

namespace tep70test {
namespace {

// Handles tell the two model sets apart in the recorded calls: unit model n is 100 + n and shared
// slot n is 500 + n, so wheel slot 26 shows up as 526. The two ranges must not meet, or a count
// would mix both sets.
constexpr int kCommon = 500;  // shared model slot n is handle 500 + n
constexpr int kWheelSlot = 26;
// The device's housing and the recorder's dial share slot 2; the recorder's needle and pens and
// pens are the recorder's alone.
constexpr int kHousingOrDialSlot = 2, kRecorderNeedleSlot = 3;

// Unit model numbers.
constexpr int kBody = 1, kController = 4, kReverser = 5, kVigilanceLamp = 9, kRepeatLamp = 12, kEptOn = 14,
              kEptLap = 15, kEptBrake = 16, kBacklight = 17, kKlubMount = 18, kLampPanel = 19, kToggle = 20,
              kDieselLamp = 23;

// What the calls ahead of one model's draw had set. Rotations stand in call order whatever their
// axis, so back() is the turn nearest the draw; an empty position or an alpha of -1 means that no
// such call was found.
struct Placement {
  std::vector<float> position, rotate;
  int alpha = -1;
  bool found = false;
};

// Each test sets the simulator's globals, runs one drawing pass and reads the result back from the
// engine's call list, by handle for counts and by the preceding calls for placement.
class Tep70Drawing : public Tep70 {
 protected:
  void SetUp() override {
    Tep70::SetUp();
    orvtest::NumberSharedModels(kCommon);
    // Drops what loading recorded, so a test that calls the overlay directly counts its own calls
    // alone.
    engine_.ClearCalls();
  }

  std::vector<int> DrawnModels() const {
    std::vector<int> out;
    for (const auto& c : engine_.Calls("DrawModel")) out.push_back(c.Value<TModelHandle>(0));
    return out;
  }
  int Drawn(int handle) const {
    const auto all = DrawnModels();
    return static_cast<int>(std::count(all.begin(), all.end(), handle));
  }
  int DrawnUnit(int model) const { return Drawn(100 + model); }
  // Finds the draw number n (from 0) of a handle, then walks back to the nearest BeginObj3D. The
  // n-- is reached for matching draws only, so n = 1 skips exactly one of them. Walking back, the
  // alpha nearest the draw wins, while the position set first in the block wins.
  Placement PlacementOf(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    Placement p;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != model || n-- > 0) continue;
      p.found = true;
      // Testing j before lowering it starts the walk at i - 1 and ends it at index 0 without
      // wrapping the unsigned counter.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "Position3D") p.position = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
        if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
          p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
        if (c.name == "Color3D" && p.alpha < 0) p.alpha = c.Value<std::uint8_t>(1);
      }
      break;
    }
    return p;
  }
  int Balance() const { return orvtest::BlockBalance(engine_); }
  void Draw() {
    engine_.ClearCalls();
    Tep70DrawCab();
  }
};

TEST_F(Tep70Drawing, SafetyDeviceOrRecorderWithTheirLamps) {
  struct Case {
    std::uint8_t klub;
    int recorder, mount, panel, vigilance;
  };
  for (const Case c : {Case{0, 1, 0, 1, 1}, Case{1, 0, 1, 0, 0}}) {
    KlubInstalled = c.klub;
    SetControl(SafetySwitchControlId, 1);
    Draw();
    EXPECT_EQ(Balance(), 0);
    // Slot 2 is drawn once in both cases, so this count cannot tell them apart; the needle slot
    // and the lamp box do.
    EXPECT_EQ(Drawn(kCommon + kHousingOrDialSlot), 1) << int(c.klub);
    EXPECT_EQ(Drawn(kCommon + kRecorderNeedleSlot) > 0, c.recorder == 1) << int(c.klub);
    bool lampBox = false;  // the separate box stands at (0, 10.298, 3.07)
    for (const auto& p : engine_.Calls("Position3D")) lampBox = lampBox || p.Value<float>(1) == 10.298f;
    EXPECT_EQ(lampBox, c.recorder == 1) << int(c.klub);
    EXPECT_EQ(DrawnUnit(kKlubMount), c.mount) << int(c.klub);
    EXPECT_EQ(DrawnUnit(kLampPanel), c.panel) << "the lamp panel of the recorder";
    EXPECT_EQ(DrawnUnit(kVigilanceLamp), c.vigilance);
    EXPECT_EQ(DrawnUnit(kRepeatLamp), c.vigilance);
  }
}

TEST_F(Tep70Drawing, HandlesTurnByTheirPositions) {
  LocoSections[1].ControllerPosition = 10;
  Bogies[1].Direction = -1;
  SetControl(FuelPumpSwitchId, 1);
  Draw();
  const Placement controller = PlacementOf(100 + kController);
  ASSERT_TRUE(controller.found);
  EXPECT_EQ(controller.position, (std::vector<float>{0.685f, 9.861f, 2.722f}));
  EXPECT_FLOAT_EQ(controller.rotate.back(), 203.0f);
  EXPECT_FLOAT_EQ(PlacementOf(100 + kReverser).rotate.back(), -20.0f);
  // The toggles share one model, so they are told apart by drawing order: 0 is the fuel pump, 1
  // the traction switch. A changed order in the cab drawing breaks these two lines.
  EXPECT_FLOAT_EQ(PlacementOf(100 + kToggle, 0).rotate.front(), 30.0f) << "fuel pump on";
  EXPECT_FLOAT_EQ(PlacementOf(100 + kToggle, 1).rotate.front(), -30.0f) << "traction off";
}

TEST_F(Tep70Drawing, DieselLampDarkOnlyAtFullLevel) {
  struct Case {
    float level;
    int alpha;
  };
  // The row with 1.0 has to stay last: it leaves the alpha at 0, which the unsettled check below
  // starts from.
  for (const Case c : {Case{0, 255}, {0.4f, 255}, {0.8f, 255}, {1.0f, 0}}) {
    Tep70DieselLevel = c.level;
    Draw();
    EXPECT_EQ(PlacementOf(100 + kDieselLamp).alpha, c.alpha) << c.level;
  }
  // While the circuits settle the lamp keeps its alpha.
  SchemeSettled.store(0);
  // With settled circuits level 0 would give 255, so an alpha still at 0 shows that the lamp was
  // not updated.
  Tep70DieselLevel = 0;
  Draw();
  EXPECT_EQ(PlacementOf(100 + kDieselLamp).alpha, 0);
}

TEST_F(Tep70Drawing, EptLampsOnlyWhileSwitchedOn) {
  struct Case {
    std::int8_t power, command;
    int on, lap, brake;
  };
  // The first two rows give a command without power and expect all three lamps dark; with power
  // on, command 1 adds the lap lamp and command 2 the brake lamp.
  for (const Case c : {Case{0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}, {1, 0, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 2, 1, 0, 1}}) {
    EptPower = c.power;
    EptCommand = c.command;
    Draw();
    EXPECT_EQ(DrawnUnit(kEptOn), c.on) << int(c.power) << int(c.command);
    EXPECT_EQ(DrawnUnit(kEptLap), c.lap) << int(c.power) << int(c.command);
    EXPECT_EQ(DrawnUnit(kEptBrake), c.brake) << int(c.power) << int(c.command);
  }
}

TEST_F(Tep70Drawing, BacklightWithTheCabLightSwitch) {
  Draw();
  EXPECT_EQ(DrawnUnit(kBacklight), 0);
  SetControl(CabLightSwitchId, 1);
  // 0.875 is exact in binary and 0.875 * 128 is exactly 112, so the expected alpha does not hang
  // on rounding.
  CabLightIntensity = 0.875;
  Draw();
  EXPECT_EQ(PlacementOf(100 + kBacklight).alpha, 112);
}

TEST_F(Tep70Drawing, OutsideViewsDrawBodyAndSixWheelsets) {
  // The pass from the cab comes first as the counter-check: neither body nor wheelsets may be
  // drawn there.
  Draw();
  EXPECT_EQ(DrawnUnit(kBody), 0);
  EXPECT_EQ(Drawn(kCommon + kWheelSlot), 0);
  CameraMode = 1;
  Draw();
  EXPECT_EQ(DrawnUnit(kBody), 1);
  EXPECT_EQ(Drawn(kCommon + kWheelSlot), 6);
  EXPECT_EQ(Balance(), 0);
}

TEST_F(Tep70Drawing, StatusTextCentredAtTheBottom) {
  ScreenWidth = 1280;
  ScreenHeight = 1024;
  // A fixed text width makes the expected x independent of any font.
  engine_.SetResult("GetTextWidth", std::int32_t{31});
  struct Case {
    float notch, field;
    const char* text;
  };
  // The second number rises by one for each 0.2 of field above 1.0. 1.4f lies just under 1.4, so
  // cutting (1.4f - 1) * 5 down to a whole number would give 1 and fail the last row.
  for (const Case c : {Case{0, 1.0f, "0  0"}, {15, 1.2f, "15  1"}, {7, 1.4f, "7  2"}}) {
    LocoSections[1].ControllerPosition = c.notch;
    LocoSections[1].FieldWeakeningStep = c.field;
    engine_.ClearCalls();
    Tep70DrawOverlay();
    const auto texts = engine_.Calls("DrawText2D");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].args[3], c.text);
    EXPECT_EQ(texts[0].args[1], "625") << "640 - 31 / 2 truncated";
    // 1024 - 20: the text's y is counted up from the bottom edge.
    EXPECT_EQ(texts[0].args[2], "1004");
    EXPECT_EQ(texts[0].args[5], "100");
    EXPECT_EQ(texts[0].args[6], "0.6");
  }
}

TEST_F(Tep70Drawing, OverlayOnThePlanPage) {
  CabPages[1].OriginX = -300;
  CabPages[1].OriginY = 40;
  CurrentPage = 1;
  Tep70DrawOverlay();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  const auto button = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(button.size(), 1u);
  // The button moves with the page's origin: 662 - 300 = 362 across and 0 + 40 = 40 down.
  EXPECT_EQ(button[0].args[1], "362");
  EXPECT_EQ(button[0].args[2], "40");
  CurrentPage = 2;
  engine_.ClearCalls();
  Tep70DrawOverlay();
  // Page 2 expects no engine call of any kind, not merely no text or button.
  EXPECT_TRUE(engine_.Calls().empty());
}

}  // namespace
}  // namespace tep70test
