// The ChS4 circuits on the unit bench: the program's own start-up, tick and pass drive the
// generated description with the unit's own load, ready state, input and steps.
#include <gtest/gtest.h>

#include "sim/core/running_gear.h"
#include "sim/locos/chs4/chs4.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/support/e2e.h"

namespace orvtest::chs4 {
namespace {

orvbench::BenchOptions Chs4CircuitRun() {
  orvbench::BenchOptions o;
  o.TypeCode = 523;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.PressZWhenAsked = true;
  o.Invariants.NeverFlow2 = {15, 20, 22, 823, 50, 51, 52, 53, 54, 55, 8012, 8034, 8056, 8156, 8134, 81120};
  o.Invariants.StayOpen = {8, 145, 146};
  o.Invariants.NeverBothClosed = {{25112, 25212}};
  return o;
}

TEST(Chs4Bench, FromDarkToTractionAndATripUnderWay) {
  orvbench::UnitBench bench(Chs4CircuitRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  bench.DefineValue("drum", [] { return double(Chs4DrumPosition.load()); });
  bench.DefineValue("position", [] { return double(LocoSections[1].ControllerPosition); });
  EXPECT_TRUE(bench.DriveFile(SourceDir() / "tests" / "locos" / "chs4" / "chs4_circuit.drive"));
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
}  // namespace orvtest::chs4
