// The process tick: input, counters, smoothing of the shown values, the re-arming of the three
// simulation steps at their rates, the train's motion and the console.
#include "sim/main/process_tick.h"

#include <atomic>
#include <cmath>
#include <string>

#include "sim/core/LPTIO.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/net_client.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/core/tape.h"
#include "sim/main/callbacks.h"
#include "sim/main/event_rows.h"
#include "sim/main/input.h"
#include "sim/main/keypad_codes.h"
#include "sim/main/receiver_link.h"
#include "sim/main/screen_panels.h"
#include "sim/main/traffic.h"
#include "sim/main/train_dynamics.h"
#include "sim/main/train_placement.h"
#include "sim/world/signals.h"

namespace {

// Re-arms a step that is done; a step still running, or stopped at shutdown, is left alone.
void RearmStep(std::atomic<std::uint8_t>& state) {
  std::uint8_t expected = 2;
  // The exchange writes 0 only when it finds 2, the done state, so a step caught in any other
  // state keeps it and is tried again on the next call at its rate.
  state.compare_exchange_strong(expected, 0, std::memory_order_acq_rel, std::memory_order_relaxed);
}

bool MenuClosed() {
  return MenuState.load(std::memory_order_relaxed) == 0;
}

using orv::SetShared;
using orv::Shared;

// The code of the segment under the locomotive on the driven track; nullptr while there is none.
const std::string* DrivenSegmentCode() {
  // Both indexes count from 1. The signed values are checked before the cast, since a negative one
  // would turn into a huge unsigned index.
  if (Route < 1 || Route > 2) return nullptr;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (CurrentSegment < 1 || static_cast<std::size_t>(CurrentSegment) >= track.size()) return nullptr;
  return &track[static_cast<std::size_t>(CurrentSegment)].Code;
}

// Each tick closes rate / TicksPerSecond of the remaining gap, so the view eases in and slows as
// it arrives. At 90 km/h on a plain segment the rate is 2; with 40 ticks a second a gap of 10
// degrees shrinks by 0.5 in the first tick.
void SmoothViewHeading() {
  const TLocoSection& s = LocoSections[1];
  const double target = s.Heading + 180.0 * ActiveCab;
  const std::string* code = DrivenSegmentCode();
  double rate = 0.3;
  // A code starting with 'b' halves the rate. The null and empty tests must come before the first
  // character is read; a missing or empty code gets the plain rate.
  if (SpeedKmh > 9.0) rate = (code && !code->empty() && (*code)[0] == 'b') ? SpeedKmh / 90.0 : SpeedKmh / 45.0;
  // A turn of more than 179 degrees (also the step between 360 and 0) is taken at once.
  if (std::fabs(target - ViewHeading) > 179.0)
    ViewHeading = target;
  else if (target != ViewHeading)
    ViewHeading += (target - ViewHeading) * rate / TicksPerSecond;
}

// The two end positions are shown beyond their own numbers, 0 at -1.2 and 6 at 7.3; positions
// between them are used as they are.
double BrakeValveHandleTarget() {
  if (BrakeValvePosition == 0) return -1.2;
  if (BrakeValvePosition == 6) return 7.3;
  return BrakeValvePosition;
}

void SmoothGauges() {
  for (std::int32_t i = 1; i <= GaugeCount && static_cast<std::size_t>(i) < Gauges.size(); ++i) {
    TGauge& g = Gauges[static_cast<std::size_t>(i)];
    if (!g.Value) continue;
    // Published whole: a unit's step on the simulation thread reads a needle (the ChS8's arcing).
    double needle = Shared(g.Needle);
    // FollowTarget changes its first argument in place, so it works on the local copy and the
    // other thread sees only the finished value.
    FollowTarget(needle, Shared(*g.Value), g.Rate);
    SetShared(g.Needle, needle);
  }
}

void SmoothPantographs() {
  // The section count is capped at MaxLocoSections so that the 1-based loop stays within the
  // table.
  const int sections = LocoSectionCount < MaxLocoSections ? LocoSectionCount : MaxLocoSections;
  for (int k = 1; k <= sections; ++k) {
    TLocoSection& s = LocoSections[static_cast<std::size_t>(k)];
    if (s.SectionParam5 > 0) FollowTarget(s.PantographSymbols[0].Raised, Shared(s.PantographCommand1), 1.0);
    if (s.SectionParam6 > 0) FollowTarget(s.PantographSymbols[1].Raised, Shared(s.PantographCommand2), 1.0);
  }
}

void TurnWheels() {
  // The wheels keep their angle while the dynamics step is not idle or a menu is open.
  if (DynamicsIdle.load(std::memory_order_acquire) != 1 || !MenuClosed()) return;
  const int count = WheelsetCount < MaxWheelsets ? WheelsetCount : MaxWheelsets;
  for (int i = 1; i <= count; ++i) {
    TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
    // WheelSpeed is an amount per second: 400 at 40 ticks a second adds 10 each tick.
    w.Rotation += Shared(w.WheelSpeed) / TicksPerSecond;
  }
}

void UpdateRailJoints() {
  const std::string* code = DrivenSegmentCode();
  // With no segment, or with code "0", both rail values stay as they were.
  if (!code || *code == "0") return;
  const std::string& c = *code;
  // The tests are on the whole code text: "2000" gives no joints and length 25, "1+22" gives
  // joints and length 50.
  RailJointsOn = (c == "2000" || c == "-2000") ? 0 : 1;
  const bool longRails = c == "1000" || c == "-1000" || c == "-750" || c == "750" || c == "1+22" || c == "1-22" ||
                         c == "-500" || c == "500";
  RailLength = longRails ? 50 : 25;
}

void TenPerSecondBlock() {
  // Nothing happens until all three console values are set. The shift is in tenths, so 35 is
  // passed as 3.5, and clearing the values makes the request run once.
  if (BranchStartSegment > 0 && BranchEndSegment > 0 && BranchShift != 0) {
    ShiftTrackSegments(BranchStartSegment, BranchEndSegment, static_cast<float>(BranchShift) / 10.0f);
    BranchStartSegment = BranchEndSegment = BranchShift = 0;
  }
  TenthTickCounter = 0;
  // Any positive value is cleared, both the 1 that tilts the view and the 2 set at the end of the
  // tick.
  for (int row : {EventJoltDown, EventJoltUp, EventJoltSide})
    if (TriggerEventActive(row) > 0) SetTriggerEventActive(row, 0);
  FrameCycle = FrameCycle < 8 ? FrameCycle + 1 : 0;
  if (PanelScanEnabled > 0) ScanPanel();

  // The clock is read by the simulation thread and set by the multiplayer receive thread too.
  if (MenuClosed()) SetShared(SimClock, Shared(SimClock) + 0.1);
  // Applied after the 0.1 s advance, so the clock lands exactly on the hour: 7 gives 25200 s. Zero
  // means no request.
  if (ConsoleHour > 0) {
    SetShared(SimClock, ConsoleHour * 3600.0);
    ConsoleHour = 0;
  }
  UpdateClockRecord();

  if (IsWriteStrip) WriteTapeLine();
  UpdateEventSounds();
  RearmStep(TickStepState);

  UpdateRailJoints();
  if (RainIntensity < RainTarget)
    ++RainIntensity;
  else if (RainIntensity > RainTarget)
    --RainIntensity;
  std::atomic_ref<std::int16_t> message(MessageTimer);
  const std::int16_t alpha = message.load(std::memory_order_relaxed);
  // Drops by 2 a block, so 255 takes 128 blocks, about 12.8 s, to fall below 0; a negative value
  // goes back to 0.
  message.store(alpha >= 0 ? static_cast<std::int16_t>(alpha - 2) : std::int16_t{0}, std::memory_order_relaxed);

  UpdateWiperAndRain();
  UpdateReceiverLink();
  if (CabViewX > -1.0 && CabViewX < 2.2 && CameraMode == 0) PlaceTrainOnTrack(false);
  // The cab-signal receiver drops out on a weak, discharging battery.
  TLocoSection& s = LocoSections[1];
  // The random share is drawn anew each block, so near the limit the loss is irregular. A battery
  // that is not discharging keeps the code at any voltage.
  if (Random(10) + Shared(s.BatteryVoltage) < 31.0 && Shared(s.ChargeRate) < 0)
    SetShared(CabSignalCode, std::int32_t{0});
}

void UpdatePointerAlpha() {
  if (!Vx.GetMousePos) return;
  const TScreenPoint p = Vx.GetMousePos();
  const std::int32_t sum = p.X + p.Y;
  if (sum != LastPointerSum) {
    LastPointerSum = static_cast<std::int16_t>(sum);
    PointerAlpha = 250;
  } else if (PointerAlpha > 10) {
    // One step a call: from 250 it takes 48 calls without pointer movement to reach the floor of
    // 10.
    PointerAlpha -= 5;
  }
}

void OnceASecondBlock() {
  SecondTickCounter = 0;
  if (MultiPlayer) SendNetStatus();
  RearmStep(EverySecondStepState);
  FindNextSignal();
  if (Vx.GetFPS) Fps = Vx.GetFPS();
  ApplySpeedingShake();
  if (InspectElementId > 0) {
    const std::string line = InspectElementText(InspectElementId);
    if (Vx.AddStringToConsole) Vx.AddStringToConsole(line.c_str());
    // Cleared even when there is no console to print to, so a request is never repeated.
    InspectElementId = 0;
  }
  UpdatePointerAlpha();
}

void FiveSecondBlock() {
  FiveSecondTickCounter = 0;
  // The joints stay off until the next ten-per-second block sets them again from the segment's
  // code.
  RailJointsOn = 0;
  if (MultiPlayer)
    UpdateSignalIndications();
  else
    UpdateSignalAspects();
  // The added 1 avoids a division by zero at 0 frames: 49 frames a second give 850 / 50 = 17. On
  // other pages the last scale is kept.
  if (CurrentPage == 0 && Fps + 1 > 0) FrameScale = 850.0f / static_cast<float>(Fps + 1);
  TimeSeparator = '.';
}

void ApplyCabSignalOverrides() {
  // The safety device reads (and, on a line of the wrong carrier, clears) the code on the
  // simulation thread: it is passed whole.
  if (TriggerEventActive(EventNoCode) == 1 || ActiveCab == 1) SetShared(CabSignalCode, std::int32_t{0});
  // Later stores win: green over yellow over red over no code. An active colour event therefore
  // also overrides the 0 forced by ActiveCab 1 or left by the weak-battery check earlier in the
  // tick.
  if (TriggerEventActive(EventCodeRed) == 1) SetShared(CabSignalCode, std::int32_t{1});
  if (TriggerEventActive(EventCodeYellow) == 1) SetShared(CabSignalCode, std::int32_t{2});
  if (TriggerEventActive(EventCodeGreen) == 1) SetShared(CabSignalCode, std::int32_t{3});
}

}  // namespace

