// The ChS7's drawing on the recording engine: the order of its cab parts, the outside view, the
// smoothing of handles and dials, the headlight glow, the running gear of both sections and the
// overlay's status line and plan symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/Train_Phisic.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/chs7/chs7_fixture.h"
#include "tests/support/drawn_models.h"

namespace chs7test {
namespace {

constexpr int kCommon = 500;  // shared model slot n is handle 500 + n
constexpr int kWheelSlot = 26;
constexpr int kModel = 101;  // unit model n is handle 101 + n

struct Placement {
  std::vector<float> position, rotate;  // x, y, z; angles about x, y, z
  bool found = false;
};

class Chs7Drawing : public Chs7 {
 protected:
  void SetUp() override {
    Chs7::SetUp();
    orvtest::NumberSharedModels(kCommon);
    KlubInstalled = 0;
    engine_.ClearCalls();
  }
  int TimesDrawn(int model) const { return orvtest::TimesDrawn(engine_, model); }
  Placement PlacementOf(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    Placement p;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != model || n-- > 0) continue;
      p.found = true;
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "Position3D") p.position = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
        if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
          p.rotate.insert(p.rotate.begin(), c.Value<float>(0));
      }
      break;
    }
    return p;
  }
  int GlowAlpha() const {
    for (const auto& c : engine_.Calls("Color3D"))
      if (c.Value<TEngineColor>(0) == 0xCCEEFF) return c.Value<std::uint8_t>(1);
    return -1;
  }
  int Balance() const { return orvtest::BlockBalance(engine_); }
};

TEST_F(Chs7Drawing, TheCabDrawsItsShellsAndPartsWithoutTheBodyFromTheSeat) {
  Chs7DrawCab();
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(TimesDrawn(kModel + 1), 0) << "no body from the driver's seat";
  EXPECT_EQ(TimesDrawn(kModel + 3), 1) << "cab shell";
  EXPECT_EQ(TimesDrawn(kModel + 4), 1) << "desk";
  EXPECT_EQ(TimesDrawn(kModel + 5), 1) << "window glass";
  EXPECT_EQ(TimesDrawn(kModel + 9), 10) << "ten rotary switches";
  EXPECT_EQ(TimesDrawn(kModel + 10), 4) << "four dials";
  EXPECT_EQ(TimesDrawn(kModel + 11), 8) << "eight meter needles";
  EXPECT_EQ(TimesDrawn(kModel + 12), 5) << "five pressure needles";
  EXPECT_EQ(TimesDrawn(kModel + 16), 1) << "the zero lamp at p = 0";
  EXPECT_EQ(TimesDrawn(kModel + 8), 0) << "no bracket without the safety device";
  // The pantograph of section 1 stands on the cab's roof in every frame.
  EXPECT_GE(TimesDrawn(kCommon + 20), 1);
  // The cab sits at section 1's drawn place, lifted 0.3.
  const auto positions = engine_.Calls("Position3D");
  ASSERT_GE(positions.size(), 2u);
  EXPECT_EQ(positions[1].args, (std::vector<std::string>{"0", "0", "0.3"}));
}

// The first meter of the row follows section 1's charging current (which the fans raise) while
// the circuits have settled; the last shows the battery ammeter. The battery's own voltage, kept
// by the main program's battery step, reaches neither.
TEST_F(Chs7Drawing, TheChargingAndBatteryMetersShowTheChargingCurrent) {
  struct Case {
    std::int8_t fans;
    std::int32_t charger;
    double charging;  // 50 + 2 x |fans| x 3 kV
  };
  LocoSections[1].LineVoltage = 3.0f;
  SchemeSettled = 1;
  for (const Case c : {Case{1, 1, 56.0}, {-1, 1, 56.0}, {0, 1, 50.0}, {1, 0, 56.0}}) {
    Chs7FanSwitch = c.fans;
    ChargerRunning = c.charger;
    CabAnimValues[5] = 0;
    BatteryCurrent = 0;
    for (int i = 0; i < 300; ++i) {
      Chs7StepOutputs();
      LocoSections[1].BatteryVoltage = 12.0;  // the battery step's value
      FollowEptAndBatteryMeters(3.0);         // the process tick's
      engine_.ClearCalls();
      Chs7DrawCab();
    }
    const Placement charging = PlacementOf(kModel + 11, 0), battery = PlacementOf(kModel + 11, 7);
    ASSERT_TRUE(charging.found && battery.found);
    EXPECT_NEAR(charging.rotate.at(1), 119 - 2.4 * c.charging, 1e-3) << int(c.fans);
    EXPECT_NEAR(battery.rotate.at(1), 119 - 2.4 * 1.15 * c.charging * c.charger, 1e-3)
        << int(c.fans) << " " << c.charger;
  }
  // Before the circuits have settled the charging meter stands.
  SchemeSettled = 0;
  LocoSections[1].ChargingCurrent = 0;
  engine_.ClearCalls();
  Chs7DrawCab();
  EXPECT_NEAR(PlacementOf(kModel + 11, 0).rotate.at(1), 119 - 2.4 * 56.0, 1e-3);
  SchemeSettled = 1;
  ChargerRunning = 0;
}

TEST_F(Chs7Drawing, TheBodyAndRoofOnlyFromOutside) {
  struct Case {
    double viewX;
    std::uint8_t mode;
    bool body;
  };
  for (const Case& c : {Case{2.0, 0, false}, {2.01, 0, true}, {-0.81, 0, true}, {-0.8, 0, false}, {0, 1, true}}) {
    engine_.ClearCalls();
    CabViewX = c.viewX;
    CameraMode = c.mode;
    Chs7DrawCab();
    EXPECT_EQ(TimesDrawn(kModel + 1), c.body ? 1 : 0) << c.viewX << " " << int(c.mode);
    EXPECT_EQ(TimesDrawn(kModel + 2), c.body ? 1 : 0) << c.viewX << " " << int(c.mode);
  }
}

