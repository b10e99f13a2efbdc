// The ChS4 as the program runs it on the unit bench: its real load, ready state, input and steps
// against the generated circuits, from a novice's start to traction, the hint line on the way,
// and the protective responses of the circuits with the pass counts they take.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4/chs4.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs4/chs4_bench_values.h"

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
  // The first notches: traction from the first whole notch, the train moves off.
  EXPECT_TRUE(bench.Drive({
      {0.0, "key hold A 0.3"},
      {0.0, "expect element 3380 flow = 1 within 1"},
      {0.0, "expect position = 1 within 2"},
      {0.0, "expect force > 0 within 2"},
      {3.0, "key hold A 0.3"},
      {6.0, "key hold A 0.3"},
      {6.0, "expect position = 3 within 2"},
      {6.0, "expect current 1 > 0 within 2"},
      {6.0, "expect current 6 > 0 within 2"},
      {6.0, "expect speed > 1 within 15"},
      {6.0, "expect element 6 closed for 15"},
  }));
  EXPECT_TRUE(bench.Breaches().empty());
}

// The unit's scripted drive (sim/locos/chs4/chs4.drive): a novice led by the hint line from the
// ready state to a train under way and back to a stand by the brake, every pass checked against
// the invariants, the load, the thermal elements and the breakers, and the schedule's sufficiency
// every ten passes.
TEST(Chs4LogicBench, ScriptedDriveFromTheReadyStateToAStandByTheBrake) {
  orvbench::BenchOptions options = Chs4Run();
  options.SufficiencyEvery = 10;
  options.Invariants.Custom.push_back({"the electrical load stays below 150", 0, [] {
                                         return ElectricalLoad < 150 ? std::string()
                                                                     : "load " + std::to_string(ElectricalLoad);
                                       }});
  options.Invariants.Custom.push_back({"no thermal element trips", 0, [] {
                                         for (int t = 1; t <= ThermalElementCount; ++t)
                                           if (ThermalElements[static_cast<std::size_t>(t)].State != 0)
                                             return "thermal element of element " +
                                                    std::to_string(
                                                        ThermalElements[static_cast<std::size_t>(t)].ElementId);
                                         return std::string();
                                       }});
  options.Invariants.Custom.push_back({"no breaker trips", 0, [] {
                                         for (int b = 1; b <= BreakerCount; ++b) {
                                           const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
                                           if (breaker.State != 1 || breaker.Armed != 1)
                                             return "breaker " + std::to_string(breaker.Id);
                                         }
                                         return std::string();
                                       }});
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  EXPECT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("chs4")));
  EXPECT_TRUE(bench.Breaches().empty());
}

// The safety device on and the reverser forward: the drum's notching relays may pick up. The
// drum's own circuit needs no line voltage.
void ReadyToNotch(orvbench::UnitBench& bench) {
  ASSERT_TRUE(bench.Drive({
      {0.0, "key press Shift+N"},
      {0.5, "key press W"},
      {0.5, "expect traction1 = 1 within 1"},
      {0.5, "expect traction2 = 1 within 1"},
      {0.5, "expect direction1 = 1 within 1"},
  }));
}

const char* HandleKey(int command) {
  switch (command) {
    case 1:
      return "A";
    case 2:
      return "Q";
    case -1:
      return "D";
    case -2:
      return "E";
    default:
      return nullptr;
  }
}

int NextDrum(int drum, int direction) {
  const int next = drum + 5 * direction;
  return next > 45 ? 10 : (next < 10 ? 45 : next);
}

// Puts the drum at rest at a position: handle at zero, the notching relays let go, then the drum
// and the controller where the case wants them, with the cams written at once.
void PlaceDrum(orvbench::UnitBench& bench, int drum, float position) {
  bench.PressKeys("A", 0.05);  // a latched E springs back through 1
  bench.RunPasses(1);
  Chs4DrumPosition = 10;
  LocoSections[1].ControllerPosition = 0;
  Chs4StepOutputs();
  bench.RunPasses(4);
  Chs4DrumPosition = drum;
  Chs4DrumLastPosition = drum;
  LocoSections[1].ControllerPosition = position;
  Chs4StepOutputs();
}

