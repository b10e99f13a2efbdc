#pragma once
// The unit bench: one locomotive unit in a headless run of the whole program (its real start-up,
// process tick and simulation steps) against the recording fake engine, driven at simulated time
// by a script of driver actions and expectations, with the circuit invariants checked after every
// pass of step B. tests/locos/README.md describes the API and the drive format.
//
//   orvbench::UnitBench bench({.TypeCode = 523, .Train = {.Cars = 10}, .PressZWhenAsked = true});
//   ASSERT_TRUE(bench.Start()) << bench.Error();
//   bench.Drive({{0.0, "key press Shift+B"}, {1.0, "expect element 3800 closed within 2"}});
//
// One bench at a time: the run lives in the program's globals.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"

namespace orvtest {
class FakeEngine;
class FakeSoundSink;
}  // namespace orvtest

namespace orvbench {

// ---- Set-up ----

enum class LineKind {
  Demo,    // the demo world's route, from its own start point
  Level,   // a straight level line of 20 km
  Graded,  // the same line on a steady grade
};

struct LineSetup {
  LineKind Kind = LineKind::Level;
  double GradePerMille = 0;  // Graded: metres of rise per kilometre in the direction of travel
  int Electrification = 25;  // synthetic lines: 25 (AC 27.5 kV), 3 (DC 3.3 kV) or 0 (none)
};

struct TrainSetup {
  int Cars = 0;
  bool Freight = false;
  int MassTonnes = 0;  // a freight train's mass (0: the demo's); a passenger car weighs 60 t, as in the program
};

// The invariants a unit adds to those every run checks (a breaker element never carries current
// and record 0 stays dead). All but Custom hold in normal running only, as the breaker rule does.
struct UnitInvariants {
  std::vector<std::uint32_t> NeverFlow2{};  // protected elements: never on a load-free return path
  std::vector<std::uint32_t> StayOpen{};    // contacts that never close (followers of a fault)
  std::vector<std::pair<std::uint32_t, std::uint32_t>> NeverBothClosed{};
  struct Check {
    std::string Name{};
    std::uint32_t ElementId = 0;            // the element it is about, for the report (0: none)
    std::function<std::string()> Breach{};  // empty while it holds, else what is wrong
  };
  std::vector<Check> Custom{};  // checked on every pass, whether running normally or not
};

struct BenchOptions {
  // The unit: a row of the program's unit table by its code, or a row of one's own (a test-only
  // unit), which stands in for the table's row of TypeCode (or of its own code when TypeCode is
  // 0) while the bench runs. The code also picks the run's locomotive constants (mass, length,
  // data folder, safety device).
  std::uint16_t TypeCode = 0;
  const TLocoUnit* Unit = nullptr;
  bool Novice = true;  // Professional 0: the start-up makes the unit ready to drive (MakeReady)
  LineSetup Line{};
  TrainSetup Train{};
  int CabSignalCode = 3;         // held on every tick: 0 none, 1 red, 2 red-yellow, 3 green; -1 the line's
  bool PressZWhenAsked = false;  // Z pressed whenever the safety device asks for it (see README)
  std::uint32_t Seed = 1;        // every random draw of the run, the start-up's included (README)
  std::vector<std::pair<std::string, std::string>> Settings{};  // more Settings.ini keys (key, value)
  // Files written into the run's folder before the start (name relative to it, bytes), and files
  // or folders linked into it (name relative to it, the source; a relative source is taken from
  // the test's working folder), such as a test unit's generated data: {"data/sample", "data/sample"}.
  std::vector<std::pair<std::string, std::string>> Files{};
  std::vector<std::pair<std::string, std::filesystem::path>> Links{};
  UnitInvariants Invariants{};
  int SufficiencyEvery = 0;      // check the schedule's sufficiency every n passes (0: only when asked)
  bool KeepEngineCalls = false;  // keep the fake engine's recorded calls (else cleared every tick)
  // Where failures go (a failed expectation, an invariant breach, a schedule that does not
  // settle); by default each becomes a GoogleTest failure.
  std::function<void(const std::string&)> OnFailure{};
};

// ---- Reports ----

struct Breach {
  std::string Rule;
  std::uint32_t ElementId = 0;
  int FirstPass = 0, LastPass = 0;  // passes in which it was seen, first and last
  int Passes = 0;                   // how many
  std::string Detail;               // what was found at the first pass
  std::string Text() const;
};

struct ElementStateDifference {
  std::uint32_t Id = 0;
  int Index = 0;
  int Potential = 0, Flow = 0, Contact = 0;                       // after the fixed schedule
  int SettledPotential = 0, SettledFlow = 0, SettledContact = 0;  // after sweeping until nothing changes
};

struct ScheduleCheck {
  std::vector<ElementStateDifference> Differences;
  int Schedules = 0;     // schedules the sweeping ran, the last of which changed nothing
  bool Settled = false;  // false: still changing after the limit (the circuit oscillates)
  bool Sufficient() const { return Settled && Differences.empty(); }
  std::string Text() const;
};

// The same check on the circuit tables as they stand, without a bench (a unit's circuit tests
// that run the equipment step themselves); the tables are left as they were.
ScheduleCheck CheckCircuitSchedule();

enum class PageObject { Breaker, Switch, Control, Door, Cock, Handbrake, Valve };

// A line of a drive script: at Time seconds after the drive began, one step of the drive format,
// or C++ code (Step then names it in messages).
struct DriveLine {
  DriveLine(double time, std::string step) : Time(time), Step(std::move(step)) {}
  DriveLine(double time, std::string step, std::function<void()> action)
      : Time(time), Step(std::move(step)), Action(std::move(action)) {}
  double Time = 0;
  std::string Step;
  std::function<void()> Action;
};

class UnitBench {
 public:
  explicit UnitBench(BenchOptions options);
  ~UnitBench();
  UnitBench(const UnitBench&) = delete;
  UnitBench& operator=(const UnitBench&) = delete;

