// The ChS4 family alike: the ready state.
#include "sim/locos/shared/chs4_family.h"

#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"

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
