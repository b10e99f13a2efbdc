// The VL82M on the unit bench: the program's own start-up loads it (type 882) on an AC line, the
// contacts its logic sets before the first second are set here by hand, the controller is moved
// through the unit's own notch, and the circuits settle within one pass's fixed schedule (no slow
// path), at a stand and at every notch of the controller, while the bench's invariants hold (no
// breaker element on a load-free return, record 0 dead).
#include <gtest/gtest.h>

#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/locos/vl82/vl82.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/vl82/vl82_service.h"

namespace {

using vl82test::SetNotch;

TEST(Vl82Bench, CircuitsSettleWithinOnePassAtEveryNotch) {
  orvbench::UnitBench bench({.TypeCode = 882,
                             .Novice = false,
                             .Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25},
                             .Settings = {{"LocNum", "001"}}});
  ASSERT_TRUE(bench.Start()) << bench.Error();
  EXPECT_EQ(CircuitElementCount, 1226);

  // At a stand with the main switches off, both reservoirs charged, the pantographs raised, every
  // breaker and the cab switches on, the reverser forward.
  for (int i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
  for (std::uint32_t id : {15011u, 15012u, 17181u, 17182u, 21u,    22u,    1512u,  22314u, 22312u, 22310u,
                           22418u, 22414u, 22412u, 22410u, 22712u, 22714u, 22716u, 22722u, 22724u, 22726u})
    bench.SetControl(id, 1);
  bench.SetControl(461, 0);
  bench.SetControl(462, 0);
  bench.SetControl(340, 2);
  bench.SetControl(1101, 1);
  bench.SetControl(1102, 1);
  for (std::uint32_t id : {811u, 812u, 851u, 852u}) AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))].Open = 1;
  AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(3))].Pressure = 5.0f;
  AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(4))].Pressure = 5.0f;
  for (std::uint32_t id : {51521u, 51522u, 321u, 322u, 4112u, 4178u, 4212u, 4278u, 5112u, 5134u, 5212u, 5234u, 1751156u,
                           1751191u, 1752191u, 1752113u, 1752111u})
    ElementById(id).Contact = 1;
  for (std::uint32_t id : {31431u, 31432u, 4156u, 4256u, 5156u, 5178u, 5256u, 5278u}) ElementById(id).Contact = 0;
  SetNotch(0);
  // The pantograph valves fill the cylinders and both pantographs rise.
  EXPECT_TRUE(bench.RunUntil([&] { return bench.Element(11).Contact == 1 && bench.Element(12).Contact == 1; }, 20.0));
  bench.RunPasses(5);
  EXPECT_EQ(bench.Element(24501).Flow, 1);
  EXPECT_EQ(bench.Element(24502).Flow, 1);
  EXPECT_EQ(bench.Element(31).Potential, 1);
  EXPECT_EQ(bench.Element(3177).Potential, 1);
  const orvbench::ScheduleCheck stand = bench.CheckScheduleSufficiency();
  EXPECT_TRUE(stand.Sufficient()) << stand.Text();

  for (int notch : {-1, 1, 2, 12, 25, 26, 38}) {
    SCOPED_TRACE("notch " + std::to_string(notch));
    // The unit's equipment step writes the cam contacts from its notch on every pass.
    Vl82ControllerNotch = static_cast<std::int8_t>(notch);
    // The spring notch -1 holds only while D is held.
    if (notch < 0) bench.KeyDown(orvbench::KeyCode("D"));
    bench.RunPasses(3);
    for (const vl82test::Cam& c : vl82test::Cams())
      EXPECT_EQ(bench.Element(c.id).Contact, notch >= 0 && vl82test::CamClosed(c, notch) ? 1 : 0) << c.id;
    const orvbench::ScheduleCheck check = bench.CheckScheduleSufficiency();
    EXPECT_TRUE(check.Sufficient()) << check.Text();
    if (notch < 0) bench.KeyUp(orvbench::KeyCode("D"));
  }
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

}  // namespace
