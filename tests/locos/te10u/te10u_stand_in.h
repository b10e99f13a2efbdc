#pragma once
// What the 2TE10U's equipment step (not part of these tests' unit) does to the circuits, done here
// in its place so that the circuits and the diesel generators can be driven: the controller
// drum's contacts from the notch, the oil-pressure contacts from the diesels' oil pressure, the
// reverser from its coils with the reverser's position contacts, the sections' positions from
// the regulator coils, then the diesel generators. No test framework here.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/locos/te10u/te10u.h"

namespace te10utest {

// The notch the stand-in's drum follows.
inline int Notch = 0;

struct DrumContact {
  std::uint32_t id;
  bool (*closed)(int notch);
};
inline constexpr DrumContact kDrum[] = {
    {121418, [](int n) { return n >= 8; }},
    {121419, [](int n) { return (n >= 4 && n <= 7) || n >= 12; }},
    {1214110, [](int n) { return n % 4 == 2 || n % 4 == 3; }},
    {121412, [](int n) { return n >= 2 && n <= 14 && n % 2 == 0; }},
    {121417, [](int n) { return n >= 4; }},
    {121411, [](int n) { return n >= 1; }},
    {121413, [](int n) { return n >= 1; }},
    {121415, [](int n) { return n >= 2; }},
    {1214111, [](int n) { return n >= 1 && n <= 11; }},
    {1214134, [](int n) { return n == 0; }},
};

inline void SetDrum(int notch) {
  for (const DrumContact& c : kDrum) ElementById(c.id).Contact = c.closed(notch) ? 1 : 0;
}

// Closed from 0.7, open below 0.5, else as it was.
inline void SetOilPressureContacts() {
  const float pressure[2] = {Te10uOilPressure1, Te10uOilPressure2};
  for (int s = 0; s < 2; ++s) {
    TCircuitElement& e = ElementById(Te10uOilPressureContact[s]);
    if (pressure[s] >= 0.7f) e.Contact = 1;
    if (pressure[s] < 0.5f) e.Contact = 0;
  }
}

// A reverser coil with current turns the section's control bogie; its position contacts follow.
inline void SetReversers() {
  for (int s = 0; s < 2; ++s) {
    TBogie& bogie = Bogies[s == 0 ? 1 : 3];
    if (ElementById(Te10uReverserCoils[s][0]).Flow == 1) bogie.Direction = 1;
    if (ElementById(Te10uReverserCoils[s][1]).Flow == 1) bogie.Direction = -1;
    ElementById(Te10uReverserContacts[s][0]).Contact = bogie.Direction == 1 ? 1 : 0;
    ElementById(Te10uReverserContacts[s][1]).Contact = bogie.Direction == -1 ? 1 : 0;
  }
}

inline void SetPositions() {
  const float running[2] = {Te10uDiesel1Running.load(), Te10uDiesel2Running.load()};
  for (int s = 0; s < 2; ++s) {
    const auto f = [](std::uint32_t id) { return static_cast<float>(static_cast<std::int8_t>(ElementById(id).Flow)); };
    const auto& c = Te10uRegulatorCoils[s];
    float p = 0;
    if (Notch > 0) p = (2 * f(c[0]) + 4 * f(c[1]) + 8 * f(c[2]) - f(c[3]) + 1) * running[s];
    LocoSections[static_cast<std::size_t>(s + 1)].ControllerPosition = p;
  }
}

inline void StepEquipment() {
  SetDrum(Notch);
  SetOilPressureContacts();
  SetReversers();
  SetPositions();
  Te10uStepDieselGenerators();
}

}  // namespace te10utest