// The drum on its own circuit, by each handle command: from the rest positions, forward on 1 and
// 2, backward on -1 and -2, not at all on 0; under way it passes every position one step at a
// time in the command's direction, and let go anywhere it completes the notch and rests at 10 or
// 30, never leaving 0..32.
TEST(Chs4LogicBench, DrumFollowsEachCommandFromEveryPosition) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  ReadyToNotch(bench);
  bench.SetNormalRunning(false);  // placing the drum by hand is no normal running
  // Lets the drum run on until it stands three passes; it must step one position at a time in the
  // direction of the run and stop at a whole position one notch on.
  const auto rest = [&](const std::string& where, float p0, int direction, bool underWay) {
    int last = -1;
    int still = 0;
    for (int i = 0; i < 200 && still < 3; ++i) {
      const int before = Chs4DrumPosition.load();
      bench.RunPasses(1);
      const int now = Chs4DrumPosition.load();
      if (now != before) {
        EXPECT_EQ(now, NextDrum(before, direction)) << where << ": a step the wrong way or more than one";
      }
      still = now == last ? still + 1 : 0;
      last = now;
      const float p = LocoSections[1].ControllerPosition;
      ASSERT_GE(p, 0.0f) << where;
      ASSERT_LE(p, 32.0f) << where;
    }
    const float p = LocoSections[1].ControllerPosition;
    EXPECT_TRUE(last == 10 || last == 30) << where << ": rests at " << last;
    EXPECT_EQ(p, std::floor(p)) << where << ": rests between notches at " << p;
    // The notch under way is completed; let go in its last quarter, while the handle's contact
    // still closes for a pass, the drum may take the next notch too.
    if (direction > 0) {
      const float next = std::min(32.0f, std::floor(p0) + 1);
      EXPECT_TRUE(p == next || (underWay && p == std::min(32.0f, next + 1))) << where << ": rests at P " << p;
    } else {
      const float next = std::max(0.0f, std::ceil(p0) - 1);
      EXPECT_TRUE(p == next || (underWay && p == std::max(0.0f, next - 1))) << where << ": rests at P " << p;
    }
  };
  // From rest.
  for (auto [drum, p0] : {std::pair{10, 0.0f}, std::pair{30, 1.0f}, std::pair{10, 12.0f}, std::pair{30, 13.0f},
                          std::pair{30, 31.0f}, std::pair{10, 32.0f}}) {
    for (int command : {1, 2, -1, -2, 0}) {
      const std::string where =
          "from drum " + std::to_string(drum) + " at P " + std::to_string(p0) + ", handle " + std::to_string(command);
      PlaceDrum(bench, drum, p0);
      const int direction = command > 0 ? 1 : (command < 0 ? -1 : 0);
      const bool blocked = direction == 0 || (direction > 0 && p0 >= 32) || (direction < 0 && p0 <= 0);
      const char* key = HandleKey(command);
      if (key) bench.KeyDown(orvbench::KeyCode(key));
      int passes = 0;
      while (passes < 8 && Chs4DrumPosition.load() == drum) {
        bench.RunPasses(1);
        ++passes;
      }
      if (blocked) {
        EXPECT_EQ(Chs4DrumPosition.load(), drum) << where;
        EXPECT_EQ(LocoSections[1].ControllerPosition, p0) << where;
      } else {
        EXPECT_EQ(Chs4DrumPosition.load(), NextDrum(drum, direction)) << where;
        EXPECT_LE(passes, 4) << where << ": the first step waits for the handle's contact, the relay and the valve";
      }
      if (key) bench.KeyUp(orvbench::KeyCode(key));
      if (command == -2) bench.PressKeys("D", 0.05);  // E is latched: D lets it go
      if (!blocked) rest(where, p0, direction, false);
    }
  }
  // Under way: the handle let go after each of the eight steps of an up run and of a down run.
  for (int direction : {1, -1}) {
    for (int stop = 1; stop <= 8; ++stop) {
      const std::string where =
          std::string(direction > 0 ? "up" : "down") + " run let go after " + std::to_string(stop) + " steps";
      PlaceDrum(bench, 10, 12.0f);
      const char* key = direction > 0 ? "Q" : "D";
      bench.KeyDown(orvbench::KeyCode(key));
      int steps = 0;
      for (int i = 0; i < 40 && steps < stop; ++i) {
        const int before = Chs4DrumPosition.load();
        bench.RunPasses(1);
        if (Chs4DrumPosition.load() != before) {
          EXPECT_EQ(Chs4DrumPosition.load(), NextDrum(before, direction)) << where;
          EXPECT_EQ(bench.Element(356134).Contact, 1) << where << ": the slow-rotation relay let go under way";
          ++steps;
        }
      }
      bench.KeyUp(orvbench::KeyCode(key));
      rest(where, LocoSections[1].ControllerPosition, direction, true);
    }
  }
}

