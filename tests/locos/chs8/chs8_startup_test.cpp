// The ChS8 started on the unit bench with its own load, ready state, logic and circuits, the cab
// controls set directly: the drums settle, the main switches close on their holding coils, the
// pantograph brings the line to both sections, the converters and fans run, the reverser turns
// the bogies, and the controller takes both drums round in step until the train moves and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs8/chs8_bench_run.h"

namespace {

using orvbench::UnitBench;
using orvtest::chs8::Chs8BenchRun;
using orvtest::chs8::DefineChs8Values;

// Both drums and set points as they stand: every rest of the controller leaves them equal.
struct Drums {
  int One, Two;
  float Set1, Set2;
};
Drums Now() {
  return {Chs8DrumPhase1, Chs8DrumPhase2, orv::Shared(LocoSections[1].ControllerPosition),
          orv::Shared(LocoSections[2].ControllerPosition)};
}

// The drums come round to their rest and the set points to 0 at once after the start.
std::vector<orvbench::DriveLine> DrumsAtRest() {
  return {
      {0.0, "expect drum1 = 10 within 0.2"},
      {0.0, "expect drum2 = 10 within 0.2"},
      {0.0, "expect set1 = 0 within 0.2"},
      {0.0, "expect set2 = 0 within 0.2"},
  };
}

TEST(Chs8StartUp, FromTheReadyStateToAMovingTrainAndBack) {
  UnitBench bench(Chs8BenchRun("001", 0));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs8Values(bench);

  EXPECT_TRUE(bench.Drive(DrumsAtRest()));

  // The control circuits and the main switches' button: both main switches close with no line
  // and stay on their holding coils.
  EXPECT_TRUE(bench.Drive({
      {0.0, "control 3681 1"},
      {0.0, "key hold K 1"},  // the main switches' push button
      {1.0, "expect kv1 = 0"},
      {1.0, "expect element 60001 closed within 1"},
      {1.0, "expect element 60002 closed within 1"},
      {2.0, "expect element 60001 closed for 3"},
      {2.0, "expect element 60002 closed for 3"},
  }));

  // The pantograph: both sections on the line, the converters, the contactors and the fans.
  EXPECT_TRUE(bench.Drive({
      {0.0, "control 3971 1"},
      {0.0, "expect pant2 > 0.7 within 10"},
      {0.0, "expect element 151 energised within 10"},
      {0.0, "expect element 152 energised within 10"},
      {0.0, "expect kv1 in 26 29 within 10"},
      {0.0, "expect kv2 in 26 29 within 10"},
  }));
  EXPECT_TRUE(bench.Drive({
      {0.0, "expect unipuls1 = 1 within 5"},
      {0.0, "expect unipuls2 = 1 within 5"},
      {0.0, "expect element 42001 flow >= 1 within 5"},
      {0.0, "expect element 42002 flow >= 1 within 5"},
      {0.0, "expect element 43701 flow >= 1 within 5"},
      {0.0, "expect element 43702 flow >= 1 within 5"},
      {0.0, "expect element 43801 flow >= 1 within 5"},
      {0.0, "expect element 43802 flow >= 1 within 5"},
      {0.0, "expect element 43901 flow >= 1 within 5"},
      {0.0, "expect element 43902 flow >= 1 within 5"},
      {5.0, "expect element 60001 closed for 30"},
      {5.0, "expect element 60002 closed for 30"},
  }));

  // The reverser forward: the bogies turn and the line contactors' valves close.
  EXPECT_TRUE(bench.Drive({
      {0.0, "control 34031 0"},
      {0.0, "expect bogie1 = 1 within 3"},
      {0.0, "expect bogie2 = 1 within 3"},
      {0.0, "expect bogie3 = 1 within 3"},
      {0.0, "expect bogie4 = 1 within 3"},
      {0.0, "expect element 28011 closed within 3"},
      {0.0, "expect element 29011 closed within 3"},
      {0.0, "expect element 29021 closed within 3"},
      {0.0, "expect element 28021 closed within 3"},
      {0.0, "expect element 28022 closed within 3"},
      {0.0, "expect element 29022 closed within 3"},
      {0.0, "expect element 29012 closed within 3"},
      {0.0, "expect element 28012 closed within 3"},
  }));

  // Brakes off (the driver's valve to train, the independent valve released); then the
  // controller at 2 takes both drums round in step, +1 a half-turn.
  EXPECT_TRUE(bench.Drive({
      {0.0, "key press '"},
      {0.5, "key press ["},
      {1.0, "key press ["},
      {1.5, "key press ["},
      {2.0, "key press ["},
      {2.0, "expect pressure 91212 < 0.2 within 30"},
      {2.0, "expect pressure 91278 < 0.2 within 30"},
  }));

  // The safety device on: without it the drums are notched down whatever the controller says.
  bench.SetControl(1505, 1);
  bench.RunPasses(2);
  bench.KeyDown('Q');  // the controller at 2 while Q is held
  int lastDrum = Chs8DrumPhase1;
  int halfTurns = 0;
  const bool up = bench.RunUntil(
      [&] {
        const Drums d = Now();
        if (d.One != lastDrum) {
          lastDrum = d.One;
          if (d.One == 10 || d.One == 30) ++halfTurns;
        }
        EXPECT_LE(std::abs(d.Set1 - d.Set2), 0.25f) << "the drums drift apart at " << bench.Time() << " s";
        return d.Set1 >= 4 && d.Set2 >= 4;
      },
      120);
  ASSERT_TRUE(up) << "set points " << Now().Set1 << ", " << Now().Set2;
  EXPECT_EQ(halfTurns, 4);
  bench.KeyUp('Q');
  bench.RunPasses(3);
  {
    const Drums d = Now();
    EXPECT_EQ(d.One, d.Two);
    EXPECT_EQ(d.Set1, d.Set2);
    // The drums finish the step they are in and stop at a rest position.
    EXPECT_GE(d.Set1, 4.0f);
    EXPECT_LE(d.Set1, 4.5f);
    EXPECT_EQ(std::fmod(d.Set1, 0.5f), 0.0f);
  }
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() > 1.0; }, 60)) << "the train stands";

  bench.PressKeys("E");  // -2 latches
  EXPECT_TRUE(bench.RunUntil(
      [] {
        const Drums d = Now();
        return d.Set1 == 0 && d.Set2 == 0;
      },
      120));
  bench.RunPasses(3);
  EXPECT_EQ(Now().Set1, 0.0f);
  EXPECT_EQ(Now().Set2, 0.0f);
  EXPECT_TRUE(bench.Breaches().empty());
}

