// The instructor's keypad codes, the immediate effects of the instructor events, the fog's
// approach and colour, and the side tracks made from the driven track.
#include "sim/main/keypad_codes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/main/event_rows.h"
#include "sim/main/loco_dispatch.h"
#include "sim/world/object_placing.h"
#include "sim/world/scenario.h"
#include "sim/world/signals.h"
#include "sim/world/world_drawing.h"
#include "sim/world/world_object.h"
#include "sim/core/shared_value.h"

namespace {

constexpr int kVkCtrl = 17;
constexpr int kVkPageUp = 33;
constexpr int kVkPageDown = 34;
constexpr int kVkEnd = 35;
constexpr int kVkHome = 36;
constexpr int kVkDelete = 46;
// The ten keypad digits have consecutive codes, so digit k is this value plus k.
constexpr int kVkNumpad0 = 0x60;

constexpr std::uint8_t kDigitLatchTicks = 10;
constexpr double kSideTrackShift = 7.5;
constexpr int kSideTrackMaxLength = 70;
// At 40 ticks a second this is about five and a half seconds.
constexpr std::int16_t kVoiceMessageTicks = 220;
constexpr float kPantographWornThrough = 2000.0f;

bool KeyHeld(int vk) {
  return Vx.IsKeyPressed && Vx.IsKeyPressed(vk) != 0;
}

void ConsoleLine(const std::string& text) {
  if (Vx.AddStringToConsole) Vx.AddStringToConsole(text.c_str());
}

using orv::Shared;
using orv::SetShared;

// Only the value 1 counts as active. The voice message row uses higher values as a tick counter
// and is read directly instead.
bool Active(int row) {
  return TriggerEventActive(row) == 1;
}

// The virtual Caps Lock key: a press toggles the lamp, as a keyboard's own lamp does.
void CodeLampKey(bool down) {
  if (down && CodeLampKeyDown == 0) CodeLampLit = CodeLampLit ? 0 : 1;
  CodeLampKeyDown = down ? 1 : 0;
}

// The typed digits as a number; nothing when the text is empty or does not fit 32 bits.
std::optional<std::int64_t> TypedNumber(const std::string& text) {
  const std::optional<std::int64_t> n = orv::ParseInt(text);
  if (!n || *n < 0 || *n > INT32_MAX) return std::nullopt;
  return n;
}

void TakeDigits(std::string& text) {
  for (int k = 0; k <= 9; ++k) {
    // Each digit has its own latch, which KeypadCodeEntry counts down once a tick, so a held key
    // types its digit again after ten ticks. Event and fault codes share the latches: a digit
    // taken for one is not taken for the other in the same tick. Digits pressed together are added
    // in ascending order.
    if (DigitKeyLatch[static_cast<std::size_t>(k)] != 0 || !KeyHeld(kVkNumpad0 + k)) continue;
    DigitKeyLatch[static_cast<std::size_t>(k)] = kDigitLatchTicks;
    text += static_cast<char>('0' + k);
  }
}

// Row n's Active += 1, back to 0 above 1. Row 0 (no event) is the table's placeholder record.
void ToggleRow(std::int64_t n) {
  if (n < 0 || static_cast<std::size_t>(n) >= TriggerEvents.size()) return;
  std::atomic_ref<std::int16_t> active(TriggerEvents[static_cast<std::size_t>(n)].Active);
  std::int16_t v = static_cast<std::int16_t>(active.load(std::memory_order_relaxed) + 1);
  // Values above 1 also fall to 0, so entering the code of a row that is counting ticks stops it.
  if (v > 1) v = 0;
  active.store(v, std::memory_order_relaxed);
}

void ClearRows(std::initializer_list<int> rows) {
  for (int row : rows) SetTriggerEventActive(row, 0);
}

// Codes that switch one of a group of overrides on clear the others of the group.
void ApplyGroupRules(const std::string& code) {
  // The rules run after the row itself has been toggled, and a code's own row is absent from the
  // lists of its signal group. The aspects are updated after the clearing, so the update sees the
  // new rows.
  if (code == "16") {
    ClearRows({EventSignalRed, EventSignalYellow, EventSignalGreen});
    UpdateSignalAspects();
  } else if (code == "17") {
    ClearRows({EventNoSignal, EventSignalYellow, EventSignalGreen});
    UpdateSignalAspects();
  } else if (code == "18") {
    ClearRows({EventNoSignal, EventSignalRed, EventSignalGreen});
    UpdateSignalAspects();
  } else if (code == "19") {
    ClearRows({EventNoSignal, EventSignalRed, EventSignalYellow});
    UpdateSignalAspects();
  } else if (code == "72") {
    // This list also contains EventNormalSignals, so that row does not stay on: it works as a
    // single command that removes the signal overrides. Code 73 does the same for the cab code
    // group.
    ClearRows({EventNoSignal, EventSignalRed, EventSignalYellow, EventSignalGreen, EventSignalWhite,
               EventInvitationSignal, EventNormalSignals});
  } else if (code == "21") {
    ClearRows({EventCodeRed, EventCodeYellow, EventCodeGreen});
  } else if (code == "22") {
    ClearRows({EventNoCode, EventCodeYellow, EventCodeGreen});
  } else if (code == "23") {
    ClearRows({EventNoCode, EventCodeRed, EventCodeGreen});
  } else if (code == "24") {
    ClearRows({EventNoCode, EventCodeRed, EventCodeYellow});
  } else if (code == "73") {
    ClearRows({EventNoCode, EventCodeRed, EventCodeYellow, EventCodeGreen, EventNormalCabCode});
  }
}

// Steps 1 and 2: returns after typing or taking the event code.
void EventCodeTyping() {
  // Digits are collected while Ctrl is down, and the code is taken in the first tick after it is
  // released. In a multiplayer session Ctrl collects nothing.
  if (KeyHeld(kVkCtrl) && !MultiPlayer) {
    TakeDigits(EventCodeText);
    if (EventCodeText.find_first_not_of('0') != std::string::npos) CodeLampKey(true);
    return;
  }
  if (EventCodeText.empty()) return;
  // A code that does not fit, or names no row, is ignored: no toggle and no lamp sequence.
  const std::optional<std::int64_t> n = TypedNumber(EventCodeText);
  if (n && *n <= TriggerEventCount) {
    ToggleRow(*n);
    // Typing has left the lamp key down. Starting from an unlit lamp, which typing has lit, the
    // first call releases the key, the second presses it and puts the lamp out, and the third
    // releases it for the next code.
    CodeLampKey(false);
    CodeLampKey(true);
    CodeLampKey(false);
    ApplyGroupRules(EventCodeText);
  }
  EventCodeText.clear();
}

const std::vector<TTrackSegment>* DrivenSegments() {
  if (Route < 1 || Route > 2) return nullptr;
  const std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(Route)];
  // The vector must hold more than TrackSegmentCount entries, because segments are numbered from 1
  // and the entry with that very number has to be readable.
  if (TrackSegmentCount < 1 || segs.size() <= static_cast<std::size_t>(TrackSegmentCount)) return nullptr;
  return &segs;
}

