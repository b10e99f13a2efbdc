// Exhaust smoke, the wiper's sweep, the rain drops and the approach helper.
#include "tests/safety/safety_fixture.h"

namespace orvtest {
namespace {

using SmokeWiperTest = SafetyTest;

TEST_F(SmokeWiperTest, ApproachValueNeverOvershoots) {
  struct Case {
    float value, target, rate, after;
  };
  const Case cases[] = {{0, 10, 100, 10}, {0, 10, 1, 0.25f}, {10, 0, 1, 9.75f}, {5, 5, 1, 5}, {0, -10, 120, -10}};
  // With 10 to go, a rate of 1 moves the value by 0.25 in either direction. Rates of 100 and 120
  // land exactly on the target, and a value already there stays put.
  for (const Case& c : cases) {
    float v = c.value;
    ApproachValue(v, c.target, c.rate);
    EXPECT_FLOAT_EQ(v, c.after) << c.value << " -> " << c.target << " at " << c.rate;
  }
}

TEST_F(SmokeWiperTest, SmokeColourRiseAndOpacityByMode) {
  SpeedKmh = 50;
  UpdateExhaustSmoke(1, 1.0f, 2.0f);
  EXPECT_EQ(SmokeColors[1], 0xDFDFDFu);
  // The parts are about 0.0067 + 0.03 + 0.02, so roughly 0.057; the last one comes from the speed
  // of 50.
  EXPECT_FLOAT_EQ(SmokeRiseTarget[1], static_cast<float>(2.0 / 300 + 0.03 + 50.0 / 2500));
  EXPECT_EQ(SmokeStartAlpha[1], 250);
  // The rise does not jump to its target: one call brings it a fortieth of the way up from zero.
  EXPECT_FLOAT_EQ(SmokeRise[1], SmokeRiseTarget[1] / 40);

  UpdateExhaustSmoke(2, 0.5f, 7.0f);
  EXPECT_EQ(SmokeColors[2], 8388608u);
  EXPECT_FLOAT_EQ(SmokeRiseTarget[2], 0.25f);
  EXPECT_EQ(SmokeStartAlpha[2], 250);

  // Mode 0 lowers the rise target to a tenth of its 0.25 and sets the starting opacity to zero.
  UpdateExhaustSmoke(2, 0.0f, 7.0f);
  EXPECT_FLOAT_EQ(SmokeRiseTarget[2], 0.025f);
  EXPECT_EQ(SmokeStartAlpha[2], 0);
  EXPECT_EQ(SmokeColors[2], 8388608u);  // the colour stays

  UpdateExhaustSmoke(2, -1.0f, 7.0f);  // a negative mode changes nothing but the step
  EXPECT_FLOAT_EQ(SmokeRiseTarget[2], 0.025f);
}

TEST_F(SmokeWiperTest, PuffsRiseFadeAndStartAgain) {
  // With the rise already at its target, and the negative mode below leaving that target alone,
  // each puff climbs by exactly 0.5 in the call.
  SmokeRise[1] = SmokeRiseTarget[1] = 0.5f;
  SmokeStartAlpha[1] = 250;
  TickDistance = 1.0;
  const float heights[] = {1.5f, 3, 4.5f, 6, 9.8f, 7, 7.2f, 2, 3.5f, 5};
  // Puffs are numbered from 1, hence k - 1. The table has ten heights, so SmokePuffCount must not
  // exceed ten.
  for (int k = 1; k <= SmokePuffCount; ++k)
    SmokeParticles[1][static_cast<std::size_t>(k)] = {0, 0, heights[k - 1], 1, 100};
  UpdateExhaustSmoke(1, -1.0f, 0);
  const TSmokePuff& first = SmokeParticles[1][1];
  EXPECT_FLOAT_EQ(first.Z, 2.0f);
  EXPECT_FLOAT_EQ(first.Size, 1.025f);
  EXPECT_FLOAT_EQ(first.Y, -0.32f);
  EXPECT_FLOAT_EQ(first.Alpha, 87.5f);
  // Puff 5 would climb from 9.8 to 10.3, so it starts again at the bottom and takes its opacity
  // from SmokeStartAlpha.
  const TSmokePuff& restarted = SmokeParticles[1][5];
  EXPECT_FLOAT_EQ(restarted.Z, -0.5f);
  EXPECT_FLOAT_EQ(restarted.Alpha, 250);
  EXPECT_FLOAT_EQ(restarted.Size, 1.0f);
  EXPECT_FLOAT_EQ(restarted.Y, 0);
  EXPECT_FLOAT_EQ(SmokeParticles[1][6].Z, 7.5f);  // far from the restarted puff: kept
  // Puff 7 would reach 7.7, only 0.2 from puff 6 at 7.5, so it is moved to 0. Puff 8 simply rises
  // from 2 to 2.5.
  EXPECT_FLOAT_EQ(SmokeParticles[1][7].Z, 0);     // bunched up with puff 6: spread again
  EXPECT_FLOAT_EQ(SmokeParticles[1][8].Z, 2.5f);
}

TEST_F(SmokeWiperTest, WiperTurnsAfterPassingItsLimits) {
  WiperLimit = 30;
  WiperRate = 8;
  WiperAngle = 140;
  UpdateWiperAndRain();
  EXPECT_EQ(WiperAngle, 148);
  EXPECT_EQ(WiperRate, 8);
  // The upper turning point lies between 148 and 156. The angle is not clamped there: the blade
  // keeps the overshoot and only the sign of the rate changes.
  UpdateWiperAndRain();
  EXPECT_EQ(WiperAngle, 156);
  EXPECT_EQ(WiperRate, -8);
  // Fifteen steps of 8 lead from 156 to 36, still above the limit of 30; the next step gives 28
  // and turns the blade.
  for (int i = 0; i < 15; ++i) UpdateWiperAndRain();
  EXPECT_EQ(WiperAngle, 36);
  EXPECT_EQ(WiperRate, -8);
  UpdateWiperAndRain();
  EXPECT_EQ(WiperAngle, 28);
  EXPECT_EQ(WiperRate, 8);
}

TEST_F(SmokeWiperTest, BladeClearsTheDropsItSweeps) {
  RainIntensity = 1;
  RainTarget = 30;  // one new drop a call
  WiperRate = 8;
  WiperDrawAngle = 90;
  WiperRadiusScale = 1;
  WiperLength = 2;
  struct Case {
    float angle, radius;
    std::uint8_t alpha;
  };
  // Only the first drop is in the swept part: 95 and 80 are outside the swept angles, and radius 3
  // is beyond the blade length of 2.
  const Case cases[] = {{85, 1, 0}, {95, 1, 200}, {80, 1, 200}, {85, 3, 200}};
  for (std::size_t i = 0; i < std::size(cases); ++i) RainDrops[i] = {0, 0, 5, cases[i].angle, cases[i].radius, 250};
  RainDrops[10] = {0, 0, 5, 0, 0, 199};
  SetRandomSeed(3);
  UpdateWiperAndRain();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The alpha in the table is only a flag: zero means wiped, while 200 stands for a kept drop,
    // whose real value is checked as a range.
    const bool cleared = cases[i].alpha == 0;
    EXPECT_EQ(RainDrops[i].Alpha == 0, cleared) << "drop " << i;
    if (!cleared) {
      EXPECT_GE(RainDrops[i].Alpha, 195) << "drop " << i;  // heavy drops keep while it rains
    }
  }
  EXPECT_LE(RainDrops[10].Alpha, 198);  // lighter drops fade
}

TEST_F(SmokeWiperTest, NewDropsPerCallFollowTheRainTarget) {
  struct Case {
    std::int16_t target;
    int touched;
  };
  for (const Case c : {Case{180, 4}, Case{0, 1}, Case{90, 3}}) {
    // The drops are emptied for each case, so those visible afterwards were all placed by this one
    // call. The fixed seed keeps the count repeatable.
    RainDrops = {};
    // The intensity must not be zero, because then the call leaves the drops untouched.
    RainIntensity = 1;
    RainTarget = c.target;
    SetRandomSeed(7);
    UpdateWiperAndRain();
    int visible = 0;
    for (const TRainDrop& d : RainDrops) visible += d.Alpha != 0 ? 1 : 0;
    EXPECT_EQ(visible, c.touched) << "target " << c.target;
  }
  // Without a target every drop fades by one a call.
  RainTarget = 0;
  RainDrops = {};
  RainDrops[0].Alpha = 200;
  RainDrops[0].Size = 5;
  UpdateWiperAndRain();
  EXPECT_TRUE(RainDrops[0].Alpha == 199 || RainDrops[0].Alpha == 195);
  RainIntensity = 0;  // no rain: the drops are left as they are
  // Two values were accepted above, so the present one is stored and compared instead of a
  // constant.
  const std::uint8_t before = RainDrops[0].Alpha;
  UpdateWiperAndRain();
  EXPECT_EQ(RainDrops[0].Alpha, before);
}

}  // namespace
}  // namespace orvtest
