// The bench's run: the program's own start-up in a folder of its own, then the process tick and
// the simulation thread's pass called in turn on this thread (the thread the start-up began is
// stopped at once), so that simulated time runs as fast as the processor allows and every run of
// the same script is the same.
#include "tests/locos/bench/unit_bench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "common/paths.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/core/tape.h"
#include "sim/core/widgets.h"
#include "sim/main/Kestrun.h"
#include "sim/main/callbacks.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/input.h"
#include "sim/main/keypad_codes.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/panels_2d.h"
#include "sim/main/panels_2d_shared.h"
#include "sim/main/process_tick.h"
#include "sim/main/receiver_link.h"
#include "sim/main/screen_panels.h"
#include "sim/main/sim_thread.h"
#include "sim/main/trigger_events.h"
#include "sim/world/klub_keypad.h"
#include "sim/world/ref_files.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/bench/bench_impl.h"

namespace orvbench {
namespace {

// With 40 ticks to the second, four ticks make a pass 0.1 s long. The shortest click and the
// bench's own press of Z last this many ticks, so that a pass falls within them.
constexpr int kTicksPerPass = 4;
bool g_benchRunning = false;  // one bench at a time: the run lives in the program's globals

// Writes a plain global as one atomic store. The order is relaxed, so it makes no promise about
// when other writes become visible to another thread.
template <class T>
void Store(T& value, T v) {
  std::atomic_ref<T>(value).store(v, std::memory_order_relaxed);
}

std::string Seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", t);
  return buf;
}

// Index 0 means that the control is not registered, so a unit without this switch counts as having
// the device off.
bool SafetyDeviceSwitchedOn() {
  const std::int32_t i = ControlIndexOf(SafetySwitchControlId);
  return i > 0 && static_cast<std::size_t>(i) < CabControls.size() &&
         CabControls[static_cast<std::size_t>(i)].Position == 1;
}

const char* ObjectName(PageObject kind) {
  switch (kind) {
    case PageObject::Breaker:
      return "breaker";
    case PageObject::Switch:
      return "switch";
    case PageObject::Control:
      return "control";
    case PageObject::Door:
      return "door";
    case PageObject::Cock:
      return "cock";
    case PageObject::Handbrake:
      return "handbrake";
    case PageObject::Valve:
      return "valve";
  }
  return "object";
}

// Where a click on a page object goes: its page and its middle in page pixels.
struct ClickTarget {
  std::int32_t Page = 0;
  double X = 0, Y = 0;  // page pixels
  double W = 0, H = 0;  // hit box size
};

// Looks the object up in the unit's tables and returns the middle of its hit box. Each case leaves
// the switch by break when nothing matches, so that all kinds share the one failure message at the
// end; why is written only then.
std::optional<ClickTarget> FindClickTarget(PageObject kind, std::uint32_t id, std::string& why) {
  using namespace panels;
  auto box = [](std::int32_t page, double x, double y, double w, double h) {
    return ClickTarget{page, x + w / 2, y + h / 2, w, h};
  };
  switch (kind) {
    case PageObject::Breaker: {
      // The id is compared with the table's limit before it is used as an index, and an entry of 0
      // means that no breaker has this id.
      const std::int32_t i = id <= static_cast<std::uint32_t>(MaxCircuitId) ? BreakerIndex[id] : 0;
      if (i <= 0 || i > BreakerCount) break;
      const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
      // A breaker's hit box is 64 x 159 pixels times its scale. One at (300, 200) with scale 1
      // gets its middle at (332, 279.5).
      return box(b.Page, b.X, b.Y, 64.0 * b.Scale, 159.0 * b.Scale);
    }
    case PageObject::Switch:
      for (std::int32_t i = 1; i <= PanelSwitchCount; ++i) {
        const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
        if (s.Id != id) continue;
        // The size comes from the picture that stands for the switch at this moment, so the middle
        // can move when the switch changes position.
        const Size p = PictureSize(SwitchHitPicture(s));
        return box(s.Page, s.X, s.Y, p.W * s.Scale, p.H * s.Scale);
      }
      break;
    case PageObject::Control: {
      const std::int32_t i = ControlIndexOf(id);
      if (i <= 0) break;
      const TCabControl& c = CabControls[static_cast<std::size_t>(i)];
      const Size p = PictureSize(ControlPicture(c));
      return box(c.Page, c.X, c.Y, p.W * c.Scale, p.H * c.Scale);
    }
    case PageObject::Door: {
      // The id is unsigned and DoorCount signed; widening the id to 64 bits keeps a huge id from
      // turning negative and passing the check.
      if (id < 1 || static_cast<std::int64_t>(id) > DoorCount) break;
      const TDoor& d = Doors[id];
      const Rect r = DoorHitRect(d);
      return box(d.Page, r.X1, r.Y1, r.X2 - r.X1, r.Y2 - r.Y1);
    }
    case PageObject::Cock: {
      const std::int32_t i = AirCockIndexOf(id);
      if (i <= 0) break;
      const TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
      const Size p = PictureSize(CommonTexture(AirCockIconTexture));
      return box(c.Page, c.X, c.Y, p.W * c.IconScale, p.H * c.IconScale);
    }
    case PageObject::Handbrake: {
      const std::int32_t i = id <= MaxHandbrakeId ? HandbrakeIndex[id] : 0;
      if (i <= 0 || i > HandbrakeCount) break;
      const THandbrake& h = Handbrakes[static_cast<std::size_t>(i)];
      // The applied and released pictures may differ in size, so the one now shown decides the hit
      // box.
      const Size p = PictureSize(h.Applied == 1 ? h.TextureOn : h.TextureOff);
      return box(h.Page, h.X, h.Y, p.W * h.Scale, p.H * h.Scale);
    }
    case PageObject::Valve:
      for (std::int32_t i = 1; i <= SolenoidValveCount; ++i) {
        const TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
        // Valve ids can be stored with a minus sign; the caller gives the plain number, so the
        // signs are dropped before comparing.
        if (static_cast<std::uint32_t>(std::abs(v.Id)) != id) continue;
        const Size p = PictureSize(CommonTexture(kValveClosed));
        return box(v.Page, v.X, v.Y, p.W * v.Scale, p.H * v.Scale);
      }
      break;
  }
  why = std::string("the unit registered no ") + ObjectName(kind) + " " + std::to_string(id);
  return std::nullopt;
}

}  // namespace