// The first segment from `from` on (upward or downward) whose code is one of the two; the last
// segment looked at when there is none.
std::int32_t FindCode(const std::vector<TTrackSegment>& segs, std::int32_t from, int step, std::string_view a,
                      std::string_view b) {
  std::int32_t s = std::clamp(from, 0, TrackSegmentCount);
  for (;; s += step) {
    // Both end tests come before the code is read, so an end segment is returned without being
    // compared. SideTrackAtNextSwitch treats 0 and TrackSegmentCount as nothing found.
    if (step > 0 && s >= TrackSegmentCount) return TrackSegmentCount;
    if (step < 0 && s <= 0) return 0;
    const std::string& code = segs[static_cast<std::size_t>(s)].Code;
    if (code == a || code == b) return s;
  }
}

void SideTrackAtNextSwitch() {
  const std::vector<TTrackSegment>* segs = DrivenSegments();
  if (!segs) return;
  std::int32_t a = 0, b = 0;
  if (Route == 1) {
    // The second search starts at the first hit, so the pair is in driving order. If the first
    // search runs to the end, the second returns the same end and the range test rejects both. A
    // pair 70 or more segments apart is refused as well: 120 and 160 pass, 120 and 190 do not.
    a = FindCode(*segs, CurrentSegment, 1, "1+2", "+2");
    b = FindCode(*segs, a, 1, "2+1", "2+");
  } else {
    a = FindCode(*segs, CurrentSegment, -1, "2-1", "2-");
    b = FindCode(*segs, a, -1, "1-2", "-2");
  }
  if (a <= 0 || a >= TrackSegmentCount || b <= 0 || b >= TrackSegmentCount || std::abs(a - b) >= kSideTrackMaxLength)
    return;
  ShiftTrackSegments(a, b, static_cast<float>(kSideTrackShift));
  MessageText.Set(std::to_string((*segs)[static_cast<std::size_t>(a)].Coordinate) + " " +
                  std::to_string((*segs)[static_cast<std::size_t>(b)].Coordinate));
  SetShared<std::int16_t>(MessageTimer, 128);
}