// A tap of A: one notch, its four steps four passes from the first to the last (a pass waits at
// the change of the valve pattern); the slow-rotation relay holds throughout.
TEST(Chs4LogicBench, OneNotchTakesFourPasses) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  ReadyToNotch(bench);
  for (int notch = 1; notch <= 6; ++notch) {
    const float p0 = LocoSections[1].ControllerPosition;
    const int start = Chs4DrumPosition.load();
    bench.KeyDown(orvbench::KeyCode("A"));
    std::vector<int> drums;
    bool relayHeld = true;
    int firstStepAt = 0, arrivedAt = 0;
    for (int i = 0; i < 12; ++i) {
      if (i == 3) bench.KeyUp(orvbench::KeyCode("A"));
      bench.RunPasses(1);
      relayHeld = relayHeld && bench.Element(356134).Contact == 1;
      if (drums.empty() ? Chs4DrumPosition.load() != start : drums.back() != Chs4DrumPosition.load()) {
        drums.push_back(Chs4DrumPosition.load());
        if (drums.size() == 1) firstStepAt = i;
        arrivedAt = i;
      }
    }
    const std::vector<int> up = start == 10 ? std::vector<int>{15, 20, 25, 30} : std::vector<int>{35, 40, 45, 10};
    EXPECT_EQ(drums, up) << "notch " << notch;
    EXPECT_EQ(arrivedAt - firstStepAt, 4) << "notch " << notch << ": passes from the first step to the next position";
    EXPECT_EQ(LocoSections[1].ControllerPosition, p0 + 1) << "notch " << notch;
    EXPECT_TRUE(relayHeld) << "notch " << notch << ": 356134 opened";
  }
  // Q held runs on: one step a pass at most, a notch every six passes (the four steps and a pass
  // at each of the two changes of the valve pattern).
  bench.KeyDown(orvbench::KeyCode("Q"));
  bench.RunPasses(4);
  const float p0 = LocoSections[1].ControllerPosition;
  int last = Chs4DrumPosition.load();
  for (int i = 0; i < 24; ++i) {
    bench.RunPasses(1);
    const int now = Chs4DrumPosition.load();
    EXPECT_TRUE(now == last || now == NextDrum(last, 1)) << "pass " << i << ": " << last << " to " << now;
    last = now;
  }
  EXPECT_EQ(LocoSections[1].ControllerPosition, p0 + 4);
  bench.KeyUp(orvbench::KeyCode("Q"));
  EXPECT_TRUE(bench.Breaches().empty());
}