// ---- Reports ----

std::string Breach::Text() const {
  // Builds one line from the parts that are filled in. A rule broken by element 12 in passes 5 to
  // 7 reads "pass 5: rule, element 12: detail (in 3 passes, the last pass 7)"; a breach seen once
  // has no bracket.
  std::string text = "pass " + std::to_string(FirstPass) + ": " + Rule;
  if (ElementId != 0) text += ", element " + std::to_string(ElementId);
  if (!Detail.empty()) text += ": " + Detail;
  if (Passes > 1) text += " (in " + std::to_string(Passes) + " passes, the last pass " + std::to_string(LastPass) + ")";
  return text;
}

// ---- The run ----

UnitBench::UnitBench(BenchOptions options) : options_(std::move(options)) {}

// Undoes Start in an order that matters: the simulation is ended first, then the globals are reset
// and the borrowed unit row and random stub given back, and the folder goes last. A bench without
// impl_ returns at once, so one refused because another was running leaves that other's state
// alone.
UnitBench::~UnitBench() {
  if (!impl_) return;
  // started_ is set only after the init procedure has run. A start that failed earlier has no
  // engine run to free, so only the thread is stopped.
  if (started_) {
    EngineFreeProc();
  } else {
    StopSimulationThread();
  }
  ResetRunState();
  SelectLocoUnit(0);
  // A stub that the test installed before Start belongs to the test and stays in place.
  if (impl_->OwnsRandomStub) SetRandomStub({});
  if (impl_->ReplacedRow) {
    // The replacement row kept the original's type code, so that code still finds the row to put
    // back.
    for (TLocoUnit& row : LocoUnits())
      if (row.TypeCode == impl_->ReplacedRow->TypeCode) row = *impl_->ReplacedRow;
  }
  RemoveBenchInput();
  // The bench leaves the run folder before impl_.reset() destroys Dir, the temporary folder
  // itself.
  impl_->Cwd.reset();
  orv::ForgetResolvedFolders();
  impl_.reset();
  g_benchRunning = false;
}

