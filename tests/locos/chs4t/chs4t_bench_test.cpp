// The ChS4T on the unit bench: the program's own start-up loads it (type 621) and makes it ready,
// the process ticks, passes and train dynamics run as in the program, with the unit's own logic,
// air and circuits. The driver's controls are set phase by phase and each phase ends in a line of
// the phase table (which of the watched elements carry current), with the invariants of normal
// running after every pass and the schedule's sufficiency at the end of every phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "sim/locos/shared/unit_tables.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/sound/fake_sound_sink.h"

namespace {

// The unit's own variables live for the process, as in the program: each bench starts from a
// fresh process's values.
orvbench::BenchOptions Chs4tRun() {
  Chs4tResetLogicVariables();
  orvbench::BenchOptions o;
  o.TypeCode = 621;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.PressZWhenAsked = true;
  o.Settings = {{"LocNum", "001"}};
  o.Invariants.NeverFlow2 = {15, 20, 22, 823};
  o.Invariants.StayOpen = {1517, 1518, 15215, 15226};
  return o;
}

const std::vector<std::uint32_t> kWatched = {3800,  3750,  61,    62,    3980, 3990, 1580, 1590, 3510, 3520, 3561,
                                             31311, 31322, 71211, 71212, 50,   51,   52,   53,   54,   55};

// The watched elements' Flow, one digit each, in the order of kWatched.
std::string PhaseLine() {
  std::string line;
  for (std::uint32_t id : kWatched) line += static_cast<char>('0' + ElementById(id).Flow);
  return line;
}

TEST(Chs4tBench, PhaseTableFromReadyToNotchingAndBack) {
  orvbench::UnitBench bench(Chs4tRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  // Controls set by the bench, keys held or let go (the handle and the main-switch handle spring
  // back by the unit's input), passes run, then the watched line, the drum, the controller and the
  // main switch as the phase leaves them.
  struct Phase {
    const char* name;
    std::vector<std::pair<std::uint32_t, int>> controls;
    std::vector<const char*> keysDown, keysUp;
    int passes;
    const char* line;  // 3800 3750 61 62 3980 3990 1580 1590 3510 3520 3561 31311 31322 71211 71212 50..55
    int drum;
    float controller;
    int mainSwitch;
  };
  const std::vector<Phase> phases = {
      {"ready", {}, {}, {}, 5, "100000000010011000000", 10, 0, 0},
      {"368 at 1", {{368, 1}}, {}, {}, 3, "111000000010011000000", 10, 0, 0},
      {"Shift+P: 368 at 2", {}, {"Shift", "P"}, {}, 2, "111100000010011000000", 10, 0, 0},
      {"368 back at 1", {}, {}, {"P", "Shift"}, 10, "111000000010011000000", 10, 0, 1},
      {"pantograph 2", {{402, 1}}, {}, {}, 40, "111001000010011000000", 10, 0, 1},
      {"compressors", {{418, 2}, {420, 2}}, {}, {}, 5, "111001000010011000000", 10, 0, 1},
      {"safety device", {{1505, 1}}, {}, {}, 5, "111001000010011000000", 10, 0, 1},
      {"reverser forward", {{3401, 0}}, {}, {}, 10, "111001000011111000000", 10, 0, 1},
      {"Q held", {}, {"Q"}, {}, 12, "111001001011111000000", 40, 1.5f, 1},
      {"Q let go", {}, {}, {"Q"}, 30, "111001000011111000000", 10, 2.0f, 1},
      {"E", {}, {"E"}, {}, 80, "111001000011111000000", 10, 0, 1},
  };
  for (const Phase& p : phases) {
    for (const auto& [id, position] : p.controls) bench.SetControl(id, position);
    for (const char* k : p.keysDown) bench.KeyDown(orvbench::KeyCode(k));
    for (const char* k : p.keysUp) bench.KeyUp(orvbench::KeyCode(k));
    bench.RunPasses(p.passes);
    EXPECT_EQ(PhaseLine(), p.line) << p.name;
    EXPECT_EQ(Chs4tDrumPosition.load(), p.drum) << p.name;
    EXPECT_EQ(LocoSections[1].ControllerPosition, p.controller) << p.name;
    EXPECT_EQ(ElementById(6).Contact, p.mainSwitch) << p.name;
    const orvbench::ScheduleCheck check = bench.CheckScheduleSufficiency();
    EXPECT_TRUE(check.Sufficient()) << p.name << ": " << check.Text();
  }
  bench.KeyUp(orvbench::KeyCode("E"));
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

void DefineChs4tValues(orvbench::UnitBench& bench) {
  bench.DefineValue("drum", [] { return double(Chs4tDrumPosition.load()); });
  bench.DefineValue("position", [] { return double(LocoSections[1].ControllerPosition); });
  bench.DefineValue("direction1", [] { return double(Bogies[1].Direction); });
  bench.DefineValue("direction2", [] { return double(Bogies[2].Direction); });
  bench.DefineValue("traction1", [] { return double(Bogies[1].TractionEnabled); });
  bench.DefineValue("traction2", [] { return double(Bogies[2].TractionEnabled); });
  bench.DefineValue("linevoltage", [] { return double(LocoSections[1].LineVoltage); });
  bench.DefineValue("raised1", [] { return double(LocoSections[1].PantographSymbols[0].Raised); });
  bench.DefineValue("raised2", [] { return double(LocoSections[1].PantographSymbols[1].Raised); });
  bench.DefineValue("valve", [] { return double(BrakeValvePosition); });
  bench.DefineValue("mainswitchsound", [&bench] { return double(bench.Sound().Slots[20].Plays); });
}

// The drive of a light locomotive on a level AC line under a green cab signal, from the ready
// state: each of the driver's actions as the hint line asks for it, the first notches by Q held to
// controller position 10, and a stop by the driver's brake. Everything between the keys and the
// wheels is the unit's own logic, air and circuits; the invariants hold on every pass.
void DriveToAStop(orvbench::UnitBench& bench, bool hints, bool openValveCock = true) {
  DefineChs4tValues(bench);
  std::vector<orvbench::DriveLine> start = {
      {0.0, "expect drum = 10"},
      {0.0, "expect position = 0"},
      {0.0, "expect element 3800 flow = 1 within 0.3"},
      {0.0, "expect element 3403 flow = 1 within 0.3"},
      {0.5, "key press '"},
      // The main switch without line voltage: 368 to 1, to its top position, back to 1.
      {1.0, "key hold Shift+P 0.5"},
      {1.0, "expect element 3750 flow = 1 within 0.4"},
      {1.0, "expect element 62 flow = 1 within 0.6"},
      {1.0, "expect element 6 closed within 0.9"},
      {2.0, "expect element 6 closed for 60"},
      {2.0, "expect control 368 = 1"},
      {2.0, "expect element 61 flow = 1"},
      {2.0, "expect element 62 flow = 0"},
      {2.0, "expect mainswitchsound >= 1"},
      // Pantograph 2 alone.
      {3.0, "key press Shift+O"},
      {3.0, "expect control 402 = 1 within 0.2"},
      {3.0, "expect element 3990 flow = 1 within 0.5"},
      {3.0, "expect element 3980 flow = 0 for 5"},
      {3.0, "expect raised2 > 0.6 within 5"},
      {3.0, "expect linevoltage > 20 within 5"},
      {3.0, "expect element 8511 closed within 5.5"},
      {8.5, "expect raised1 = 0"},
      // Compressors, the brake valve's cock, the safety device.
      {9.0, "key press Shift+R"},
      {9.5, "key press Shift+C"},
      {10.0, "expect element 2430 flow = 1 within 0.5"},
      {10.0, "expect element 2480 energised within 0.5"},
      {11.0, "key press Shift+N"},
      {11.0, "expect control 1505 = 1 within 0.2"},
      // The reverser forward, the independent brake released.
      {12.0, "key press W"},
      {12.0, "expect control 3401 = 0 within 0.2"},
      {12.0, "expect direction1 = 1 within 1"},
      {12.0, "expect direction2 = 1 within 1"},
      {12.0, "expect traction1 = 1 within 1"},
      {12.0, "expect traction2 = 1 within 1"},
      {13.0, "key press ["},
      {13.5, "key press ["},
      {14.0, "key press ["},
      {14.5, "key press ["},
      {15.0, "expect pressure 9111 < 0.2 within 20"},
      {15.0, "expect pressure 9116 < 0.2 within 20"},
      {35.0, "settled"},
  };
  if (openValveCock) start.push_back({10.5, "key press Shift+L"});
  if (hints) {
    for (orvbench::DriveLine l : std::vector<orvbench::DriveLine>{
             {0.5, "expect hint 172 within 0.3"},
             {2.5, "expect hint 170"},
             {8.5, "expect hint 168"},
             {9.3, "expect hint 168"},
             {10.2, "expect hint 167"},
             {10.7, "expect hint 164"},
             {11.5, "expect hint 162"},
             {15.0, "expect hint 160 within 20"},
         })
      start.push_back(l);
  }
  std::stable_sort(start.begin(), start.end(),
                   [](const orvbench::DriveLine& a, const orvbench::DriveLine& b) { return a.Time < b.Time; });
  ASSERT_TRUE(bench.Drive(start));

  // Q held to controller position 10: the drum runs round, the slow-rotation relay's contact stays
  // closed, the train moves off.
  bench.KeyDown(orvbench::KeyCode("Q"));
  const double firstNotch = bench.Time();
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].ControllerPosition >= 10; }, 30));
  bench.KeyUp(orvbench::KeyCode("Q"));
  EXPECT_TRUE(bench.Drive({
      {0.0, "expect element 35667 closed for 20"},
      {0.0, "expect element 6 closed for 20"},
      {2.0, "expect current 1 in 1 1200"},
      {2.0, "expect current 6 in 1 1200"},
  }));
  EXPECT_TRUE(bench.RunUntil([] { return SpeedKmh >= 20; }, 60 - (bench.Time() - firstNotch)));

  // Power off by E, then a service reduction of 0.6 bar and lap: the stand, the main switch held.
  EXPECT_TRUE(bench.Drive({
      {0.0, "key down E"},
      {0.0, "expect position = 0 within 15"},
      {0.0, "expect element 6 closed for 80"},
  }));
  bench.KeyUp(orvbench::KeyCode("E"));
  const float pipe = LocoSections[1].Brake.BrakePipe.Pressure;
  for (int k = 0; k < 4 && BrakeValvePosition < 5; ++k) bench.PressKeys("'", 0.1), bench.RunFor(0.2);
  EXPECT_EQ(BrakeValvePosition, 5);
  EXPECT_TRUE(bench.RunUntil([&] { return LocoSections[1].Brake.BrakePipe.Pressure <= pipe - 0.6f; }, 20));
  for (int k = 0; k < 4 && BrakeValvePosition > 2; ++k) bench.PressKeys(";", 0.1), bench.RunFor(0.2);
  EXPECT_EQ(BrakeValvePosition, 2);
  EXPECT_TRUE(bench.Drive({
      {0.0, "expect speed < 0.5 within 60"},
      {0.0, "expect element 6 closed for 60"},
      {0.0, "expect pressure 377 > 3.8 for 60"},
      {10.0, "expect pressure 9111 > 0.8 within 50"},
  }));
}