// Two runs in one process: the second starts as clean as the first (the drums at rest, no relay
// latched), and its main switches close on their button as well, after a first run that left
// the drums turned, the protection latched and the switches closed.
TEST(Chs8StartUp, ASecondRunInOneProcessStartsClean) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    UnitBench bench(Chs8BenchRun("001", 0));
    ASSERT_TRUE(bench.Start()) << bench.Error();
    DefineChs8Values(bench);
    EXPECT_TRUE(bench.Drive(DrumsAtRest()));
    EXPECT_TRUE(bench.Drive({
        {0.0, "control 3681 1"},
        {0.0, "key hold K 1"},
        {0.0, "expect element 60001 closed within 2"},
        {0.0, "expect element 60002 closed within 2"},
        {2.0, "expect element 60001 closed for 2"},
        {2.0, "expect element 60002 closed for 2"},
    }));
    // The first run leaves the unit's state well away from a fresh one: both drums turned on.
    if (run == 1) {
      Chs8DrumPhase1 = Chs8DrumPhase2 = Chs8LastDrumPhase = 25;
      Chs8UnipulsOn1 = Chs8UnipulsOn2 = 1;
      Chs8VoltmeterValue = 27.5f;
      Chs8LoadNeedle = 500;
    }
  }
}

}  // namespace
