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

void SetControl(std::uint32_t id, std::int8_t position) {
  const std::int32_t i = ControlIndexOf(id);
  if (i > 0 && static_cast<std::size_t>(i) < CabControls.size())
    orv::SetShared(CabControls[static_cast<std::size_t>(i)].Position, position);
}

void SetCock(std::size_t index, std::uint8_t open) {
  if (index > 0 && index < AirCocks.size()) orv::SetShared(AirCocks[index].Open, open);
}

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

  const auto breakers = static_cast<std::size_t>(BreakerCount);
  for (std::size_t b = 1; b <= breakers && b < Breakers.size(); ++b) orv::SetShared(Breakers[b].State, std::uint8_t{1});
  for (std::size_t b = 1; b <= breakers && b < Breakers.size(); ++b) orv::SetShared(Breakers[b].Armed, std::uint8_t{1});

  for (std::size_t d = 1; d <= static_cast<std::size_t>(DoorCount) && d < Doors.size(); ++d) {
    TDoor& door = Doors[d];
    orv::SetShared(door.Closed, std::uint8_t{1});
    // A door whose interlock names no element is closed and nothing else happens.
    if (ElementIndexOf(door.InterlockElementId) > 0)
      orv::SetShared(ElementById(door.InterlockElementId).Contact, std::uint8_t{1});
  }

  for (int h = 1; h <= HandbrakeCount && h <= MaxHandbrakes; ++h)
    orv::SetShared(Handbrakes[static_cast<std::size_t>(h)].Applied, std::uint8_t{0});

  const auto keyCock = static_cast<std::size_t>(AirCockIndexOf(9721));
  const auto endCock = static_cast<std::size_t>(AirCockIndexOf(9712));
  for (std::size_t c = 1; c <= static_cast<std::size_t>(AirCockCount) && c < AirCocks.size(); ++c)
    if (c != keyCock && c != endCock) SetCock(c, 1);
  static constexpr std::array<std::uint32_t, 10> kClosed = {9713, 9991, 9993, 99913, 99911,
                                                            1002, 1021, 9932, 9931,  99912};
  for (std::uint32_t id : kClosed) SetCock(static_cast<std::size_t>(AirCockIndexOf(id)), 0);

  SetControl(1503, 1);
  SetControl(330, 0);
  for (std::uint32_t id : {31, 32, 35, 36}) SetControl(id, 1);
  SetControl(201, 1);

  // The traction isolators of both bogies: neither forced in nor out.
  static constexpr std::array<std::uint32_t, 6> kIsolators = {710212, 710112, 710312, 1710212, 1710112, 1710312};
  for (std::uint32_t id : kIsolators)
    for (std::size_t s = 1; s <= static_cast<std::size_t>(PanelSwitchCount) && s < PanelSwitches.size(); ++s)
      if (PanelSwitches[s].Id == id) orv::SetShared(PanelSwitches[s].Position, std::uint8_t{255});

  SetControl(8191, 1);
}
