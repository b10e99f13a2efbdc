#include "sim/core/sim_state.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "sim/core/settings.h"
#include "sim/core/shared_value.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

std::string TwoDigits(std::int32_t value) {
  std::string text = std::to_string(value);
  return value < 10 ? "0" + text : text;
}

}  // namespace

using orv::SetShared;
using orv::Shared;

void UpdateClockRecord() {
  // A clock that is no number, or lies days away (a damaged saved run), restarts like a clock
  // past midnight instead of overflowing the conversions below.
  // The clock and its record are read by the simulation thread: taken and published whole.
  double clock = Shared(SimClock);
  if (!std::isfinite(clock) || std::fabs(clock) > 100.0 * kSecondsPerDay) SetShared(SimClock, clock = 1.0);
  const auto hour = static_cast<std::int32_t>(std::trunc(clock / 3600.0));
  const auto minute = static_cast<std::int32_t>(std::trunc(clock / 60.0)) - hour * 60;
  const std::int32_t second = static_cast<std::int32_t>(std::trunc(clock)) - hour * 3600 - minute * 60;
  SetShared(Hour, hour);
  SetShared(Minute, minute);
  SetShared(ClockSecond, second);
  // Wrapped after the record is taken, so this pass still shows 24:00:00; the clock then
  // restarts one second past midnight.
  if (clock > kSecondsPerDay) SetShared(SimClock, 1.0);
  HourText = TwoDigits(hour);
  MinuteText = TwoDigits(minute);
  SecondText = TwoDigits(second);
}
