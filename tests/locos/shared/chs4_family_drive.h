#pragma once
// The ChS4 family's drive on the unit bench, as the ChS4 and the ChS4 KVR run it alike: a novice
// led by the hint line from the ready state to a passenger train of ten cars under way at P 14,
// power off and a stop by a service reduction (or the same without hints, as a professional).
// Everything between the keys and the wheels is the unit's own logic and circuits; the random
// draws come from a fixed seed (the loads' reseeds from the clock are ignored), so a run repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "tests/locos/bench/unit_bench.h"

namespace orvtest::chs4family {

// What the whole run must keep: the main switch closed once closed, no breaker tripped, nothing
// overheated, the battery's charge not falling once the charger runs.
struct RunWatch {
  bool mainSwitchClosed = false;
  bool charging = false;
  float charge = 0;
  std::vector<int> breakers;  // on and armed at the last pass, by index
};

inline orvbench::BenchOptions DriveOptions(std::uint16_t typeCode, const std::shared_ptr<RunWatch>& watch) {
  orvbench::BenchOptions o;
  o.TypeCode = typeCode;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Train = {.Cars = 10};
  o.PressZWhenAsked = true;
  o.SufficiencyEvery = 10;
  o.Settings = {{"TMPressure", "5.0"}, {"Adhesion", "0.28"}};
  o.Invariants.NeverFlow2 = {15, 20, 22, 823, 50, 51, 52, 53, 54, 55, 8012, 8034, 8056, 8156, 8134, 81120};
  o.Invariants.StayOpen = {8, 145, 146};
  o.Invariants.NeverBothClosed = {{25112, 25212}};
  o.Invariants.Custom.push_back({"the main switch stays closed once closed", 6, [watch] {
                                   if (ElementById(6).Contact == 1) watch->mainSwitchClosed = true;
                                   return watch->mainSwitchClosed && ElementById(6).Contact == 0 ? "it opened"
                                                                                                 : std::string();
                                 }});
  o.Invariants.Custom.push_back({"no breaker trips", 0, [watch] {
                                   // A breaker found on and armed never goes off or disarmed; the
                                   // ones a run starts with off may be switched on.
                                   std::vector<int>& was = watch->breakers;
                                   was.resize(static_cast<std::size_t>(BreakerCount) + 1, 0);
                                   std::string tripped;
                                   for (int b = 1; b <= BreakerCount; ++b) {
                                     const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
                                     const int now = breaker.State == 1 && breaker.Armed == 1 ? 1 : 0;
                                     if (was[static_cast<std::size_t>(b)] == 1 && now == 0)
                                       tripped += " " + std::to_string(breaker.Id);
                                     was[static_cast<std::size_t>(b)] = now;
                                   }
                                   return tripped.empty() ? tripped : "breakers" + tripped;
                                 }});
  o.Invariants.Custom.push_back({"nothing overheats", 0, [] {
                                   return OverheatCount == 0 ? std::string()
                                                             : "OverheatCount " + std::to_string(OverheatCount);
                                 }});
  o.Invariants.Custom.push_back({"the battery charge does not fall while charging", 0, [watch] {
                                   const float charge = LocoSections[1].Charge;
                                   if (!watch->charging) {
                                     watch->charge = charge;
                                     return std::string();
                                   }
                                   const bool fell = charge < watch->charge - 1e-4f;
                                   watch->charge = std::max(watch->charge, charge);
                                   return fell ? "charge " + std::to_string(charge) : std::string();
                                 }});
  return o;
}

// Every draw from one seeded sequence; the loads' reseeds leave it alone.
inline void SeededDraws(std::uint32_t seed) {
  auto generator = std::make_shared<std::mt19937>(seed);
  SetRandomStub({[generator](std::int32_t n) {
                   return static_cast<std::int32_t>((*generator)() % static_cast<std::uint32_t>(n));
                 },
                 [] {}});
}

class Chs4FamilyDrive : public ::testing::Test {
 protected:
  void TearDown() override { SetRandomStub({}); }

  // The hint line ends in the keys of its next step.
  static bool HintIs(const orvbench::UnitBench& bench, int entry, const std::string& keys = "") {
    const std::string line = bench.Hint(), text = LangText[static_cast<std::size_t>(entry)];
    return !text.empty() && line.find(text) != std::string::npos && line.ends_with(keys);
  }

