// The VL82M's logic: the ready state, the relay logic of step B (latched relays and their
// contacts, the controller's cam contacts, the starting resistance and field weakening the
// traction reads, motor connection, whistle, horn, headlight, safety device, sounds), the hint
// line, the once-a-second step (current system, voltmeters, compressors, bogie reversers, set
// points) and the output step (cab light, fans, pantograph arc).
//
// The relay logic runs before the propagation of the same pass: it decides on the states the
// previous propagation left, and the contacts it writes act in this pass's propagation.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl82/vl82.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Sound slots of this unit. The two main switch slots are played once, on a change of the latch;
// the others get a state or gain at each run of the step that owns them.
constexpr std::int32_t kSlotCompressor = 18;
constexpr std::int32_t kSlotFans = 19;
constexpr std::int32_t kSlotAuxCompressor = 20;
constexpr std::int32_t kSlotWhistle = 21;
constexpr std::int32_t kSlotHorn = 22;
constexpr std::int32_t kSlotTransformer = 23;
constexpr std::int32_t kSlotMotors = 24;
constexpr std::int32_t kSlotMainSwitchOff = 25;
constexpr std::int32_t kSlotMainSwitchOn = 26;

// Tests for a flow of exactly zero. StepLatches uses it on the keeping coils, where the loss of
// flow is what drops a latch.
bool Idle(std::uint32_t id) {
  return E(id).Flow == 0;
}
void SetContacts(std::initializer_list<std::uint32_t> ids, bool closed) {
  for (std::uint32_t id : ids) SetDeclaredElementContact(id, closed);
}

std::int8_t Notch() {
  return Shared(Vl82ControllerNotch);
}

// ---- The controller's cam contacts: the notch ranges each is closed at ----

struct CamContact {
  std::uint32_t Id;
  std::int8_t From1, To1, From2, To2;  // a second range of 0, -1 is none
};
// Past notch 25 the sequence starts again: at notch 26 only 1201119, 1241123, 68167 and 72171 are
// closed, and the contacts with a second range come back from notch 27 on. A notch outside 0 to 38
// closes none. Each id must stand here once, as Vl82CamClosed stops at the first match.
constexpr CamContact kCams[] = {
    {1201119, 0, 38, 0, -1},   {1221121, 0, 0, 0, -1},    {1241123, 1, 38, 0, -1},   {68167, 1, 38, 0, -1},
    {66165, 1, 1, 0, -1},      {70169, 1, 25, 0, -1},     {72171, 26, 38, 0, -1},    {74173, 27, 38, 0, -1},
    {64163, 1, 2, 0, -1},      {76175, 4, 16, 28, 35},    {78177, 5, 17, 27, 35},    {80179, 6, 25, 29, 38},
    {82181, 7, 25, 29, 38},    {84183, 8, 25, 30, 38},    {86185, 9, 25, 30, 38},    {88187, 10, 25, 31, 38},
    {90189, 11, 25, 31, 38},   {92191, 12, 25, 32, 38},   {94193, 13, 25, 32, 38},   {96195, 14, 18, 33, 35},
    {98197, 15, 19, 33, 35},   {100199, 16, 20, 34, 36},  {1021101, 17, 21, 34, 36}, {1041103, 18, 22, 35, 37},
    {1061105, 19, 23, 35, 37}, {1081107, 20, 24, 36, 38}, {1101109, 21, 24, 36, 38}, {1121111, 22, 25, 37, 38},
    {1141113, 23, 25, 37, 38}, {1161115, 24, 25, 38, 38}, {1181117, 25, 25, 38, 38},
};

// Both ends of a range count as closed. 76175 with 4..16 and 28..35 is closed at 16 and 28 and
// open from 17 to 27. The pair 0, -1 can match no notch, so an absent second range needs no flag.
bool InRanges(const CamContact& c, int notch) {
  return (notch >= c.From1 && notch <= c.To1) || (notch >= c.From2 && notch <= c.To2);
}

