// The VL80T on the unit bench: the program's own start-up loads it (type 880) and makes it ready,
// the process ticks, passes and train dynamics run as in the program, and the contacts the unit's
// logic writes come from the logic's stand-in (the row's equipment step). The driver's switches
// are thrown in the order of a start, phase by phase, with the bench's invariants checked after
// every pass and the schedule's sufficiency at the end of every phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "sim/core/sim_state.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/vl80t/vl80t_logic_stand_in.h"

namespace {

vl80ttest::Vl80tLogicStandIn* gLogic = nullptr;

void StandInEquipmentStep() {
  if (gLogic) gLogic->BeforePass();
}

TEST(Vl80tBench, FromReadyToBothDrumsDriving) {
  const TLocoUnit* real = FindLocoUnit(880);
  ASSERT_NE(real, nullptr);
  TLocoUnit row = *real;
  row.StepEquipment = &StandInEquipmentStep;
  vl80ttest::Vl80tLogicStandIn logic;
  gLogic = &logic;

  const std::vector<std::uint32_t> motors = {14101, 14201, 14301, 14401, 14102, 14202, 14302, 14402};
  std::vector<std::uint32_t> protectedElements = motors;
  for (std::uint32_t id : {4101u, 4102u, 4201u, 4202u, 24501u, 24502u, 12501u, 12502u, 12401u, 12402u})
    protectedElements.push_back(id);
  orvbench::UnitBench bench({.TypeCode = 880,
                             .Unit = &row,
                             .Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25},
                             .Settings = {{"LocNum", "001"}},
                             .Invariants = {.NeverFlow2 = protectedElements}});
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_EQ(CircuitElementCount, 1100 + 2);
  bench.DefineValue("drum1", [] { return double(LocoSections[1].ControllerPosition); });
  bench.DefineValue("drum2", [] { return double(LocoSections[2].ControllerPosition); });

  std::vector<orvbench::DriveLine> drive = {
      // Ready: the batteries feed the section buses, nothing draws.
      {0.0, "expect element 1501 potential = 1 within 1"},
      {0.0, "expect element 1502 potential = 1 within 1"},
      {0.0, "expect element 3155 dead"},
      // Control circuits on: the breaker-off lamps light.
      {0.1, "control 22413 1"},
      {0.1, "expect element 13301 flow = 1 within 0.5"},
      {0.1, "expect element 30101 flow = 1 within 0.5"},
      {0.1, "expect element 30201 flow = 1 within 0.5"},
      // The pantograph valves, the pantographs rise (the train dynamics closes 11 and 12).
      {1.0, "control 2235 1"},
      {1.0, "control 2239 1"},
      {1.0, "expect element 24501 flow = 1 within 0.5"},
      {1.0, "expect element 24502 flow = 1 within 0.5"},
      {1.0, "expect element 11 closed within 4"},
      {1.0, "expect element 12 closed within 4"},
      {5.0, "expect element 101 dead"},
      {5.0, "settled"},
      {0.9, "settled"},
      // The main breakers: hold coils on the hold wire, the closing coils while K is held.
      {5.1, "control 2231 1"},
      {5.1, "expect element 4101 flow = 1 within 0.5"},
      {5.1, "expect element 4102 flow = 1 within 0.5"},
      {5.6, "expect element 4201 flow = 0"},
      {5.6, "key hold K 0.9"},  // K, a push button, held
      {5.6, "expect element 4201 flow = 1 within 0.5"},
      {5.6, "expect element 4202 flow = 1 within 0.5"},
      {6.5, "expect element 41 closed within 1"},
      {6.5, "expect element 42 closed within 1"},
      {8.0, "expect element 4201 flow = 0"},
      {8.0, "expect element 101 energised"},
      {8.0, "expect element 30101 flow = 0"},
      {8.0, "settled"},
      // The phase splitters, then the compressors and the fans.
      {8.1, "control 2241 1"},
      {8.1, "expect element 12501 flow = 1 within 0.5"},
      {8.1, "expect element 12502 flow = 1 within 0.5"},
      {8.1, "expect element 231801 flow = 1 within 3"},
      {8.1, "expect element 231802 flow = 1 within 3"},
      {11.0, "settled"},
      {11.1, "control 2243 1"},
      {11.1, "expect element 12401 flow = 1 within 1"},
      {11.1, "expect element 141201 flow = 1 within 2"},
      {11.1, "expect element 141202 flow = 1 within 2"},
      {13.0, "control 2245 1"},
      {14.0, "control 2247 1"},
      {15.0, "control 2249 1"},
      {16.0, "control 22411 1"},
      {16.0, "expect element 12701 flow = 1 within 1"},
      {16.0, "expect element 12702 flow = 1 within 1"},
      {16.0, "expect element 143401 flow = 1 within 3"},
      {16.0, "expect element 143402 flow = 1 within 3"},
      {19.5, "expect element 41 closed"},
      {19.5, "settled"},
      // The drum's servo supply and the reverser: no motor current at position 0.
      {19.6, "control 22311 1"},
      {19.6, "control 1212 1"},
      {21.0, "expect element 191411 flow = 0"},
      {21.0, "expect element 14101 flow = 0"},
      {21.0, "settled"},
      // Automatic run up: both drums climb together, every motor carries current.
      // АП is held only while A is held: from РП one step up.
      {21.1, "control 1214 5"},
      {21.1, "key down A"},
      {21.1, "expect element 20601 flow = 1 within 0.5"},
      {21.1, "expect element 20602 flow = 1 within 0.5"},
      {21.1, "expect element 191411 flow = 1 within 0.5"},
      {21.1, "expect element 191412 flow = 1 within 0.5"},
      {21.1, "expect drum1 > 3 within 5"},
      {26.0, "settled"},
      // Held: the drum finishes its step and stops, the motors stay on.
      {26.1, "key up A"},
      {26.1, "control 1214 4"},
      {26.1, "expect element 191411 flow = 0 within 2"},
      {28.5, "settled"},
      // Fast down to 0.
      // БВ is held only while D is held: from 0.
      {28.6, "control 1214 0"},
      {28.6, "key down D"},
      {28.6, "expect element 191411 flow = 1 within 0.5"},
      {28.6, "expect drum1 = 0 within 30"},
      {28.6, "expect drum2 = 0 within 30"},
      {59.0, "key up D"},
  };
  for (std::uint32_t m : motors) drive.push_back({21.1, "expect element " + std::to_string(m) + " flow = 1 within 1"});
  for (std::uint32_t m : motors) drive.push_back({28.6, "expect element " + std::to_string(m) + " flow = 0 within 1"});
  std::stable_sort(drive.begin(), drive.end(),
                   [](const orvbench::DriveLine& a, const orvbench::DriveLine& b) { return a.Time < b.Time; });
  EXPECT_TRUE(bench.Drive(drive));

  bench.SetControl(1214, 0);
  bench.RunPasses(5);
  EXPECT_EQ(bench.Element(41).Contact, 1);
  EXPECT_EQ(bench.Element(191411).Flow, 0);
  const orvbench::ScheduleCheck end = bench.CheckScheduleSufficiency();
  EXPECT_TRUE(end.Sufficient()) << end.Text();
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
  gLogic = nullptr;
}

}  // namespace