const std::filesystem::path& UnitBench::Folder() const {
  // The method returns a reference, so before Start it needs an empty path that outlives the call.
  static const std::filesystem::path none;
  return impl_ && impl_->Dir ? impl_->Dir->Path() : none;
}

// Prepares the folder, the unit row, the settings and the random numbers, then runs the init
// procedure and the first pass. On failure it returns false with the reason in error_, which also
// makes RunTicks refuse to run; what was set up by then is undone by the destructor.
bool UnitBench::Start() {
  if (impl_) {
    error_ = "the bench was started already";
    return false;
  }
  if (g_benchRunning) {
    error_ = "another bench is running: one bench at a time";
    return false;
  }
  g_benchRunning = true;
  impl_ = std::make_unique<Impl>();
  InstallBenchInput(impl_.get());

  // A type code given in the options wins; the unit's own code is used only when that one is 0 and
  // a unit was given.
  const std::uint16_t code = options_.TypeCode != 0 || !options_.Unit ? options_.TypeCode : options_.Unit->TypeCode;
  options_.TypeCode = code;
  if (FindLocoUnit(code) == nullptr) {
    error_ = "type code " + std::to_string(code) + " names no locomotive unit" +
             (options_.Unit ? " (a unit of one's own runs as one of the sixteen: give TypeCode)" : "");
    return false;
  }
  // Relative paths must be resolved while the working folder is still the caller's, since it
  // changes a few lines below.
  for (auto& link : options_.Links)
    if (link.second.is_relative()) link.second = std::filesystem::absolute(link.second);
  impl_->Dir = std::make_unique<orvtest::TempDir>();
  if (!MakeRunFolder(options_, impl_->Dir->Path(), error_)) return false;
  impl_->Cwd = std::make_unique<orvtest::ScopedCwd>(impl_->Dir->Path());
  orv::ForgetResolvedFolders();
  ResetRunState();

  // A unit of the test's own takes over an existing row for this run. It keeps that row's type
  // code, folder and alpha test flag, and takes everything else from the given unit.
  if (options_.Unit) {
    for (TLocoUnit& row : LocoUnits()) {
      if (row.TypeCode != code) continue;
      // The copy must be taken before the row is overwritten, as the destructor restores from it.
      impl_->ReplacedRow = row;
      const char* folder = row.Folder;
      const bool withoutAlphaTest = row.SectionWithoutAlphaTest;
      row = *options_.Unit;
      row.TypeCode = code;
      row.Folder = folder;
      row.SectionWithoutAlphaTest = withoutAlphaTest;
    }
  }

  // What the program's start-up does before the engine calls the init procedure.
  try {
    LoadSettings();
  } catch (const SettingsFileError& e) {
    error_ = e.what();
    return false;
  }
  DecimalSeparator = '.';
  TimeSeparator = '.';
  TicksPerSecond = 40.0;
  // Every draw of the run comes from the bench's own generator, seeded with Seed, and the
  // program's reseeds from the clock (at the start-up, in the unit's Load, once a pass for the
  // random events) do nothing: a run repeats exactly. A stub the test set before the start stays.
  SetRandomSeed(options_.Seed);
  if (!RandomStubSet()) {
    impl_->Random.seed(options_.Seed);
    std::mt19937* generator = &impl_->Random;
    SetRandomStub({[generator](std::int32_t n) {
                     // Scales a 32-bit draw to 0 .. n - 1 by taking the upper half of the product.
                     // A draw of 0x80000000 with n = 10 gives 5, and the largest draw gives 9.
                     return static_cast<std::int32_t>(
                         (static_cast<std::uint64_t>((*generator)()) * static_cast<std::uint64_t>(n)) >> 32);
                   },
                   [] {}});
    impl_->OwnsRandomStub = true;
  }
  // The simulation thread the init procedure starts finds nothing to do and is stopped at once:
  // the bench runs the steps on this thread.
  EverySecondStepState = 1;
  TickStepState = 1;
  OutputStepState = 1;
  ::testing::internal::CaptureStderr();
  // Whatever the init procedure writes to stderr is captured, so that a stopped start-up can be
  // reported with its own message; after a good start the text is passed on to the real stderr.
  EngineInitProc();
  const std::string messages = ::testing::internal::GetCapturedStderr();
  StopSimulationThread();
  started_ = true;
  if (StartUpStopped) {
    error_ = "the start-up stopped: " + messages;
    return false;
  }
  if (!messages.empty()) std::fputs(messages.c_str(), stderr);

  // Element ids can be checked only now that the unit has registered its circuit. A missing one is
  // reported as a failure but does not stop the start, since a misspelt id would otherwise leave
  // its rule unchecked in silence.
  for (std::uint32_t id : options_.Invariants.NeverFlow2)
    if (ElementIndexOf(id) == 0) Fail("invariant: protected element " + std::to_string(id) + " is not registered");
  for (std::uint32_t id : options_.Invariants.StayOpen)
    if (ElementIndexOf(id) == 0) Fail("invariant: element " + std::to_string(id) + " to stay open is not registered");
  for (const auto& [a, b] : options_.Invariants.NeverBothClosed)
    for (std::uint32_t id : {a, b})
      if (ElementIndexOf(id) == 0) Fail("invariant: element " + std::to_string(id) + " of a pair is not registered");

  // The pointer rests in the middle of the screen between clicks, since at an edge it would scroll
  // the page.
  impl_->Mouse = {ScreenWidth / 2, ScreenHeight / 2};
  // The simulation thread runs each step once as soon as it starts.
  EverySecondStepState = 0;
  TickStepState = 0;
  OutputStepState = 0;
  if (options_.CabSignalCode >= 0) CabSignalCode = options_.CabSignalCode;
  // This first pass belongs to no tick: when Start returns, passes_ has gone up by one and ticks_
  // has not moved.
  RunSimulationPass();
  ++passes_;
  AfterPass();
  return true;
}

