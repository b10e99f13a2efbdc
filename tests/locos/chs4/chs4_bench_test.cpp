// The ChS4 circuits on the unit bench: the program's own start-up, tick and pass drive the
// generated description, with the logic's stand-in as the unit's steps.
#include <gtest/gtest.h>

#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs4/chs4_stand_in_unit.h"
#include "tests/support/e2e.h"

namespace orvtest::chs4 {
namespace {

orvbench::BenchOptions Chs4CircuitRun() {
  orvbench::BenchOptions o;
  o.TypeCode = 523;
  o.Unit = &StandInUnit();
  o.Novice = false;  // the stand-in has no ready state: the controls start where it puts them
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Invariants.NeverFlow2 = {15, 20, 22, 823, 50, 51, 52, 53, 54, 55, 8012, 8034, 8056, 8156, 8134, 81120};
  o.Invariants.StayOpen = {8, 145, 146};
  o.Invariants.NeverBothClosed = {{25112, 25212}};
  return o;
}

TEST(Chs4Bench, FromDarkToTractionAndATripUnderWay) {
  orvbench::UnitBench bench(Chs4CircuitRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The stand-in starts the breakers on (the ready state's doing in the unit).
  for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
  bench.DefineValue("drum", [] { return double(StandInLogic().Drum); });
  bench.DefineValue("position", [] { return StandInLogic().P; });
  EXPECT_TRUE(bench.DriveFile(SourceDir() / "tests" / "locos" / "chs4" / "chs4_circuit.drive"));
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
}  // namespace orvtest::chs4
