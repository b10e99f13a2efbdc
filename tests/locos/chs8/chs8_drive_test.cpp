// The ChS8 driven on the unit bench by its own logic and circuits: from the novice's ready state
// the driver follows the hint line (chs8.drive), takes ten passenger cars to 30 km/h by the
// controller's set points and brings them to a stand with the set points back at 0 and a service
// brake; with both locomotive numbers (without and with the integrated safety device).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/locos/chs8/chs8_bench_run.h"

namespace {

using orvbench::UnitBench;
using orvtest::chs8::Chs8BenchRun;
using orvtest::chs8::Chs8Setpoint;
using orvtest::chs8::DefineChs8Values;

orvbench::BenchOptions Chs8Drive(const std::string& number) {
  orvbench::BenchOptions o = Chs8BenchRun(number, 10);
  auto closedOnce = std::make_shared<bool>(false);
  o.Invariants.Custom.insert(o.Invariants.Custom.end(),
                             {
                                 {"main switches stay closed", 60001,
                                  [closedOnce] {
                                    const bool closed = orv::Shared(ElementById(60001).Contact) == 1 &&
                                                        orv::Shared(ElementById(60002).Contact) == 1;
                                    if (closed) *closedOnce = true;
                                    return *closedOnce && !closed ? std::string("a main switch opened") : std::string();
                                  }},
                                 {"no thermal element overheated", 0,
                                  [] {
                                    for (int i = 1; i <= ThermalElementCount; ++i)
                                      if (ThermalElements[static_cast<std::size_t>(i)].State == 1)
                                        return "thermal element " + std::to_string(i) + " overheated";
                                    return std::string();
                                  }},
                                 {"motor currents", 0,
                                  [] {
                                    for (int w = 1; w <= 8; ++w) {
                                      const float a = orv::Shared(Wheelsets[static_cast<std::size_t>(w)].MotorCurrent);
                                      if (a < 0 || a > 2000)
                                        return "wheelset " + std::to_string(w) + " draws " + std::to_string(a) + " A";
                                    }
                                    return std::string();
                                  }},
                             });
  return o;
}

// Q held until both set points reach `target`; they come to rest equal. From the first notch
// on (a second for the contactors to close after it) the motors pull.
void NotchTo(UnitBench& bench, float target) {
  bench.KeyDown('Q');
  double firstNotch = -1;
  std::string slack;
  const bool reached = bench.RunUntil(
      [&] {
        if (firstNotch < 0 && Chs8Setpoint(1) > 0 && Chs8Setpoint(2) > 0) firstNotch = bench.Time();
        if (slack.empty() && firstNotch >= 0 && bench.Time() - firstNotch > 1.0 && !(TotalTractionForce > 0))
          slack = "no force " + bench.When() + ", set points " + std::to_string(Chs8Setpoint(1));
        return Chs8Setpoint(1) >= target && Chs8Setpoint(2) >= target;
      },
      60);
  bench.KeyUp('Q');
  EXPECT_TRUE(slack.empty()) << slack;
  ASSERT_TRUE(reached) << "set points " << Chs8Setpoint(1) << ", " << Chs8Setpoint(2) << " at " << bench.When();
  bench.RunFor(1.0);
  EXPECT_EQ(Chs8Setpoint(1), Chs8Setpoint(2)) << bench.When();
  EXPECT_EQ(std::fmod(Chs8Setpoint(1), 0.5f), 0.0f) << bench.When();
}

// Rows 6 and 7: the set points up to 16 by 30 km/h, then E and a service stop; `stopping` runs
// as row 7 begins.
void NotchAndStop(UnitBench& bench, const std::function<void()>& stopping = {}) {
  // Traction from the first notch; 10 and 20 km/h take the set points further.
  const double first = bench.Time();
  NotchTo(bench, 6);
  EXPECT_GT(TotalTractionForce, 0.0) << "no force at set point 6";
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 10; }, 60)) << "10 km/h";
  NotchTo(bench, 12);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 20; }, 60)) << "20 km/h";
  NotchTo(bench, 16);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() >= 30; }, 90 - (bench.Time() - first)))
      << "30 km/h within 90 s of the first notch";
  EXPECT_EQ(bench.Element(60001).Contact, 1);
  EXPECT_EQ(bench.Element(60002).Contact, 1);

  // E: the drums run back; at 0 the brake valve to service, and a stand.
  if (stopping) stopping();
  bench.KeyDown('E');
  bench.RunPasses(2);
  bench.KeyUp('E');
  EXPECT_TRUE(bench.RunUntil([] { return Chs8Setpoint(1) == 0 && Chs8Setpoint(2) == 0; }, 20))
      << "set points not back at 0";
  for (int k = 0; k < 6 && BrakeValvePosition < 5; ++k) {
    bench.PressKeys("'");
    bench.RunFor(0.3);
  }
  EXPECT_EQ(BrakeValvePosition, 5);
  EXPECT_TRUE(bench.RunUntil([&] { return bench.SpeedKmh() < 0.1; }, 60)) << "no stand within 60 s";
  for (const orvbench::Breach& b : bench.Breaches()) ADD_FAILURE() << b.Text();
}

