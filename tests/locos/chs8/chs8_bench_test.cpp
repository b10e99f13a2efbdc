// The ChS8's circuits on the unit bench: the generated description evaluated by the program's own
// tick and pass, with the equipment of the load and states set by hand where the unit's logic
// will set them. The bench checks the run's invariants after every pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs8/chs8_stand_in_unit.h"

namespace orvtest::chs8 {
namespace {

orvbench::BenchOptions Chs8CircuitRun() {
  orvbench::BenchOptions o;
  o.TypeCode = 812;
  o.Unit = &StandInUnit();
  o.Novice = false;  // no ready state: the controls start where the load puts them
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  // The power elements whose current without a consumer fires a protection relay of block 850,
  // and those relays' sources (closed only while that happens).
  o.Invariants.NeverFlow2 = {151, 152, 20001, 20002, 22001, 22002, 7001, 7002, 2181, 2182};
  o.Invariants.StayOpen = {8501, 8502, 8391, 8392, 8371, 8372, 8521, 8522, 1841, 1842};
  return o;
}

void SetContact(std::uint32_t id, int contact) {
  ElementById(id).Contact = static_cast<std::uint8_t>(contact);
}

void SwitchBreaker(std::uint32_t id, int state) {
  for (int i = 1; i <= BreakerCount; ++i)
    if (Breakers[static_cast<std::size_t>(i)].Id == id)
      Breakers[static_cast<std::size_t>(i)].State = static_cast<std::uint8_t>(state);
}

void SetPressure(std::int32_t volume, float bar) {
  AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(volume))].Pressure = bar;
}

using Bench = orvbench::UnitBench;

struct Case {
  const char* Name;
  std::function<void(Bench&)> Run;
};

// Battery 1 switched off and battery 2 on: the collector 823 lives on section 2's chain alone.
void EitherBatteryFeedsTheCollector(Bench& b) {
  b.SetControl(8071, 0);
  b.SetControl(8072, 1);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(823).Potential, 1);
  EXPECT_EQ(b.Element(806).Potential, 1);
  EXPECT_EQ(b.Element(821).Potential, 0);
  EXPECT_EQ(b.Element(8081).Potential, 0);
  EXPECT_EQ(b.Element(822).Potential, 1);  // and what hangs on 823 with it
  // The other way round: section 1's chain through 807123 and 8191 at position 2.
  b.SetControl(8072, 0);
  b.SetControl(8071, 2);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(823).Potential, 1);
  EXPECT_EQ(b.Element(821).Potential, 1);
  EXPECT_EQ(b.Element(8081).Potential, 1);
  EXPECT_EQ(b.Element(806).Potential, 0);
  // Both off: everything behind the collector dies.
  b.SetControl(8071, 0);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(823).Potential, 0);
  EXPECT_EQ(b.Element(822).Potential, 0);
}

// A section-1 door opened: its interlock drops relay 38001, whose break contact lights 750.
void ADoorDropsTheDoorRelay(Bench& b) {
  b.SetControl(8071, 1);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(38001).Flow, 1);
  EXPECT_EQ(b.Element(38002).Flow, 1);
  EXPECT_EQ(b.Element(750).Potential, 0);
  SetContact(5211, 0);
  b.RunPasses(1);
  EXPECT_EQ(b.Element(38001).Flow, 0);
  EXPECT_EQ(b.Element(38002).Flow, 1);
  b.RunPasses(1);  // the break contact closes after the pass that dropped the coil
  EXPECT_EQ(b.Element(380134).Contact, 1);
  EXPECT_EQ(b.Element(750).Potential, 1);
  EXPECT_EQ(b.Element(751).Potential, 0);
  // The common chain to 461 and 462 needs both door relays.
  EXPECT_EQ(b.Element(461).Potential, 0);
  SetContact(5211, 1);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(38001).Flow, 1);
  EXPECT_EQ(b.Element(750).Potential, 0);
}