void StepCatenaryVoltage(bool up) {
  // The step follows the size of the voltage: 27.5 goes to 26.5 or 28.5, while 3.3 goes to 3.0 or
  // 3.6. Exactly 10 takes the small step, and at 0 or below a step down changes nothing.
  const double v = Shared(CatenaryVoltage);
  double next = v;
  if (up)
    next = v > 10.0 ? v + 1.0 : v + 0.3;
  else if (v > 10.0)
    next = v - 1.0;
  else if (v > 0.0)
    next = v - 0.3;
  SetShared(CatenaryVoltage, next);
}

void MoveCrossingCar() {
  // While the event is active the car approaches 0 from either side. Within 0.1 it is set to
  // exactly 0, or it would keep stepping back and forth across it.
  if (Active(EventCrossingCar)) {
    // The car stops on the crossing.
    if (std::fabs(CrossingCarX) <= 0.1f)
      CrossingCarX = 0.0f;
    else
      CrossingCarX += CrossingCarX > 0 ? -0.1f : 0.1f;
  } else if (CrossingCarX >= -50.0f && CrossingCarX < 50.0f) {
    // From its start at -50 the car crosses to 50 in 25 s, then starts again (-50 itself moves, or
    // the car would stay at its start for ever).
    CrossingCarX += 0.1f;
  } else {
    CrossingCarX = -50.0f;
  }
}

TWagon* WagonGroup(int i) {
  if (i < 1 || i > WagonCount || static_cast<std::size_t>(i) >= Wagons.size()) return nullptr;
  return &Wagons[static_cast<std::size_t>(i)];
}

void LowerPressure(TAirVolume& volume, float by) {
  SetShared(volume.Pressure, Shared(volume.Pressure) - by);
}

void BrakePipeLeaks() {
  // Leaks take a fixed amount in each tick, so at 40 ticks a second the slow one lowers the last
  // group by 0.2 a second and the quick one lowers the middle group by 2. With seven groups the
  // middle one is number 3.
  const TWagon* last = WagonGroup(WagonCount);
  if (Active(EventPipeSlowLeak) && last && Shared(last->BrakePipe.Pressure) > 0)
    LowerPressure(Wagons[static_cast<std::size_t>(WagonCount)].BrakePipe, 0.005f);
  // With a single group the middle group is number 0: no group, nothing changes.
  if (Active(EventPipeQuickLeak) && last && Shared(last->BrakePipe.Pressure) > 0)
    if (TWagon* middle = WagonGroup(WagonCount / 2)) LowerPressure(middle->BrakePipe, 0.05f);
  if (Active(EventBrakeRelease))
    for (int i = 1; i <= WagonCount; ++i)
      if (TWagon* w = WagonGroup(i)) SetShared(w->BrakeCylinder.Pressure, 0.0f);
}

