#pragma once
// Reading the shared tables by id the way every unit's logic does: through the id-to-index maps,
// with the placeholder record for an id that nothing registered, and across threads for the
// values the other thread writes.
#include <cstdint>

#include "sim/core/running_gear.h"

// Position of a cab control as the other thread last wrote it; 0 for an unregistered control.
std::int8_t CabControlPosition(std::uint32_t id);
// The air volume with this id (the placeholder record 0 for an unregistered id).
TAirVolume& AirVolumeById(std::int32_t id);
