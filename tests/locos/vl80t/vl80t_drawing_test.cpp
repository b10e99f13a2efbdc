// The VL80T's cab drawing and overlay on the recording engine: the handles' angles, the panel
// lamps and the ones that stay dark, the EPT parts of the equipped locomotive, section 2's running
// gear, the status line and the receiver's diagnostics line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/cab_state.h"
#include "sim/core/settings.h"
#include "sim/main/receiver_link.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/vl80t/vl80t_fixture.h"
#include "tests/support/drawn_models.h"

namespace vl80ttest {
namespace {

constexpr int kCommon = 500;  // shared model slot n is handle 500 + n
constexpr int kWheelSlot = 26;

class Vl80tDrawing : public Vl80t {
 protected:
  void SetUp() override {
    Vl80t::SetUp();
    FrameScale = 100;  // handles and lamps take their targets at once
  }
  void TearDown() override {
    orvtest::ForgetSharedModels();
    CabAnimValues = {};
    CurrentPage = 0;
    ResetReceiverLink();
    ReceiverD9Text.clear();
    Vl80t::TearDown();
  }
  void LoadAndClear(const std::string& number = "001") {
    Load(number);
    orvtest::NumberSharedModels(kCommon);
    engine_.ClearCalls();
  }

  struct Placement {
    std::vector<float> rotate;
    int alpha = -1;
    bool found = false;
  };
  // The n-th drawing of the unit's model m, and how often it was drawn.
  orvtest::DrawnPlacement PlacementOf(int m, int n = 0) const {
    return orvtest::PlacementOfModel(engine_, static_cast<TModelHandle>(LocoModels[static_cast<std::size_t>(m)]), n);
  }
  int Drawn(int m) const {
    return orvtest::TimesDrawn(engine_, static_cast<TModelHandle>(LocoModels[static_cast<std::size_t>(m)]));
  }
  int Balance() const { return orvtest::BlockBalance(engine_); }
  std::vector<std::vector<std::string>> Texts() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : engine_.Calls("DrawText2D")) out.push_back(c.args);
    return out;
  }
};

TEST_F(Vl80tDrawing, HandlesTakeTheirAngles) {
  LoadAndClear();
  const struct {
    std::int8_t controller, reverser;
    float controllerAngle, reverserAngle;
  } kCases[] = {{-1, -1, -53, 50}, {0, 0, -30, 30}, {6, 4, 108, -50}};
  for (const auto& c : kCases) {
    Control(1214).Position = c.controller;
    Control(1212).Position = c.reverser;
    engine_.ClearCalls();
    Vl80tDrawCab();
    EXPECT_NEAR(PlacementOf(3).rotate.at(2), c.controllerAngle, 1e-4) << int{c.controller};
    EXPECT_NEAR(PlacementOf(4).rotate.at(2), c.reverserAngle, 1e-4) << int{c.reverser};
    EXPECT_EQ(Balance(), 0);
  }
}

// At 20 frames a second (FrameScale 40) the lamps jump to their targets, the handles follow at
// half that rate.
TEST_F(Vl80tDrawing, HandlesFollowAtHalfTheLampsRate) {
  LoadAndClear();
  FrameScale = 40;
  Control(1214).Position = 6;
  E(30101).Flow = 1;
  Vl80tDrawCab();
  const double step = 138.0 * 20.0 / TicksPerSecond;
  EXPECT_NEAR(CabAnimValues[1], step, 1e-9);
  EXPECT_NEAR(PlacementOf(3).rotate.at(2), std::trunc(step) - 30, 1e-4);
  EXPECT_EQ(PlacementOf(8, 0).alpha, 196);
}

TEST_F(Vl80tDrawing, PanelLampsSettleAt196AndTwoStayDark) {
  LoadAndClear();
  for (std::uint32_t id :
       {30101u, 30301u, 30201u, 30401u, 30601u, 30501u, 311001u, 312001u, 31501u, 30901u, 31001u, 31901u, 313001u})
    E(id).Flow = 1;
  for (std::uint32_t id : {3136u, 3155u}) E(id).Potential = 1;
  Vl80tDrawCab();
  // Lamps drawn in table order after the two vigilance lamps (none lit here).
  ASSERT_EQ(Drawn(8), 17);
  for (int k = 0; k < 17; ++k) {
    const int slot = k + 3;
    EXPECT_EQ(PlacementOf(8, k).alpha, slot == 12 || slot == 14 ? 0 : 196) << "slot " << slot;
  }
  // While the circuits propagate the lamps keep their brightness.
  SchemeSettled = 0;
  E(30101).Flow = 0;
  engine_.ClearCalls();
  Vl80tDrawCab();
  EXPECT_EQ(PlacementOf(8, 0).alpha, 196);
  SchemeSettled = 1;
}