  // Starts the run: the folder (the demo world by links, its settings, the line), the program's
  // start-up with the unit's Load (and MakeReady for a novice), then the first pass of the
  // simulation steps, as the simulation thread runs them when it starts. False with Error() set
  // when the start-up stops.
  bool Start();
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Folder() const;

  // ---- Time: one tick is 25 ms of simulated time; step B runs on every fourth (one pass) ----
  void RunTicks(int ticks);
  void RunPasses(int passes);
  void RunFor(double seconds);
  // Runs until the condition holds after a pass; false if it did not within the time.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds);
  double Time() const { return ticks_ / 40.0; }  // seconds since the start
  long Ticks() const { return ticks_; }
  int Passes() const { return passes_; }  // passes of step B so far, the start's included

  // ---- The driver (held states act on the following ticks) ----
  void KeyDown(std::int32_t vk);
  void KeyUp(std::int32_t vk);
  // Holds the keys (a "Shift+B" combination, see KeyCode) for the given time, then lets go.
  void PressKeys(std::string_view keys, double seconds = 0.1);
  // Clicks an object of a cab page: once the key-repeat pause has run out, shows its page, points
  // at its middle and holds the left button for the given time (at least one pass), then shows the
  // page that was shown before. Clicks queue. Doors are named by their number in the table,
  // everything else by id. False (with the reason passed to OnFailure) for an object the unit did
  // not register; one without a picture to click fails when its turn comes.
  bool Click(PageObject kind, std::uint32_t id, double holdSeconds = 0.1);
  void SetControl(std::uint32_t id, int position);
  // A jumper wire between two terminal pins (their numbers in the pin table), as the driver
  // places one; RemoveJumper takes the last one away.
  void AddJumper(std::int32_t pinA, std::int32_t pinB);
  void RemoveJumper();
  // The first terminal pin on an element (0 for none).
  std::int32_t PinOf(std::uint32_t elementId) const;
  // A fault of the circuit, due now (kind 0 opens the element, 1 closes it, 2 forces its current).
  // It ends normal running (see NormalRunning). Repair clears every fault, due or not.
  void InjectFault(std::uint32_t elementId, std::uint8_t kind);
  void Repair();
  // The invariants of normal running are checked only while this is true; a fault sets it false.
  void SetNormalRunning(bool normal) { normalRunning_ = normal; }
  bool NormalRunning() const { return normalRunning_; }

  // ---- Reading ----
  // The element with this id; an id the unit did not register is a failure (record 0 comes back).
  const TCircuitElement& Element(std::uint32_t id);
  double SpeedKmh() const;
  double Pressure(std::int32_t volumeId);  // an air volume of the unit, bar
  std::string Hint() const;                // the hint line, Windows-1251
  orvtest::FakeEngine& Engine();
  orvtest::FakeSoundSink& Sound();

  // ---- Checks ----
  const std::vector<Breach>& Breaches() const { return breaches_; }
  // Propagates the circuit as it stands, once by the fixed schedule and then sweeping until
  // nothing changes, and compares; the tables are left as they were.
  ScheduleCheck CheckScheduleSufficiency();

  // ---- Drives ----
  // A value the drive format can name (a unit's own state: "drum", "P"), and a verb of its own
  // taking numbers ("notch 3").
  void DefineValue(const std::string& name, std::function<double()> value);
  void DefineAction(const std::string& verb, std::function<void(const std::vector<double>&)> action);
  // Runs a drive; failures go to OnFailure, each naming where, when and what was found. True
  // when every step parsed and every expectation held.
  bool Drive(const std::vector<DriveLine>& lines, const std::string& name = "drive");
  bool DriveText(std::string_view text, const std::string& name);
  bool DriveFile(const std::filesystem::path& file);

  // A failure of one's own, through OnFailure like the bench's, and the time to name in it.
  void Fail(const std::string& text);
  std::string When() const;  // "at 12.30 s, pass 124"

  struct Impl;  // the bench's inside (bench_impl.h)

 private:
  void Tick();
  void AfterPass();
  void CheckInvariants();
  void NoteBreach(const std::string& rule, std::uint32_t id, const std::string& detail);
  bool ZAsked() const;

  BenchOptions options_;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  bool started_ = false;
  long ticks_ = 0;
  int passes_ = 0;
  bool normalRunning_ = true;
  std::vector<Breach> breaches_;
  std::map<std::pair<std::string, std::uint32_t>, std::size_t> breachIndex_;
};

// The virtual-key code of a key name: "A".."Z", "0".."9", "F1".."F12", "Shift", "Ctrl", "Alt",
// "Space", "Enter", "Esc", "Tab", "Backspace", "Insert", "Delete", "Home", "End", "PageUp",
// "PageDown", "Up", "Down", "Left", "Right", "Num0".."Num9", "NumPlus", "NumMinus", "NumStar",
// "NumSlash", "Apps", the punctuation keys ";" "'" "[" "]" "/" "\" "," "." "-" "=" "`", or
// "vk<number>". 0 for a name that is none of these.
std::int32_t KeyCode(std::string_view name);

// The drive file committed beside a unit: sim/locos/<unit>/<unit>.drive of the source tree.
std::filesystem::path UnitDriveFile(const std::string& unit);

}  // namespace orvbench
