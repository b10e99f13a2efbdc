#pragma once
// Reading the shared tables by id the way every unit's logic does: through the id-to-index maps,
// with the placeholder record for an id that nothing registered, and across threads for the
// values the other thread writes.
#include <atomic>
#include <cmath>
#include <cstdint>

#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

struct TCabControl;
struct TThermalElement;
struct TAirCock;

// Position of a cab control as the other thread last wrote it; 0 for an unregistered control.
std::int8_t CabControlPosition(std::uint32_t id);
// The cab control with this id; null for an id that nothing registered.
TCabControl* CabControlById(std::uint32_t id);
// The air volume with this id (the placeholder record 0 for an unregistered id).
TAirVolume& AirVolumeById(std::int32_t id);
// Whether the circuit states are settled (the equipment step is not rewriting them); the window
// thread reads them only then.
inline bool SchemeIsSettled() {
  return SchemeSettled.load(std::memory_order_acquire) != 0;
}
// The circuit element with this id (the placeholder record 0 for an id that nothing registered).
inline TCircuitElement& E(std::uint32_t id) {
  return ElementById(id);
}
// Whether the unit's circuit description registered an element with this id.
inline bool ElementDeclared(std::uint32_t id) {
  return ElementIndexOf(id) > 0;
}
// An element's state as the other thread last wrote it.
inline int ElementPotential(std::uint32_t id) {
  return orv::Shared(E(id).Potential);
}
inline int ElementFlow(std::uint32_t id) {
  return orv::Shared(E(id).Flow);
}
inline int ElementContact(std::uint32_t id) {
  return orv::Shared(E(id).Contact);
}
// Energised (potential 1); carrying a working current (flow 1).
inline bool ElementLive(std::uint32_t id) {
  return ElementPotential(id) == 1;
}
inline bool ElementCarries(std::uint32_t id) {
  return ElementFlow(id) == 1;
}
// The contact of a circuit element, read and written across threads: 1 closed.
bool ElementClosed(std::uint32_t id);
void SetElementContact(std::uint32_t id, bool closed);
// A contact value written as it is (the ChS8's drum groups write theirs from a table).
void SetElementContact(std::uint32_t id, int value);
// Like SetElementContact, but an id the description does not hold is left alone, so the
// placeholder record that every unknown id reads stays dead.
void SetDeclaredElementContact(std::uint32_t id, bool closed);
// The pressure of the air volume with this id, bar (0 for an unregistered id).
float VolumePressure(std::int32_t id);
float VolumePressure(const TAirVolume& volume);
void SetVolumePressure(TAirVolume& volume, float pressure);
void SetVolumePressure(std::int32_t id, float pressure);
// The main reservoir of the units that give it air volume 8 (the ChS4 family's is 902).
TAirVolume& MainReservoir();
// The lead section, LocoSections[1].
TLocoSection& LeadSection();
// The traction-motor current of a wheelset, A, as the other thread last wrote it (0 for a
// wheelset the train does not have).
float MotorCurrentOf(int wheelset);
// The currents of `count` wheelsets from `first` on, added up.
float MotorCurrentSum(int first, int count);
// The line voltage at the lead section, kV, as the other thread last wrote it.
float LeadLineVoltage();
// To the nearest whole number, halves to the even neighbour (the default rounding mode).
inline int NearestInt(double v) {
  return static_cast<int>(std::nearbyint(v));
}
// The part after the point, with the value's sign.
inline float Fraction(float v) {
  return v - std::trunc(v);
}
// The heating element of this circuit id, or nullptr when none is registered.
TThermalElement* ThermalElementById(std::uint32_t id);
// The air cock with this id (the placeholder record 0 for an unregistered id).
TAirCock& AirCockById(std::uint32_t id);
// Whether the air cock with this id is open (false for an unregistered id).
bool CockIsOpen(std::uint32_t id);