TEST_F(Chs7Drawing, HandlesAndDialsSmoothOrJump) {
  Bogies[1].Direction = 1;
  Chs7ControllerHandle = 1;
  Chs7BreakerClosed = Chs7BreakerClosed2 = 1;
  FrameScale = 20;  // the handles move, the dials (twice the rate) jump
  Chs7DrawCab();
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 15 * 20.0 / 40);
  EXPECT_DOUBLE_EQ(CabAnimValues[2], 30 * 20.0 / 40);
  EXPECT_DOUBLE_EQ(CabAnimValues[3], 90);
  EXPECT_DOUBLE_EQ(CabAnimValues[4], 90);
  const Placement controller = PlacementOf(kModel + 6);
  ASSERT_TRUE(controller.found);
  EXPECT_EQ(controller.position, (std::vector<float>{0.464f, 7.23f, 3.048f}));
  EXPECT_EQ(controller.rotate, (std::vector<float>{-8.2f, 0, 7}));  // 7.5 cut toward zero
  EXPECT_EQ(PlacementOf(kModel + 7).rotate, (std::vector<float>{-8.2f, 0, 15}));

  // Field weakening: the lower mounting, 10 degrees a step; above 25 the slot jumps.
  engine_.ClearCalls();
  FrameScale = 26;
  Chs7ControllerHandle = 7;
  Chs7DrawCab();
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 30);
  EXPECT_EQ(PlacementOf(kModel + 6).position, (std::vector<float>{0.464f, 7.23f, 3.018f}));
  engine_.ClearCalls();
  Chs7ControllerHandle = -2;
  Chs7DrawCab();
  EXPECT_FLOAT_EQ(PlacementOf(kModel + 6).rotate[2], -30);
}

TEST_F(Chs7Drawing, HeadlightGlowAlpha) {
  struct Case {
    double brightness, fog;
    std::uint8_t mode;
    int alpha;
  };
  for (const Case& c : {Case{0, 4500, 0, 0},
                        {0.2, 4500, 0, 60},
                        {1.0, 4500, 0, 120},
                        {1.0, 0, 0, 240},
                        {1.0, 4500, 1, 240},
                        {0.2, 4500, 1, 120}}) {
    engine_.ClearCalls();
    HeadlightBrightness = c.brightness;
    FogDistance = c.fog;
    CameraMode = c.mode;
    Chs7DrawCab();
    EXPECT_EQ(GlowAlpha(), c.alpha) << c.brightness << " " << c.fog << " " << int(c.mode);
  }
}

TEST_F(Chs7Drawing, ControllerLampsByPosition) {
  struct Case {
    float p;
    std::vector<int> lamps;  // unit models 16 .. 20
  };
  for (const Case& c :
       {Case{0, {16}}, {10, {18}}, {20, {17, 18}}, {30.5f, {19}}, {38, {17, 19}}, {50, {20}}, {56, {17, 20}}}) {
    engine_.ClearCalls();
    P() = c.p;
    Chs7DrawCab();
    std::vector<int> lit;
    for (int m = 16; m <= 20; ++m)
      if (TimesDrawn(kModel + m) > 0) lit.push_back(m);
    std::sort(lit.begin(), lit.end());
    EXPECT_EQ(lit, c.lamps) << c.p;
  }
}

TEST_F(Chs7Drawing, EachSectionItsRunningGearAndSectionTwoItsRoofAndPantograph) {
  Chs7DrawSection(1);
  EXPECT_EQ(TimesDrawn(kCommon + kWheelSlot), 4);
  EXPECT_EQ(TimesDrawn(kModel + 23), 0);
  engine_.ClearCalls();
  Chs7DrawSection(2);
  EXPECT_EQ(TimesDrawn(kCommon + kWheelSlot), 4);
  EXPECT_EQ(TimesDrawn(kModel + 23), 1) << "the roof of section 2";
  EXPECT_GE(TimesDrawn(kCommon + 20), 1) << "its pantograph";
  EXPECT_EQ(Balance(), 0);
}

TEST_F(Chs7Drawing, StatusLineShowsTheResistanceOfTheNearestPosition) {
  struct Case {
    float p;
    const char* r;
  };
  for (const Case& c : {Case{20.5f, "R=0.00"}, {20.75f, "R=1.25"}, {0, "R=2.49"}, {38, "R=0.00"}, {56, "R=0.00"}}) {
    P() = c.p;
    const std::string line = Chs7StatusLine();
    EXPECT_NE(line.find(c.r), std::string::npos) << line;
  }
  P() = 12;
  Wheelsets[1].MotorCurrent = 512.4f;
  Wheelsets[1].FieldCurrent = 300;
  Wheelsets[1].FluxCoefficient = 15.256f;
  Bogies[1].Setpoint = 412.5f;
  EXPECT_EQ(Chs7StatusLine(), "Pos.N=12  Ia=512  Ib=300  R=0.44  cF=15.26  U=412");

  CurrentPage = 0;
  ScreenHeight = 768;
  Chs7DrawOverlay();
  const auto texts = engine_.Calls("DrawText2D");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].args.at(2), "748");
}

TEST_F(Chs7Drawing, ThePlanPageShowsBlindsOnlyWhileOpen) {
  CurrentPage = 1;
  Chs7DrawOverlay();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  const int closed = engine_.Count("DrawTexture2D");
  engine_.ClearCalls();
  Chs7BlindsOpen = 1;
  Chs7DrawOverlay();
  EXPECT_EQ(engine_.Count("DrawTexture2D"), closed + 2);
}

}  // namespace
}  // namespace chs7test