  // Rows 0 to 7: from the start to a train ready to notch. A novice is led by the hints.
  void Start(orvbench::UnitBench& bench, bool hints) {
    const auto hint = [&](int entry, const std::string& keys) {
      if (hints) {
        EXPECT_TRUE(HintIs(bench, entry, keys)) << "at " << bench.When() << ": " << bench.Hint();
      }
    };
    ASSERT_TRUE(bench.Drive({
        {0.2, "expect element 809 energised"},
        {0.2, "expect element 823 energised"},
        {0.2, "expect element 822 energised"},
        {0.2, "expect element 3800 flow = 1"},
        {0.2, "expect element 500 energised"},
        {0.2, "expect element 3810 flow = 0"},
        {0.2, "expect drum = 10"},
        {0.2, "expect position = 0"},
        {0.2, "expect element 3490 flow = 1"},
        {0.2, "expect element 3403 flow = 1"},
    }));
    if (hints) {
      EXPECT_TRUE(HintIs(bench, 166)) << bench.Hint();
    }
    ASSERT_TRUE(bench.Drive({{0.0, "key press '"}, {0.0, "expect valve = 1 within 0.3"}}));
    bench.RunPasses(2);
    hint(172, " Shift+P");
    ASSERT_TRUE(bench.Drive({
        {0.0, "key hold Shift+P 0.5"},
        {0.0, "expect element 3750 flow = 1 within 0.5"},
        {0.0, "expect element 62 flow = 1 within 0.6"},
        {0.0, "expect element 6 closed within 0.9"},
        {1.2, "expect element 61 flow = 1"},
        {1.2, "expect element 3782 flow = 1"},
        {1.2, "expect control 368 = 1"},
    }));
    hint(170, " Shift+O");
    ASSERT_TRUE(bench.Drive({
        {0.0, "key press Shift+O"},
        {0.0, "expect element 3990 flow = 1 within 0.5"},
        {0.0, "expect element 2 closed within 2"},
        {0.0, "expect element 15 energised within 2.2"},
        {0.0, "expect linevoltage in 26 28 within 2.5"},
        {0.0, "expect element 80312 energised within 4"},
        {4.5, "expect charging >= 0"},
    }));
    EXPECT_TRUE(bench.Element(25112).Contact == 1 || bench.Element(25212).Contact == 1);
    charging_ = true;
    if (hints) {
      EXPECT_TRUE(bench.Hint().ends_with(" Shift+R")) << bench.Hint();
    }
    ASSERT_TRUE(bench.Drive({
        {0.0, "expect charging >= 0 for 240"},
        {0.0, "key press Shift+R"},
        {0.5, "key press Shift+C"},
        {1.0, "key press Shift+L"},
        {1.5, "key press Shift+N"},
        {1.5, "expect element 150 energised within 0.5"},
        {1.5, "expect pressure 902 >= 9.0 within 60"},
        {2.5, "expect element 6 closed"},
    }));
    hint(162, " W");
    ASSERT_TRUE(bench.Drive({
        {0.0, "key press Shift+F"},
        {0.0, "expect element 2390 energised within 2"},
        {0.0, "expect element 2470 energised within 2"},
        {0.0, "expect element 4850 flow = 0 within 2"},
        {0.0, "expect element 4860 flow = 0 within 2"},
        {0.0, "expect element 4870 flow = 0 within 2"},
        {0.0, "expect element 37112 closed within 2.5"},
        {3.0, "key press W"},
        {3.0, "expect direction1 = 1 within 0.5"},
        {3.0, "expect direction2 = 1 within 0.5"},
        {3.0, "expect traction1 = 1 within 0.5"},
        {3.0, "expect traction2 = 1 within 0.5"},
        {3.0, "expect element 50 energised within 0.5"},
        {3.0, "expect element 51 energised within 0.5"},
        {3.0, "expect element 52 energised within 0.5"},
        {3.0, "expect element 53 energised within 0.5"},
        {3.0, "expect element 54 energised within 0.5"},
        {3.0, "expect element 55 energised within 0.5"},
    }));
    if (hints) {
      EXPECT_TRUE(HintIs(bench, 161)) << bench.Hint();
    }
    ASSERT_TRUE(bench.Drive({
        {0.0, "key press ["},
        {0.5, "key press ["},
        {1.0, "key press ["},
        {1.5, "key press ["},
        {2.0, "expect pressure 9111 < 0.15 within 20"},
        {2.0, "expect pressure 9116 < 0.15 within 20"},
    }));
    if (hints) {
      EXPECT_TRUE(HintIs(bench, 160)) << bench.Hint();
    }
  }

