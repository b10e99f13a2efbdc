// The ChS4 as the program runs it on the unit bench: its real load, ready state, input and steps
// against the generated circuits, from a novice's start to traction, the hint line on the way,
// and the protective responses of the circuits with the pass counts they take.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4/chs4_logic.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

orvbench::BenchOptions Chs4Run() {
  orvbench::BenchOptions o;
  o.TypeCode = 523;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Train = {.Cars = 10};
  o.PressZWhenAsked = true;
  o.Invariants.NeverFlow2 = {15, 20, 22, 823, 50, 51, 52, 53, 54, 55, 8012, 8034, 8056, 8156, 8134, 81120};
  o.Invariants.StayOpen = {8, 145, 146};
  o.Invariants.NeverBothClosed = {{25112, 25212}};
  return o;
}

void DefineChs4Values(orvbench::UnitBench& bench) {
  bench.DefineValue("drum", [] { return double(Chs4DrumPosition.load()); });
  bench.DefineValue("position", [] { return double(LocoSections[1].ControllerPosition); });
  bench.DefineValue("direction1", [] { return double(Bogies[1].Direction); });
  bench.DefineValue("direction2", [] { return double(Bogies[2].Direction); });
  bench.DefineValue("traction1", [] { return double(Bogies[1].TractionEnabled); });
  bench.DefineValue("traction2", [] { return double(Bogies[2].TractionEnabled); });
}

TEST(Chs4LogicBench, NoviceStartSettlesTheDrumAtZero) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  EXPECT_TRUE(bench.Drive({
      {0.0, "expect drum = 10 within 0.1"},
      {0.0, "expect position = 0 within 0.1"},
      {0.3, "expect element 809 energised"},
      {0.3, "expect element 823 energised"},
      {0.3, "expect element 822 energised"},
      {0.3, "expect element 3800 flow = 1"},
      {0.3, "expect element 500 energised"},
      {0.3, "expect element 3810 flow = 0"},
      {0.3, "expect element 3490 flow = 1"},
      {0.3, "expect element 3403 flow = 1"},
      {0.3, "expect hint 166"},
  }));
  EXPECT_TRUE(bench.Breaches().empty());
}

// The hint line leads a novice through the start, each keyed action moves its control, and the
// circuits answer: main switch, pantograph, auxiliary machines, the safety device, the reverser.
TEST(Chs4LogicBench, NoviceFollowsTheHintsToTraction) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  const auto hintEnds = [&](const std::string& key) {
    const std::string line = bench.Hint();
    return line.size() >= key.size() && line.compare(line.size() - key.size(), key.size(), key) == 0;
  };
  EXPECT_TRUE(bench.Drive({
      {0.0, "expect hint 166"},
      {0.5, "key press '"},
      {0.6, "expect hint 172 within 0.3"},
  }));
  EXPECT_TRUE(hintEnds(" Shift+P")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({
      {0.0, "key hold Shift+P 0.5"},
      {0.0, "expect element 3750 flow = 1 within 0.4"},
      {0.0, "expect element 62 flow = 1 within 0.5"},
      {0.0, "expect element 6 closed within 1.0"},
      {1.0, "expect element 61 flow = 1"},
      {1.0, "expect element 3782 flow = 1 within 0.3"},
      {1.0, "expect control 368 = 1"},
      {1.5, "expect hint 170"},
  }));
  EXPECT_TRUE(hintEnds(" Shift+O")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({
      {0.0, "key press Shift+O"},
      {0.0, "expect element 3990 flow = 1 within 0.5"},
      {0.0, "expect element 2 closed within 3"},
      {0.0, "expect element 15 energised within 3.2"},
      {3.5, "expect element 80312 energised within 1"},
      {3.5, "expect element 6 closed"},
      {4.5, "expect hint 168"},
  }));
  EXPECT_TRUE(hintEnds(" Shift+R")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({{0.0, "key press Shift+R"}, {0.5, "expect hint 168"}}));
  EXPECT_TRUE(hintEnds(" Shift+C")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({{0.0, "key press Shift+C"}, {0.5, "expect hint 167"}}));
  EXPECT_TRUE(hintEnds(" Shift+L")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({{0.0, "key press Shift+L"}, {0.5, "expect hint 164"}}));
  EXPECT_TRUE(hintEnds(" Shift+N")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({
      {0.0, "key press Shift+N"},
      {0.0, "expect element 150 energised within 0.5"},
      {1.0, "expect hint 162"},
  }));
  EXPECT_TRUE(hintEnds(" W")) << bench.Hint();
  EXPECT_TRUE(bench.Drive({
      {0.0, "key press Shift+F"},
      {0.0, "expect element 4850 flow = 0 within 2.5"},
      {0.0, "expect element 37112 closed within 2.5"},
      {3.0, "key press W"},
      {3.0, "expect direction1 = 1 within 0.6"},
      {3.0, "expect direction2 = 1 within 0.6"},
      {3.0, "expect traction1 = 1 within 0.6"},
      {3.0, "expect traction2 = 1 within 0.6"},
      {3.0, "expect element 50 energised within 0.8"},
      {3.0, "expect element 55 energised within 0.8"},
      {4.0, "expect hint 161"},
      {4.0, "key press ["},
      {4.5, "key press ["},
      {5.0, "key press ["},
      {5.5, "key press ["},
      {6.0, "expect cylinder < 0.15 within 20"},
      {6.0, "expect hint 160 within 20"},
  }));
  std::printf("HINT [%s] speed %f p %f\n", bench.Hint().c_str(), bench.SpeedKmh(), LocoSections[1].ControllerPosition);
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
