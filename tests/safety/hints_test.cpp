// The shared hint rules: applied in order, the last one that applies wins.
#include "tests/safety/safety_fixture.h"

namespace orvtest {
namespace {

class HintsTest : public SafetyTest {
 protected:
  void SetUp() override {
    SafetyTest::SetUp();
    MakeTrack(10, 100.0f);
    LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;  // target 4.4: the pipe is still charged
    BrakeValvePosition = 1;
    HintLine.Set("unit hint");
  }
  static std::string Build(float controller = 0, std::uint8_t supply = 27) {
    BuildCommonHints(60, " E", supply, controller);
    return HintLine.Get();
  }
};

TEST_F(HintsTest, UnitHintStaysWhenNoRuleApplies) {
  CatenaryVoltage = 27.5;
  EXPECT_EQ(Build(), "unit hint");
}

TEST_F(HintsTest, EachRuleReplacesTheLineInOrder) {
  CatenaryVoltage = 27.5;
  IsNight = 1;
  CabSignalLamp = 5;
  EXPECT_EQ(Build(), "L198 Shift+H");
  BrakeValvePosition = 2;
  EXPECT_EQ(Build(), "L165");
  BrakeValvePosition = 0;
  EXPECT_EQ(Build(), "L166");
  SetLimit(1, 1, 60);
  SpeedKmh = 60;
  EXPECT_EQ(Build(), "L148 E");
  SpeedKmh = 66;  // more than 5 over the limit: the braking hints
  EXPECT_EQ(Build(), "L153");
  EXPECT_EQ(Build(1.0f), "L153L156,  E");
  CatenaryVoltage = 3.3;  // an AC locomotive on a DC line
  EXPECT_EQ(Build(), "L157");
  EXPECT_EQ(Build(0, 3), "L153");  // a DC locomotive is at home there
  RegisterCabControl(SafetySwitchControlId, 1, 0, 1, 0, 0, 0, 1.0f);
  EXPECT_EQ(Build(), "L158");  // the valve is not armed
  EpkChamberPressure = 1.0;
  EXPECT_EQ(Build(), "L159");
  ImpactShock = 1.0f;
  EXPECT_EQ(Build(), "L146");
  ImpactLatch = 1;
  EXPECT_EQ(Build(), "L147");
}

TEST_F(HintsTest, YellowAt80UnderA60LimitEndsWithTheSpeedHintAndTheKey) {
  CatenaryVoltage = 27.5;
  SetLimit(1, 1, 60);
  SpeedKmh = 80;
  CabSignalLamp = 4;
  BrakeValvePosition = 2;
  const std::string line = Build(2.0f);
  const std::string tail = "L156,  E";
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  EXPECT_EQ(line, "L153" + tail);
  // Pipe reduced below the target with the valve in a braking position: lap.
  LocoSections[1].Brake.BrakePipe.Pressure = 4.0f;
  BrakeValvePosition = 5;
  EXPECT_EQ(Build(), "L154");
  BrakeValvePosition = 3;
  EXPECT_EQ(Build(), "L155");
}

TEST_F(HintsTest, RedYellowWhileMovingGivesTheStopHints) {
  CatenaryVoltage = 27.5;
  CabSignalLamp = 3;
  SpeedKmh = 5;
  BrakeValvePosition = 2;  // no valve-position hint on this signal while moving
  EXPECT_EQ(Build(), "L149");
  EptPower = 1;  // target 4.8
  LocoSections[1].Brake.BrakePipe.Pressure = 4.7f;
  BrakeValvePosition = 5;
  EXPECT_EQ(Build(), "L150");
}

}  // namespace
}  // namespace orvtest