// Puts the current context, if there is one, in front of the text and hands it to the test's own
// handler or, without one, to GoogleTest as a non-fatal failure. It returns normally, so callers
// must leave on their own.
void UnitBench::Fail(const std::string& text) {
  std::string message = text;
  if (impl_) {
    ++impl_->Failures;
    if (!impl_->Context.empty()) message = impl_->Context + ": " + text;
  }
  if (options_.OnFailure)
    options_.OnFailure(message);
  else
    ADD_FAILURE() << message;
}

std::string UnitBench::When() const {
  return "at " + Seconds(Time()) + ", pass " + std::to_string(passes_);
}

// ---- Time ----

void UnitBench::Tick() {
  Impl& b = *impl_;
  // Unless the options say otherwise, the recorded engine calls are those of the latest tick only,
  // which also keeps the record from growing over a long run.
  if (!options_.KeepEngineCalls) b.Engine.ClearCalls();

  // The driver's hands before the tick reads them.
  for (auto it = b.Releases.begin(); it != b.Releases.end();) {
    if (it->AtTick <= ticks_) {
      // Clearing the flag allows AfterPass to press Z again when the device next asks.
      if (it->Vk == 'Z') b.ZPressedByBench = false;
      KeyUp(it->Vk);
      it = b.Releases.erase(it);
    } else {
      ++it;
    }
  }
  // Ending a click takes three things: the button goes up, the page the driver was on comes back,
  // and the pointer returns to the middle.
  if (b.Clicking && ticks_ >= b.ClickUpAtTick) {
    b.LeftButton = false;
    b.Clicking = false;
    Store(CurrentPage, b.PageBeforeClick);
    b.Mouse = {ScreenWidth / 2, ScreenHeight / 2};
  }
  // A click starts once the pause after the last key or click step has run out (the input
  // counts it down before it looks at the button).
  while (!b.Clicking && !b.Clicks.empty() && std::atomic_ref<std::int32_t>(KeyRepeatDelay).load() <= 1) {
    const PendingClick click = b.Clicks.front();
    b.Clicks.pop_front();
    std::string why;
    // Looked up again although Click already did so: a picture, and with it the hit box, may have
    // changed while the click waited in the queue.
    const auto target = FindClickTarget(click.Kind, click.Id, why);
    const std::string where = click.Where.empty() ? std::string() : click.Where + ": ";
    if (!target) {
      Fail(where + When() + ": cannot click: " + why);
      // A click that cannot be made is dropped, and the loop tries the next one in the same tick.
      continue;
    }
    b.PageBeforeClick = CurrentPage;
    Store(CurrentPage, target->Page);
    // Scroll the page so the object lies well inside the screen (the pointer at an edge would
    // scroll the page under it).
    double ox = 0, oy = 0;
    if (target->Page >= 1 && target->Page <= CabPageCount) {
      TCabPage& page = CabPages[static_cast<std::size_t>(target->Page)];
      const double sx = page.OriginX + target->X, sy = page.OriginY + target->Y;
      // The origin moves only if the object is within 20 pixels of an edge or outside the screen.
      // On a screen 1024 wide, an object at page X 1500 gets origin -988 and so lands at 512.
      if (sx < 20 || sx > ScreenWidth - 20)
        Store(page.OriginX, static_cast<std::int16_t>(std::lround(ScreenWidth / 2.0 - target->X)));
      if (sy < 20 || sy > ScreenHeight - 20)
        Store(page.OriginY, static_cast<std::int16_t>(std::lround(ScreenHeight / 2.0 - target->Y)));
      ox = page.OriginX;
      oy = page.OriginY;
    }
    b.Mouse = {static_cast<std::int32_t>(std::floor(ox + target->X)),
               static_cast<std::int32_t>(std::floor(oy + target->Y))};
    // A picture that is missing or nearly empty has no area to hit. The page was already switched
    // above, so it is put back before the click is dropped.
    if (target->W < 2 || target->H < 2) {
      Fail(where + When() + ": cannot click " + ObjectName(click.Kind) + " " + std::to_string(click.Id) +
           ": it has no picture to click (its hit box is " + std::to_string(static_cast<int>(target->W)) + " x " +
           std::to_string(static_cast<int>(target->H)) + ")");
      Store(CurrentPage, b.PageBeforeClick);
      continue;
    }
    b.LeftButton = true;
    b.Clicking = true;
    // The release is tested at the start of a tick, so a click begun at tick 100 with a hold of 4
    // is down for ticks 100 to 103 and up from 104.
    b.ClickUpAtTick = ticks_ + click.HoldTicks;
  }

  EngineProcessProc();
  // Set again after the process tick, so that the pass below works with the code the test asked
  // for whatever the tick left there.
  if (options_.CabSignalCode >= 0) CabSignalCode = options_.CabSignalCode;
  // Read after the process tick and before the pass: 0 means that the step is due, the same value
  // Start sets for its first pass. Only such a tick counts as a pass and has its results checked.
  const bool stepB = TickStepState.load(std::memory_order_acquire) == 0;
  RunSimulationPass();
  ++ticks_;
  if (stepB) {
    ++passes_;
    AfterPass();
  }
}