// ---- Step B pieces, per section s = 1, 2 ----

// The coils and contacts of the latched relays of one section.
struct SectionIds {
  // The "On" coil sets a latch, and the "Keep" coil must go on carrying flow for it to stay set.
  std::uint32_t holdOn, holdKeep, mainOn, mainKeep;
  std::uint32_t ac, dc, none;  // selector coils
  // mainContact, main56 and hold follow their latch; main12, main78 and hold56 are its inverse.
  // selector is closed only in selector state 0.
  std::uint32_t mainContact, main56, main12, main78, hold, hold56, selector;
};
// Entry 0 is empty so that the section number 1 or 2 indexes the table directly, as it does the
// latch arrays.
constexpr SectionIds kSections[3] = {
    {},
    {8111, 8101, 4201, 4101, 7101, 7201, 7001, 41, 4156, 4112, 4178, 811, 81156, 70134},
    {8112, 8102, 4202, 4102, 7102, 7202, 7002, 42, 4256, 4212, 4278, 812, 81256, 70234},
};

// Moves one section's latches by the flows in their coils. With neither a setting nor a dropping
// condition a latch keeps its state, which is why these states live outside the circuit.
void StepLatches(int s) {
  const SectionIds& k = kSections[s];
  std::uint8_t& hold = Vl82HoldingLatch[s];
  if (ElementCarries(k.holdOn)) hold = 1;
  // Tested after the setting coil, so a dead keeping coil wins: with holdOn carrying and holdKeep
  // without flow the latch ends at 0.
  if (Idle(k.holdKeep)) hold = 0;

  std::uint8_t& main = Vl82MainSwitch[s];
  // The test of the old state makes the sound play on the change alone and not on each pass while
  // the coil carries.
  if (ElementCarries(k.mainOn) && main == 0) {
    main = 1;
    PlaySlot(kSlotMainSwitchOn, 1.0f);
  }
  if (Idle(k.mainKeep) && main == 1) {
    main = 0;
    PlaySlot(kSlotMainSwitchOff, 1.0f);
  }

  std::uint8_t& selector = Vl82SystemSelector[s];
  // The later test wins when several coils carry: none over dc, dc over ac. With no coil carrying
  // the selector stays as it was.
  if (ElementCarries(k.ac)) selector = 1;
  if (ElementCarries(k.dc)) selector = 2;
  if (ElementCarries(k.none)) selector = 0;
}

// Writes the latch states out as contacts. It must run after StepLatches, or a change would reach
// the propagation one pass late.
void WriteLatchContacts(int s) {
  const SectionIds& k = kSections[s];
  const bool main = Vl82MainSwitch[s] == 1, hold = Vl82HoldingLatch[s] == 1;
  SetDeclaredElementContact(k.mainContact, main);
  SetDeclaredElementContact(k.main56, main);
  SetDeclaredElementContact(k.main12, !main);
  SetDeclaredElementContact(k.main78, !main);
  SetDeclaredElementContact(k.hold, hold);
  SetDeclaredElementContact(k.hold56, !hold);
  SetDeclaredElementContact(k.selector, Vl82SystemSelector[s] == 0);
}

// The first closed contact of a list decides its value; none closed gives the default.
struct Step {
  std::uint32_t Id;
  float Value;
};
// The order of the list is the rule here: callers put the lowest resistance first, so the
// contactor furthest along decides. With 127 and 121 both closed, the first list of
// StartingResistance gives 0.8 and not 3.2.
float FirstClosed(std::initializer_list<Step> steps, float none) {
  for (const Step& st : steps)
    if (ElementClosed(st.Id)) return st.Value;
  return none;
}