  // Row 8: Q held to P 5, then taps of A whenever wheelset 1's current falls below 1000 A, up to
  // P 14; the currents stay within 0 .. 1300 A.
  void Notch(orvbench::UnitBench& bench) {
    const auto position = [] { return LocoSections[1].ControllerPosition; };
    bool transit = false;
    int firstPowered = -1;
    const auto watch = [&] {
      transit = transit || bench.Element(3380).Flow == 1;
      if (firstPowered < 0 && position() >= 0.5f) firstPowered = bench.Passes();
      if (firstPowered >= 0 && bench.Passes() > firstPowered + 1) {
        EXPECT_GT(TotalTractionForce, 0) << bench.When();
      }
      for (int w : {1, 6}) {
        const double current = Wheelsets[static_cast<std::size_t>(w)].MotorCurrent;
        EXPECT_GE(current, 0) << "wheelset " << w << " " << bench.When();
        EXPECT_LE(current, 1300) << "wheelset " << w << " " << bench.When();
      }
    };
    bench.KeyDown(orvbench::KeyCode("Q"));
    for (int i = 0; i < 200 && position() < 5; ++i) {
      bench.RunPasses(1);
      watch();
    }
    bench.KeyUp(orvbench::KeyCode("Q"));
    ASSERT_EQ(position(), 5.0f) << bench.When();
    const double firstNotch = bench.Time();
    while (position() < 14 && bench.Time() < firstNotch + 120) {
      if (Wheelsets[1].MotorCurrent < 1000) {
        const float p = position();
        bench.KeyDown(orvbench::KeyCode("A"));
        for (int i = 0; i < 3; ++i) {
          bench.RunPasses(1);
          watch();
        }
        bench.KeyUp(orvbench::KeyCode("A"));
        for (int i = 0; i < 20 && position() < p + 1; ++i) {
          bench.RunPasses(1);
          watch();
        }
      }
      bench.RunPasses(1);
      watch();
    }
    EXPECT_EQ(position(), 14.0f) << bench.When();
    EXPECT_TRUE(transit) << "the drum-moving lamp never lit";
    EXPECT_TRUE(bench.RunUntil(
        [&] {
          watch();
          return bench.SpeedKmh() >= 20;
        },
        std::max(0.0, firstNotch + 60 - bench.Time())))
        << "speed " << bench.SpeedKmh() << " km/h " << bench.When();
  }

  // Row 9: power off, a service reduction to 4.3 bar, lap, to a stand.
  void Stop(orvbench::UnitBench& bench) {
    const float p = LocoSections[1].ControllerPosition;
    // A notch down takes six passes: four steps of the drum and a pass at each of the two changes
    // of its valves' pattern.
    bench.PressKeys("E");
    EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].ControllerPosition == 0; }, (6 * p + 2) * 0.1 + 0.2))
        << "P " << LocoSections[1].ControllerPosition << " " << bench.When();
    bench.PressKeys("D");
    bench.RunPasses(3);
    for (int i = 0; i < 8 && BrakeValvePosition < 5; ++i) {
      bench.PressKeys("'", 0.1);
      bench.RunPasses(3);
    }
    EXPECT_EQ(BrakeValvePosition, 5);
    EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure <= 4.3; }, 20)) << bench.When();
    for (int i = 0; i < 4 && BrakeValvePosition > 3; ++i) {
      bench.PressKeys(";", 0.1);
      bench.RunPasses(3);
    }
    EXPECT_EQ(BrakeValvePosition, 3);
    EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 60)) << bench.SpeedKmh() << " km/h";
    EXPECT_EQ(bench.Element(6).Contact, 1);
  }

  std::shared_ptr<RunWatch> watch_ = std::make_shared<RunWatch>();
  bool& charging_ = watch_->charging;
};

}  // namespace orvtest::chs4family