std::string InspectElementText(std::int32_t id) {
  const std::int32_t index = ElementIndexOf(id);
  // Index 0 means the id was not found, so it must be caught before the table is read.
  if (index == 0) return "Element Not found";
  const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(index)];
  return "Opened=" + std::to_string(e.Contact) + ", Prev=" + std::to_string(e.ParentId) +
         " R=" + std::to_string(e.Load) + " DependZ=" + std::to_string(e.TimerId) +
         " DependO=" + std::to_string(e.InverseTimerId) + " Sw=" + std::to_string(e.ControlId) +
         " U=" + std::to_string(e.Potential) + " I=" + std::to_string(e.Flow);
}

void EngineProcessProc() {
  // An engine without wagons reads 0 here, whatever TrainCoupled says.
  SetShared(WagonsUncoupled, static_cast<std::uint8_t>((TrainCoupled == 0 && WagonsAmount > 0) ? 1 : 0));
  ProcessInput();

  if (TickCounter < TicksPerSecond)
    ++TickCounter;
  else
    TickCounter = 0;
  if (BlinkPhase < TicksPerSecond)
    BlinkPhase += 0.25f;
  else
    BlinkPhase = 0;

  // Shocks and jolts swing the view; the heading and pitch are taken from the track again by
  // the train's move later in the tick.
  TLocoSection& first = LocoSections[1];
  // These offsets go in before SmoothViewHeading, which eases the view towards them; from a
  // settled view even the 90 degree jolt stays under its 179 degree limit for jumping.
  if (ImpactShock == 1.0f) first.Heading -= 20.0;
  if (TriggerEventActive(EventJoltDown) == 1)
    first.Pitch += 2.0;
  else if (TriggerEventActive(EventJoltUp) == 1)
    first.Pitch -= 2.0;
  else if (TriggerEventActive(EventJoltSide) == 1)
    first.Heading -= 90.0;

  SmoothViewHeading();
  // The sign flips for ActiveCab 1, which looks the opposite way along the section.
  FollowTarget(ViewPitch, ActiveCab == 1 ? -first.Pitch : first.Pitch, 3.0);
  FollowTarget(IndependentValveHandle, IndependentValvePosition, 8.0);
  FollowTarget(BrakeValveHandle, BrakeValveHandleTarget(), 15.0);
  SmoothGauges();
  FollowTarget(HeadlightBrightness, HeadlightSwitch, 3.0);
  FollowTarget(HeadTilt, HeadTiltTarget, 2.0);

  ++TenthTickCounter;
  // The match is exact, so TicksPerSecond must be a multiple of ten: 40 gives 4.0, which the
  // whole-number counter reaches on every 4th tick.
  if (TenthTickCounter == TicksPerSecond / 10.0) TenPerSecondBlock();

  SmoothPantographs();
  TurnWheels();
  RearmStep(OutputStepState);

  MoveTrainAlongTrack();
  if (MultiPlayer)
    UpdateRemoteTrain();
  else
    MoveTrafficTrains();
  CheckTrainCollisions();

  // Compared before it is incremented, unlike the tenth counter, so it runs through 0 to 40 and
  // the block comes every 41st tick. The five-second counter works the same way.
  if (SecondTickCounter == TicksPerSecond)
    OnceASecondBlock();
  else
    ++SecondTickCounter;
  if (FiveSecondTickCounter == 5.0 * TicksPerSecond)
    FiveSecondBlock();
  else
    ++FiveSecondTickCounter;

  UpdateTrainSpeed();
  if (Vx.ProcessConsole) Vx.ProcessConsole();
  ApplyCabSignalOverrides();
  if (MenuClosed()) KeypadCodeEntry();

  // A rise and a fall of the shock both count, once each. A value changed after this test is
  // noticed in the next tick.
  if (ImpactShock != LastImpactShock) {
    LastImpactShock = ImpactShock;
    SetTriggerEventActive(EventJoltUp, 2);  // 2 does not tilt the view; cleared in the next tenth
  }
  ApplyImpactConsequences();
}
