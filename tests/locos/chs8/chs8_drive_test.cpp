// The ChS8 driven on the unit bench by its own logic and circuits: from the novice's ready state
// the driver follows the hint line (chs8.drive), takes ten passenger cars to 30 km/h by the
// controller's set points and brings them to a stand with the set points back at 0 and a service
// brake; with both locomotive numbers (without and with the integrated safety device).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs8/chs8_bench_run.h"

namespace {

using orvbench::UnitBench;
using orvtest::chs8::Chs8BenchRun;
using orvtest::chs8::Chs8Setpoint;
using orvtest::chs8::DefineChs8Values;

orvbench::BenchOptions Chs8Drive(const std::string& number) {
  orvbench::BenchOptions o = Chs8BenchRun(number, 10);
  o.Invariants.Custom.insert(o.Invariants.Custom.end(),
                             {
                                 {"no thermal element overheated", 0,
                                  [] {
                                    for (int i = 1; i <= ThermalElementCount; ++i)
                                      if (ThermalElements[static_cast<std::size_t>(i)].State == 1)
                                        return "thermal element " + std::to_string(i) + " overheated";
                                    return std::string();
                                  }},
                                 {"motor currents", 0,
                                  [] {
                                    for (int w = 1; w <= 8; ++w) {
                                      const float a = orv::Shared(Wheelsets[static_cast<std::size_t>(w)].MotorCurrent);
                                      if (a < 0 || a > 2000)
                                        return "wheelset " + std::to_string(w) + " draws " + std::to_string(a) + " A";
                                    }
                                    return std::string();
                                  }},
                             });
  return o;
}

// Q held until both set points reach `target`; they come to rest equal.
void NotchTo(UnitBench& bench, float target) {
  bench.KeyDown('Q');
  const bool reached = bench.RunUntil([target] { return Chs8Setpoint(1) >= target && Chs8Setpoint(2) >= target; }, 60);
  bench.KeyUp('Q');
  ASSERT_TRUE(reached) << "set points " << Chs8Setpoint(1) << ", " << Chs8Setpoint(2) << " at " << bench.When();
  bench.RunFor(1.0);
  EXPECT_EQ(Chs8Setpoint(1), Chs8Setpoint(2)) << bench.When();
  EXPECT_EQ(std::fmod(Chs8Setpoint(1), 0.5f), 0.0f) << bench.When();
}

void DriveAndStop(UnitBench& bench) {
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("chs8")));
  ASSERT_EQ(bench.Hint().find(LangText[160]), 0u) << bench.Hint();

  // Traction from the first notch; 10 and 20 km/h take the set points further.
  const double first = bench.Time();
  NotchTo(bench, 6);
  EXPECT_GT(TotalTractionForce, 0.0) << "no force at set point 6";
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 10; }, 60)) << "10 km/h";
  NotchTo(bench, 12);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 20; }, 60)) << "20 km/h";
  NotchTo(bench, 16);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 30; }, 90 - (bench.Time() - first)))
      << "30 km/h within 90 s of the first notch";
  EXPECT_EQ(bench.Element(60001).Contact, 1);
  EXPECT_EQ(bench.Element(60002).Contact, 1);

  // E: the drums run back; at 0 the brake valve to service, and a stand.
  bench.KeyDown('E');
  bench.RunPasses(2);
  bench.KeyUp('E');
  EXPECT_TRUE(bench.RunUntil([] { return Chs8Setpoint(1) == 0 && Chs8Setpoint(2) == 0; }, 20))
      << "set points not back at 0";
  for (int k = 0; k < 6 && BrakeValvePosition < 5; ++k) {
    bench.PressKeys("'");
    bench.RunFor(0.3);
  }
  EXPECT_EQ(BrakeValvePosition, 5);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 60)) << "no stand within 60 s";
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

TEST(Chs8Drive, NoviceStartsDrivesAndStops) {
  UnitBench bench(Chs8Drive("001"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs8Values(bench);
  DriveAndStop(bench);
}

// The same drive with the integrated safety device (numbers 33 to 72), answered as it asks.
TEST(Chs8Drive, NoviceDrivesNumber040) {
  UnitBench bench(Chs8Drive("040"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  ASSERT_NE(KlubInstalled, 0);
  DefineChs8Values(bench);
  DriveAndStop(bench);
}

}  // namespace
