// The driving score's latched rules.
#include "tests/safety/safety_fixture.h"

namespace orvtest {
namespace {

// Score, its message and its latches carry over from one Run to the next within a test, so the
// expected totals are running sums and the order of the steps matters.
class ScoreTest : public SafetyTest {
 protected:
  void SetUp() override {
    SafetyTest::SetUp();
    MakeTrack(10, 100.0f);
    WheelsetCount = 2;
  }
  // Inputs stay fixed during the calls, so a long run checks that a lasting condition is counted
  // once and not on each call.
  static void Run(int calls) {
    for (int i = 0; i < calls; ++i) UpdateDrivingScore();
  }
};

TEST_F(ScoreTest, HarshStartCountsOncePerEventAndReArmsBelowTheThreshold) {
  WagonsAmount = 10;
  struct Step {
    double acceleration;
    std::int32_t score;
  };
  // A minute at 1.5, down to 0.5 and up again, then below 0.2 and up again.
  const Step steps[] = {{1.5, -1},  {0.5, -1},  {1.5, -1},  {0.1, -1}, {1.5, -2},
                        {-1.5, -3}, {-0.5, -3}, {-1.5, -3}, {0.0, -3}, {-1.5, -4}};
  // At 0.5 the rule stays latched, so the second 1.5 adds nothing, while 0.1 re-arms it. Going
  // straight from 1.5 to -1.5 costs a point at once, and braking re-arms at 0.0 but not at -0.5.
  for (const Step& s : steps) {
    TrainAcceleration = s.acceleration;
    Run(600);
    EXPECT_EQ(Score, s.score) << "acceleration " << s.acceleration;
  }
  EXPECT_EQ(ScoreMessage.Get(), "-1 L138");
  TrainCoupled = 0;  // an uncoupled locomotive is not judged
  // Passing through zero first means the unchanged -4 is not just a latch left over from the last
  // step of the table.
  TrainAcceleration = 0;
  Run(1);
  TrainAcceleration = 1.5;
  Run(1);
  EXPECT_EQ(Score, -4);
}

TEST_F(ScoreTest, OverspeedWhileSlippingCostsOnlyTheSlipPoint) {
  SetLimit(1, 9, 60);
  CurrentSegment = 2;
  Wheelsets[1].WheelSpeedKmh = 90;
  Wheelsets[2].SlipState = 2;
  Run(10);
  EXPECT_EQ(Score, -1);
  EXPECT_EQ(ScoreMessage.Get(), "-1 L135");
  // The speed is still 90 against a limit of 60, so the withheld overspeed fires on the next call:
  // -1 - 2 = -3.
  Wheelsets[2].SlipState = 0;
  Run(1);
  EXPECT_EQ(Score, -3);
  EXPECT_EQ(ScoreMessage.Get(), "-2 L136");
}

TEST_F(ScoreTest, ALimitOfZeroNeverCountsAsOverspeed) {
  CurrentSegment = 2;
  TailSegment = 3;
  // The sign is ignored: -200 is harmless at limit zero but counts as 200 once a limit of 100
  // applies.
  Wheelsets[1].WheelSpeedKmh = -200;
  Run(5);
  EXPECT_EQ(Score, 0);
  SetLimit(3, 3, 100);  // the tail's segment counts on its own
  Run(5);
  EXPECT_EQ(Score, -2);
  Wheelsets[1].WheelSpeedKmh = -102;  // not above limit + 2: re-armed
  Run(1);
  Wheelsets[1].WheelSpeedKmh = -103;
  Run(1);
  EXPECT_EQ(Score, -4);
}

TEST_F(ScoreTest, OverheatingAtExactly90NeitherFiresNorClears) {
  struct Step {
    std::int32_t level;
    std::int32_t score;
  };
  const Step steps[] = {{90, 0}, {95, -1}, {90, -1}, {95, -1}, {89, -1}, {91, -2}};
  // The first 95 fires, 90 keeps the latch so the second 95 is free, and 89 clears it so that 91
  // fires again.
  for (const Step& s : steps) {
    OverheatLevel = s.level;
    Run(3);
    EXPECT_EQ(Score, s.score) << "level " << s.level;
  }
  EXPECT_EQ(ScoreMessage.Get(), "-1 L145");
}

TEST_F(ScoreTest, WhistleNearAFeatureEarnsOnePointPerFeature) {
  WhistleOn = 1;
  Run(3);
  EXPECT_EQ(Score, 0);
  NearRouteFeature = 1;
  Run(3);
  EXPECT_EQ(Score, 1);
  EXPECT_EQ(ScoreMessage.Get(), "+1 L139");
  // Sounding the whistle again earns nothing; the point is re-armed by NearRouteFeature going back
  // to zero.
  WhistleOn = 0;
  Run(1);
  WhistleOn = 1;
  Run(1);
  EXPECT_EQ(Score, 1);  // still the same feature
  NearRouteFeature = 0;
  Run(1);
  NearRouteFeature = 1;
  Run(1);
  EXPECT_EQ(Score, 2);
}

TEST_F(ScoreTest, SafetyDeviceRulesAndTheClosedEndCock) {
  RegisterCabControl(SafetySwitchControlId, 0, 0, 1, 0, 0, 0, 1.0f);
  SpeedKmh = 10;
  Run(2);
  EXPECT_EQ(Score, -1);
  EXPECT_EQ(ScoreMessage.Get(), "-1 L140");
  BrakeValvePosition = 6;  // emergency braking: not judged
  EpkChamberPressure = 0.4;
  Run(2);
  EXPECT_EQ(Score, -1);
  BrakeValvePosition = 2;
  Run(2);
  EXPECT_EQ(Score, -3);      // rule 5 re-armed, rule 6 fired
  EpkChamberPressure = 1.0;  // between the thresholds: latched
  CabControls[static_cast<std::size_t>(ControlIndexOf(SafetySwitchControlId))].Position = 1;
  Run(1);
  // The drop back to 0.4 is free because 1.0 did not release the latch set at 0.4 before.
  EpkChamberPressure = 0.4;
  Run(1);
  EXPECT_EQ(Score, -3);

  WagonsAmount = 5;
  EndCockId = 9712;
  RegisterAirCock(9712, 0, 0, 0, 0, 1, 1.0, 1);
  Run(1);
  EXPECT_EQ(Score, -4);
  EXPECT_EQ(ScoreMessage.Get(), "-1 L143");
}

TEST_F(ScoreTest, MessageFadesByFivePerPass) {
  OverheatLevel = 95;
  Run(1);
  EXPECT_EQ(ScoreAlpha, 255);
  Run(1);
  EXPECT_EQ(ScoreAlpha, 250);
  // From 250 the fade needs 50 passes, so 60 also check that it stops at zero. The level stays at
  // 95, but the latch keeps a new message from restarting the fade.
  Run(60);
  EXPECT_EQ(ScoreAlpha, 0);
}

}  // namespace
}  // namespace orvtest