// The starting resistance of section s from its resistor contactors (ids ...134 / ...234).
float StartingResistance(int s) {
  // The tail picks the section and the stem the contactor: stem 127 in section 1 gives 127 * 1000
  // + 134 = 127134.
  const std::uint32_t t = s == 1 ? 134 : 234;
  const auto id = [t](std::uint32_t stem) { return stem * 1000 + t; };
  const float a = FirstClosed({{id(127), 0.8f}, {id(125), 1.6f}, {id(123), 2.4f}, {id(121), 3.2f}}, 4.0f);
  const float b =
      FirstClosed({{id(1219), 0.1f}, {id(1217), 0.3f}, {id(1215), 0.7f}, {id(1213), 1.4f}, {id(1211), 2.2f}}, 3.0f);
  const float c = FirstClosed({{id(128), 0.8f}, {id(126), 1.6f}, {id(124), 2.4f}, {id(122), 3.2f}}, 4.0f);
  const float d =
      FirstClosed({{id(1220), 0.1f}, {id(1218), 0.3f}, {id(1216), 0.7f}, {id(1214), 1.4f}, {id(1212), 2.2f}}, 3.0f);
  // The bypass contact 1221 takes the whole group out, and 129 takes out only part a. With 123 and
  // 1213 closed the group is 2.4 + 1.4 = 3.8; with nothing closed it is 4.0 + 3.0 = 7.0, and so
  // 14.0 for both groups.
  const float group1 = ElementClosed(id(1221)) ? 0.0f : (ElementClosed(id(129)) ? b : a + b);
  const float group2 = ElementClosed(id(1222)) ? 0.0f : (ElementClosed(id(1210)) ? d : c + d);
  return group1 + group2;
}

// Gives the traction the resistance for the present motor connection. Mode 1 takes the full sum;
// mode 2 takes a quarter, which is what two equal halves side by side come to: 14.0 becomes 3.5.
// In another mode the last value stays.
void StepStartingResistance(int s) {
  TLocoSection& section = LocoSections[static_cast<std::size_t>(s)];
  const float r = StartingResistance(s);
  const std::uint8_t mode = Shared(section.TractionMode);
  if (mode == 1) SetShared(section.ControllerPosition, r);
  if (mode == 2) SetShared(section.ControllerPosition, r / 4.0f);
}

// One half of a section's field weakening: the set of contacts (ids of the section) that weaken
// it by steps 1..4.
float FieldHalf(std::uint32_t full, std::uint32_t stage, std::uint32_t s4, std::uint32_t s3, std::uint32_t s2) {
  // The full contact is asked before the stage contact, so it gives 2 even with the stage open.
  // After that an open stage means no weakening, whatever the step contacts do, and the highest
  // closed step wins; the stage alone gives 1.
  if (ElementClosed(full)) return 2.0f;
  if (!ElementClosed(stage)) return 0.0f;
  if (ElementClosed(s4)) return 4.0f;
  if (ElementClosed(s3)) return 3.0f;
  if (ElementClosed(s2)) return 2.0f;
  return 1.0f;
}

// The two halves are read from separate contacts and can differ for a while; the section gets
// their mean, so 3 and 2 give 2.5. The id tails vary between the arguments (a, b, c), so one can't
// be derived from its neighbour.
void StepFieldWeakening(int s) {
  const std::uint32_t a = s == 1 ? 134 : 234, b = s == 1 ? 112 : 212, c = s == 1 ? 156 : 256;
  const auto id = [](std::uint32_t stem, std::uint32_t tail) { return stem * 1000 + tail; };
  const float f1 = FieldHalf(id(73, a), id(65, a), id(71, b), id(69, a), id(67, b));
  const float f2 = FieldHalf(id(74, a), id(66, a), id(72, b), id(70, c), id(68, b));
  SetShared(LocoSections[static_cast<std::size_t>(s)].FieldWeakeningStep, (f1 + f2) / 2.0f);
}