TEST(Chs4tBench, NoviceDrivesOffAndStopsByTheHints) {
  orvbench::UnitBench bench(Chs4tRun());
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DriveToAStop(bench, true);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// What the ready state does, done by the mouse on a locomotive as its load leaves it: breakers on
// (but the lamp panel's), doors shut, the cocks of the pages open (but the drains and vents), the
// switches of the ready state at their positions, the handbrakes off.
void MakeReadyByMouse(orvbench::UnitBench& bench) {
  // Each click is let finish before the next state is read.
  const auto click = [&bench](orvbench::PageObject kind, std::uint32_t id) {
    bench.Click(kind, id);
    bench.RunFor(0.8);
  };
  for (int pass = 0; pass < 2; ++pass)
    for (int b = 1; b <= BreakerCount; ++b) {
      const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
      if (breaker.Id != 5650 && (breaker.State != 1 || breaker.Armed != 1))
        click(orvbench::PageObject::Breaker, breaker.Id);
    }
  for (int d = 1; d <= DoorCount; ++d)
    if (Doors[static_cast<std::size_t>(d)].Closed != 1)
      click(orvbench::PageObject::Door, static_cast<std::uint32_t>(d));
  // The end cock of a light locomotive shut, the driver's valve cock open to charge the brake pipe
  // (the main switch holds only above 3.8 bar); the speed relay's feed as found.
  const std::vector<std::uint32_t> shut = {9712, 9713, 9991, 9993, 99913, 99911, 1002, 1021, 9932, 9931, 99912};
  for (int c = 1; c <= AirCockCount; ++c) {
    const TAirCock& cock = AirCocks[static_cast<std::size_t>(c)];
    if (cock.Page == 0 || cock.Id == 10013) continue;
    const int wanted = std::find(shut.begin(), shut.end(), cock.Id) != shut.end() ? 0 : 1;
    for (int k = 0; k <= cock.MaxState && cock.Open != wanted; ++k) click(orvbench::PageObject::Cock, cock.Id);
    EXPECT_EQ(cock.Open, wanted) << "cock " << cock.Id;
  }
  const std::vector<std::pair<std::uint32_t, int>> controls = {{807, 2}, {1503, 0}, {330, 0},  {31, 1},
                                                               {32, 1},  {35, 1},   {36, 1},   {201, 1},
                                                               {560, 0}, {1506, 1}, {1507, 1}, {8191, 1}};
  for (const auto& [id, position] : controls) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(ControlIndexOf(id))];
    for (int k = 0; k < 12 && c.Position != position; ++k) click(orvbench::PageObject::Control, id);
    EXPECT_EQ(c.Position, position) << "control " << id;
  }
  for (const Chs4tHandbrakeRow& row : Chs4tHandbrakes)
    if (Handbrakes[static_cast<std::size_t>(HandbrakeIndex[row.Id])].Applied != 0)
      click(orvbench::PageObject::Handbrake, row.Id);
  // The chamber's door of page 9 covers the whole page: opened, it leaves a strip at the page's
  // right edge that the bench's pointer does not reach. It is shut as the ready state shuts it.
  for (int d = 1; d <= DoorCount; ++d) {
    TDoor& door = Doors[static_cast<std::size_t>(d)];
    if (door.Closed == 1) continue;
    EXPECT_EQ(door.Page, 9) << "door " << d << " stays open";
    door.Closed = 1;
    if (door.InterlockElementId > 0) ElementById(door.InterlockElementId).Contact = 1;
  }
  EXPECT_TRUE(bench.RunUntil([] { return LocoSections[1].Brake.BrakePipe.Pressure > 4.8f; }, 60));
  for (int b = 1; b <= BreakerCount; ++b) {
    const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
    if (breaker.Id != 5650) {
      EXPECT_TRUE(breaker.State == 1 && breaker.Armed == 1) << "breaker " << breaker.Id;
    }
  }
  for (int h = 1; h <= HandbrakeCount; ++h) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, 0);
}

TEST(Chs4tBench, ColdLocomotiveReadiedByMouseDrivesOffAndStops) {
  orvbench::BenchOptions options = Chs4tRun();
  options.Novice = false;
  options.Seed = 7;
  orvbench::UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  MakeReadyByMouse(bench);
  DriveToAStop(bench, false, false);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

}  // namespace