void UnitBench::AfterPass() {
  CheckInvariants();
  // A value of 0 turns this check off, and testing it first also avoids a division by zero. With
  // 10 it runs after passes 10, 20, 30 and so on.
  if (options_.SufficiencyEvery > 0 && passes_ % options_.SufficiencyEvery == 0) {
    const ScheduleCheck check = CheckScheduleSufficiency();
    if (!check.Sufficient())
      NoteBreach("the fixed schedule is not sufficient", check.Differences.empty() ? 0 : check.Differences[0].Id,
                 check.Text());
  }
  // Z for the safety device: pressed for one pass, then let go for at least one.
  Impl& b = *impl_;
  // A Z that the script itself holds is left alone. Pressed when ticks_ is 8, the key is down for
  // ticks 8 to 11 and goes up at 12; the flag stays set until then, so the pass in between does
  // not press it twice.
  if (options_.PressZWhenAsked && !b.ZPressedByBench && !b.KeysHeld['Z'] && ZAsked()) {
    b.ZPressedByBench = true;
    KeyDown('Z');
    b.Releases.push_back({'Z', ticks_ + kTicksPerPass});
  }
}

// Z is wanted when the alarm sounds, or when the device is switched on but not yet armed.
bool UnitBench::ZAsked() const {
  return VigilanceAlarm == 1 || (SafetyDeviceSwitchedOn() && EpkArmed == 0);
}