double FogLess(double target) {
  // Exact comparison works because these targets are stored as the same constants. Other values,
  // such as the 2000 set with rain, go straight to 4500.
  if (target == 30.0) return 100.0;
  if (target == 100.0) return 250.0;
  if (target == 250.0) return 500.0;
  if (target == 500.0) return 1000.0;
  return 4500.0;
}

double FogMore(double target) {
  // The steps run 1000, 500, 250, 100, 30 and stay at 30. Anything above 1000 drops to 1000 first,
  // so the 2000 set with rain also joins the series.
  if (target > 1000.0) return 1000.0;
  if (target == 1000.0) return 500.0;
  if (target == 500.0) return 250.0;
  if (target == 250.0) return 100.0;
  if (target == 100.0) return 30.0;
  return target;
}

void VoiceMessage() {
  std::int16_t row = TriggerEventActive(EventVoiceMessage);
  // The row doubles as the timer. At 1 the sound starts and a waiting text is hidden; each tick
  // then adds one, so the sound is started just once. On reaching 220 the text is shown and the
  // row returns to 0.
  if (row == 1) {
    if (!MessageText.Empty()) SetShared<std::int16_t>(MessageTimer, 0);
    PlaySlot(9, 1.0f);
  }
  if (row <= 0) return;
  ++row;
  if (row >= kVoiceMessageTicks) {
    if (!MessageText.Empty()) SetShared<std::int16_t>(MessageTimer, 255);
    row = 0;
  }
  SetTriggerEventActive(EventVoiceMessage, row);
}

void Rain(bool more) {
  const std::int16_t rain = Shared(RainTarget);
  if (more) {
    // From 0 the target climbs through 80 and 160 to 240 and stops there.
    if (rain < 240) SetShared<std::int16_t>(RainTarget, static_cast<std::int16_t>(rain + 80));
    SetShared(FogTarget, 2000.0);
  } else {
    // Below 0 means no rain as well.
    SetShared<std::int16_t>(RainTarget, rain > 0 ? static_cast<std::int16_t>(rain - 80) : std::int16_t{0});
    SetShared(FogTarget, 4500.0);
  }
}

void WearPantograph(bool active, double& command, float& wear) {
  // Wear is speed added up over time while the event is active and the pantograph is raised. At a
  // speed of 20 and 40 ticks a second each tick adds 0.5, so the limit of 2000 is passed after
  // about 100 seconds.
  if (active && Shared(command) > 0.9) wear += static_cast<float>(TrainSpeedAbs / TicksPerSecond);
  // This test does not depend on the event, so a worn pantograph is forced down in each tick even
  // after the event is switched off, until its wear is cleared.
  if (wear > kPantographWornThrough) SetShared(command, -1.0);
}

void WearPantographs() {
  const int sections = std::min<int>(LocoSectionCount, MaxLocoSections);
  if (sections < 1) return;
  TLocoSection& first = LocoSections[1];
  WearPantograph(Active(EventPantograph1Worn), first.PantographCommand1, first.PantographWear1);
  // With one section the second event wears that section's second pantograph. With several it
  // wears the first pantograph of the last section.
  if (sections == 1) {
    WearPantograph(Active(EventPantograph2Worn), first.PantographCommand2, first.PantographWear2);
  } else {
    TLocoSection& last = LocoSections[static_cast<std::size_t>(sections)];
    WearPantograph(Active(EventPantograph2Worn), last.PantographCommand1, last.PantographWear1);
  }
}