// By air the controller stays within 0 and 32: Q held at the top, E latched at the bottom.
TEST(Chs4LogicBench, ControllerStaysWithinItsPositionsByAir) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  ReadyToNotch(bench);
  bench.SetNormalRunning(false);
  PlaceDrum(bench, 30, 31);
  bench.KeyDown(orvbench::KeyCode("Q"));
  bench.RunPasses(40);
  bench.KeyUp(orvbench::KeyCode("Q"));
  EXPECT_EQ(LocoSections[1].ControllerPosition, 32.0f);
  EXPECT_EQ(Chs4DrumPosition.load(), 10);
  PlaceDrum(bench, 30, 1);
  bench.PressKeys("E", 0.1);
  bench.RunPasses(40);
  EXPECT_EQ(LocoSections[1].ControllerPosition, 0.0f);
  EXPECT_EQ(Chs4DrumPosition.load(), 10);
  EXPECT_EQ(CabControls[static_cast<std::size_t>(ControlIndexOf(34021))].Position, -2) << "E stays latched";
}

// A novice's start to a locomotive ready to notch: brake valve to running, main switch,
// pantograph 2, compressors, the brake valve's cock, the safety device, fans, reverser forward,
// independent brake released.
void DriveToTraction(orvbench::UnitBench& bench) {
  ASSERT_TRUE(bench.Drive({
      {0.5, "key press '"},
      {1.0, "key hold Shift+P 0.5"},
      {1.0, "expect element 6 closed within 1.5"},
      {3.0, "key press Shift+O"},
      {3.0, "expect element 15 energised within 4"},
      {8.0, "key press Shift+R"},
      {8.5, "key press Shift+C"},
      {9.0, "key press Shift+L"},
      {9.5, "key press Shift+N"},
      {10.0, "key press Shift+F"},
      {10.0, "expect element 37112 closed within 3"},
      {13.5, "key press W"},
      {13.5, "expect element 55 energised within 1"},
      {15.0, "key press ["},
      {15.5, "key press ["},
      {16.0, "key press ["},
      {16.5, "key press ["},
      {17.0, "expect element 6 closed"},
  }));
}

// The governor runs both compressors from below 7.5 bar until the main reservoir passes 9.0.
TEST(Chs4LogicBench, CompressorsKeepTheMainReservoirBetweenTheGovernorPressures) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DriveToTraction(bench);
  TAirCock& drain = AirCocks[static_cast<std::size_t>(AirCockIndexOf(9991))];
  drain.Open = 1;
  ASSERT_TRUE(bench.RunUntil([&] { return bench.Pressure(902) < 7.5; }, 120));
  drain.Open = 0;
  EXPECT_TRUE(
      bench.RunUntil([&] { return bench.Element(2430).Potential == 1 && bench.Element(2480).Potential == 1; }, 1));
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Element(43012).Contact == 0; }, 120)) << bench.Pressure(902);
  EXPECT_GT(bench.Pressure(902), 9.0);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Element(2430).Potential == 0; }, 1));
  EXPECT_TRUE(bench.Breaches().empty());
}

// Passes until the main switch opens (at most `limit` + 10); the count.
int PassesUntilMainSwitchOpens(orvbench::UnitBench& bench, int limit) {
  int passes = 0;
  while (bench.Element(6).Contact == 1 && passes < limit + 10) {
    bench.RunPasses(1);
    ++passes;
  }
  return passes;
}

// The protective chains answer the logic's and the driver's doings, each within its count of
// passes; the invariants hold after every pass.
TEST(Chs4LogicBench, DoorOpenedUnderVoltageOpensTheMainSwitch) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Door, 1));
  ASSERT_TRUE(bench.RunUntil([&] { return bench.Element(3281).Contact == 0; }, 3));
  EXPECT_LE(PassesUntilMainSwitchOpens(bench, 5), 5);
  bench.RunPasses(1);
  EXPECT_EQ(bench.Element(3810).Flow, 1);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs4LogicBench, SecondaryWindingFaultTripsWithTheProtectionHint) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  bench.InjectFault(20, 2);
  bool hint = false;
  int passes = 0;
  while (bench.Element(6).Contact == 1 && passes < 20) {
    bench.RunPasses(1);
    ++passes;
    hint = hint || (bench.Element(85234).Contact == 1 && bench.Hint().find(LangText[180]) != std::string::npos);
  }
  EXPECT_LE(passes, 6);
  bench.RunPasses(1);
  hint = hint || bench.Hint().find(LangText[180]) != std::string::npos;
  EXPECT_TRUE(hint) << "hint 180 while the protection relay holds: " << bench.Hint();
}