// The connection is latched in TractionMode: with neither coil carrying it stays, and with both
// carrying mode 2 wins because it is tested last.
void StepMotorConnection(int s) {
  TLocoSection& section = LocoSections[static_cast<std::size_t>(s)];
  const std::uint32_t series = s == 1 ? 1741901 : 1741902, parallel = s == 1 ? 1741701 : 1741702;
  std::uint8_t mode = Shared(section.TractionMode);
  if (ElementCarries(series)) mode = 1;
  if (ElementCarries(parallel)) mode = 2;
  SetShared(section.TractionMode, mode);
  // Until a coil has first chosen a connection the contacts are left alone.
  if (mode != 1 && mode != 2) return;
  const std::uint32_t first = s == 1 ? 1741911 : 1741921, second = s == 1 ? 1741711 : 1741721;
  // The ids run on without a gap: in section 1 these are 1741911 to 1741917, and 1741711 to
  // 1741715 for the second set. One mode value drives both sets, so closing one opens the other.
  for (std::uint32_t k = 0; k < 7; ++k) SetDeclaredElementContact(first + k, mode == 1);
  for (std::uint32_t k = 0; k < 5; ++k) SetDeclaredElementContact(second + k, mode == 2);
}

// These latches are only ever set here; Vl82ResetVariables clears them. While a latch is 0 its
// contacts are not written at all, so they keep the state they had.
void StepCloseLatches() {
  if (ElementCarries(217101)) Vl82CloseLatchA[1] = 1;
  if (ElementCarries(217102)) Vl82CloseLatchA[2] = 1;
  if (ElementCarries(171401)) Vl82CloseLatchB[1] = 1;
  if (ElementCarries(171402)) Vl82CloseLatchB[2] = 1;
  if (Vl82CloseLatchA[1] == 1)
    SetContacts({2171117, 2171156, 2171178, 2171112, 2171191, 2171111, 2171113, 2171115, 2171119}, true);
  if (Vl82CloseLatchA[2] == 1) SetContacts({2171217, 2171256, 2171278, 2171291, 2171211, 2171213, 2171215}, true);
  if (Vl82CloseLatchB[1] == 1) SetContacts({1714112, 1714134, 1714156}, true);
  if (Vl82CloseLatchB[2] == 1) SetContacts({1714212, 1714234, 1714256}, true);
}

struct Changeover {
  std::uint8_t* State;
  std::uint32_t Coil1, Coil2;
  // The lists refer to arrays that live as long as the table they initialise. A copy of an entry
  // kept beyond StepChangeovers would be left with dangling lists.
  std::initializer_list<std::uint32_t> Closes, Opens;  // in state 1; state 2 the reverse
};

// Two-position relays that stay where the last coil put them. If both coils carry, state 2 wins.
void StepChangeovers() {
  const Changeover kChangeovers[] = {
      {&Vl82ChangeoverA[1], 1751101, 1751201, {1751156, 1751191}, {1751111, 1751113}},
      {&Vl82ChangeoverB[1], 1752101, 1752201, {1752191, 1752113, 1752111}, {1752156, 1752178}},
      {&Vl82ChangeoverA[2], 1751102, 1751202, {1751256, 1751291}, {1751211, 1751213}},
      {&Vl82ChangeoverB[2], 1752102, 1752202, {1752291, 1752213, 1752211}, {1752256, 1752278}},
  };
  for (const Changeover& c : kChangeovers) {
    if (ElementCarries(c.Coil1)) *c.State = 1;
    if (ElementCarries(c.Coil2)) *c.State = 2;
    // State 0 means no coil has carried since the reset, so there is no position to write yet.
    if (*c.State == 0) continue;
    SetContacts(c.Closes, *c.State == 1);
    SetContacts(c.Opens, *c.State == 2);
  }
}

void StepWhistleAndHorn() {
  TAirVolume& main = MainReservoir();
  const float p = Shared(main.Pressure);
  // Below 5.0 the sound fades with the pressure: 2.5 gives a gain of 0.5. The pressure is read
  // once, before any venting, so whistle and horn sound equally strong in a pass, though each
  // takes its own air.
  const double gain = p > 5.0f ? 1.0 : p / 5.0;
  const std::uint8_t whistle = ElementCarries(24401) ? 1 : 0;
  if (whistle) VentAirVolume(main, 2.0);
  SetShared(WhistleOn, whistle);
  SetSlotState(whistle, kSlotWhistle, gain);
  const std::uint8_t horn = ElementCarries(24301) ? 1 : 0;
  if (horn) VentAirVolume(main, 2.0);
  SetShared(HornOn, horn);
  SetSlotState(horn, kSlotHorn, gain);
}