void EventEffects() {
  // Single commands clear their row right after acting, or they would repeat in the next tick.
  // Leaks, the crossing car and pantograph wear keep their rows and go on until these are switched
  // off.
  if (Active(EventStrelka)) {
    SideTrackAtNextSwitch();
    SetTriggerEventActive(EventStrelka, 0);
  }
  if (Active(EventVoltageDown)) {
    StepCatenaryVoltage(false);
    SetTriggerEventActive(EventVoltageDown, 0);
  }
  if (Active(EventVoltageUp)) {
    StepCatenaryVoltage(true);
    SetTriggerEventActive(EventVoltageUp, 0);
  }
  MoveCrossingCar();
  BrakePipeLeaks();
  if (Active(EventEndCockClosed)) {
    if (EndCockId > 0) {
      const std::int32_t i = AirCockIndexOf(EndCockId);
      if (i > 0 && static_cast<std::size_t>(i) < AirCocks.size())
        SetShared<std::uint8_t>(AirCocks[static_cast<std::size_t>(i)].Open, 0);
    }
    // The row is cleared even when no end cock was found, so the command is not kept waiting for
    // one.
    SetTriggerEventActive(EventEndCockClosed, 0);
  }
  if (Active(EventFogLess)) {
    SetShared(FogTarget, FogLess(Shared(FogTarget)));
    SetTriggerEventActive(EventFogLess, 0);
  }
  if (Active(EventFogMore)) {
    SetShared(FogTarget, FogMore(Shared(FogTarget)));
    SetTriggerEventActive(EventFogMore, 0);
  }
  VoiceMessage();
  // Below 1 km/h this event is switched off in each tick, so it cannot stay on while the train
  // stands.
  if (SpeedKmh < 1.0) SetTriggerEventActive(EventSparkingTrain, 0);
  if (Active(EventRainLess)) {
    Rain(false);
    SetTriggerEventActive(EventRainLess, 0);
  }
  if (Active(EventRainMore)) {
    Rain(true);
    SetTriggerEventActive(EventRainMore, 0);
  }
  WearPantographs();
}

// A fault id typed with PageUp, Home, End or PageDown held.
void FaultCodeTyping() {
  const bool pageUp = KeyHeld(kVkPageUp), home = KeyHeld(kVkHome), end = KeyHeld(kVkEnd),
             pageDown = KeyHeld(kVkPageDown);
  if (pageUp || home || end || pageDown) {
    // If several of these keys are held the last test wins. Home is stored as 10 because 0 already
    // means that no kind was chosen; it is turned back into 0 when the fault is scheduled.
    if (pageUp) FaultCodeKind = 1;
    if (home) FaultCodeKind = 10;
    if (end) FaultCodeKind = 2;
    if (pageDown) FaultCodeKind = 3;
    TakeDigits(FaultCodeText);
    return;
  }
  if (!FaultCodeText.empty() && FaultCodeKind > 0) {
    // The fault step indexes the element and air-volume maps by the id: an id beyond them is
    // refused here.
    const std::optional<std::int64_t> id = TypedNumber(FaultCodeText);
    const bool airVolume = FaultCodeKind == 3;
    // Air volume ids start at 1, while element ids may also be 0. Empty text never gets this far,
    // and a number that does not fit fails the first test.
    const bool fits = id && (airVolume ? *id >= 1 && *id <= MaxTypedAirVolumeId : *id <= MaxTypedElementId);
    if (fits)
      ScheduleFault(static_cast<std::uint32_t>(*id), FaultCodeKind == 10 ? 0 : FaultCodeKind, 0);
    else
      ConsoleLine("Fault " + FaultCodeText +
                  " refused: " + (airVolume ? "air volume ids are 1..200000" : "element ids go up to 9900000"));
  }
  FaultCodeKind = 0;
  FaultCodeText.clear();
}

void DeleteKey() {
  if (!KeyHeld(kVkDelete)) return;
  std::atomic_ref<std::int32_t> delay(KeyRepeatDelay);
  // This is the counter that the input step lowers and shares with its own keys. The 50 set after
  // Ctrl+Delete blocks them for 1.25 seconds at 40 ticks a second.
  if (delay.load(std::memory_order_relaxed) != 0) return;
  if (KeyHeld(kVkCtrl)) {
    MakeLocoReady();
    delay.store(50, std::memory_order_relaxed);
  } else if (!MultiPlayer && ScenarioFaultLock == 0) {
    ClearFaults();
    delay.store(10, std::memory_order_relaxed);
  }
}

