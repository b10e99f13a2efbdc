// The 2ES5K's circuits on the unit bench: the program's own start-up loads it (type 23152) and
// makes it ready, and the passes evaluate its circuits. The unit's equipment logic is not part
// of this test: the contacts it writes (main switches, reverser and controller, emergency and
// pressure contacts) are set by the test. The driver's switches are thrown phase by phase; after
// every phase no breaker carries current, record 0 stays dark (the bench's invariants, checked
// after every pass) and one pass's fixed schedule settles the circuits.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/locos/es5k/es5k.h"
#include "tests/locos/bench/unit_bench.h"

namespace {

struct Expect {
  std::uint32_t id;
  char what;  // 'P' potential, 'F' flow
  int value;
};

struct Phase {
  const char* name;
  std::function<void(orvbench::UnitBench&)> act;
  std::vector<Expect> expect;
};

const std::vector<std::uint32_t> kHoldCoils = {1761101, 1761201, 1761301, 1761401, 1761102, 1761202, 1761302, 1761402};
const std::vector<std::uint32_t> kClosingCoils = {1762101, 1762201, 1762301, 1762401,
                                                  1762102, 1762202, 1762302, 1762402};

std::vector<Expect> All(const std::vector<std::uint32_t>& ids, char what, int value) {
  std::vector<Expect> e;
  for (std::uint32_t id : ids) e.push_back({id, what, value});
  return e;
}
std::vector<Expect> Join(std::vector<Expect> a, const std::vector<Expect>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void SetContact(orvbench::UnitBench& bench, std::uint32_t id, std::uint8_t closed) {
  (void)bench;
  ElementById(id).Contact = closed;
}

// The line contactors' conditions all met: J on, the reverser forward (set contact closed),
// the controller in its zero zone, both main switches closed, pantograph 2 commanded up.
void LineContactorsReady(orvbench::UnitBench& bench) {
  bench.SetControl(19208, 1);
  bench.SetControl(19207, 1);
  SetContact(bench, 19315, 1);
  SetContact(bench, 19311, 1);
  SetContact(bench, 193115, 1);
  for (std::uint32_t id : {1761112u, 1761212u, 1761134u, 1761234u}) SetContact(bench, id, 1);
  for (std::uint32_t id : {1761156u, 1761256u}) SetContact(bench, id, 0);
  SetContact(bench, 2525112, 0);
  SetContact(bench, 1974112, 0);
}

TEST(Es5kBench, PhasesFromReadyToTheLineContactors) {
  // The unit without its steps, so the contacts the test sets stay as set.
  static const TLocoUnit kCircuitsOnly{
      .TypeCode = 23152, .Load = &Es5kLoad, .Free = &Es5kFree, .MakeReady = &Es5kMakeReady};
  orvbench::UnitBench bench({.TypeCode = 23152,
                             .Unit = &kCircuitsOnly,
                             .Line = {.Kind = orvbench::LineKind::Level, .Electrification = 25},
                             .Settings = {{"LocNum", "001"}}});
  ASSERT_TRUE(bench.Start()) << bench.Error();
  ASSERT_EQ(CircuitElementCount, 1210);

  const std::vector<Phase> phases = {
      {"ready: the batteries, the breaker and safety-device wires, the meter relay",
       [](orvbench::UnitBench&) {},
       {{150601, 'P', 1},
        {150602, 'P', 1},
        {3101, 'P', 1},
        {3103, 'P', 1},
        {130501, 'F', 1},
        {130502, 'F', 1},
        {3105, 'P', 0},
        {251201, 'F', 0}}},
      {"selector 31 at 0: the meter relay drops",
       [](orvbench::UnitBench& b) { b.SetControl(19131, 0); },
       {{130501, 'F', 0}, {130502, 'F', 1}, {3101, 'P', 1}}},
      {"selector 31 back at 1", [](orvbench::UnitBench& b) { b.SetControl(19131, 1); }, {{130501, 'F', 1}}},
      {"Switch 8: the control bus",
       [](orvbench::UnitBench& b) { b.SetControl(195412, 1); },
       {{3105, 'P', 1}, {3106, 'P', 1}, {124401, 'F', 1}, {124402, 'F', 1}}},
      {"Y: the display's power",
       [](orvbench::UnitBench& b) { b.SetControl(192017, 1); },
       {{191301, 'F', 1}, {191302, 'F', 1}, {151101, 'P', 1}, {3121, 'P', 1}}},
      {"J: the reverser and controller supply",
       [](orvbench::UnitBench& b) { b.SetControl(19208, 1); },
       {{15191, 'P', 1}}},
      {"O and I: both pantograph valves and the pantograph relays",
       [](orvbench::UnitBench& b) {
         b.SetControl(19207, 1);
         b.SetControl(19205, 1);
       },
       {{251002, 'F', 1}, {251001, 'F', 1}, {124301, 'F', 1}, {124302, 'F', 1}}},
      {"K alone: no main-switch coil",
       [](orvbench::UnitBench& b) {
         b.KeyDown(75);  // K, a push button, held
         SetContact(b, 191112, 1);
         SetContact(b, 191212, 1);
       },
       {{251101, 'F', 0}, {251102, 'F', 0}, {251201, 'F', 0}, {251202, 'F', 0}}},
      {"P: the holding coils; with K the closing coils too",
       [](orvbench::UnitBench& b) { b.SetControl(19201, 1); },
       {{251101, 'F', 1}, {251102, 'F', 1}, {251201, 'F', 1}, {251202, 'F', 1}}},
      {"K let go: the holding coils alone",
       [](orvbench::UnitBench& b) { b.KeyUp(75); },
       {{251101, 'F', 0}, {251102, 'F', 0}, {251201, 'F', 1}, {251202, 'F', 1}}},
      {"the reservoir pressure contacts open: no main-switch coil",
       [](orvbench::UnitBench& b) {
         SetContact(b, 191112, 0);
         SetContact(b, 191212, 0);
       },
       {{251201, 'F', 0}, {251202, 'F', 0}}},
      {"main switches closed, W, K at the zero zone: all sixteen line-contactor coils",
       [](orvbench::UnitBench& b) {
         SetContact(b, 191112, 1);
         SetContact(b, 191212, 1);
         LineContactorsReady(b);
         b.KeyDown(75);  // K, a push button, held
       },
       Join(Join(All(kHoldCoils, 'F', 1), All(kClosingCoils, 'F', 1)),
            {{120601, 'F', 1}, {120602, 'F', 1}, {121501, 'F', 1}, {121502, 'F', 1}})},
      {"K let go: the holding coils hold", [](orvbench::UnitBench& b) { b.KeyUp(75); },
       Join(All(kHoldCoils, 'F', 1), All(kClosingCoils, 'F', 0))},
      {"the controller out of its zero zone: K closes nothing",
       [](orvbench::UnitBench& b) {
         SetContact(b, 193115, 0);
         b.KeyDown(75);  // K, a push button, held
       },
       Join(All(kHoldCoils, 'F', 1), All(kClosingCoils, 'F', 0))},
      {"a start in reverse",
       [](orvbench::UnitBench& b) {
         b.KeyUp(75);
         SetContact(b, 193115, 1);
         SetContact(b, 19311, 0);
         SetContact(b, 19313, 1);
         SetContact(b, 193113, 1);  // the controller at its first notch
       },
       Join(All(kHoldCoils, 'F', 1), {{762101, 'F', 1}, {761101, 'F', 0}})},
  };
  // The holding coils' stop cases, each from the conditions all met.
  const std::vector<Phase> stops = {
      {"main switches open",
       [](orvbench::UnitBench& b) {
         SetContact(b, 1761112, 0);
         SetContact(b, 1761212, 0);
       },
       {}},
      {"both pantographs down",
       [](orvbench::UnitBench& b) {
         b.SetControl(19205, 0);
         b.SetControl(19207, 0);
       },
       {}},
      {"reverser at 0", [](orvbench::UnitBench& b) { SetContact(b, 19315, 0); }, {}},
      {"EPK tripped", [](orvbench::UnitBench& b) { SetContact(b, 2525112, 1); }, {}},
      {"brake valve at the emergency position", [](orvbench::UnitBench& b) { SetContact(b, 1974112, 1); }, {}},
  };

  const auto check = [&](const Phase& p, const std::vector<Expect>& expect) {
    SCOPED_TRACE(p.name);
    // A control acts at the end of its pass, the current behind it one pass later.
    bench.RunPasses(3);
    for (const Expect& e : expect) {
      const TCircuitElement& el = bench.Element(e.id);
      EXPECT_EQ(e.what == 'P' ? el.Potential : el.Flow, e.value) << e.id << " " << e.what;
    }
    for (int i = 1; i <= BreakerCount; ++i) EXPECT_NE(bench.Element(Breakers[static_cast<std::size_t>(i)].Id).Flow, 1);
    EXPECT_EQ(CircuitElements[0].Potential, 0);
    EXPECT_EQ(CircuitElements[0].Flow, 0);
    const orvbench::ScheduleCheck s = bench.CheckScheduleSufficiency();
    EXPECT_TRUE(s.Sufficient()) << s.Text();
  };
  for (const Phase& p : phases) {
    p.act(bench);
    check(p, p.expect);
  }
  for (const Phase& p : stops) {
    LineContactorsReady(bench);
    SetContact(bench, 19315, 1);
    bench.RunPasses(3);
    for (std::uint32_t id : kHoldCoils) ASSERT_EQ(bench.Element(id).Flow, 1) << p.name << ": " << id;
    p.act(bench);
    check(p, All(kHoldCoils, 'F', 0));
  }
  EXPECT_TRUE(bench.Breaches().empty());
}

}  // namespace