void StepHeadlight() {
  double value = 0;
  if (ElementCarries(151871)) {
    // Brightness goes with the square of the battery voltage relative to 56. At 56 the lamp gives
    // 0.85 with 151861 live and 0.25 without; at 28 it gives a quarter of that.
    const double v = Shared(LocoSections[1].BatteryVoltage) / 56.0;
    value = v * v * (ElementLive(151861) ? 0.85 : 0.25);
  }
  SetShared(HeadlightSwitch, value);
}

void StepSafetyDevice() {
  // Index 0 stands for no such breaker. The breaker then counts as off, which leaves the safety
  // device without supply.
  const std::int32_t breaker = BreakerIndex[21101];
  const std::uint8_t breakerOn = breaker > 0 && static_cast<std::size_t>(breaker) < Breakers.size()
                                     ? Breakers[static_cast<std::size_t>(breaker)].State
                                     : 0;
  // The cast cuts off the fraction, so a product below 1 counts as no supply.
  const std::uint8_t supply = static_cast<std::uint8_t>(E(2001).Potential * breakerOn);
  UpdateAlsnDeviceStartCheck(
      static_cast<std::uint8_t>(CabControlPosition(1505)), supply, static_cast<std::int8_t>(Shared(CabSignalCode)),
      static_cast<float>(Shared(SpeedKmh)), Notch(), static_cast<std::uint8_t>(Shared(VigilanceButton1)),
      static_cast<std::uint8_t>(Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat, CabSignalLamp,
      LocoSections[1].Brake.BrakePipe, MainReservoir(), AirCockById(41), AirCockById(51));
}

// ---- Step A pieces ----

void StepBogieReversers() {
  const auto set = [](int a, int b, std::int8_t d) {
    SetShared(Bogies[static_cast<std::size_t>(a)].Direction, d);
    SetShared(Bogies[static_cast<std::size_t>(b)].Direction, d);
  };
  // The coils are crossed between the sections: 63101 drives bogies 1 and 2 forward (1) but 3 and
  // 4 backward (-1), and 63201 and 63202 are paired the same way. With no coil carrying the
  // direction stays.
  if (ElementCarries(63101)) set(1, 2, 1);
  if (ElementCarries(63201)) set(1, 2, -1);
  if (ElementCarries(63202)) set(3, 4, 1);
  if (ElementCarries(63102)) set(3, 4, -1);

  struct Reverser {
    int bogie;
    // The direction at which the contacts in "one" are closed; those in "other" are closed at the
    // opposite direction. It is -1 for bogies 3 and 4, so at direction 1 contact 631112 of bogie 1
    // is closed while 631278 of bogie 3 is open.
    std::int8_t closing;
    std::initializer_list<std::uint32_t> one, other;
  };
  const Reverser kReversers[] = {
      {1, 1, {631112, 631134, 631156, 631111}, {632112, 632134, 632156, 632111}},
      {2, 1, {631178, 631191}, {632178, 632191}},
      {3, -1, {631278, 631291}, {632278, 632291}},
      {4, -1, {631212, 631234, 631256, 631211}, {632212, 632234, 632256, 632211}},
  };
  for (const Reverser& r : kReversers) {
    const std::int8_t d = Shared(Bogies[static_cast<std::size_t>(r.bogie)].Direction);
    // Without a direction of 1 or -1 neither set is written.
    if (d != 1 && d != -1) continue;
    SetContacts(r.one, d == r.closing);
    SetContacts(r.other, d != r.closing);
  }
}

}  // namespace

// Answers from the table and not from the circuit, so it can be asked about a notch other than the
// present one. An id that is not a cam contact gives false.
bool Vl82CamClosed(std::uint32_t element, int notch) {
  for (const CamContact& c : kCams)
    if (c.Id == element) return InRanges(c, notch);
  return false;
}

