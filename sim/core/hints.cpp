// The shared rules of the novice hint line.
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"

namespace {

// The number is used as an index as it stands, so callers must pass one that the loaded texts
// contain.
const std::string& Entry(int n) {
  return LangText[static_cast<std::size_t>(n)];
}

// Returns 0 for a route other than 1 or 2 and for a segment outside the track; the caller takes 0
// as no limit.
std::int32_t CurrentLimit() {
  if (Route < 1 || Route > 2) return 0;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  const std::int32_t segment = orv::Shared(CurrentSegment);  // the train's move on the window thread sets it
  if (segment < 1 || static_cast<std::size_t>(segment) >= track.size()) return 0;
  return track[static_cast<std::size_t>(segment)].SpeedLimit;
}

bool SafetyDeviceSwitchedOn() {
  const std::int32_t i = ControlIndexOf(SafetySwitchControlId);
  return i > 0 && static_cast<std::size_t>(i) < CabControls.size() &&
         CabControls[static_cast<std::size_t>(i)].Position == 1;
}

}  // namespace

// The checks run from least to most urgent and each match replaces the line, so the last one wins.
// If none matches, the previous hint stays.
void BuildCommonHints(std::int32_t WhiteSpeed, std::string_view KeyName, std::uint8_t SupplyKind, float Controller) {
  std::string line = HintLine.Get();
  const std::uint16_t lamp = CabSignalLamp;
  const std::int32_t limit = CurrentLimit();
  const double pipe = LocoSections[1].Brake.BrakePipe.Pressure;
  // A charging pressure of 5.0 gives a target of 4.8 with EptPower at 1, otherwise 4.4.
  const double target = ChargingPressure - (EptPower == 1 ? 0.2 : 0.6);
  const std::string key(KeyName);
  // The window thread sets the speed, the driver's brake valve, the line voltage and the impacts.
  const double speedKmh = orv::Shared(SpeedKmh);
  const std::int32_t valve = orv::Shared(BrakeValvePosition);
  const double catenary = orv::Shared(CatenaryVoltage);

  // The braking hints of a restrictive signal or an overspeed: entries a..d.
  auto braking = [&](int a, int b, int c, int d) {
    // Starts empty so no earlier hint remains. Below the target pressure, position 3 gives entry c
    // and higher positions give b; the controller entry is appended to either.
    line.clear();
    if (valve < 5 && target < pipe)
      line = Entry(a);
    else if (valve > 3 && target > pipe)
      line = Entry(b);
    if (valve == 3 && target > pipe) line = Entry(c);
    if (Controller > 0) line += Entry(d) + ", " + key;
  };

  if (IsNight == 1 && HeadlightSwitch == 0 && lamp >= 1) line = Entry(198) + " Shift+H";
  const bool restrictive = (lamp == 3 && speedKmh > 1.0) || (lamp == 4 && speedKmh > WhiteSpeed);
  if (!restrictive) {
    if (valve > 1)
      line = Entry(165);
    else if (valve < 1)
      line = Entry(166);
  }
  if (limit > 0 && speedKmh >= limit) line = Entry(148) + key;
  if (lamp == 3 && speedKmh > 1.0) braking(149, 150, 151, 152);
  // With a limit of 60, entry 148 shows from 60, and above 65 these braking hints replace it.
  if ((lamp == 4 && speedKmh > WhiteSpeed) || (limit >= 1 && speedKmh > limit + 5)) braking(153, 154, 155, 156);
  // Kinds 20 and up expect at least 10 here, kinds 1 to 9 less than 20; kinds 10 to 19 are not
  // checked.
  if ((SupplyKind >= 20 && catenary < 10) || (SupplyKind >= 1 && SupplyKind <= 9 && catenary >= 20)) line = Entry(157);
  const bool deviceOn = SafetyDeviceSwitchedOn();
  if (deviceOn && (VigilanceAlarm == 1 || EpkArmed == 0)) line = Entry(158);
  if (deviceOn && EpkChamberPressure < 1.5) line = Entry(159);
  if (orv::Shared(ImpactShock) == 1.0f) line = Entry(146);
  if (orv::Shared(ImpactLatch) != 0) line = Entry(147);
  HintLine.Set(line);
}
