/*
 * Turns the current state of the train into score changes, once per call. UpdateDrivingScore first
 * fades the previous message, then samples speeds, limits and controls into conditions, and passes
 * each to Rule, which uses a latch to count an event once. Values shared with the window thread go
 * through orv::Shared or std::atomic_ref.
 */
#include "sim/core/score.h"

#include <atomic>
#include <cmath>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

namespace {

// Returns 0 for an invalid route or segment; the caller takes 0 as no limit.
std::int32_t DrivenLimit(std::int32_t segment) {
  if (Route < 1 || Route > 2) return 0;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (segment < 1 || static_cast<std::size_t>(segment) >= track.size()) return 0;
  return track[static_cast<std::size_t>(segment)].SpeedLimit;
}

bool AnyWheelsetSlips() {
  const int count = WheelsetCount < MaxWheelsets ? WheelsetCount : MaxWheelsets;
  for (int i = 1; i <= count; ++i)
    if (Wheelsets[static_cast<std::size_t>(i)].SlipState == 2) return true;
  return false;
}

// The position of a cab control, or nullptr when the unit has none with that id.
const std::int8_t* ControlPosition(std::uint32_t id) {
  const std::int32_t i = ControlIndexOf(id);
  if (i <= 0 || static_cast<std::size_t>(i) >= CabControls.size()) return nullptr;
  return &CabControls[static_cast<std::size_t>(i)].Position;
}

// One rule: fires (once per latch) while `fires`, re-arms when `clears`.
void Rule(int n, bool fires, bool clears, std::int32_t change, const char* prefix, int entry) {
  // When neither condition holds the latch keeps its state, so a value wavering between the two
  // thresholds does not score again.
  std::uint8_t& latch = ScoreLatches[static_cast<std::size_t>(n)];
  if (fires && latch == 0) {
    latch = 1;
    std::atomic_ref<std::int32_t> score(Score);
    // A separate load and store is enough only while a single thread changes Score.
    score.store(score.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
    // If several rules fire in one pass, all their points count but the last message replaces the
    // others.
    ScoreMessage.Set(std::string(prefix) + LangText[static_cast<std::size_t>(entry)]);
    std::atomic_ref<std::int16_t>(ScoreAlpha).store(255, std::memory_order_relaxed);
  }
  if (clears) latch = 0;
}

}  // namespace

void UpdateDrivingScore() {
  std::atomic_ref<std::int16_t> alpha(ScoreAlpha);
  const std::int16_t a = alpha.load(std::memory_order_relaxed);
  // Fading comes before the rules, so a new message keeps its full 255 for this pass; it then
  // takes 51 passes to reach 0.
  if (a > 0) alpha.store(a > 5 ? static_cast<std::int16_t>(a - 5) : std::int16_t{0}, std::memory_order_relaxed);

  const bool slipping = AnyWheelsetSlips();
  const double wheel = std::fabs(Wheelsets[1].WheelSpeedKmh);
  const std::int32_t headLimit = DrivenLimit(orv::Shared(CurrentSegment));  // placed by the window thread
  const std::int32_t tailLimit = DrivenLimit(orv::Shared(TailSegment));     // placed by the window thread
  // The limit under the tail still applies after the head has left it. With a limit of 60, a speed
  // of 62 is tolerated and 62.1 is not. Slipping suppresses the rule, since the speed is taken
  // from a wheelset.
  const bool overspeed =
      !slipping && ((headLimit > 0 && wheel > headLimit + 2) || (tailLimit > 0 && wheel > tailLimit + 2));
  const bool train = WagonsAmount > 0 && TrainCoupled == 1;
  const std::int8_t* safetySwitch = ControlPosition(SafetySwitchControlId);
  // The speeds and the driver's brake valve are set on the window thread.
  const double speedKmh = orv::Shared(SpeedKmh);
  const double acceleration = orv::Shared(TrainAcceleration);
  const bool moving = speedKmh > 1.0 && orv::Shared(BrakeValvePosition) < 6;
  // A unit without this switch has a null pointer and never triggers the rule.
  const bool deviceOff = safetySwitch != nullptr && *safetySwitch == 0 && moving;
  const bool endCockClosed =
      train && EndCockId > 0 && speedKmh > 5.0 && AirCockIndexOf(EndCockId) > 0 && AirCockOpen(EndCockId) == 0;
  const bool nearFeature = std::atomic_ref<std::uint8_t>(NearRouteFeature).load(std::memory_order_relaxed) != 0;

  Rule(1, slipping, !slipping, -1, "-1 ", 135);
  Rule(2, overspeed, !overspeed, -2, "-2 ", 136);
  // Fires above 1.0 but re-arms only below 0.2, so 1.1, 0.9, 1.1 costs one point.
  Rule(3, acceleration > 1.0 && train, acceleration < 0.2, -1, "-1 ", 137);
  Rule(4, acceleration < -1.1 && train, acceleration > -0.2, -1, "-1 ", 138);
  Rule(5, deviceOff, !deviceOff, -1, "-1 ", 140);
  Rule(6, EpkChamberPressure <= 0.5 && moving, EpkChamberPressure > 1.5, -1, "-1 ", 141);
  Rule(7, endCockClosed, !endCockClosed, -1, "-1 ", 143);
  Rule(8, OverheatLevel > 90, OverheatLevel < 90, -1, "-1 ", 145);
  // Re-arms only once the feature is left behind, so repeated whistles near one feature earn a
  // single point.
  Rule(9, WhistleOn == 1 && nearFeature, !nearFeature, +1, "+1 ", 139);
}

void ResetDrivingScore() {
  Score = 0;
  ScoreMessage.Clear();
  ScoreAlpha = 0;
  ScoreLatches.fill(0);
}