// A braking-current contact closes and opens again: relay 28221 holds itself on the holding bus
// 850001 until the reset control 8501 leaves position 0; the signal lamp 894 follows the
// collector 85041.
void AProtectionRelayHoldsUntilReset(Bench& b) {
  b.SetControl(8071, 1);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(85041).Potential, 0);
  EXPECT_EQ(b.Element(894).Potential, 0);
  SetContact(65111, 1);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(28221).Flow, 1);
  EXPECT_EQ(b.Element(2822134).Contact, 1);
  EXPECT_EQ(b.Element(85041).Potential, 1);
  EXPECT_EQ(b.Element(894).Potential, 1);
  SetContact(65111, 0);
  b.RunPasses(10);
  EXPECT_EQ(b.Element(28221).Flow, 1);
  EXPECT_EQ(b.Element(85041).Potential, 1);
  EXPECT_EQ(b.Element(894).Potential, 1);
  EXPECT_EQ(b.Element(30221).Flow, 0);  // the other relays stay released
  b.SetControl(8501, 1);
  b.RunPasses(4);
  EXPECT_EQ(b.Element(28221).Flow, 0);
  EXPECT_EQ(b.Element(85041).Potential, 0);
  EXPECT_EQ(b.Element(894).Potential, 0);
  b.SetControl(8501, 0);
  b.RunPasses(4);
  EXPECT_EQ(b.Element(28221).Flow, 0);
  EXPECT_EQ(b.Element(894).Potential, 0);
}

// The master controller's notching contact at every position.
void TheNotchingContactAtEveryPosition(Bench& b) {
  for (int p = -2; p <= 9; ++p) {
    b.SetControl(340211, p);
    b.RunPasses(1);
    const bool closed = p == -2 || p == 0 || p == 2 || p >= 5;
    EXPECT_EQ(b.Element(3402110).Contact, closed ? 1 : 0) << "position " << p;
  }
}

// Relay 3621 (one contact, 60 passes): its contact stays 60 passes after the coil's current
// stops, and opens in the first pass in which its supply 3001 is dead.
void TheTimedRelayHoldsAndDropsWithItsSupply(Bench& b) {
  b.SetControl(8071, 1);
  SetPressure(3771, 5.0f);  // the pressure switch 377112 feeds the coil
  b.RunPasses(4);
  ASSERT_EQ(b.Element(3001).Potential, 1);
  ASSERT_EQ(b.Element(3621).Flow, 1);
  EXPECT_EQ(b.Element(362113).Contact, 1);
  SetPressure(3771, 0.0f);
  int dead = 0, open = 0;
  for (int pass = 1; pass <= 80 && open == 0; ++pass) {
    b.RunPasses(1);
    if (dead == 0 && b.Element(3621).Flow == 0) dead = pass;
    if (b.Element(362113).Contact == 0) open = pass;
  }
  ASSERT_GT(dead, 0);
  EXPECT_EQ(open - dead + 1, 60);  // open in the 60th pass without current
  // Again, and this time the supply goes: the contact opens at once.
  SetPressure(3771, 5.0f);
  b.RunPasses(4);
  ASSERT_EQ(b.Element(362113).Contact, 1);
  SwitchBreaker(31401, 0);  // the breaker opens its element at the end of the next pass
  b.RunPasses(1);
  EXPECT_EQ(b.Element(3001).Potential, 1);
  EXPECT_EQ(b.Element(362113).Contact, 1);
  b.RunPasses(1);
  EXPECT_EQ(b.Element(3001).Potential, 0);
  EXPECT_EQ(b.Element(362113).Contact, 0);
}