void Vl82ResetVariables() {
  Vl82ControllerNotch = 0;
  for (auto* a : {Vl82HoldingLatch, Vl82MainSwitch, Vl82SystemSelector, Vl82CloseLatchA, Vl82CloseLatchB,
                  Vl82ChangeoverA, Vl82ChangeoverB})
    a[0] = a[1] = a[2] = 0;
  AcVoltmeter = 0;
  DcVoltmeter = 0;
}

// ---- Ready state ----

void Vl82MakeReady() {
  SetShared(MainReservoir().Pressure, 9.0f);

  // Must come before the loop below, which sets 21321 and 21322 to 0 as the exceptions; in the
  // other order its work on the breakers could undo that.
  ReadyBreakers(0);
  for (std::uint32_t id : {21321u, 21322u}) {
    const std::int32_t i = BreakerIndex[id];
    if (i > 0 && static_cast<std::size_t>(i) < Breakers.size())
      SetShared(Breakers[static_cast<std::size_t>(i)].State, std::uint8_t{0});
  }

  ReleaseHandbrakes();

  // The key cock and the brake-pipe end cock keep their states; the three-position cocks end at
  // 1 with the rest.
  ReadyAirCocks({31, 22}, {21, 9993, 9994});

  // Among these, 1101 and 1102 must stand at 1 for SectionFeeds to pass the auxiliary reservoirs'
  // pressure on to the pantograph supply.
  for (std::uint32_t id : {22712u, 22722u, 22714u, 22724u, 22716u, 22726u, 227110u, 227210u, 17181u, 17182u, 1101u,
                           1102u, 1512u, 21u, 22u, 15011u, 15012u})
    SetCabControlPosition(id, 1);
  SetCabControlPosition(461, 0);
  SetCabControlPosition(462, 0);
}

void Vl82Free() {}

// ---- Step B ----

void Vl82StepEquipment() {
  // Runs before the relay steps, so the hints describe the contacts as the last pass left them.
  if (!Professional) Vl82BuildHintLine();
  StepWhistleAndHorn();

  for (int s = 1; s <= 2; ++s) StepLatches(s);
  for (int s = 1; s <= 2; ++s) WriteLatchContacts(s);

  // Read once, so that all cam contacts of a pass agree on one notch even if the shared value
  // changes meanwhile.
  const std::int8_t notch = Notch();
  for (const CamContact& c : kCams) SetDeclaredElementContact(c.Id, InRanges(c, notch));

  // Runs before StepMotorConnection, so a changed connection alters the resistance one pass later.
  for (int s = 1; s <= 2; ++s) StepStartingResistance(s);
  for (int s = 1; s <= 2; ++s) StepFieldWeakening(s);
  for (int s = 1; s <= 2; ++s) StepMotorConnection(s);
  StepCloseLatches();
  StepChangeovers();
  StepHeadlight();
  SetShared(ScreenDimLevel, static_cast<std::uint8_t>(E(150401).Potential));

  float current = 0;
  for (int k = 1; k <= 8; ++k) current += MotorCurrentOf(k);
  // The line voltage sags with the sum of the eight motor currents: 8 * 500 = 4000 gives 0.9. The
  // voltmeters in Vl82StepEverySecond are scaled by this factor.
  SetShared(LineVoltageFactor, 1.0f - current / 40000.0f);

  StepSafetyDevice();
  // The slot is kept on and only the gain tells whether the motors are heard: 500 in each of
  // motors 1 and 2 gives 0.5. The other six do not count.
  SetSlotState(1, kSlotMotors, (MotorCurrentOf(1) + MotorCurrentOf(2)) / 2000.0);
}

