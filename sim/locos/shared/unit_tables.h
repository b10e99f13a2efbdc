#pragma once
// Reading the shared tables by id the way every unit's logic does: through the id-to-index maps,
// with the placeholder record for an id that nothing registered, and across threads for the
// values the other thread writes.
#include <cstdint>

#include "sim/core/running_gear.h"

struct TCabControl;

// Position of a cab control as the other thread last wrote it; 0 for an unregistered control.
std::int8_t CabControlPosition(std::uint32_t id);
// The cab control with this id; null for an id that nothing registered.
TCabControl* CabControlById(std::uint32_t id);
// The air volume with this id (the placeholder record 0 for an unregistered id).
TAirVolume& AirVolumeById(std::int32_t id);
// The contact of a circuit element, read and written across threads: 1 closed.
bool ElementClosed(std::uint32_t id);
void SetElementContact(std::uint32_t id, bool closed);
// The pressure of the air volume with this id, bar (0 for an unregistered id).
float VolumePressure(std::int32_t id);
void SetVolumePressure(TAirVolume& volume, float pressure);
// Whether the air cock with this id is open (false for an unregistered id).
bool CockIsOpen(std::uint32_t id);
