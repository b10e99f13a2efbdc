#pragma once
// Steps of a drive on the unit bench that the units' drives share.
#include <gtest/gtest.h>

#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "tests/locos/bench/unit_bench.h"

namespace orvbench {

// A service application to a stand: the driver's brake valve stepped (') to 5, kept there until
// the brake pipe has fallen by `reduction` bar, then stepped back (;) to lap (2); the train stands
// within 60 s.
inline void ServiceBrakeToStand(UnitBench& bench, double reduction) {
  const double charged = LocoSections[1].Brake.BrakePipe.Pressure;
  for (int k = 0; k < 6 && BrakeValvePosition < 5; ++k) {
    bench.PressKeys("'");
    bench.RunFor(0.3);
  }
  ASSERT_EQ(BrakeValvePosition, 5);
  ASSERT_TRUE(bench.RunUntil(
      [charged, reduction] { return LocoSections[1].Brake.BrakePipe.Pressure <= charged - reduction; }, 30))
      << "the brake pipe does not fall";
  ASSERT_TRUE(bench.Drive(
      {
          {0.0, "key press ;"},
          {0.3, "key press ;"},
          {0.6, "key press ;"},
          {1.0, "expect speed = 0 within 60"},
      },
      "lap"));
  EXPECT_EQ(BrakeValvePosition, 2);
}

}  // namespace orvbench