void Vl82BuildHintLine() {
  const auto entry = [](int n, const char* keys = "") { return LangText[static_cast<std::size_t>(n)] + keys; };
  const std::int8_t notch = Notch();
  const auto control = [](std::uint32_t id) { return CabControlPosition(id); };

  std::string line = entry(160);
  // Each condition that holds replaces the text before it, so the order of the calls below is the
  // priority, lowest first. With control 1505 at 0 and cock 31 shut, the hint is 167 and not 164.
  // Moving a call changes which hint wins.
  const auto when = [&line](bool condition, std::string text) {
    if (condition) line = std::move(text);
  };
  when(ElementCarries(131990) && notch > 0, entry(197, " Shift+D"));
  when(Shared(IndependentValvePosition) > 0, entry(161));
  when(control(22410) == 0, entry(171, " Shift+R"));
  when(control(22412) == 0, entry(171, " Shift+F"));
  when(Shared(CabSignalLamp) == 3, entry(163));
  when(control(1505) == 0, entry(164, " Shift+N"));
  when(AirCockOpen(31) == 0, entry(167, " Shift+L"));
  when(control(22414) == 0, entry(168, " Shift+C"));
  when(!ElementClosed(82112), entry(173, " Shift+T, Y"));
  when(!ElementClosed(811), entry(172, " Shift+P, K"));
  // Must follow the plain test of 811: with the holding latch of section 1 dropped and the
  // controller off zero, this hint replaces 172.
  when(!ElementClosed(811) && notch > 0, entry(175, " Shift+D, D"));
  when(control(2238) == 0, entry(174, " Shift+J"));
  when(control(340) == 1, entry(162, " W"));
  when(!ElementClosed(11) && !ElementClosed(12), entry(170, " Shift+U, Shift+O"));
  when(control(2244) == 0, entry(177, " Shift+5"));
  when(MotorCurrentOf(1) > 600, entry(176, " D"));
  HintLine.Set(line);

  BuildCommonHints(50, " D", 0, Shared(LocoSections[1].ControllerPosition));

  // Set after BuildCommonHints so that these two have the last word; of the two, the one for a
  // notch above 0 wins.
  if (ElementClosed(271134) && control(340) != 1) HintLine.Set(entry(178, " S"));
  if (ElementClosed(271134) && notch > 0) HintLine.Set(entry(179, " Shift+D, D"));
}

// ---- Step A ----

