// The VL80T driven on the unit bench by its own logic and circuits: from the novice state the
// driver follows the hint line (brake valve, control circuits, pantographs, main breakers,
// splitter and compressors, key cock, safety device, the fans), takes the light locomotive up to
// 20 km/h with both drums running up and holding as the current allows, and brakes it to a stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/vl80t/vl80t.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/drive_steps.h"

namespace {

using orvbench::DriveLine;
using orvbench::PageObject;
using orvbench::UnitBench;

// Whether every breaker must be on (the cold start clicks them on first).
bool gBreakersOn = true;

orvbench::BenchOptions Vl80tRun(const std::string& number) {
  orvbench::BenchOptions o;
  o.TypeCode = Vl80tTypeCode;
  o.Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25};
  o.Train = {.Cars = 0};
  o.CabSignalCode = 3;
  o.PressZWhenAsked = true;
  o.Settings = {{"LocNum", number}};
  // The traction motors and the breakers' coils never lie on a load-free return path.
  o.Invariants.NeverFlow2 = {14101, 14201, 14301, 14401, 14102, 14202, 14302,
                             14402, 4101,  4102,  4201,  4202,  24501, 24502};
  o.Invariants.Custom = {
      // The ready state switches every breaker on.
      {"no breaker trips", 0,
       [] {
         for (int i = 1; gBreakersOn && i <= BreakerCount; ++i)
           if (Breakers[static_cast<std::size_t>(i)].State == 0 || Breakers[static_cast<std::size_t>(i)].Armed == 0)
             return "breaker " + std::to_string(Breakers[static_cast<std::size_t>(i)].Id) + " tripped";
         return std::string();
       }},
  };
  return o;
}

void DefineVl80tValues(UnitBench& bench) {
  bench.DefineValue("drum1", [] { return double(orv::Shared(LocoSections[1].ControllerPosition)); });
  bench.DefineValue("drum2", [] { return double(orv::Shared(LocoSections[2].ControllerPosition)); });
  bench.DefineValue("valve", [] { return double(BrakeValvePosition); });
  bench.DefineValue("line", [] { return double(orv::Shared(LocoSections[1].LineVoltage)); });
  bench.DefineValue("pantograph1", [] { return LocoSections[1].PantographSymbols[0].Raised; });
  bench.DefineValue("pantograph2", [] { return LocoSections[2].PantographSymbols[0].Raised; });
}

// From the ready state to the released brakes with the reverser forward (rows 0 to 7); the
// professional sees no hints.
std::vector<DriveLine> StartUp(bool hints = true) {
  std::vector<DriveLine> lines = {
      {0.0, "key press '"},
      {0.3, "expect valve = 1"},
      {0.3, "expect hint 177 within 1"},
      {1.5, "key press Shift+5"},
      {1.5, "expect control 22413 = 1 within 0.5"},
      {1.5, "expect hint 170 within 1"},
      {3.0, "key press Shift+U"},
      {3.5, "key press Shift+O"},
      {3.5, "expect element 24501 flow = 1 within 1"},
      {3.5, "expect element 24502 flow = 1 within 1"},
      {3.5, "expect element 11 closed within 10"},
      {3.5, "expect element 12 closed within 10"},
      {3.5, "expect pantograph1 > 0.99 within 10"},
      {3.5, "expect pantograph2 > 0.99 within 10"},
      {3.5, "expect hint 172 within 10"},
      {14.0, "key press Shift+P"},
      {14.5, "key hold K 1"},
      {14.5, "expect element 41 closed within 1.5"},
      {14.5, "expect element 42 closed within 1.5"},
      {16.0, "expect element 41 closed for 2"},
      {16.0, "expect line > 20 within 1"},
      {16.0, "expect hint 189 within 1"},
      {18.5, "key press Shift+T"},
      {18.5, "expect element 231801 flow = 1 within 2"},
      {18.5, "expect element 1831 flow >= 1 within 2"},
      {18.5, "expect hint 168 within 2"},
      {21.0, "key press Shift+C"},
      {21.0, "expect hint 167 within 1"},
      {22.5, "key press Shift+L"},
      {22.5, "expect hint 164 within 1"},
      {24.0, "key press Shift+N"},
      {24.0, "expect hint 174 within 2"},
      {26.0, "key press Shift+J"},
      {26.0, "expect hint 171 within 1"},
      {27.5, "expect element 113112 closed for 10"},
      {27.5, "expect element 41 closed for 10"},
      {27.5, "key press Shift+F"},
      {28.5, "key press Shift+R"},
      {29.5, "key press Shift+6"},
      {30.5, "key press Shift+Y"},
      {38.0, "expect element 143101 closed"},
      {38.0, "expect element 143201 closed"},
      {38.0, "expect element 143301 closed"},
      {38.0, "expect element 143401 closed"},
      {38.0, "expect element 143102 closed"},
      {38.0, "expect element 143402 closed"},
      {38.0, "expect hint 162"},
      {38.5, "key press W"},
      {38.5, "expect control 1212 = 1 within 0.5"},
      {38.5, "expect hint 161 within 1"},
      {39.5, "key press ["},
      {40.0, "key press ["},
      {40.5, "key press ["},
      {41.0, "key press ["},
      {41.5, "key press ["},
      {42.0, "expect pressure 17 < 0.2 within 30"},
      {42.0, "expect hint 160 within 30"},
  };
  if (!hints) std::erase_if(lines, [](const DriveLine& l) { return l.Step.find("hint") != std::string::npos; });
  return lines;
}

