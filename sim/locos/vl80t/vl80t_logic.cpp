// The VL80T's equipment logic, one pass of step B before the circuits are evaluated: the main
// breakers, the line voltage and voltmeter, the controller drums and their cam contacts, the
// auxiliary machines and the start-current protection, the headlight, the machine sounds, the
// whistle, horn and sanding.
//
// It decides on the potentials and flows the previous evaluation left; the contacts it writes act
// in this pass's evaluation.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/receiver_link.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr std::int32_t kSlotCompressor = 18, kSlotFans = 19, kSlotMachineStart = 21, kSlotWhistle = 22, kSlotHorn = 23,
                       kSlotSplitter = 24, kSlotMotors = 25, kSlotServo = 26, kSlotBreakerOff = 27, kSlotBreakerOn = 28;

// A drum or ramp step; it adds in extended precision and stores the nearest float.
constexpr long double kStep = 0.2L;

float Add(float v, long double by) {
  return static_cast<float>(static_cast<long double>(v) + by);
}

struct BreakerIds {
  std::uint32_t hold, close, contact;
  std::uint32_t closedWith[2];  // closed while the breaker is closed
  std::uint32_t openWith[3];    // closed while it is open
};
constexpr BreakerIds kBreakers[2] = {
    {4101, 4201, 41, {44125, 44178}, {44112, 44134, 44169}},
    {4102, 4202, 42, {44225, 44278}, {44212, 44234, 44269}},
};

void StepBreaker(const BreakerIds& b) {
  TCircuitElement& contact = E(b.contact);
  if (E(b.hold).Flow == 0) {
    if (contact.Contact == 1) PlaySlot(kSlotBreakerOff, 1.0f);
    contact.Contact = 0;
  }
  if (ElementCarries(b.close)) {
    if (contact.Contact == 0) PlaySlot(kSlotBreakerOn, 1.0f);
    contact.Contact = 1;
  }
  const bool closed = contact.Contact == 1;
  for (std::uint32_t id : b.closedWith) SetElementContact(id, closed);
  for (std::uint32_t id : b.openWith) SetElementContact(id, !closed);
}

struct DrumIds {
  std::uint32_t up1, up2, down1, down2, servo;
};
constexpr DrumIds kDrums[2] = {
    {2061910, 206178, 206156, 2061111, 191411},
    {2062910, 206278, 206256, 2062111, 191412},
};

// Both paths are tested: with both energised the two steps cancel but for the rounding of the
// stored intermediate value.
void StepDrum(const DrumIds& d, float& p) {
  float v = Shared(p);
  const bool run = ElementCarries(d.servo);
  if (ElementLive(d.up1) && ElementLive(d.up2) && run) v = Add(v, kStep);
  if (ElementLive(d.down1) && ElementLive(d.down2) && run) v = Add(v, -kStep);
  if (v < 0) v = 0;
  if (v > 38) v = 38;
  SetShared(p, v);
}

bool OneOf(int n, std::initializer_list<int> values) {
  for (int v : values)
    if (n == v) return true;
  return false;
}

// The cam contacts of section s: the ids of section 2 differ from section 1's in one digit.
void StepCams(int s, float p) {
  const auto id = [s](std::uint32_t one, std::uint32_t two) { return s == 1 ? one : two; };
  const float f = Fraction(p);
  const int n = static_cast<std::int8_t>(NearestInt(p));
  const bool fine = f < 0.33f || f > 0.66f;
  SetElementContact(id(4161112, 4161212), fine);
  SetElementContact(id(4162112, 4162212), fine);
  SetElementContact(id(4162134, 4162234), fine);
  const bool between = f >= 0.3f && f <= 0.8f;
  SetElementContact(id(4178112, 4178212), between);
  SetElementContact(id(4178134, 4178234), between);
  for (std::uint32_t k : {112u, 134u, 156u, 178u}) SetElementContact(id(4170000 + k, 4170100 + k), n == 0);
  SetElementContact(id(4171321, 4171322), p > 0 && p < 38);
  SetElementContact(id(417031, 417032), p >= 0 && p < 5);
  SetElementContact(id(4170321, 4170322), p >= 0 && p < 38);
  SetElementContact(id(4171331, 4171332), p > 0 && p <= 38);
  const bool transition = n == 1 || (p >= 19 && p <= 22);
  SetElementContact(id(4177112, 4177212), transition);
  SetElementContact(id(4177134, 4177234), transition);
  SetElementContact(id(4170191, 4170291), OneOf(n, {0, 2, 6, 10, 14, 18, 26, 30, 34, 38}));
  // Truncating division: n = 0 gives (n - 1) % 3 = -1.
  const bool groupA = (n - 1) % 3 == 0, groupB = n % 3 == 0, groupC = (n + 1) % 3 == 0;
  SetElementContact(id(4174112, 4174212), groupA);
  SetElementContact(id(4172112, 4172212), groupA);
  SetElementContact(id(4172134, 4172234), groupA);
  SetElementContact(id(4171112, 4171212), groupB);
  SetElementContact(id(4171134, 4171234), groupB);
  SetElementContact(id(4173112, 4173212), groupC);
  SetElementContact(id(4173134, 4173234), groupC);
}

struct Machine {
  int ramp;
  std::uint32_t in1, in2, supply, out;
};
// In the order the ramps step; fans of both sections first, then the compressors.
constexpr Machine kMachines[] = {
    {3, 182071, 181091, 1831, 143101}, {4, 182072, 181092, 1832, 143102},  {5, 182081, 181101, 1831, 143201},
    {6, 182082, 181102, 1832, 143202}, {7, 182131, 181131, 1831, 143301},  {8, 182132, 181132, 1832, 143302},
    {9, 182141, 181141, 1831, 143401}, {10, 182142, 181142, 1832, 143402}, {1, 182061, 181061, 1831, 141201},
    {2, 182062, 181062, 1832, 141202},
};