void UnitBench::RunTicks(int ticks) {
  // A bench that failed to start, or was never started, reports a failure here and lets no time
  // pass. The loops below notice this from ticks_ standing still.
  if (!started_ || !error_.empty()) {
    Fail("the bench is not running" + (error_.empty() ? std::string() : ": " + error_));
    return;
  }
  for (int i = 0; i < ticks; ++i) Tick();
}

void UnitBench::RunPasses(int passes) {
  // The goal is counted in finished passes, so the number of ticks this takes depends on where in
  // a pass the call begins.
  const int until = passes_ + passes;
  while (passes_ < until) {
    const long before = ticks_;
    RunTicks(1);
    if (ticks_ == before) return;  // not running
  }
}

void UnitBench::RunFor(double seconds) {
  // Rounded to whole ticks of 1/40 s: 0.5 s gives 20 ticks, and 0.01 s gives none.
  RunTicks(static_cast<int>(std::lround(seconds * 40.0)));
}

// The condition is tried only after a tick that finished a pass, never before the first tick. One
// that already holds therefore still costs the time up to the next pass, and false means that the
// time ran out or the bench is not running.
bool UnitBench::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  const long last = ticks_ + std::lround(maxSeconds * 40.0);
  while (ticks_ < last) {
    const int pass = passes_;
    const long before = ticks_;
    RunTicks(1);
    if (ticks_ == before) return false;
    if (passes_ != pass && condition()) return true;
  }
  return false;
}

// ---- The driver ----

void UnitBench::KeyDown(std::int32_t vk) {
  // KeysHeld is indexed by the key code itself, so codes outside 1 to 255 are ignored.
  if (impl_ && vk > 0 && vk < 256) impl_->KeysHeld[static_cast<std::size_t>(vk)] = true;
}

void UnitBench::KeyUp(std::int32_t vk) {
  if (impl_ && vk > 0 && vk < 256) impl_->KeysHeld[static_cast<std::size_t>(vk)] = false;
}

void UnitBench::PressKeys(std::string_view keys, double seconds) {
  // All keys of the chord share one release tick, at least one tick ahead; 0.5 s holds them for 20
  // ticks. The call only presses them, and the time passes when the caller runs the bench.
  const long until = ticks_ + std::max(1L, std::lround(seconds * 40.0));
  std::size_t at = 0;
  while (at <= keys.size()) {
    // Searching from the second character keeps a plus sign at the head of a name: "Shift++"
    // splits into "Shift" and "+".
    std::size_t plus = keys.find('+', at + 1);  // a key named "+" never starts a name
    if (plus == std::string_view::npos) plus = keys.size();
    const std::string_view name = keys.substr(at, plus - at);
    const std::int32_t vk = KeyCode(name);
    if (vk == 0) {
      Fail(When() + ": no key is named \"" + std::string(name) + "\"");
    } else {
      KeyDown(vk);
      if (impl_) impl_->Releases.push_back({vk, until});
    }
    at = plus + 1;
  }
}

