// The 2ES5K driven on the unit bench by its own logic and circuits: from the novice's ready state
// the driver follows the hint line (es5k.drive) to 40 km/h in automatic control with ten cars,
// then stops the train with the air brake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

using orv::Shared;
using orvbench::UnitBench;

orvbench::BenchOptions Es5kDrive(const std::string& number = "001") {
  orvbench::BenchOptions o{.TypeCode = 23152,
                           .Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25},
                           .Train = {.Cars = 10},
                           .PressZWhenAsked = true,
                           .Settings = {{"LocNum", number}}};
  o.Invariants.Custom.push_back({"motor currents", 0, [] {
                                   for (int w = 1; w <= 8; ++w) {
                                     const float a = Shared(Wheelsets[static_cast<std::size_t>(w)].MotorCurrent);
                                     if (!(std::fabs(a) <= 1500))
                                       return "wheelset " + std::to_string(w) + " draws " + std::to_string(a) + " A";
                                   }
                                   return std::string();
                                 }});
  return o;
}

int ContactorsClosed() {
  int n = 0;
  for (std::size_t k = 1; k <= 8; ++k) n += (Shared(Wheelsets[k].Id) & 0xFF) == 1 ? 1 : 0;
  return n;
}

void DefineEs5kValues(UnitBench& bench) {
  bench.DefineValue("page", [] { return Shared(Es5kDisplayPage); });
  bench.DefineValue("panto1", [] { return Shared(Es5kPantographHeight1); });
  bench.DefineValue("panto2", [] { return Shared(Es5kPantographHeight2); });
  bench.DefineValue("kv", [] { return Shared(Es5kLineVoltage); });
  bench.DefineValue("ms1", [] { return Shared(Es5kMainSwitch1); });
  bench.DefineValue("ms2", [] { return Shared(Es5kMainSwitch2); });
  bench.DefineValue("setting", [] { return Shared(Es5kSpeedSetting); });
  bench.DefineValue("limit", [] { return Shared(Es5kCurrentLimit); });
  bench.DefineValue("contactors", [] { return ContactorsClosed(); });
  bench.DefineValue("fans", [] {
    return ElementById(131101).Flow + ElementById(131201).Flow + ElementById(131102).Flow + ElementById(131202).Flow;
  });
  bench.DefineValue("compressors", [] { return ElementById(131401).Flow + ElementById(131402).Flow; });
}

TEST(Es5kDrive, NoviceStartsDrivesAndStops) {
  UnitBench bench(Es5kDrive());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineEs5kValues(bench);
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("es5k")));

  // While accelerating the first motor draws what the limit allows; no trip.
  float most = 0;
  EXPECT_TRUE(bench.RunUntil(
      [&] {
        most = std::max(most, Shared(Wheelsets[1].MotorCurrent));
        return bench.SpeedKmh() >= 40;
      },
      90));
  EXPECT_GE(most, 300.0f);
  EXPECT_LE(most, 750.0f);
  EXPECT_EQ(Shared(Es5kMainSwitch1), 1);
  EXPECT_EQ(Shared(Es5kMainSwitch2), 1);

  // Ctrl+D: the controller to 0; the brake valve to service.
  bench.PressKeys("Ctrl+D");
  bench.RunFor(0.3);
  EXPECT_EQ(Shared(Es5kControllerPosition), 0.0f);
  for (int k = 0; k < 4; ++k) {
    bench.PressKeys("'");
    bench.RunFor(0.3);
  }
  EXPECT_TRUE(bench.RunUntil(
      [] { return Shared(LocoSections[1].Brake.BrakePipe.Pressure) < 4.5f && VolumePressure(17) > 1.0f; }, 15))
      << "brake pipe " << Shared(LocoSections[1].Brake.BrakePipe.Pressure);
  EXPECT_EQ(bench.Hint().find(LangText[165]), 0u) << bench.Hint();
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 120)) << bench.SpeedKmh();
  EXPECT_EQ(Shared(Es5kMainSwitch1), 1);
  EXPECT_EQ(Shared(Es5kMainSwitch2), 1);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

}  // namespace