float& Ramp(int k) {
  return Vl80tAuxStart[static_cast<std::size_t>(k)];
}

void StepMachines() {
  for (const Machine& m : kMachines) {
    const int q = E(m.in1).Potential * E(m.in2).Potential * E(m.supply).Potential;
    float& r = Ramp(m.ramp);
    if (static_cast<float>(q) > r) {
      if (r == 0) PlaySlot(kSlotMachineStart, 1.0f);
      r = Add(r, kStep);
    } else if (q == 0) {
      r = 0;
    }
  }
  for (int k = 0; k < 8; ++k) SetElementContact(kMachines[k].out, NearestInt(Ramp(kMachines[k].ramp)) != 0);
  SetElementContact(141501, ElementLive(1831));
  SetElementContact(141502, ElementLive(1832));
  SetElementContact(141201, NearestInt(Ramp(1)) != 0);
  SetElementContact(141202, NearestInt(Ramp(2)) != 0);
}

// Machines in the middle of their start, weighted by whether their feed is live; too many at
// once open the start-current relay in the feed of the breaker's holding coil.
void StepStartCurrent() {
  for (int s = 1; s <= 2; ++s) {
    float sum = 0;
    for (const Machine& m : kMachines)
      if ((m.ramp & 1) == (s & 1)) sum += Fraction(Ramp(m.ramp)) * static_cast<float>(E(m.in1).Potential);
    SetElementContact(s == 1 ? 113112 : 113212, !(sum > 1.1f));
  }
}

// Every machine of section 1 that is starting dims the light.
void StepHeadlight() {
  const float h = Fraction(Ramp(3)) + Fraction(Ramp(5)) + Fraction(Ramp(7)) + Fraction(Ramp(9)) + Fraction(Ramp(1));
  const double k = Shared(LocoSections[1].BatteryVoltage) / (15.0 * h + 56.0);
  double value = 0;
  if (ElementCarries(30001)) value = ElementLive(151521) ? (0.85 + ConX / 100.0) * k * k : 0.25 * k * k;
  SetShared(HeadlightSwitch, value);
}

void StepSounds() {
  float current = 0;
  for (std::size_t k = 1; k <= 3 && k < Wheelsets.size(); ++k) current += Shared(Wheelsets[k].MotorCurrent);
  SetSlotState(1, kSlotMotors, current / 5000.0);

  const float fans = static_cast<float>(0.18 * (Ramp(3) + Ramp(5) + Ramp(7) + Ramp(9)) +
                                        0.07 * (Ramp(4) + Ramp(6) + Ramp(8) + Ramp(10)));
  SetSlotState(fans > 0 ? 1 : 0, kSlotFans, 0.6 * fans);

  const double splitter = 0.2 * E(231801).Flow + 0.1 * E(231802).Flow;
  SetSlotState(splitter > 0 ? 1 : 0, kSlotSplitter, splitter);

  std::int32_t state = 0;
  double gain = 0;
  if (ElementLive(141201)) state = 1, gain = 0.3;
  if (ElementLive(141202)) state = 1, gain += 0.1;
  SetSlotState(state, kSlotCompressor, gain);

  TAirVolume& main = AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(8))];
  const float p = Shared(main.Pressure);
  const double air = p > 5.0f ? 1.0 : p / 5.0;
  const std::uint8_t whistle = ElementCarries(24301) ? 1 : 0;
  if (whistle) VentAirVolume(main, 2.0);
  SetShared(WhistleOn, whistle);
  SetSlotState(whistle, kSlotWhistle, air);
  const std::uint8_t horn = ElementCarries(24401) ? 1 : 0;
  if (horn) VentAirVolume(main, 2.0);
  SetShared(HornOn, horn);
  SetSlotState(horn, kSlotHorn, air);

  SetSlotState(E(191411).Flow, kSlotServo, 1.0);
}

}  // namespace

void Vl80tStepEquipment() {
  if (!Professional) Vl80tBuildHintLine();

  for (const BreakerIds& b : kBreakers) StepBreaker(b);

  const double line = CatenaryVoltage * LineVoltageFactor;
  SetShared(LocoSections[1].LineVoltage, static_cast<float>(line * E(101).Potential));
  SetShared(LocoSections[2].LineVoltage, static_cast<float>(line * E(102).Potential));
  SetShared(Vl80tVoltmeterValue, static_cast<float>(E(9701).Flow) * LineVoltageVolts);

  StepDrum(kDrums[0], LocoSections[1].ControllerPosition);
  StepDrum(kDrums[1], LocoSections[2].ControllerPosition);
  StepCams(1, Shared(LocoSections[1].ControllerPosition));
  StepCams(2, Shared(LocoSections[2].ControllerPosition));

  StepMachines();
  StepStartCurrent();
  StepHeadlight();
  StepSounds();

  // In the receiver's "d9" mode the receiver sets the sanding.
  if (ReceiverMode.Get() != "d9") {
    SetShared(LocoSections[1].Sanding,
              static_cast<std::uint8_t>(ElementCarries(24101) || ElementCarries(24201) ? 1 : 0));
    SetShared(LocoSections[2].Sanding,
              static_cast<std::uint8_t>(ElementCarries(24102) || ElementCarries(24202) ? 1 : 0));
  }
}
