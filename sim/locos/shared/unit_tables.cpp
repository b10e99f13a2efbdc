/*
 * Finds records by id through the index maps and reads or writes their fields with the
 * shared-value accessors. An unknown id comes out in one of two ways: the control and thermal
 * element lookups return null, which the caller must test, while the air volume lookup falls back
 * to record 0 and can be used directly.
 */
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
  // A negative index becomes a huge unsigned number, so this single comparison sends it to record
  // 0 too.
  return AirVolumes[static_cast<std::size_t>(i) < AirVolumes.size() ? static_cast<std::size_t>(i) : 0];
}

bool ElementClosed(std::uint32_t id) {
  return orv::Shared(ElementById(id).Contact) == 1;
}

void SetElementContact(std::uint32_t id, bool closed) {
  // The conditional yields an int and so picks the overload below; passing the bool on would call
  // this function again without end.
  SetElementContact(id, closed ? 1 : 0);
}

void SetElementContact(std::uint32_t id, int value) {
  // Only the low eight bits are kept: 256 would be stored as 0.
  orv::SetShared(ElementById(id).Contact, static_cast<std::uint8_t>(value));
}

void SetDeclaredElementContact(std::uint32_t id, bool closed) {
  if (ElementDeclared(id)) SetElementContact(id, closed);
}

float VolumePressure(std::int32_t id) {
  return orv::Shared(AirVolumeById(id).Pressure);
}

float VolumePressure(const TAirVolume& volume) {
  return orv::Shared(volume.Pressure);
}

void SetVolumePressure(TAirVolume& volume, float pressure) {
  orv::SetShared(volume.Pressure, pressure);
}

void SetVolumePressure(std::int32_t id, float pressure) {
  SetVolumePressure(AirVolumeById(id), pressure);
}

TAirVolume& MainReservoir() {
  return AirVolumeById(8);
}

TLocoSection& LeadSection() {
  return LocoSections[1];
}

float MotorCurrentOf(int wheelset) {
  if (wheelset < 1 || wheelset > WheelsetCount || static_cast<std::size_t>(wheelset) >= Wheelsets.size()) return 0.0f;
  return orv::Shared(Wheelsets[static_cast<std::size_t>(wheelset)].MotorCurrent);
}

float MotorCurrentSum(int first, int count) {
  float sum = 0;
  // Wheelsets outside the train add 0: first 7 and count 6 on a train of eight sums just 7 and 8.
  for (int k = first; k < first + count; ++k) sum += MotorCurrentOf(k);
  return sum;
}

float LeadLineVoltage() {
  return orv::Shared(LocoSections[1].LineVoltage);
}

TThermalElement* ThermalElementById(std::uint32_t id) {
  // The id indexes the map directly, so it has to be checked against the largest id first.
  if (id > static_cast<std::uint32_t>(MaxThermalElementId)) return nullptr;
  const std::int32_t i = ThermalElementIndex[id];
  if (i <= 0 || static_cast<std::size_t>(i) >= ThermalElements.size()) return nullptr;
  return &ThermalElements[static_cast<std::size_t>(i)];
}

TAirCock& AirCockById(std::uint32_t id) {
  return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))];
}

bool CockIsOpen(std::uint32_t id) {
  return AirCockOpen(id) == 1;
}