void Vl82StepEverySecond() {
  const double v = Shared(CatenaryVoltage);
  // Exactly 10 is neither system: both contact sets open and both voltmeters show 0. A dead line
  // at 0 counts as dc.
  const bool ac = v > 10, dc = v < 10;

  SetContacts({51521, 51522, 321, 322}, ac);
  SetContacts({31431, 31432}, dc);
  const float factor = Shared(LineVoltageFactor);
  SetShared(AcVoltmeter, ac ? static_cast<float>(E(3131).Potential * v * factor) : 0.0f);
  SetShared(DcVoltmeter, dc ? static_cast<float>(E(18331).Potential * v * factor) : 0.0f);

  const bool earthed1 = ElementClosed(51), earthed2 = ElementClosed(52);
  SetContacts({5112, 5134}, !earthed1);
  SetContacts({5156, 5178}, earthed1);
  SetContacts({5212, 5234}, !earthed2);
  SetContacts({5256, 5278}, earthed2);

  for (int s = 1; s <= 2; ++s) {
    std::uint8_t& selector = Vl82SystemSelector[s];
    // Cleared first, unlike in StepLatches, so here a state needs a coil carrying at this moment.
    // If both carry, 2 wins.
    selector = 0;
    if (ElementCarries(s == 1 ? 18331 : 18332)) selector = 1;
    if (ElementCarries(s == 1 ? 18311 : 18312)) selector = 2;
  }

  TAirVolume& main = MainReservoir();
  // Each live compressor adds 1/45 a second, and the pressure is read anew for each so that the
  // two add up. From 7.5 to 9.0 takes about 67 seconds with one and half that with both.
  for (std::uint32_t compressor : {1412101u, 1412102u})
    if (v > 1.0 && ElementLive(compressor)) SetShared(main.Pressure, Shared(main.Pressure) + 1.0f / 45.0f);

  SetDeclaredElementContact(39512, Shared(BrakeValvePosition) < 6);
  const TWagon& brake = LocoSections[1].Brake;
  SetDeclaredElementContact(258112, Shared(brake.DischargeChamber.Pressure) > 1.2f);
  SetDeclaredElementContact(258134, Shared(brake.BrakeCylinder.Pressure) < 0.6f);

  StepBogieReversers();

  const bool compressor1 = ElementLive(1412101), compressor2 = ElementLive(1412102);
  SetSlotState(compressor1 || compressor2 ? 1 : 0, kSlotCompressor,
               (compressor1 ? 0.3 : 0.0) + (compressor2 ? 0.1 : 0.0));

  const bool aux1 = ElementCarries(1412201), aux2 = ElementCarries(1412202);
  // Volumes 3 and 4 are the auxiliary reservoirs that SectionFeeds passes on to the pantograph
  // supply, so these compressors can build that pressure without air from the main reservoir. At
  // 0.1 a second, 5.0 takes 50 seconds.
  if (aux1) SetShared(AirVolumeById(3).Pressure, Shared(AirVolumeById(3).Pressure) + 0.1f);
  if (aux2) SetShared(AirVolumeById(4).Pressure, Shared(AirVolumeById(4).Pressure) + 0.1f);
  SetSlotState(aux1 || aux2 ? 1 : 0, kSlotAuxCompressor, (aux1 ? 0.2 : 0.0) + (aux2 ? 0.2 : 0.0));

  SetSlotState(E(301).Flow, kSlotTransformer, 0.35);

  // The "ept_down" event breaks the train line: the byte of its Active value taken from 1. Only
  // where the circuits hold the contact, so the placeholder record stays dead.
  if (EptEquipped == 1 && ElementDeclared(819412))
    E(819412).Contact = static_cast<std::uint8_t>(1 - static_cast<std::uint8_t>(TriggerEventActive(EventEptDown)));

  SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(ElementCarries(24101) ? 1 : 0));

  // Each notch is worth 100, so notch 12 asks for 1200. All four bogies get the same value, up to
  // a second after the notch has moved.
  const float setpoint = static_cast<float>(Notch()) * 100.0f;
  for (int b = 1; b <= 4; ++b) SetShared(Bogies[static_cast<std::size_t>(b)].Setpoint, setpoint);

  TripRandomBreaker();
}

// ---- Step C ----

void Vl82StepOutputs() {
  const double battery = Shared(LocoSections[1].BatteryVoltage);
  // Until the scheme has settled, the cab light keeps its last values.
  if (SchemeIsSettled()) {
    if (ElementCarries(13801)) {
      // The bright light wins when both lamps carry. At a battery voltage of 56 it gives 7.0, and
      // the dim one below gives 0.875 from another place in the cab.
      SetShared(CabLightIntensity, battery / 8.0);
      SetShared(CabLightX, 0.0f);
      SetShared(CabLightY, 6.2f);
      SetShared(CabLightZ, 4.2f);
    } else if (ElementCarries(138101)) {
      SetShared(CabLightIntensity, battery / 64.0);
      SetShared(CabLightX, 1.27f);
      SetShared(CabLightY, 6.7f);
      SetShared(CabLightZ, 3.6f);
    } else {
      SetShared(CabLightIntensity, 0.0);
    }
  }

  // Each fan has its own share, and the four add up to 1.0, so the sound tells how many run.
  const double fans = (ElementLive(142101) ? 0.4 : 0.0) + (ElementLive(142201) ? 0.3 : 0.0) +
                      (ElementLive(142202) ? 0.2 : 0.0) + (ElementLive(142102) ? 0.1 : 0.0);
  RampSlotGain(kSlotFans, fans, 0.02f);

  if (!WeakComputer) SetShared(SceneLightsOff, static_cast<std::uint8_t>(PantographArcing() ? 1 : 0));
}