// Checks the object at once, so that a wrong id fails at the step that names it, and then only
// queues the click. Tick carries out the queue one click at a time, so the caller has to run the
// bench before anything happens.
bool UnitBench::Click(PageObject kind, std::uint32_t id, double holdSeconds) {
  if (!impl_) return false;
  std::string why;
  if (!FindClickTarget(kind, id, why)) {
    Fail(When() + ": cannot click: " + why);
    return false;
  }
  // Never shorter than one pass: 0.05 s would be 2 ticks and becomes 4.
  const int hold = std::max(kTicksPerPass, static_cast<int>(std::lround(holdSeconds * 40.0)));
  // The context is stored with the click because it may be another by the time a failure in Tick
  // has to name the step.
  impl_->Clicks.push_back({kind, id, hold, impl_->Context});
  return true;
}

// Writes the position straight into the control, without a key or a click. The value is narrowed
// to 8 bits and not compared with the control's own positions, so the caller must give one that
// exists.
void UnitBench::SetControl(std::uint32_t id, int position) {
  const std::int32_t i = ControlIndexOf(id);
  if (i <= 0) {
    Fail(When() + ": the unit registered no cab control " + std::to_string(id));
    return;
  }
  Store(CabControls[static_cast<std::size_t>(i)].Position, static_cast<std::int8_t>(position));
}

void UnitBench::AddJumper(std::int32_t pinA, std::int32_t pinB) {
  for (std::int32_t pin : {pinA, pinB}) {
    if (pin < 1 || pin > TerminalPinCount) {
      Fail(When() + ": no terminal pin " + std::to_string(pin) + " (the unit has " + std::to_string(TerminalPinCount) +
           ")");
      return;
    }
  }
  const std::int32_t count = JumperCount;
  if (count >= MaxJumperWires) {
    Fail(When() + ": no room for another jumper wire");
    return;
  }
  // Wires are numbered from 1, so the new one goes in the slot after the last. It is filled in
  // before JumperCount is raised, so that the count covers only finished wires.
  TJumperWire& w = Jumpers[static_cast<std::size_t>(count + 1)];
  Store(w.PinA, pinA);
  Store(w.PinB, pinB);
  Store(w.Page, static_cast<std::int32_t>(TerminalPins[static_cast<std::size_t>(pinA)].Page));
  Store(JumperCount, count + 1);
}

// Removes the wire added last and does nothing when there is none.
void UnitBench::RemoveJumper() {
  const std::int32_t count = JumperCount;
  if (count < 1) return;
  TJumperWire& w = Jumpers[static_cast<std::size_t>(count)];
  Store(w.PinA, 0);
  Store(w.PinB, 0);
  Store(JumperCount, count - 1);
}

// Returns the first pin on the element if several share it, and 0 if it has none, which AddJumper
// rejects as a pin number.
std::int32_t UnitBench::PinOf(std::uint32_t elementId) const {
  for (std::int32_t i = 1; i <= TerminalPinCount; ++i)
    if (TerminalPins[static_cast<std::size_t>(i)].ElementId == elementId) return i;
  return 0;
}

// Marks the run as no longer normal. Repair clears the fault but does not set this mark back.
void UnitBench::InjectFault(std::uint32_t elementId, std::uint8_t kind) {
  ScheduleFault(elementId, kind, 0);
  normalRunning_ = false;
}

void UnitBench::Repair() {
  ClearFaults();
}

// ---- Reading ----

const TCircuitElement& UnitBench::Element(std::uint32_t id) {
  // An unknown id is reported, yet the method still goes on to return what ElementById gives for
  // it.
  if (ElementIndexOf(id) == 0) Fail(When() + ": the unit registered no circuit element " + std::to_string(id));
  return ElementById(id);
}

double UnitBench::SpeedKmh() const {
  // The leading colons reach the simulation's global, which the method's own name hides here.
  return ::SpeedKmh;
}

