// The cab drawings' follow rule and the shared cab values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/core/cab_state.h"
#include "sim/core/sim_state.h"

namespace {

TEST(CabState, SmoothTowardFollowsByRateAndJumpsAboveTwentyFive) {
  TicksPerSecond = 40.0;
  struct Case {
    double value, target, rate, expected;
  };
  const Case cases[] = {
      {0.0, 40.0, 10.0, 10.0},   // a quarter of the way at rate 10 with 40 ticks a second
      {0.0, 40.0, 25.0, 25.0},   // 25 still follows
      {0.0, 40.0, 25.5, 40.0},   // above 25 the target is taken at once
      {30.0, 30.0, 10.0, 30.0},  // already there
      {10.0, -30.0, 20.0, -10.0},
  };
  for (const Case& c : cases) {
    double v = c.value;
    SmoothToward(v, c.target, c.rate);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " -> " << c.target << " at " << c.rate;
  }
}

TEST(CabState, SmoothTowardRecoversFromANaNOnceTheTargetIsValid) {
  TicksPerSecond = 40.0;
  double v = 0;
  SmoothToward(v, std::numeric_limits<double>::quiet_NaN(), 10.0);
  SmoothToward(v, 12.0, 10.0);
  EXPECT_DOUBLE_EQ(v, 12.0);
}

TEST(CabState, CabLightIntensityIsElementZeroAndResetRestoresTheStart) {
  CabLightIntensity = 35.0;
  EXPECT_EQ(CabAnimValues[0], 35.0);
  CabAnimValues[40] = 1;
  EndLamps[2][4] = 1;
  LineVoltageFactor = 0.8f;
  ResetCabState();
  EXPECT_EQ(CabLightIntensity, 0.0);
  EXPECT_EQ(CabAnimValues[40], 0.0);
  EXPECT_EQ(EndLamps[2][4], 0);
  EXPECT_EQ(LineVoltageFactor, 1.0f);
}

}  // namespace
