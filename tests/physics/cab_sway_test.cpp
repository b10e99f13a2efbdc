/*
 * Checks the rotations and the stored lean that ComputeCabSway produces for the cab. The speed
 * argument sets roll and pitch, while the global SpeedKmh sets how fast CabSwayState moves toward
 * the lean of the current curve. That state survives from call to call, so the fixture and the
 * table loops clear it before each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sim/core/Train_Phisic_sway.h"
#include "sim/core/variables.h"

namespace {

class CabSwayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CabSwayState = 0;
    ImpactShock = 0;
    SpeedKmh = 0;
    // Divides the lean step, so the expected step below depends on 40.
    TicksPerSecond = 40;
  }
  // The oscillation amplitude s, read back from the roll at distance 0 on straight track.
  static double Amplitude(double speed) {
    auto a = ComputeCabSway(0, 0, 0, speed, "0", false);
    return a.Rotations[0].Angle * 1000;
  }
};

TEST_F(CabSwayTest, AmplitudeMirrorsAbove31) {
  // The amplitude equals the speed below 31 and is 60 minus the speed from there on: 45 gives 15,
  // and 70 gives -10.
  EXPECT_NEAR(Amplitude(20), 20, 1e-9);
  EXPECT_NEAR(Amplitude(30.9), 30.9, 1e-9);
  EXPECT_NEAR(Amplitude(31), 29, 1e-9);
  EXPECT_NEAR(Amplitude(45), 15, 1e-9);
  EXPECT_NEAR(Amplitude(60), 0, 1e-9);
  EXPECT_LT(Amplitude(70), 0);
  ImpactShock = 1;
  CabSwayState = -5;  // keep the lean out of the way
  EXPECT_NEAR(Amplitude(2), 50, 1e-9);
}

TEST_F(CabSwayTest, CurveLeanFromSegmentCode) {
  struct {
    const char* code;
    bool track2;
    // The non-zero targets are 700 / radius limited to 1, with the code's sign, which track 2
    // reverses: 1400 gives 0.5, then -0.5.
    double target;
  } cases[] = {{"-2000", false, -0.35}, {"300", false, 0},   {"b", false, 0},     {"700", false, 1},
               {"350", false, 0},       {"-600", false, -1}, {"1400", true, -0.5}};
  for (const auto& c : cases) {
    CabSwayState = 0;
    SpeedKmh = 4000;  // a step large enough to reach the target at once
    auto a = ComputeCabSway(0, 0, 0, 0, c.code, c.track2);
    EXPECT_NEAR(CabSwayState, c.target, 1e-9) << c.code;
    // At standstill only the lean remains: no roll, and the yaw is the lean itself.
    EXPECT_NEAR(a.Rotations[0].Angle, 0, 1e-12);
    EXPECT_NEAR(a.Rotations[1].Angle, c.target, 1e-9);
  }
}

TEST_F(CabSwayTest, LeanApproachesItsTargetGradually) {
  SpeedKmh = 0;  // step = d * 0.01 / 40
  ComputeCabSway(0, 0, 0, 0, "-2000", false);
  // One call covers only -0.0000875 of the -0.35.
  EXPECT_NEAR(CabSwayState, -0.35 * 0.01 / 40, 1e-12);
}

TEST_F(CabSwayTest, DampedShrinksAndResetsTheLean) {
  CabSwayState = 0.5;
  auto a = ComputeCabSway(0, 1, 0, 20, "0", false);
  EXPECT_EQ(CabSwayState, 0);
  // Damping leaves a twentieth of the roll: 20 / 1000 becomes 0.001.
  EXPECT_NEAR(a.Rotations[0].Angle, 20 * 0.05 / 1000, 1e-12);
}

TEST_F(CabSwayTest, PitchByLocomotiveType) {
  struct {
    int type;
    double speed;
    const char* code;
    double pitch;  // at distance 0 all cosines are 1
    int count;
  } cases[] = {
      {523, 20, "0", 20.0 / 960, 3},
      {523, 20, "-900", 20.0 / 480, 3},
      {524, 20, "0", 20.0 / 1080, 3},
      {621, 20, "-900", 20.0 / 540, 3},
      {812, 20, "0", (16 - 4.0 / 5) / 360, 4},
      {812, 10, "-900", 10.0 / 300, 4},
      {822, 20, "-900", (16 - 4.0 / 5) / 300, 4},
      {822, 10, "0", 10.0 / 900, 4},
      {880, 20, "0", 20.0 / 1440, 3},
      {880, 20, "-900", 20.0 / 960, 3},
  };
  for (const auto& c : cases) {
    CabSwayState = 0;
    auto a = ComputeCabSway(c.type, 0, 0, c.speed, c.code, false);
    // Stops the test before a missing rotation is read.
    ASSERT_EQ(a.Count, c.count) << c.type;
    EXPECT_EQ(a.Rotations[2].Axis, 'X');
    EXPECT_NEAR(a.Rotations[2].Angle, c.pitch, 1e-12) << c.type << " " << c.code;
    if (c.count == 4) {
      EXPECT_EQ(a.Rotations[3].Axis, 'Y');
      EXPECT_NEAR(a.Rotations[3].Angle, c.speed / 1440, 1e-12);
    }
  }
}

}  // namespace
