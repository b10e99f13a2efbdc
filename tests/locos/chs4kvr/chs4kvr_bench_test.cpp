// The ChS4 KVR on the unit bench: the program's own start-up loads it and makes it ready, and its
// own pneumatic step charges the brakes from the main reservoir while the ready state holds.
#include <gtest/gtest.h>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"

namespace orvtest::chs4kvr {
namespace {

orvbench::BenchOptions KvrRun(bool novice) {
  orvbench::BenchOptions o;
  o.TypeCode = Chs4kvrTypeCode;
  o.Novice = novice;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Invariants.NeverFlow2 = {15, 20, 22, 700, 823};
  o.Invariants.StayOpen = {8, 145, 146, 7010};
  o.Invariants.NeverBothClosed = {{25112, 25212}};
  return o;
}

TEST(Chs4kvrBench, ReadyStateHoldsAndTheBrakesCharge) {
  orvbench::UnitBench bench(KvrRun(true));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_EQ(CircuitElementCount, 705);
  // The brake pipe found vented: with its cock opened (Shift+L) the driver's valve in its running
  // position recharges it.
  bench.PressKeys("Shift+L");
  bench.RunFor(1);
  EXPECT_TRUE(CockIsOpen(9721));
  const double mainAtStart = bench.Pressure(902);
  LocoSections[1].Brake.BrakePipe.Pressure = 2.0f;
  const double pipeAtStart = 2.0;
  bench.RunFor(60);
  for (int b = 1; b <= BreakerCount; ++b) {
    EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].State, 1) << Breakers[static_cast<std::size_t>(b)].Id;
    EXPECT_EQ(Breakers[static_cast<std::size_t>(b)].Armed, 1) << Breakers[static_cast<std::size_t>(b)].Id;
  }
  for (int d = 1; d <= DoorCount; ++d) EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, 1) << d;
  EXPECT_EQ(CabControls[static_cast<std::size_t>(ControlIndexOf(7001))].Position, 1);
  // The battery feeds the control circuits; the door interlocks hold the interlock relay.
  EXPECT_EQ(bench.Element(823).Potential, 1);
  EXPECT_EQ(bench.Element(3800).Flow, 1);
  EXPECT_EQ(bench.Element(500).Potential, 1);
  // The driver's valve charges the brake pipe from the main reservoir.
  const double pipe = LocoSections[1].Brake.BrakePipe.Pressure;
  EXPECT_GT(pipe, 4.5) << "brake pipe " << pipeAtStart << " -> " << pipe;
  EXPECT_LT(bench.Pressure(902), mainAtStart) << "the brake pipe's air comes from the main reservoir";
  EXPECT_GT(bench.Pressure(902), 6.0);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs4kvrBench, ProfessionalStartLeavesItsBreakersOffAndAKind1BreakerSwitchesItselfOff) {
  orvbench::UnitBench bench(KvrRun(false));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  auto breaker = [](std::uint32_t id) -> TBreaker& { return Breakers[static_cast<std::size_t>(BreakerIndex[id])]; };
  for (std::uint32_t id : {6000, 6020, 6030, 8010}) EXPECT_EQ(breaker(id).State, 0) << id;
  // An overheated breaker switches itself off and stays armed; it cools while off.
  TBreaker& b = breaker(8130);
  b.State = 1;
  b.Heat = 130;
  bench.RunPasses(2);
  EXPECT_EQ(b.State, 0);
  EXPECT_EQ(b.Armed, 1);
  EXPECT_EQ(bench.Element(8130).Contact, 0);
  bench.RunPasses(100);
  EXPECT_LT(b.Heat, 40);
}

}  // namespace
}  // namespace orvtest::chs4kvr