// The flasher: with control 3681 at 1 and the flasher's supply 757 closed, relay 8851 switches
// itself off and on; lamp 285 (on bus 550) carries current only in the passes its make contact
// 885134 was closed for, and 756 and the common lamp 88301 behind it blink with it.
void TheFlasherBlinksTheLamps(Bench& b) {
  b.SetControl(8071, 1);
  b.SetControl(3681, 1);
  b.RunPasses(3);
  ASSERT_EQ(b.Element(550).Potential, 1);
  ASSERT_EQ(b.Element(757).Contact, 1);
  int changes = 0, lit = 0;
  int closed = b.Element(885134).Contact;
  for (int pass = 0; pass < 60; ++pass) {
    b.RunPasses(1);
    // The pass's sweeps saw the contact as it stood after the pass before.
    EXPECT_EQ(b.Element(285).Flow, closed) << "pass " << pass;
    EXPECT_EQ(b.Element(88301).Flow, closed) << "pass " << pass;
    lit += closed;
    const int now = b.Element(885134).Contact;
    changes += now != closed;
    closed = now;
  }
  EXPECT_GE(changes, 10);
  EXPECT_GT(lit, 10);
  EXPECT_LT(lit, 60);
  // Without control 3681 at 1 the flasher stops with its contact open: no lamp carries current.
  b.SetControl(3681, 0);
  b.RunPasses(10);
  EXPECT_EQ(b.Element(885134).Contact, 0);
  EXPECT_EQ(b.Element(285).Flow, 0);
  EXPECT_EQ(b.Element(285).Potential, 1);
}

// Field weakening allowed: 401 is live while either section's set-point contact is closed.
void FieldWeakeningFromEitherSection(Bench& b) {
  b.SetControl(8071, 1);
  b.SetControl(3681, 1);
  const int cases[][3] = {{1, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 1, 1}};
  for (const auto& c : cases) {
    SetContact(1511111, c[0]);
    SetContact(1511211, c[1]);
    b.RunPasses(2);
    EXPECT_EQ(b.Element(405).Potential, 1);
    EXPECT_EQ(b.Element(401).Potential, c[2]) << "1511111 " << c[0] << ", 1511211 " << c[1];
  }
}

// A door-interlock fault repaired with a jumper wire between the terminals on either side of it
// (the control bus 822 and the interlock chain's wire 5201).
void AJumperBridgesAFailedInterlock(Bench& b) {
  b.SetControl(8071, 1);
  b.RunPasses(3);
  ASSERT_EQ(b.Element(38001).Flow, 1);
  b.InjectFault(2111, 0);
  b.RunPasses(3);
  EXPECT_EQ(b.Element(38001).Flow, 0);
  EXPECT_EQ(b.Element(750).Potential, 1);
  ASSERT_NE(b.PinOf(822), 0);
  ASSERT_NE(b.PinOf(5201), 0);
  b.AddJumper(b.PinOf(822), b.PinOf(5201));
  b.RunPasses(3);
  EXPECT_EQ(b.Element(2111).Contact, 0);
  EXPECT_EQ(b.Element(38001).Flow, 1);
  EXPECT_EQ(b.Element(750).Potential, 0);
}

const Case kCases[] = {
    {"EitherBatteryFeedsTheCollector", EitherBatteryFeedsTheCollector},
    {"ADoorDropsTheDoorRelay", ADoorDropsTheDoorRelay},
    {"AProtectionRelayHoldsUntilReset", AProtectionRelayHoldsUntilReset},
    {"TheNotchingContactAtEveryPosition", TheNotchingContactAtEveryPosition},
    {"TheTimedRelayHoldsAndDropsWithItsSupply", TheTimedRelayHoldsAndDropsWithItsSupply},
    {"TheFlasherBlinksTheLamps", TheFlasherBlinksTheLamps},
    {"FieldWeakeningFromEitherSection", FieldWeakeningFromEitherSection},
    {"AJumperBridgesAFailedInterlock", AJumperBridgesAFailedInterlock},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.Name;
}

class Chs8Circuits : public ::testing::TestWithParam<Case> {};

TEST_P(Chs8Circuits, OnTheBench) {
  Bench bench(Chs8CircuitRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The breakers on, as the ready state leaves them.
  for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
  GetParam().Run(bench);
  EXPECT_TRUE(bench.Breaches().empty());
  const orvbench::ScheduleCheck settled = bench.CheckScheduleSufficiency();
  EXPECT_TRUE(settled.Sufficient()) << settled.Text();
}

INSTANTIATE_TEST_SUITE_P(Cases, Chs8Circuits, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvtest::chs8
