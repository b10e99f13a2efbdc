// The sample unit on the unit bench: its drive (control on, the relay picks up after its delay,
// the motor draws, a forced fault trips the breaker), and a breach of the circuit invariants
// reported with its pass and element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/sample/sample_unit.h"
#include "tests/support/e2e.h"

namespace {

orvbench::BenchOptions SampleRun() {
  orvbench::BenchOptions o;
  o.TypeCode = 523;  // runs as a ChS4
  o.Unit = &SampleUnit();
  o.Links = {{"data/sample", "data/sample"}};  // generated into the tests' working folder
  o.Invariants.NeverFlow2 = {sample::kMotor, sample::kRelay, sample::kLamp};
  return o;
}

TEST(SampleDrive, ControlRelayMotorAndBreakerTrip) {
  orvbench::UnitBench bench(SampleRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  bench.DefineValue("motorcurrent", [] { return double(SampleMotorCurrent); });
  EXPECT_TRUE(bench.DriveFile(orvtest::SourceDir() / "tests" / "locos" / "sample" / "sample.drive"));
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(SampleDrive, ShortOnTheControlBusIsReportedWithPassAndElement) {
  std::vector<std::string> failures;
  orvbench::BenchOptions o = SampleRun();
  o.OnFailure = [&](const std::string& text) { failures.push_back(text); };
  orvbench::UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // The driver bridges the control bus to the return with a jumper wire: normal running, but a
  // load-free path behind the breaker.
  EXPECT_FALSE(bench.Drive({{1.0, "jumper 1 2"}, {1.5, "expect breaker 8010 state = 1"}}));
  ASSERT_EQ(bench.Breaches().size(), 1u);
  const orvbench::Breach& b = bench.Breaches()[0];
  EXPECT_EQ(b.ElementId, sample::kBreaker);
  EXPECT_EQ(b.FirstPass, 12);  // the pass after the wire was placed at 1.0 s (pass 11)
  EXPECT_EQ(b.LastPass, 16);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0],
            "invariant breached at 1.10 s, pass 12: pass 12: a breaker element carries current in normal running, "
            "element 8010: Flow 1 (a load-free path to the return), heat 3");
}

}  // namespace