// The controller at АП (A held) while wheelset 1 draws less than 700 A, else at ФП (Ctrl+Q):
// both drums climb together until 20 km/h.
void DriveUpTo20(UnitBench& bench) {
  const double start = bench.Time();
  bench.KeyDown(orvbench::KeyCode("A"));
  ASSERT_TRUE(bench.Drive({{0.0, "expect control 1214 = 6 within 2"}, {0.0, "expect drum1 > 1 within 4"}}, "АП"));
  bool holding = false;
  while (bench.SpeedKmh() < 20 && bench.Time() - start < 60) {
    const bool over = Wheelsets[1].MotorCurrent >= 700;
    if (over && !holding) {
      bench.KeyUp(orvbench::KeyCode("A"));
      bench.PressKeys("Ctrl+Q");
    } else if (!over && holding) {
      bench.KeyDown(orvbench::KeyCode("A"));
    }
    holding = over;
    bench.RunFor(0.2);
    EXPECT_NEAR(LocoSections[1].ControllerPosition, LocoSections[2].ControllerPosition, 0.01) << bench.When();
    EXPECT_EQ(bench.Element(41).Contact, 1) << bench.When();
    if (bench.Element(41).Contact != 1) break;
    for (std::size_t w : {std::size_t{1}, std::size_t{8}})
      EXPECT_LE(Wheelsets[w].MotorCurrent, 1400.0f) << bench.When() << " wheelset " << w;
  }
  bench.KeyUp(orvbench::KeyCode("A"));
  EXPECT_GE(bench.SpeedKmh(), 20.0) << "20 km/h within 60 s of the first notch";
  for (std::size_t w : {std::size_t{1}, std::size_t{8}})
    EXPECT_GE(Wheelsets[w].MotorCurrent, 1.0f) << "wheelset " << w << " draws";
}

// The drum down fast (D held, БВ) to 0, a service reduction of 0.6 bar, lap: a stand within 60 s.
void BrakeToStand(UnitBench& bench) {
  bench.KeyDown(orvbench::KeyCode("D"));
  ASSERT_TRUE(bench.RunUntil([] { return LocoSections[1].ControllerPosition <= 0.0f; }, 30)) << "the drum runs down";
  bench.KeyUp(orvbench::KeyCode("D"));
  orvbench::ServiceBrakeToStand(bench, 0.6);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_GT(bench.Pressure(17), 0.8);
  EXPECT_EQ(bench.Element(41).Contact, 1);
}

TEST(Vl80tDrive, NoviceStartsDrivesAndStops) {
  UnitBench bench(Vl80tRun("001"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineVl80tValues(bench);
  ASSERT_TRUE(bench.Drive(StartUp(), "start-up"));
  DriveUpTo20(bench);
  BrakeToStand(bench);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// The equipped locomotive: Shift+V switches the electro-pneumatic brake's supply on.
TEST(Vl80tDrive, EquippedLocomotiveFeedsTheEptLine) {
  UnitBench bench(Vl80tRun("1422"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  ASSERT_EQ(EquipmentVariant, 1);
  DefineVl80tValues(bench);
  ASSERT_TRUE(bench.Drive(StartUp(), "start-up"));
  ASSERT_TRUE(bench.Drive({{0.0, "expect element 8963 dead"},
                           {0.1, "key press Shift+V"},
                           {0.1, "expect control 8192 = 1 within 0.5"},
                           {0.1, "expect element 8963 energised within 1"}},
                          "EPT"));
  DriveUpTo20(bench);
  BrakeToStand(bench);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// The locomotive with the integrated safety device starts, drives and stops the same way.
TEST(Vl80tDrive, IntegratedSafetyDeviceDrive) {
  UnitBench bench(Vl80tRun("1155"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  ASSERT_EQ(KlubInstalled, 1);
  DefineVl80tValues(bench);
  ASSERT_TRUE(bench.Drive(StartUp(), "start-up"));
  DriveUpTo20(bench);
  BrakeToStand(bench);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

// The cold locomotive of professional mode: every breaker is switched on and both handbrakes
// released by a click on their pages, the panel switches that start at random are set as the
// ready state sets them, and the compressors charge the main reservoir from its 7.0 on the way.
TEST(Vl80tDrive, ProfessionalStartsColdByClicks) {
  orvbench::BenchOptions o = Vl80tRun("001");
  o.Novice = false;
  o.Seed = 7;
  gBreakersOn = false;
  UnitBench bench(o);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineVl80tValues(bench);
  EXPECT_NEAR(bench.Pressure(8), 7.0, 0.1);

  for (int i = 1; i <= BreakerCount; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    if (b.State != 1) {
      ASSERT_TRUE(bench.Click(PageObject::Breaker, b.Id));
    }
  }
  for (std::uint32_t id : {1u, 8u})
    if (Handbrakes[HandbrakeIndex[id]].Applied != 0) {
      ASSERT_TRUE(bench.Click(PageObject::Handbrake, id));
    }
  for (std::uint32_t id :
       {1101u, 1102u, 22715u, 22725u, 22717u, 22727u, 22719u, 22729u, 22611u, 22621u, 22613u, 22623u, 22615u, 22625u})
    if (CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position != 1) {
      ASSERT_TRUE(bench.Click(PageObject::Control, id));
    }
  // The clicks queue; the drive ends when the last one is done.
  ASSERT_TRUE(bench.Drive({{0.0, "expect control 1101 = 1 within 60"}}, "clicks"));
  bench.RunFor(0.5);
  for (int i = 1; i <= BreakerCount; ++i) EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1) << i;
  for (std::uint32_t id : {1u, 8u}) EXPECT_EQ(Handbrakes[HandbrakeIndex[id]].Applied, 0) << id;
  gBreakersOn = true;

  ASSERT_TRUE(bench.Drive(StartUp(false), "start-up"));
  EXPECT_GT(bench.Pressure(8), 7.5) << "the compressors charge the main reservoir";
  DriveUpTo20(bench);
  BrakeToStand(bench);
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

}  // namespace
