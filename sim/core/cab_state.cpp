/*
 * Eases cab values toward their targets, one tick's share of the gap per call, and restores the
 * shared cab state to its starting values.
 */
#include "sim/core/cab_state.h"

#include <cmath>

#include "sim/core/sim_state.h"

void SmoothToward(double& value, double target, double rate) {
  if (rate > 25.0) {
    value = target;
    return;
  }
  // A value spoilt once (a NaN target) would otherwise never move again.
  if (value == target || !std::isfinite(value)) {
    value = target;
    return;
  }
  value += (target - value) * rate / TicksPerSecond;
}

void FollowTarget(double& value, double target, double rate) {
  const double d = target - value;
  if (std::fabs(d) > 0) value += d * rate / TicksPerSecond;
  if (std::fabs(target - value) > std::fabs(d)) value = target;
}

void ResetCabState() {
  // This also puts out the cab lamp, because CabLightIntensity refers to element 0.
  CabAnimValues.fill(0.0);
  CabLightX = CabLightY = CabLightZ = 0;
  CabLightColor = 0;
  for (auto& row : EndLamps) row.fill(0);
  EptEquipped = 0;
  LineVoltageFactor = 1.0f;
}