void DriveAndStop(UnitBench& bench) {
  ASSERT_TRUE(bench.DriveFile(orvbench::UnitDriveFile("chs8")));
  ASSERT_EQ(bench.Hint().find(LangText[160]), 0u) << bench.Hint();
  NotchAndStop(bench);
}

TEST(Chs8Drive, NoviceStartsDrivesAndStops) {
  UnitBench bench(Chs8Drive("001"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs8Values(bench);
  DriveAndStop(bench);
}

// The same drive with the integrated safety device (numbers 33 to 72), answered as it asks.
TEST(Chs8Drive, NoviceDrivesNumber040) {
  UnitBench bench(Chs8Drive("040"));
  ASSERT_TRUE(bench.Start()) << bench.Error();
  ASSERT_NE(KlubInstalled, 0);
  DefineChs8Values(bench);
  DriveAndStop(bench);
}

// ---- The cold run: a professional readies the locomotive by hand ----

// The ready state a driver brings the as-found locomotive to before taking it out: the cocks he
// leaves as found (the driver's valve's cock is opened by its key in the drive, the end cock and
// the two drum cocks stay as they are), the cocks he shuts, and the desk and cab controls.
constexpr std::uint32_t kCocksLeft[] = {9841, 9854, 10103, 10104};
constexpr std::uint32_t kCocksShut[] = {10038, 9993,   10036, 100317, 100321, 10021,  10022, 100310, 100313,
                                        10033, 100314, 10032, 100320, 10039,  100319, 9851,  9994};
struct ControlSetting {
  std::uint32_t Id;
  int Position;
};
constexpr ControlSetting kControls[] = {{1503, 1},  {8071, 1}, {8072, 1}, {3471, 1}, {22011, 1},
                                        {22012, 1}, {2211, 2}, {2212, 2}, {2011, 1}, {2012, 1},
                                        {3301, 0},  {3302, 0}, {5601, 0}, {5602, 0}, {8191, 1}};
// The motor cut-out switches of the PR cases: a driver leaves none forced open.
constexpr std::uint32_t kCutOuts[] = {71011, 171011, 71012, 171012, 71071, 171071, 71072, 171072};

bool Listed(std::uint32_t id, const auto& list) {
  return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// A cut-out switch's position forces nothing: the contact follows the circuits.
bool Unforced(const TPanelSwitch& s) {
  return s.Position != 1 && s.Position != 2;
}

// What a click does to a relay switch's position (0, 1, 2 in turn, or a toggle of one of them).
std::uint8_t ClickedPosition(const TPanelSwitch& s) {
  const int pos = s.Position;
  if (s.UsesPosition1 == 1 && s.UsesPosition2 == 1) return static_cast<std::uint8_t>(pos + 1 > 2 ? 0 : pos + 1);
  if (s.UsesPosition1 == 1) return pos == 0 ? 1 : 0;
  if (s.UsesPosition2 == 1) return pos == 0 ? 2 : 0;
  return s.Position;
}

// Every difference from the ready state, one per line (empty when ready); the doors only when
// asked.
std::string NotReady(bool doors = true) {
  std::ostringstream out;
  for (int b = 1; b <= BreakerCount; ++b) {
    const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
    if (breaker.State != 1 || breaker.Armed != 1) out << "breaker " << breaker.Id << " off\n";
  }
  for (int d = 1; doors && d <= DoorCount; ++d)
    if (Doors[static_cast<std::size_t>(d)].Closed != 1) out << "door " << d << " open\n";
  for (int h = 1; h <= HandbrakeCount; ++h)
    if (Handbrakes[static_cast<std::size_t>(h)].Applied != 0) out << "handbrake " << h << " applied\n";
  for (int c = 1; c <= AirCockCount; ++c) {
    const TAirCock& cock = AirCocks[static_cast<std::size_t>(c)];
    if (Listed(cock.Id, kCocksLeft)) continue;
    const int want = Listed(cock.Id, kCocksShut) ? 0 : 1;
    if (cock.Open != want) out << "cock " << cock.Id << " at " << int(cock.Open) << "\n";
  }
  for (const ControlSetting& c : kControls) {
    const int at = CabControls[static_cast<std::size_t>(ControlIndexOf(c.Id))].Position;
    if (at != c.Position) out << "control " << c.Id << " at " << at << "\n";
  }
  for (int i = 1; i <= PanelSwitchCount; ++i) {
    const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (Listed(s.Id, kCutOuts) && !Unforced(s)) out << "cut-out switch " << s.Id << " at " << int(s.Position) << "\n";
  }
  return out.str();
}

// The driver goes round the locomotive with the mouse: he opens the doors (the high-voltage
// chamber's, the PR cases', the reversers' and the cabinets'), switches on every breaker that
// is off, releases the handbrakes on the plan, sets the cocks, the controls and the cut-out
// switches, and closes every door again.
void ReadyByHand(UnitBench& bench) {
  using orvbench::PageObject;
  for (int d = 1; d <= DoorCount; ++d)
    if (Doors[static_cast<std::size_t>(d)].Closed == 1) bench.Click(PageObject::Door, static_cast<std::uint32_t>(d));
  ASSERT_TRUE(bench.RunUntil(
      [] {
        for (int d = 1; d <= DoorCount; ++d)
          if (Doors[static_cast<std::size_t>(d)].Closed == 1) return false;
        return true;
      },
      30))
      << "the doors do not open";

  for (int b = 1; b <= BreakerCount; ++b) {
    const TBreaker& breaker = Breakers[static_cast<std::size_t>(b)];
    EXPECT_TRUE((breaker.Page >= 5 && breaker.Page <= 8) || breaker.Page == 15 || breaker.Page == 16)
        << "breaker " << breaker.Id << " on page " << int(breaker.Page);
    if (breaker.State == 0) bench.Click(PageObject::Breaker, breaker.Id);
  }
  for (int h = 1; h <= HandbrakeCount; ++h) {
    EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Page, 1);
    if (Handbrakes[static_cast<std::size_t>(h)].Applied == 1)
      for (std::uint32_t id = 1; id <= MaxHandbrakeId; ++id)
        if (HandbrakeIndex[id] == h) bench.Click(PageObject::Handbrake, id);
  }
  for (int c = 1; c <= AirCockCount; ++c) {
    const TAirCock& cock = AirCocks[static_cast<std::size_t>(c)];
    if (Listed(cock.Id, kCocksLeft)) continue;
    const int want = Listed(cock.Id, kCocksShut) ? 0 : 1, states = cock.MaxState + 1;
    for (int k = 0; k < (want - cock.Open + states) % states; ++k) bench.Click(PageObject::Cock, cock.Id);
  }
  for (const ControlSetting& c : kControls) {
    const TCabControl& control = CabControls[static_cast<std::size_t>(ControlIndexOf(c.Id))];
    const int positions = std::abs(static_cast<int>(control.MaxPosition)) + 1;
    for (int k = 0; k < (c.Position - control.Position + positions) % positions; ++k)
      bench.Click(PageObject::Control, c.Id);
  }
  for (std::uint32_t id : kCutOuts) {
    for (int i = 1; i <= PanelSwitchCount; ++i) {
      TPanelSwitch s = PanelSwitches[static_cast<std::size_t>(i)];
      if (s.Id != id) continue;
      for (int k = 0; k < 3 && !Unforced(s); ++k) {
        bench.Click(PageObject::Switch, id);
        s.Position = ClickedPosition(s);
      }
      break;  // a click reaches the first switch of this id on its page
    }
  }
  ASSERT_TRUE(bench.RunUntil([] { return NotReady(false).empty(); }, 120)) << NotReady(false);

  for (int d = 1; d <= DoorCount; ++d)
    if (Doors[static_cast<std::size_t>(d)].Closed == 0) bench.Click(PageObject::Door, static_cast<std::uint32_t>(d));
  ASSERT_TRUE(bench.RunUntil([] { return NotReady().empty(); }, 30)) << NotReady();
}

// The drive file without its hint expectations: a professional sees no hint line.
std::string DriveWithoutHints() {
  std::ifstream in(orvbench::UnitDriveFile("chs8"));
  std::string line, text;
  while (std::getline(in, line))
    if (line.find("expect hint") == std::string::npos) text += line + "\n";
  return text;
}

// A cold run: the locomotive as found, no hints; the driver readies it by hand and drives it as
// the novice does. The run's rules hold up to the stop: there the electric brake may load a
// motor past its section's overload setting (drawn at the load) and latch the protection, which
// opens the main switches, and a professional's run may lose a breaker at random.
TEST(Chs8Drive, ProfessionalReadiesTheColdLocomotiveByHandAndDrives) {
  orvbench::BenchOptions options = Chs8Drive("001");
  options.Novice = false;
  options.Seed = 3;
  auto stopping = std::make_shared<bool>(false);
  for (orvbench::UnitInvariants::Check& check : options.Invariants.Custom)
    if (check.Name == "no breaker trips" || check.Name == "main switches stay closed")
      check.Breach = [stopping, breach = check.Breach] { return *stopping ? std::string() : breach(); };
  UnitBench bench(options);
  ASSERT_TRUE(bench.Start()) << bench.Error();
  DefineChs8Values(bench);
  EXPECT_TRUE(bench.Hint().empty()) << bench.Hint();
  // This seed's draws leave the doors shut, one handbrake off and every cut-out switch in; the
  // load's other draws are made good here: two cut-out switches found open (one load in twenty
  // each), the high-voltage chamber and a PR case left open, both handbrakes on.
  for (int i = 1; i <= PanelSwitchCount; ++i) {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.Id == 71011 || s.Id == 171072) s.Position = 2;
  }
  for (int d : {3, 5}) {
    Doors[static_cast<std::size_t>(d)].Closed = 0;
    ElementById(Doors[static_cast<std::size_t>(d)].InterlockElementId).Contact = 0;
  }
  for (int h = 1; h <= HandbrakeCount; ++h) Handbrakes[static_cast<std::size_t>(h)].Applied = 1;
  bench.RunPasses(1);
  const std::string found = NotReady();
  EXPECT_FALSE(found.empty()) << "the locomotive is found ready";
  std::printf("as found:\n%s", found.c_str());
  ReadyByHand(bench);
  if (testing::Test::HasFatalFailure()) return;
  const std::string drive = DriveWithoutHints();
  ASSERT_FALSE(drive.empty()) << "cannot read " << orvbench::UnitDriveFile("chs8");
  ASSERT_TRUE(bench.DriveText(drive, "chs8.drive without hints"));
  NotchAndStop(bench, [&] {
    *stopping = true;
    bench.SetNormalRunning(false);
  });
  EXPECT_TRUE(bench.Hint().empty()) << bench.Hint();
}

}  // namespace