TEST_F(Vl80tDrawing, EptPartsAndPowerOnlyOnTheEquippedLocomotive) {
  LoadAndClear("1422");
  ASSERT_EQ(EquipmentVariant, 1);
  E(8963).Potential = 1;
  Vl80tDrawCab();
  for (int m : {12, 13, 14}) EXPECT_EQ(Drawn(m), 1) << m;
  EXPECT_EQ(Drawn(11), 3);
  EXPECT_EQ(EptPower, 1);

  LoadAndClear("001");
  ASSERT_EQ(EquipmentVariant, 0);
  EptPower = 5;
  Vl80tDrawCab();
  for (int m : {11, 12, 13, 14}) EXPECT_EQ(Drawn(m), 0) << m;
  EXPECT_EQ(EptPower, 5) << "never written without the equipment";
  EptPower = 0;
}

TEST_F(Vl80tDrawing, SectionTwoDrawsItsRunningGearOnly) {
  LoadAndClear();
  Vl80tDrawSection(1);
  EXPECT_TRUE(engine_.Calls().empty());
  Vl80tDrawSection(2);
  int wheels = 0;
  for (const auto& c : engine_.Calls("DrawModel"))
    if (c.Value<TModelHandle>(0) == kCommon + kWheelSlot) ++wheels;
  EXPECT_EQ(wheels, 4);
  EXPECT_EQ(Balance(), 0);
}

TEST_F(Vl80tDrawing, StatusLineUnderTheCabView) {
  LoadAndClear();
  ScreenWidth = 1024;
  ScreenHeight = 768;
  Control(1214).Position = 6;
  Control(1212).Position = 2;
  LocoSections[1].ControllerPosition = 12.6f;
  Wheelsets[1].MotorCurrent = 612.4f;
  Wheelsets[1].FieldCurrent = 428.7f;
  Wheelsets[1].FluxCoefficient = 0.875f;
  Bogies[1].Setpoint = 1180.2f;
  Vl80tDrawOverlay();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].at(1), "204");
  EXPECT_EQ(texts[0].at(2), "748");
  EXPECT_EQ(texts[0].at(3), ORV_CP1251("КМЭ АП  ВП ОП1  Pos=13  Ia=612  Ib=429  cF=0.88  U=1180"));

  // A handle beyond its names leaves the name out.
  Control(1214).Position = 8;
  Control(1212).Position = 5;
  EXPECT_EQ(Vl80tStatusLine().substr(0, 6), "Pos=13");
  // On page 1 the click spot and the change-cab button instead; other pages nothing.
  CurrentPage = 2;
  engine_.ClearCalls();
  Vl80tDrawOverlay();
  EXPECT_TRUE(Texts().empty());
  LocoSections[1].ControllerPosition = 0;
  Wheelsets[1] = {};
  Bogies[1].Setpoint = 0;
}

TEST_F(Vl80tDrawing, ReceiverLineByMode) {
  LoadAndClear();
  LocoSections[1].ControllerPosition = 17.5f;
  E(41).Contact = 1;
  Bogies[1].Direction = -1;
  ReceiverD9Text = "d9_TEXT";
  ReceiverMode.Set("d9");
  EXPECT_EQ(Vl80tReceiverLine(), ORV_CP1251(" Поз=16  Напр=1 Рев=-1 ORVSReceiver=d9_TEXT"));
  LocoSections[1].ControllerPosition = 18.5f;
  EXPECT_EQ(Vl80tReceiverLine().substr(0, 8), ORV_CP1251(" Поз=17 "));
  // Drawn only while the receiver is there (or the desk is scanned), and not in another mode.
  CurrentPage = 2;
  Vl80tDrawOverlay();
  EXPECT_TRUE(Texts().empty());
  ReceiverPresent = 1;
  Vl80tDrawOverlay();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].at(1), "150");
  ReceiverMode.Set("k2");
  engine_.ClearCalls();
  Vl80tDrawOverlay();
  EXPECT_TRUE(Texts().empty());
  ReceiverMode.Set("kz");
  ReceiverText.Set("kz_0_0");
  EXPECT_EQ(Vl80tReceiverLine(), "ORVSReceiver=kz_0_0");
  ReceiverPresent = 0;
  LocoSections[1].ControllerPosition = 0;
  Bogies[1].Direction = 0;
}

}  // namespace
}  // namespace vl80ttest
