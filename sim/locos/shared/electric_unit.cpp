/*
 * Picks a random breaker to trip and judges whether a pantograph is arcing. The arc test without
 * parameters feeds the first pantographs of both sections into the one that takes the raises.
 */
#include "sim/locos/shared/electric_unit.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

void TripRandomBreaker(std::int32_t oneIn, std::int32_t candidates) {
  const std::int32_t draw = Random(oneIn);
  if (candidates <= 0 || candidates > BreakerCount) candidates = BreakerCount;
  if (draw != 13 || !Professional || candidates < 1) return;
  // The added 1 skips entry 0 of the table.
  const std::int32_t i = Random(candidates) + 1;
  if (static_cast<std::size_t>(i) >= Breakers.size()) return;
  TBreaker& b = Breakers[static_cast<std::size_t>(i)];
  if (b.Kind == 2)
    orv::SetShared(b.Armed, std::uint8_t{0});
  else
    orv::SetShared(b.State, std::uint8_t{0});
}

bool PantographArcing() {
  return PantographArcing(orv::Shared(LocoSections[1].PantographSymbols[0].Raised),
                          orv::Shared(LocoSections[2].PantographSymbols[0].Raised));
}

bool PantographArcing(double r1, double r2) {
  const auto current = [](std::int32_t k) {
    // A wheelset number outside the table counts as no current.
    return k >= 0 && static_cast<std::size_t>(k) < Wheelsets.size()
               ? static_cast<double>(orv::Shared(Wheelsets[static_cast<std::size_t>(k)].MotorCurrent))
               : 0.0;
  };
  const double i1 = current(1), in = current(WheelsetCount);
  // At a current of 500 the margin is 500 / 5000 + 0.01 = 0.11, so a raise of 0.6 arcs while the
  // other is below 0.7.
  return (std::fabs(r1 - 0.7) < i1 / 5000.0 + 0.01 && r2 < 0.7) ||
         (std::fabs(r2 - 0.7) < in / 5000.0 + 0.01 && r1 < 0.7);
}