// The volume id is not its index, so it is looked up first; an unknown id is reported and reads as
// 0.
double UnitBench::Pressure(std::int32_t volumeId) {
  const std::int32_t i = AirVolumeIndexOf(volumeId);
  if (i <= 0) {
    Fail(When() + ": the unit registered no air volume " + std::to_string(volumeId));
    return 0;
  }
  return AirVolumes[static_cast<std::size_t>(i)].Pressure;
}

std::string UnitBench::Hint() const {
  return HintLine.Get();
}

// To be called only after Start, which creates impl_; the same holds for Sound.
orvtest::FakeEngine& UnitBench::Engine() {
  return impl_->Engine;
}

orvtest::FakeSoundSink& UnitBench::Sound() {
  return *impl_->Sound;
}

void UnitBench::DefineValue(const std::string& name, std::function<double()> value) {
  // Before Start there is nowhere to keep the value, so the call has no effect. A name defined
  // twice keeps the later function.
  if (impl_) impl_->Values[name] = std::move(value);
}

void UnitBench::DefineAction(const std::string& verb, std::function<void(const std::vector<double>&)> action) {
  if (impl_) impl_->Actions[verb] = std::move(action);
}

// ---- A fresh run ----

void ResetRunState() {
  // The program keeps its run in globals, so this is called before a unit is loaded and again when
  // the bench ends. A global that a run changes and that is reset neither here nor by one of these
  // procedures would carry over into the next run and break its repeatability.
  ResetCircuitTables();
  ResetCabTables();
  ResetCabState();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetSafetyDevices();
  ResetDrivingScore();
  ResetTriggerEvents();
  ResetWidgets();
  ResetSmokeAndWiper();
  ResetTape();
  ResetKeypadCodes();
  ResetKlubKeypadState();
  ResetReceiverLink();
  ResetSoundState();
  ClearRefTables();  // else the route's REF entries of an earlier run read as duplicates
  ClearFaults();
  Jumpers = {};
  JumperCount = 0;
  JumperMode = 0;
  SchemeViewerSheet = 0;
  CurrentPage = 0;
  KeyRepeatDelay = 0;
  ControlRepeatDelay = 0;
  FunctionKeyDelay = 0;
  MenuState = 0;
  // Not every variable starts at zero: this one and TrainCoupled begin at 1, and a few below have
  // other starting values.
  SchemeSettled = 1;
  DynamicsIdle = 0;
  TickCounter = 0;
  TenthTickCounter = SecondTickCounter = FiveSecondTickCounter = 0;
  BlinkPhase = 0;
  ActiveCab = 0;
  TrainCoupled = 1;
  TrainSpeed = TrainSpeedAbs = TickDistance = ::SpeedKmh = TrainSpeedKmhSigned = 0;
  TrainAcceleration = SmoothedAcceleration = 0;
  TotalTractionForce = TotalBrakeForce = 0;
  PathCoordinate = 0;
  ImpactShock = 0;
  LastImpactShock = 0;
  ImpactLatch = 0;
  CouplerSlack = 0;
  ElectricalLoad = 0;
  ElectricalLoadDivisor = 0;
  GotoSegment = 0;
  CatenaryVoltage = 0;
  LastElectrification = 0;
  VigilanceButton1 = VigilanceButton2 = 0;
  BrakeValvePosition = 0;
  BrakeValveCode = 1;  // the code of position 0, as the first input tick would set it
  IndependentValvePosition = 4.0f;
  BrakeValveHandle = IndependentValveHandle = 0;
  BrakeShoeHeat = 0;
  MessageTimer = 0;
  PointerAlpha = 0;
  LastPointerSum = 0;
  CrossingCarX = 100;
  CrossingCarY = 0;
  EmuDoorSwitch1 = EmuDoorSwitch2 = 0;
  OverheatCount = 0;
  OverheatTarget = OverheatLevel = 0;
  // The sections are cleared as well as the count, so that a later run does not find old brake or
  // gear state in a slot it registers again.
  LocoSections = {};
  LocoSectionCount = 0;
}

}  // namespace orvbench
