// Flows between volumes, venting and the pressure regulator.
#include "tests/air/air_fixture.h"

namespace orvtest {
namespace {

using Flows = AirTest;

struct FlowCase {
  const char* name;
  float volumeA, pressureA, volumeB, pressureB;
  double orifice;
  double expectA, expectB;
};

TEST_F(Flows, EqualisingFlowTable) {
  // One call moves a pressure by sqrt(6e-06 * difference) * orifice squared * 20 / volume. Here q
  // is about 0.00245, so in volumes of 10 the two sides move by about 0.0049 each.
  const double q = std::sqrt(6e-06);  // orifice 1, difference 1.0
  // In the quarter case the small volume would lose sqrt(30e-06) * 100 * 20, about 11, against a
  // limit of 1.25, so both end at 2.5. In the capped case the small volume would gain about 1.55
  // and pass 5.0; instead it stops level with the large one, which has lost 0.1 / 1000.
  const FlowCase cases[] = {
      // Equal volumes: the first is taken as the larger; the lower gains q * 20 / 10.
      {"10/10 at 5.0/4.0, orifice 1", 10, 5.0f, 10, 4.0f, 1, 5.0 - 2 * q, 4.0 + 2 * q},
      {"the same the other way round", 10, 4.0f, 10, 5.0f, 1, 4.0 + 2 * q, 5.0 - 2 * q},
      // The small volume's drop of about 11 is more than a quarter of 5.0: both take the mean.
      {"1 at 5.0 into 1000 at 0, orifice 10", 1, 5.0f, 1000, 0.0f, 10, 2.5, 2.5},
      {"1000 at 0 from 1 at 5.0, orifice 10", 1000, 0.0f, 1, 5.0f, 10, 2.5, 2.5},
      // Orifice 1: the small one loses about 0.11, the large one gains about 0.0001.
      {"1 at 5.0 into 1000 at 0, orifice 1", 1, 5.0f, 1000, 0.0f, 1, 5.0 - std::sqrt(30e-06) * 20,
       std::sqrt(30e-06) * 20 / 1000},
      // The large volume feeding the small one never lifts it above itself.
      {"1000 at 5.0 into 1 at 4.9, orifice 10", 1000, 5.0f, 1, 4.9f, 10, 5.0 - 0.1 / 1000, 5.0 - 0.1 / 1000},
      {"difference 0.001: nothing", 10, 5.0f, 10, 4.999f, 5, 5.0, 4.999},
      {"difference 0.0005: nothing", 20, 3.0f, 5, 3.0005f, 5, 3.0, 3.0005},
      {"no difference: nothing", 20, 3.0f, 5, 3.0f, 5, 3.0, 3.0},
  };
  for (const FlowCase& c : cases) {
    TAirVolume a = Volume(c.volumeA, c.pressureA);
    TAirVolume b = Volume(c.volumeB, c.pressureB);
    FlowBetweenAirVolumes(a, b, c.orifice);
    EXPECT_NEAR(a.Pressure, c.expectA, 2e-5) << c.name;
    EXPECT_NEAR(b.Pressure, c.expectB, 2e-5) << c.name;
  }
}

TEST_F(Flows, QuarterRuleCreatesAirBetweenUnequalVolumes) {
  // Kept as the model has it: the plain mean of the pressures, not of the air.
  TAirVolume small = Volume(1, 5.0f);
  TAirVolume large = Volume(1000, 0.0f);
  FlowBetweenAirVolumes(small, large, 10);
  // Both sides end at 2.5, so pressure times volume grows from 5 to about 2502.
  EXPECT_GT(small.Pressure * small.Volume + large.Pressure * large.Volume, 5.0f * 1);
}

TEST_F(Flows, RepeatedFlowsSettleWithoutOvershoot) {
  TAirVolume a = Volume(20, 8.0f);
  TAirVolume b = Volume(60, 2.0f);
  for (int call = 0; call < 2000; ++call) {
    FlowBetweenAirVolumes(a, b, 3);
    // The margin of 1e-6 allows for rounding; a real overshoot would put the first volume below
    // the second.
    ASSERT_GE(a.Pressure, b.Pressure - 1e-6f) << "call " << call;
  }
  // Flow stops once the difference is down to 0.001, so the two pressures approach but need not
  // meet. The tolerance lies just above that limit.
  EXPECT_NEAR(a.Pressure, b.Pressure, 0.0011);
}

// Dividing by a volume of 0 would give infinity or not-a-number, and the latter fails these
// comparisons too. The expected result is that the pressures stay as they were.
TEST_F(Flows, VolumesWithoutSizeStayNumbers) {
  TAirVolume a = Volume(0, 5.0f);
  TAirVolume b = Volume(0, 1.0f);
  FlowBetweenAirVolumes(a, b, 4);
  EXPECT_FLOAT_EQ(a.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(b.Pressure, 1.0f);
  TAirVolume empty = Volume(0, 0.0f);
  VentAirVolume(empty, 2);
  EXPECT_EQ(empty.Pressure, 0.0f);
}

struct VentCase {
  float volume, pressure;
  double orifice;
  double expect;
};

TEST_F(Flows, VentingTable) {
  // The drop is sqrt(6e-06 * p) * orifice squared * 20 / volume. The second case loses about
  // 0.0049 * 4 * 2 = 0.039. The fourth would lose about 0.049 from 0.0001 and is held at 0.
  const VentCase cases[] = {
      {20, 5.0f, 1, 5.0 - std::sqrt(30e-06) * 20 / 20},
      {10, 4.0f, 2, 4.0 - std::sqrt(24e-06) * 4 * 20 / 10},
      {20, 0.01f, 0.2, 0.01 - std::sqrt(6e-08) * 0.04 * 20 / 20},
      {1, 0.0001f, 10, 0.0},  // would go below 0
      {1, 0.0f, 10, 0.0},
      {1, -0.5f, 1, 0.0},  // a pressure below 0 is put right
  };
  for (const VentCase& c : cases) {
    TAirVolume v = Volume(c.volume, c.pressure);
    VentAirVolume(v, c.orifice);
    EXPECT_NEAR(v.Pressure, c.expect, 1e-6) << c.volume << " at " << c.pressure;
    // Checked separately because the tolerance above would accept a pressure slightly below 0.
    EXPECT_GE(v.Pressure, 0.0f);
  }
}

TEST_F(Flows, VentingEmptiesToZeroNeverBelow) {
  TAirVolume v = Volume(20, 5.0f);
  int calls = 0;
  // The drop shrinks with the root of the pressure, more slowly than the pressure itself. With
  // these values anything under about 0.0005 is emptied in one call, so exactly 0 is reached,
  // after some 200 calls. The limit ends the loop if that fails.
  while (v.Pressure > 0 && calls < 10000) {
    VentAirVolume(v, 3);
    ASSERT_GE(v.Pressure, 0.0f);
    ++calls;
  }
  EXPECT_EQ(v.Pressure, 0.0f);
  EXPECT_LT(calls, 10000);
}

struct RegulatorCase {
  const char* name;
  float setPressure, pressure, gain;
  double fillOrifice;  // 0: not filled
  double ventOrifice;  // 0: not vented
};

TEST_F(Flows, RegulatorOrificeTable) {
  // The fill orifice is the gap times the gain, at most the gain: 0.1 * 2 = 0.2, while 4.0 * 3 is
  // cut to 3. Venting uses at least 2.0, so a gain of 1.5 is raised and a gain of 6 is kept.
  const RegulatorCase cases[] = {
      {"4.0 under 5.0, gain 2", 5.0f, 4.0f, 2.0f, 2.0, 0},
      {"4.9 under 5.0, gain 2", 5.0f, 4.9f, 2.0f, 0.2, 0},
      {"far under, orifice at most the gain", 5.0f, 1.0f, 3.0f, 3.0, 0},
      {"just above: vents with at least 2.0", 5.0f, 5.1f, 2.0f, 0, 2.0},
      {"far above with a small gain: 2.0", 1.0f, 5.0f, 1.5f, 0, 2.0},
      {"far above with a large gain: the gain", 1.0f, 5.0f, 6.0f, 0, 6.0},
      {"at the set point: nothing", 5.0f, 5.0f, 2.0f, 0, 0},
  };
  for (const RegulatorCase& c : cases) {
    TAirVolume source = Volume(1800, 8.0f);
    TAirVolume target = Volume(20, c.pressure);
    TAirVolume expectSource = source;
    TAirVolume expectTarget = target;
    if (c.fillOrifice > 0) FlowBetweenAirVolumes(expectSource, expectTarget, c.fillOrifice);
    if (c.ventOrifice > 0) VentAirVolume(expectTarget, c.ventOrifice);
    RegulateAirPressure(0, source, target, c.setPressure, c.gain);
    EXPECT_FLOAT_EQ(target.Pressure, expectTarget.Pressure) << c.name;
    // Vented air does not return to the source, so in the venting cases the source has to keep its
    // 8.0.
    EXPECT_FLOAT_EQ(source.Pressure, expectSource.Pressure) << c.name;
  }
}

TEST_F(Flows, RegulatorCockBlocksFillingButNotVenting) {
  RegisterAirCock(7, 0, 0, 0, 0, 1, 1.0, 1);  // closed
  RegisterAirCock(8, 0, 0, 1, 0, 1, 1.0, 1);  // open
  RegisterAirCock(9, 0, 0, 2, 0, 1, 1.0, 2);  // normalised to 1, open
  struct Case {
    std::int32_t cock;
    bool fills;
  };
  // Cock 0 means that no cock is in the way. A number that was not registered blocks filling like
  // a closed cock, and -8 is not taken for cock 8.
  for (const Case c :
       {Case{0, true}, Case{8, true}, Case{9, true}, Case{7, false}, Case{-8, false}, Case{1234, false}}) {
    TAirVolume source = Volume(1800, 8.0f);
    TAirVolume target = Volume(20, 4.0f);
    RegulateAirPressure(c.cock, source, target, 5.0, 2.0f);
    if (c.fills)
      EXPECT_GT(target.Pressure, 4.0f) << "cock " << c.cock;
    else
      EXPECT_EQ(target.Pressure, 4.0f) << "cock " << c.cock;

    // A fresh volume above the set point: a blocked cock may stop the supply, but the excess still
    // has to escape.
    TAirVolume high = Volume(20, 6.0f);
    RegulateAirPressure(c.cock, source, high, 5.0, 2.0f);
    EXPECT_LT(high.Pressure, 6.0f) << "cock " << c.cock << " vents";
  }
}

TEST_F(Flows, CommonAirVolumesAndTheirGauges) {
  AddCommonAirVolumes();
  struct Expect {
    std::int32_t id;
    float pressure, volume;
  };
  for (const Expect e : {Expect{1, 5.0f, 20}, Expect{2, 5.0f, 10}, Expect{8, 7.0f, 1800}, Expect{17, 0, 40},
                         Expect{91, 0, 40}, Expect{92, 0, 40}}) {
    // Volumes are looked up by id because their place in the array differs from it. The id is
    // compared as well, so a lookup that lands on another volume is noticed.
    const TAirVolume& v = AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(e.id))];
    EXPECT_EQ(v.Id, e.id);
    EXPECT_EQ(v.Pressure, e.pressure) << e.id;
    EXPECT_EQ(v.Volume, e.volume) << e.id;
  }
  // Volumes 91 and 92 have no gauge, which leaves four. The assertion ends the test here, before
  // the loop reads gauges that do not exist.
  ASSERT_EQ(GaugeCount, 4);
  const std::int32_t shown[] = {1, 2, 8, 17};
  for (int i = 1; i <= 4; ++i) {
    const TGauge& g = Gauges[static_cast<std::size_t>(i)];
    // The gauge holds the address of the volume's own pressure, not a copy, so it shows later
    // changes but would be left behind if the volume moved in memory.
    EXPECT_EQ(g.Value, &AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(shown[i - 1]))].Pressure);
    EXPECT_EQ(g.Kind, 2);
    EXPECT_EQ(g.Page, 0);
    EXPECT_EQ(g.X, 0);
    EXPECT_EQ(g.Y, 0);
    EXPECT_FLOAT_EQ(g.Scale, 0.5f);
    EXPECT_FLOAT_EQ(g.Rate, 15.0f);
  }
}

}  // namespace
}  // namespace orvtest