// At a standstill with the brakes on, notching up drives a motor current above its overload
// limit: the overload contact opens the main switch through the protection relay.
TEST(Chs4LogicBench, MotorOverloadOpensTheMainSwitch) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  for (int i = 0; i < 4; ++i) {  // the independent brake holds the train
    bench.PressKeys("]", 0.1);
    bench.RunFor(0.3);
  }
  bench.RunFor(3);
  const std::uint32_t contacts[] = {250112, 260112, 270112, 270212, 260212, 250212};
  const auto overloaded = [&]() -> std::uint32_t {
    for (std::uint32_t id : contacts)
      if (bench.Element(id).Contact == 1) return id;
    return 0;
  };
  bench.KeyDown(orvbench::KeyCode("Q"));
  ASSERT_TRUE(bench.RunUntil([&] { return overloaded() != 0; }, 40)) << "P " << LocoSections[1].ControllerPosition;
  bench.KeyUp(orvbench::KeyCode("Q"));
  const std::uint32_t contact = overloaded();
  int wheelset = 0;
  for (int k = 1; k <= 6; ++k)
    if (static_cast<std::uint32_t>(Wheelsets[static_cast<std::size_t>(k)].MotorElementId) == contact) wheelset = k;
  ASSERT_GT(wheelset, 0);
  EXPECT_GT(Wheelsets[static_cast<std::size_t>(wheelset)].MotorCurrent,
            Wheelsets[static_cast<std::size_t>(wheelset)].MotorParameter);
  bool hint = false;
  int passes = 0;
  while (bench.Element(6).Contact == 1 && passes < 10) {
    bench.RunPasses(1);
    ++passes;
    hint = hint || bench.Hint().find(LangText[180]) != std::string::npos;
  }
  EXPECT_LE(passes, 3) << "overload contact " << contact;
  bench.RunPasses(1);
  hint = hint || bench.Hint().find(LangText[180]) != std::string::npos;
  EXPECT_TRUE(hint) << bench.Hint();
  // Back to zero and the main switch closed again.
  EXPECT_TRUE(bench.Drive({
      {0.0, "key press E"},
      {0.0, "expect position = 0 within 20"},
      {20.0, "key hold Shift+P 0.5"},
      {20.0, "expect element 6 closed within 2"},
  }));
  EXPECT_TRUE(bench.Breaches().empty());
}

// Cock 996 closed while the drum turns: it stands between its positions, and the slow-rotation
// relay opens the main switch.
class Chs4StalledDrum : public ::testing::TestWithParam<int> {};

TEST_P(Chs4StalledDrum, TripsThroughTheSlowRotationRelay) {
  const int stopAt = GetParam();
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  if (stopAt >= 35) {
    bench.PressKeys("A", 0.3);
    ASSERT_TRUE(bench.RunUntil([] { return Chs4DrumPosition.load() == 30; }, 3));
    bench.RunPasses(3);
  }
  bench.KeyDown(orvbench::KeyCode("Q"));
  ASSERT_TRUE(bench.RunUntil([] { return Chs4DrumPosition.load() == GetParam(); }, 3));
  bench.KeyUp(orvbench::KeyCode("Q"));
  AirCocks[static_cast<std::size_t>(AirCockIndexOf(996))].Open = 0;
  int passes = 0;
  while (bench.Element(356134).Contact == 1 && passes < 10) {
    bench.RunPasses(1);
    ++passes;
  }
  EXPECT_LE(passes, 3);
  EXPECT_LE(PassesUntilMainSwitchOpens(bench, 4), 4);
  EXPECT_EQ(Chs4DrumPosition.load(), stopAt);
  EXPECT_TRUE(bench.Breaches().empty());
}

