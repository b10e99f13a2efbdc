// The ChS4 family alike: the drum's rule and the ready state.
#include "sim/locos/shared/chs4_family.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

struct DrumRule {
  std::int32_t At;
  bool High1, High2;
  std::int32_t To;
  std::int32_t Step;
};
// Each pressure pattern has a rest position (high-low 20, high-high 30, low-high 40, low-low 10)
// toward which the drum turns; standing opposite it, the drum stays.
constexpr std::array<DrumRule, 16> kDrumRules = {{
    {10, true, false, 15, 1},
    {15, true, false, 20, 1},
    {20, true, true, 25, 1},
    {25, true, true, 30, 1},
    {30, false, true, 35, 1},
    {35, false, true, 40, 1},
    {40, false, false, 45, 1},
    {45, false, false, 10, 1},
    {10, false, true, 45, -1},
    {45, false, true, 40, -1},
    {40, true, true, 35, -1},
    {35, true, true, 30, -1},
    {30, true, false, 25, -1},
    {25, true, false, 20, -1},
    {20, false, false, 15, -1},
    {15, false, false, 10, -1},
}};

}  // namespace

Chs4DrumMove Chs4NextDrumPosition(std::int32_t drum, double p1, double p2) {
  const bool high1 = p1 > 2.0, low1 = p1<2.0, high2 = p2> 2.0, low2 = p2 < 2.0;
  for (const DrumRule& r : kDrumRules) {
    if (r.At != drum) continue;
    if ((r.High1 ? high1 : low1) && (r.High2 ? high2 : low2)) return {r.To, r.Step};
  }
  return {drum, 0};
}

// The freshly loaded locomotive, whose breakers, cocks, doors and switches start partly at
// random, made drivable at once. The drum is left where it stands; the driver's valve cock 9721
// and the end cock 9712 are left to the driver.
void Chs4FamilyMakeReady() {
  orv::SetShared(AirVolumeById(902).Pressure, 9.0f);
  ReadyBreakers(0);
  ReadyDoors();
  ReleaseHandbrakes();
  ReadyAirCocks({9721, 9712}, {9713, 9991, 9993, 99913, 99911, 1002, 1021, 9932, 9931, 99912});

  SetCabControlPosition(1503, 1);
  SetCabControlPosition(330, 0);
  for (std::uint32_t id : {31, 32, 35, 36}) SetCabControlPosition(id, 1);
  SetCabControlPosition(201, 1);

  // The traction isolators of both bogies: neither forced in nor out.
  SetPanelSwitchPositions({710212, 710112, 710312, 1710212, 1710112, 1710312}, 255);

  SetCabControlPosition(8191, 1);
}
