#include "sim/locos/shared/unit_tables.h"

#include <cstddef>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/shared_value.h"

std::int8_t CabControlPosition(std::uint32_t id) {
  const std::int32_t i = ControlIndexOf(id);
  if (i <= 0 || static_cast<std::size_t>(i) >= CabControls.size()) return 0;
  return orv::Shared(CabControls[static_cast<std::size_t>(i)].Position);
}

TCabControl* CabControlById(std::uint32_t id) {
  const std::int32_t i = ControlIndexOf(id);
  if (i <= 0 || static_cast<std::size_t>(i) >= CabControls.size()) return nullptr;
  return &CabControls[static_cast<std::size_t>(i)];
}

TAirVolume& AirVolumeById(std::int32_t id) {
  const std::int32_t i = AirVolumeIndexOf(id);
  return AirVolumes[static_cast<std::size_t>(i) < AirVolumes.size() ? static_cast<std::size_t>(i) : 0];
}

bool ElementClosed(std::uint32_t id) {
  return orv::Shared(ElementById(id).Contact) == 1;
}

void SetElementContact(std::uint32_t id, bool closed) {
  orv::SetShared(ElementById(id).Contact, static_cast<std::uint8_t>(closed ? 1 : 0));
}

float VolumePressure(std::int32_t id) {
  return orv::Shared(AirVolumeById(id).Pressure);
}

void SetVolumePressure(TAirVolume& volume, float pressure) {
  orv::SetShared(volume.Pressure, pressure);
}

bool CockIsOpen(std::uint32_t id) {
  return AirCockOpen(id) == 1;
}