INSTANTIATE_TEST_SUITE_P(Chs4LogicBench, Chs4StalledDrum, ::testing::Values(15, 25, 35, 45));

TEST(Chs4LogicBench, FansMustRunAboveTheFirstNotch) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  bench.PressKeys("F");  // fans off
  ASSERT_TRUE(bench.RunUntil([&] { return bench.Element(2390).Potential == 0; }, 1));
  for (int notch = 1; notch <= 2; ++notch) {
    bench.PressKeys("A", 0.3);
    ASSERT_TRUE(bench.RunUntil([] { return Chs4DrumPosition.load() != 10 && Chs4DrumPosition.load() != 30; }, 2));
    ASSERT_TRUE(bench.RunUntil([] { return Chs4DrumPosition.load() == 10 || Chs4DrumPosition.load() == 30; }, 2));
    EXPECT_EQ(bench.Element(6).Contact, 1) << "notch " << notch << ": the first notches go without fans";
  }
  EXPECT_EQ(LocoSections[1].ControllerPosition, 2.0f);
  // Above P 1 the fan relay's delay runs out and 37112 opens the main switch.
  ASSERT_TRUE(bench.RunUntil([&] { return bench.Element(37112).Contact == 0; }, 7));
  EXPECT_LE(PassesUntilMainSwitchOpens(bench, 5), 5);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs4LogicBench, EmergencyBrakeOpensTheMainSwitchThroughThePipePressure) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  for (int i = 0; i < 6; ++i) {  // to the emergency position
    bench.PressKeys("'", 0.1);
    bench.RunFor(0.3);
  }
  ASSERT_EQ(BrakeValvePosition, 6);
  ASSERT_TRUE(bench.RunUntil([&] { return bench.Element(37712).Contact == 0; }, 10));
  EXPECT_LT(bench.Pressure(377), 3.8);
  EXPECT_LE(PassesUntilMainSwitchOpens(bench, 5), 5);
  EXPECT_TRUE(bench.Breaches().empty());
}

TEST(Chs4LogicBench, SafetyDeviceWithoutItsSupplyVentsTheBrakePipe) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs4Values(bench);
  DriveToTraction(bench);
  ASSERT_EQ(bench.Element(150).Potential, 1);
  const double pipe = LocoSections[1].Brake.BrakePipe.Pressure;
  ASSERT_GT(pipe, 4.5);
  ASSERT_TRUE(bench.Click(orvbench::PageObject::Breaker, 15010));
  ASSERT_TRUE(bench.RunUntil([&] { return bench.Element(150).Potential == 0; }, 2));
  // The valve's chamber drains, then the valve vents the pipe.
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure < 2.5f; }, 20))
      << LocoSections[1].Brake.BrakePipe.Pressure;
}

TEST(Chs4LogicBench, ShortBehindABreakerTripsItAfterFortyOnePasses) {
  orvbench::UnitBench bench(Chs4Run());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DriveToTraction(bench);
  const std::int32_t fed = bench.PinOf(404), ret = bench.PinOf(999);
  ASSERT_GT(fed, 0);
  ASSERT_GT(ret, 0);
  bench.SetNormalRunning(false);  // the short puts current on the breaker on purpose
  const TBreaker& breaker = Breakers[static_cast<std::size_t>(BreakerIndex[3480])];
  bench.AddJumper(fed, ret);
  int passes = 0;
  while (breaker.State == 1 && breaker.Armed == 1 && passes < 60) {
    bench.RunPasses(1);
    ++passes;
  }
  EXPECT_GE(passes, 41);
  EXPECT_LE(passes, 43);
  EXPECT_EQ(breaker.State * breaker.Armed, 0);
}

}  // namespace