void MoveFogColour() {
  const std::uint32_t target = Shared(IsNight) ? 0x333333u : 0xffffddu;  // set by the simulation thread
  if (FogColour > target)
    FogColour -= 0x010101u;
  else if (FogColour < target)
    FogColour += 0x010101u;
}

}  // namespace

void KeypadCodeEntry() {
  EventCodeTyping();
  EventEffects();
  FaultCodeTyping();
  // The latches are lowered after both typing steps, so a latch set to 10 in this tick is 9 at its
  // end and lets the digit through again in the tenth tick from now.
  for (std::uint8_t& latch : DigitKeyLatch)
    if (latch > 0) --latch;
  DeleteKey();
  FollowTarget(FogDistance, Shared(FogTarget), 1.0);
  MoveFogColour();
}

void ShiftTrackSegments(std::int32_t first, std::int32_t last, float shift) {
  if (shift == 0.0f) return;
  if (Route < 1 || Route > 2) return;
  std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(Route)];
  // The limit is the smaller of the segment count and the last valid index, so the range test
  // below also protects the vector accesses.
  const std::int32_t count = std::min<std::int64_t>(TrackSegmentCount, static_cast<std::int64_t>(segs.size()) - 1);
  if (first < 1 || first > count || last < 1 || last > count) {
    ConsoleLine("Side track refused: segments " + std::to_string(first) + ".." + std::to_string(last) +
                " are not all within 1.." + std::to_string(count));
    return;
  }
  const auto shiftSegment = [&segs, shift](std::int32_t s, double sign) {
    TTrackSegment& t = segs[static_cast<std::size_t>(s)];
    // The offset is at right angles to the heading, and both ends of a segment move alike, so its
    // length and direction stay the same. For a shift of 7.5 with sign +1, heading 0 gives a Y
    // change of -7.5 and heading 90 an X change of +7.5.
    const double h = t.Heading * std::numbers::pi / 180.0;
    const float dx = static_cast<float>(sign * std::sin(h) * shift);
    const float dy = static_cast<float>(-sign * std::cos(h) * shift);
    t.X1 += dx;
    t.X2 += dx;
    t.Y1 += dy;
    t.Y2 += dy;
    t.SideShift = shift;
  };
  // The first segment keeps its place and the last one moves. Route 2 counts downward and uses the
  // opposite sign, so there first must be the higher number; equal ends move nothing.
  if (Route == 1)
    for (std::int32_t s = first + 1; s <= last; ++s) shiftSegment(s, 1.0);
  else
    for (std::int32_t s = first - 1; s >= last; --s) shiftSegment(s, -1.0);
  // With their codes replaced, these two segments no longer match the switch codes that
  // SideTrackAtNextSwitch searches for. Shifts of 1 or less leave the codes alone.
  if (std::fabs(shift) > 1.0f) {
    segs[static_cast<std::size_t>(first)].Code = "b";
    segs[static_cast<std::size_t>(last)].Code = "b";
  }

  const std::size_t before = WorldObjects.size();
  PlaceObjectAtSegment("signal_exit", last, 2.5);
  // If nothing was added, back() would be some unrelated object or there would be none at all, so
  // the signals are left as they are.
  if (WorldObjects.size() <= before) return;
  const std::string name = ORV_CP1251("НЧ3");
  TWorldObject& exit = WorldObjects.back();
  exit.Tag = name;
  const double x = exit.X, y = exit.Y;
  for (int i = 1; i <= SignalCount && i <= MaxSignals; ++i) {
    TSvetofor& s = Signals[static_cast<std::size_t>(i)];
    // Signals closer than 300 to the new sign take its name as their route. One that is 180 away
    // in X and 240 in Y is exactly 300 away and is left out.
    if (std::hypot(s.X - x, s.Y - y) < 300.0) s.RouteName = name;
  }
}

void ResetKeypadCodes() {
  // Only the typing state and the lamp are reset; event rows already switched on and faults
  // already scheduled are not touched.
  EventCodeText.clear();
  FaultCodeText.clear();
  FaultCodeKind = 0;
  DigitKeyLatch.fill(0);
  CodeLampLit = 0;
  CodeLampKeyDown = 0;
}
