// The ChS8 on the simulation thread: the equipment logic at the start of every pass of step B
// (with the novice hint line), the air system after the propagation, the once-a-second step and
// the outputs of every tick. Each writes contacts of circuit elements from the state the last
// pass left; the propagation of the next pass spreads what they cause.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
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
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/shared/notching_drum.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"

namespace {

// Sound slots, passed to PlaySlot, RampSlotGain and SetSlotState. The sound code knows them by
// number alone, so two sounds that overlap must not share one.
constexpr int kSlotSafetyValve = 8;
constexpr int kSlotFanStart = 18, kSlotFans = 19;
constexpr int kSlotMainSwitchOn = 20, kSlotMainSwitchOff = 21;
constexpr int kSlotUnipuls = 23, kSlotAuxCompressor = 24, kSlotTransformer = 25, kSlotDrum = 26;
constexpr int kSlotCompressors = 27, kSlotMotors = 28, kSlotWhistle = 29, kSlotHorn = 30;

// Sections are numbered 1 and 2 and index the array unshifted. There is no range check, so a
// caller must pass a number that exists.
TLocoSection& Section(int n) {
  return LocoSections[static_cast<std::size_t>(n)];
}
// The set point moves in quarters: StepDrum adds 0.25 per drum step, and the contacts of
// SetpointContacts and of the once-a-second step are derived from it.
float Setpoint(int section) {
  return orv::Shared(Section(section).ControllerPosition);
}
// 0 or 1, as AirReversersAndBrakeSwitches last wrote it. Callers depend on that range: they use 1
// - mode as the opposite contact state.
int BrakeMode(int bogie) {
  return orv::Shared(Bogies[static_cast<std::size_t>(bogie)].RheostaticBrake);
}

// ---- Equipment step ----

void UnipulsHum() {
  const double s = MotorCurrentOf(1) + MotorCurrentOf(2) + MotorCurrentOf(3) + MotorCurrentOf(4);
  // The hum fades linearly as the motors take current: a sum of 1000 gives 0.75, halved to 0.375
  // below, and from 4000 upwards it is silent. Chs8UnipulsOn1 is refreshed just once a second by
  // Unipuls, so the hum may start or stop up to a second late.
  const double g = s < 4000 && Chs8UnipulsOn1 == 1 ? 1.0 - s / 4000.0 : 0.0;
  RampSlotGain(kSlotUnipuls, g / 2, 0.1f);
}

// The fan sound takes its gain from three sources in turn: the motor currents, the elements 578,
// 580 and 582 if they ask for more, and element 221125, which overrides both.
void Fans() {
  const double u = Chs8UnipulsOn1;
  double v = 0;
  // Each pair of motors adds half or a quarter, or nothing up to 1400. With u and both fan
  // potentials at 1, a pair at 2400 and a pair at 1500 give 0.5 + 0.25 = 0.75.
  const auto motors = [&](int first, std::uint32_t fan) {
    const double current = MotorCurrentOf(first) + MotorCurrentOf(first + 1);
    if (current > 2200)
      v += ElementPotential(fan) * u / 2;
    else if (current > 1400)
      v += ElementPotential(fan) * u / 4;
  };
  motors(1, 22301);
  motors(3, 22401);
  const double rectifier = ElementPotential(578) / 3.0 + ElementPotential(580) / 3.0 + ElementPotential(582) / 3.0;
  // The comparison leaves u out but the result includes it, so with the Unipuls off this branch
  // yields 0. u is a double, which keeps the division by 3 from truncating.
  if (rectifier > v) v = (ElementPotential(578) + ElementPotential(580) + ElementPotential(582)) * u / 3;
  // This override ignores u and replaces whatever was worked out above: two of the three
  // potentials at 1 give 0.67.
  if (ElementPotential(221125) == 1)
    v = (ElementPotential(22201) + ElementPotential(22301) + ElementPotential(22401)) / 3.0;
  // The start sound needs u as well, so a gain that comes from the override alone with u at 0
  // fades in without it. The test of the slot state keeps the start sound from being played again
  // while the fans are already heard.
  if (u * v > 0 && SlotStates[kSlotFans].load(std::memory_order_relaxed) == 0) PlaySlot(kSlotFanStart, 0.75f);
  RampSlotGain(kSlotFans, v, 0.015f);
}

// One drum: while its cock is open, the servo pressures are copied and may move it one step.
void StepDrum(std::uint32_t cock, std::int32_t volumeA, std::int32_t volumeB, double& a, double& b,
              std::int32_t& position, int section) {
  // With the cock closed the drum stays where it is and a and b keep the last pressures copied.
  if (!CockIsOpen(cock)) return;
  a = VolumePressure(volumeA);
  b = VolumePressure(volumeB);
  const NotchingDrumMove move = NextNotchingDrumPosition(position, a, b);
  if (move.Step == 0) return;
  position = move.To;
  // The phase and the set point must move together, for the phase drives DrumContacts and the set
  // point the contacts derived from it. Four steps one way change the set point by 1. Quarters are
  // exact in a float, so stepping back down by whole steps reaches exactly 0, which the == 0 tests
  // elsewhere rely on.
  orv::SetShared(Section(section).ControllerPosition, Setpoint(section) + 0.25f * static_cast<float>(move.Step));
}

void Drums() {
  // StepDrum tests the same cock itself; the test here also keeps the sound logic from running
  // while the drum is cut off.
  if (CockIsOpen(10041)) {
    StepDrum(10041, 15801, 15901, Chs8Drum1ServoPressure1, Chs8Drum1ServoPressure2, Chs8DrumPhase1, 1);
    // The last phase is remembered so that the sound plays once on reaching 20 or 40, not on each
    // pass spent there. Only drum 1 is heard.
    if (Chs8DrumPhase1 != Chs8LastDrumPhase) {
      Chs8LastDrumPhase = Chs8DrumPhase1;
      if (Chs8DrumPhase1 == 20 || Chs8DrumPhase1 == 40) PlaySlot(kSlotDrum, 0.2f);
    }
  }
  StepDrum(10042, 15802, 15902, Chs8Drum2ServoPressure1, Chs8Drum2ServoPressure2, Chs8DrumPhase2, 2);
}

void SetpointContacts() {
  // Read after Drums has run, so a step made in this pass already shows in these contacts. Other
  // contacts of the set point, such as 1511111 and 1511115, are written in Chs8StepEverySecond and
  // may lag by up to a second.
  const float c1 = Setpoint(1), c2 = Setpoint(2);
  SetElementContact(1511121, c1 < 32);
  for (std::uint32_t id : {1511178, 1511191}) SetElementContact(id, c1 > 0);
  for (std::uint32_t id : {1511117, 1511113, 1511119}) SetElementContact(id, c1 == 0);
  SetElementContact(1511221, c2 < 32);
  for (std::uint32_t id : {1511278, 1511291}) SetElementContact(id, c2 > 0);
  for (std::uint32_t id : {1511217, 1511213, 1511256}) SetElementContact(id, c2 == 0);
  // The section-2 twins of 1511117 and 1511119's group: closed while the set point is 0.
  SetElementContact(1511156, c1 == 0);
  SetElementContact(1511219, c2 == 0);
}

void MainSwitchGroups() {
  struct Group {
    std::uint32_t Follower, Source, Switch;
    std::uint32_t Open[3], Closed[2];
  };
  static constexpr Group kGroups[] = {
      {60021, 600134, 60001, {600112, 600134, 600156}, {600178, 6001910}},
      {60022, 600234, 60002, {600212, 600234, 600256}, {600278, 6002910}},
  };
  for (const Group& g : kGroups) {
    // The source is itself one of the Open contacts rewritten below, so the follower is taken from
    // its state before this pass. When the switch closes, the first pass still sees the source
    // closed and opens the follower; the second sees it open and closes the follower. Moving this
    // line below the loops would remove that one-pass delay.
    SetElementContact(g.Follower, ElementContact(g.Source) != 1);
    const bool closed = ElementContact(g.Switch) == 1;
    for (std::uint32_t id : g.Open) SetElementContact(id, !closed);
    for (std::uint32_t id : g.Closed) SetElementContact(id, closed);
  }
}

void ReverserContacts() {
  struct Pair {
    std::uint32_t A, B;
    bool ForwardClosesA;
  };
  static constexpr Pair kPairs[] = {
      {313112, 313134, true}, {313212, 313234, false}, {1313212, 1313234, true}, {1313112, 1313134, false}};
  for (int b = 1; b <= 4; ++b) {
    const int direction = orv::Shared(Bogies[static_cast<std::size_t>(b)].Direction);
    // Direction 0 means that the reverser has not been thrown either way; both contacts then keep
    // their state. AirReversersAndBrakeSwitches writes 1 or -1, so a bogie does not return to 0
    // there.
    if (direction == 0) continue;
    const Pair& p = kPairs[b - 1];
    // Bogies 2 and 4 are wired the other way round. For bogie 2 at direction -1 both sides of the
    // comparison are false, so a is true: 313212 closes and 313234 opens.
    const bool a = (direction == 1) == p.ForwardClosesA;
    SetElementContact(p.A, a);
    SetElementContact(p.B, !a);
  }
}

// The whistle and the horn blow the main reservoir while their valve chamber holds air.
void WhistleAndHorn() {
  // The threshold of 0.5 decides both the sound and the air used, so the two cannot disagree. The
  // main reservoir is vented once per pass for each of the two that sounds, and the gain follows
  // the chamber: a pressure of 5.0 gives 0.5.
  const auto blow = [](std::int32_t valve, std::uint8_t& on, int slot) {
    const float p = VolumePressure(valve);
    const bool sounding = p > 0.5f;
    if (sounding) VentAirVolume(AirVolumeById(902), 1.0);
    orv::SetShared(on, static_cast<std::uint8_t>(sounding ? 1 : 0));
    SetSlotState(sounding ? 1 : 0, slot, p / 10.0);
  };
  blow(54101, WhistleOn, kSlotWhistle);
  blow(54301, HornOn, kSlotHorn);
}

void Compressors() {
  // The gains add up, since both compressors share one slot: 0.3 for the first alone, 0.1 for the
  // second alone, 0.4 together. The pressure rises by 0.004 per pass for each, so the filling time
  // depends on how often this step runs.
  double gain = 0;
  int running = 0;
  if (ElementPotential(22501) == 1) {
    SetVolumePressure(902, VolumePressure(902) + 0.004f);
    gain = 0.3;
    running = 1;
  }
  if (ElementPotential(22502) == 1) {
    SetVolumePressure(902, VolumePressure(902) + 0.004f);
    gain += 0.1;
    running = 1;
  }
  SetSlotState(running, kSlotCompressors, gain);
}

// The contacts 8601112, 8611112, 8601212 and 8611212 are only opened here; Chs8StepEverySecond
// closes them when their coils carry current. While the control is held at 1, a contact closed
// there is opened again on the next pass.
void Latches() {
  if (CabControlPosition(8601) == 1) {
    SetElementContact(8601112, 0);
    SetElementContact(8611112, 0);
  }
  if (CabControlPosition(8602) == 1) {
    SetElementContact(8601212, 0);
    SetElementContact(8611212, 0);
  }
  // Closing comes before opening, so with the coil energised and the control at 1 the contact ends
  // the pass open.
  if (E(26921).Flow == 1) SetElementContact(2692112, 1);
  if (E(26922).Flow == 1) SetElementContact(2692212, 1);
  if (CabControlPosition(2691) == 1) SetElementContact(2692112, 0);
  if (CabControlPosition(2692) == 1) SetElementContact(2692212, 0);
}

// A short circuit held by the test button damages the equipment at random on every pass.
void ShortCircuit(std::uint32_t button, std::uint32_t element) {
  // Both the button and the voltage on the element are needed. The draws repeat on each pass while
  // they last, so the damage builds up, and nothing here arms a breaker again. An opened contact
  // stays open unless some other step writes it.
  if (CabControlPosition(button) != 1 || ElementPotential(element) != 1) return;
  // Entries count from 1, and the loop is held to both the loaded count and the size of the array.
  for (std::size_t b = 1; b <= static_cast<std::size_t>(BreakerCount) && b < Breakers.size(); ++b)
    if (Random(2) == 1) orv::SetShared(Breakers[b].Armed, std::uint8_t{0});
  for (std::size_t e = 1; e <= static_cast<std::size_t>(CircuitElementCount) && e < CircuitElements.size(); ++e)
    if (Random(10) == 1) orv::SetShared(CircuitElements[e].Contact, std::uint8_t{0});
}

void BrakeConfiguration() {
  // The contacts come in opposite sets, m and 1 - m, so just one set of a bogie is closed. The
  // numbering is mirrored in section 2: 71011 and 171011 belong to bogies 1 and 2, but 71012 and
  // 171012 to bogies 4 and 3. Keep m4 and m3 in that order.
  const int m1 = BrakeMode(1), m2 = BrakeMode(2), m3 = BrakeMode(3), m4 = BrakeMode(4);
  for (std::uint32_t id : {71011, 71071}) SetElementContact(id, 1 - m1);
  for (std::uint32_t id : {171071, 171011}) SetElementContact(id, 1 - m2);
  for (std::uint32_t id : {71021, 71081}) SetElementContact(id, m1);
  for (std::uint32_t id : {171081, 171021}) SetElementContact(id, m2);
  for (std::uint32_t id : {71012, 71072}) SetElementContact(id, 1 - m4);
  for (std::uint32_t id : {171072, 171012}) SetElementContact(id, 1 - m3);
  for (std::uint32_t id : {71022, 71082}) SetElementContact(id, m4);
  for (std::uint32_t id : {171082, 171022}) SetElementContact(id, m3);
}

void ElectricBrakeSetpoints() {
  // The excitation is the pressure divided by 4, passed only if both contacts and the supply are
  // 1: a pressure of 3.0 gives 0.75, and a 0 in any factor gives 0. The contacts are multiplied in
  // as numbers, so they must hold 0 or 1.
  const auto set = [](int bogie, std::uint32_t a, std::int32_t volume, std::uint32_t b, std::uint32_t supply) {
    const float value = static_cast<float>(ElementContact(a)) * VolumePressure(volume) *
                        static_cast<float>(ElementContact(b)) * static_cast<float>(ElementPotential(supply)) / 4.0f;
    orv::SetShared(Bogies[static_cast<std::size_t>(bogie)].Excitation, value);
  };
  set(1, 28011, 35801, 29011, 2011);
  set(2, 29021, 35801, 28021, 2011);
  set(3, 28022, 35802, 29022, 2012);
  set(4, 29012, 35802, 28012, 2012);
}

void Lights() {
  // The brightness goes with the square of the battery voltage relative to 56. At 42 the ratio is
  // 0.75 and its square 0.5625, which gives 0.28 at full and 0.14 at half level.
  const double u = orv::Shared(Section(1).BatteryVoltage) / 56.0;
  double level = 0;
  if (ElementPotential(62501) == 1) level = u * u * 0.5;
  // Tested last, so the dimmer level wins when both elements are live.
  if (ElementPotential(6011) == 1) level = u * u * 0.25;
  orv::SetShared(HeadlightSwitch, level);
  orv::SetShared(ScreenDimLevel, static_cast<std::uint8_t>(ElementPotential(6131)));
}

void SafetyDevice() {
  TAirVolume& pipe = Section(1).Brake.BrakePipe;
  TAirVolume& mainReservoir = AirVolumeById(902);
  const auto power = static_cast<std::uint8_t>(CabControlPosition(1505));
  const auto supply = static_cast<std::uint8_t>(ElementPotential(150156));
  // One of two devices runs, not both. They take control 34031 in opposite senses: the KLUB gets 1
  // - position, the other the position itself. Swapping the calls without turning that argument
  // round would invert it.
  if (KlubInstalled) {
    UpdateKlubDevice(power, supply, static_cast<std::int8_t>(1 - CabControlPosition(34031)),
                     std::fabs(orv::Shared(Wheelsets[1].WheelSpeedKmh)),
                     static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
                     static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), pipe, mainReservoir, AirCockOpen(9891),
                     AirCockOpen(10091));
    return;
  }
  UpdateAlsnDeviceStopCheck(
      power, supply, static_cast<std::int8_t>(orv::Shared(CabSignalCode)), static_cast<float>(orv::Shared(SpeedKmh)),
      static_cast<std::uint8_t>(CabControlPosition(34031)), static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
      static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat, CabSignalLamp, pipe,
      mainReservoir, AirCockOpen(9891), AirCockOpen(10091));
}

void AirDistributors() {
  const auto distributor = [](std::uint32_t cock, std::uint32_t modeElement, std::uint32_t holdElement, int section) {
    // A closed cock skips the update altogether, so this step then leaves the section's brake
    // state as it was.
    if (!CockIsOpen(cock)) return;
    std::int8_t mode = static_cast<std::int8_t>(ElementPotential(modeElement));
    // The second element has priority: whatever mode the first one gave, 0 or 1, it becomes 2.
    if (ElementPotential(holdElement) == 1) mode = 2;
    UpdatePassengerAirDistributor(1, mode, Section(section).Brake, 1.3f);
  };
  distributor(9901, 380, 381, 1);
  distributor(9902, 378, 379, 2);
}

// Air side of the main switches. Losing the holding coil empties the chamber, and the closing coil
// fills it from the reservoir. The number of the chamber serves both as an air volume and as the
// circuit element whose contact tells whether the switch is closed.
void MainSwitchAir() {
  struct Side {
    std::uint32_t Holding, Chamber, Closing;
    std::int32_t Reservoir;
  };
  static constexpr Side kSides[] = {{60041, 60001, 60051, 9061}, {60042, 60002, 60052, 9062}};
  for (const Side& s : kSides) {
    // The chamber is vented on each pass without holding current, but the sound and the loss of
    // reservoir air need the contact still closed. Once it reads 0 the reservoir is spared, and
    // Chs8StepPneumatics can fill it again.
    if (E(s.Holding).Flow == 0) {
      VentAirVolume(AirVolumeById(static_cast<std::int32_t>(s.Chamber)), 20.0);
      if (ElementContact(s.Chamber) == 1) {
        PlaySlot(kSlotMainSwitchOff, 0.5f);
        VentAirVolume(AirVolumeById(s.Reservoir), 20.0);
      }
    }
    // Not an else branch: with the closing coil live but the holding coil dead, the chamber is
    // vented above and then fed here in the same pass.
    if (E(s.Closing).Flow >= 1) {
      if (ElementContact(s.Chamber) == 0) PlaySlot(kSlotMainSwitchOn, 0.15f);
      FlowBetweenAirVolumes(AirVolumeById(s.Reservoir), AirVolumeById(static_cast<std::int32_t>(s.Chamber)), 10.0);
    }
  }
}

}  // namespace

// Picks one hint by overwriting: each condition that holds replaces the line before it, so the
// last match wins and the order of the tests is their priority. With the lamp at 3 and the main
// switch open, the player is told about the switch. A new hint must be placed by its urgency.
void Chs8BuildHintLine() {
  const auto text = [](int entry) -> const std::string& { return LangText[static_cast<std::size_t>(entry)]; };
  // Only section 1's main switch is looked at.
  const bool mainSwitchOpen = ElementContact(60001) == 0;
  std::string line = text(160);
  if (orv::Shared(IndependentValvePosition) > 0) line = text(161);
  if (CabControlPosition(34031) == 1) line = text(162) + " W";
  if (CabSignalLamp == 3) line = text(163);
  if (CabControlPosition(1505) == 0) line = text(164) + " Shift+N";
  if (!CockIsOpen(9841)) line = text(167) + " Shift+L";
  if (CabControlPosition(4181) == 0) line = text(168) + " Shift+R";
  if (CabControlPosition(4191) == 0) line = text(168) + " Shift+C";
  if (CabControlPosition(4181) == 2) line = text(169) + " R";
  if (CabControlPosition(4191) == 2) line = text(169) + " C";
  if (ElementContact(11) == 0 && ElementContact(12) == 0) line = text(170) + " Shift+O";
  if (mainSwitchOpen) line = text(172) + " Shift+P, K";
  // Narrower than the test above it, so it has to follow it: with the switch open and the set
  // point above 0, the advice is to bring the set point down first.
  if (mainSwitchOpen && Setpoint(1) > 0) line = text(175) + " E";
  if (MotorCurrentOf(1) > 1300) line = text(176) + " D";
  if (ElementContact(852134) == 1) line = "1 " + text(183);
  if (ElementContact(852234) == 1) line = "2 " + text(183);
  HintLine.Set(line);
  BuildCommonHints(60, " E", 27, Setpoint(1));
}

// The order carries data from one step to the next: Drums moves the set points before
// SetpointContacts reads them, and ShortCircuit comes after many of the contacts are written, so
// those it opens among them stay open for this pass. Contacts written after it, as in
// BrakeConfiguration, are set afresh.
void Chs8StepEquipment() {
  UnipulsHum();
  Fans();
  if (!Professional) Chs8BuildHintLine();
  Drums();
  SetpointContacts();
  MainSwitchGroups();
  ReverserContacts();
  // The line voltages were worked out by Chs8StepOutputs, so these contacts react to a lost supply
  // after its next run.
  SetElementContact(85111, orv::Shared(Section(1).LineVoltage) > 19.0f);
  SetElementContact(85112, orv::Shared(Section(2).LineVoltage) > 19.0f);
  // The sum of two potentials of 0 or 1 is 2 only if both are live, which makes this a logical
  // AND.
  SetElementContact(22011, ElementPotential(22081) + ElementPotential(1951) == 2);
  SetElementContact(22012, ElementPotential(22082) + ElementPotential(1952) == 2);
  WhistleAndHorn();
  Compressors();
  // Without power the product is 0 and the three contacts open. Command 1 closes the first two,
  // command 2 closes 2049 as well. The command comes from the driver's brake valve in
  // Chs8StepPneumatics.
  const int ept = orv::Shared(EptCommand) * orv::Shared(EptPower);
  for (std::uint32_t id : {332112, 332134}) SetElementContact(id, ept > 0);
  SetElementContact(2049, ept == 2);
  Latches();
  ShortCircuit(26901, 2181);
  ShortCircuit(26902, 2182);
  const int controller = CabControlPosition(340211);
  // Positions 5, 6 and 7 give steps 1, 2 and 3. Below 5, or with element 401 dead, the step is 0.
  // One controller sets both sections.
  const float weakening = ElementPotential(401) == 1 && controller >= 5 ? static_cast<float>(controller - 4) : 0.0f;
  orv::SetShared(Section(1).FieldWeakeningStep, weakening);
  orv::SetShared(Section(2).FieldWeakeningStep, weakening);
  BrakeConfiguration();
  ElectricBrakeSetpoints();
  Lights();
  SafetyDevice();
  AirDistributors();
  MainSwitchAir();
}

namespace {

// ---- Air system ----

// A one-way feed: only while the source holds more than the target.
void FeedIfHigher(TAirVolume& from, TAirVolume& to, double orifice) {
  if (orv::Shared(from.Pressure) > orv::Shared(to.Pressure)) FlowBetweenAirVolumes(from, to, orifice);
}

// The double check valves of one section: the cylinder of the outer wheelsets takes the higher of
// the independent brake and the relay valve through its cocks, and so does the relay valves' pilot.
void DoubleCheckValves(std::uint32_t cock1, std::uint32_t cock2, std::int32_t relay, std::int32_t cylinder,
                       std::int32_t pilot) {
  // With both cocks open the cylinder follows the higher pressure up and down: 2.0 and 3.5 give
  // 3.5. With one open it can only rise, so a source that falls to 2.0 leaves a cylinder at 3.0
  // alone. With both closed it keeps its pressure.
  const bool c1 = CockIsOpen(cock1), c2 = CockIsOpen(cock2);
  const float a = VolumePressure(950), b = VolumePressure(relay);
  const float p = VolumePressure(cylinder);
  if (!c1 && c2 && b >= p) SetVolumePressure(cylinder, b);
  if (c1 && c2) SetVolumePressure(cylinder, a >= b ? a : b);
  if (c1 && !c2 && a >= p) SetVolumePressure(cylinder, a);
  // The pilot depends on the first cock only. With it open the pilot follows the higher pressure;
  // with it closed the pilot can only be raised by the relay valve. The pilot then sets the target
  // of the regulators 9962 and 9963.
  if (c1)
    SetVolumePressure(pilot, a >= b ? a : b);
  else if (b > VolumePressure(pilot))
    SetVolumePressure(pilot, b);
}

void AirReversersAndBrakeSwitches() {
  struct Pair {
    std::int32_t A, B;
  };
  // Pairs 2 and 4 name their chambers in the opposite order, so that more pressure in A means
  // direction 1 for all four bogies. The brake switches below need no such swap.
  static constexpr Pair kReversers[] = {{31211, 31221}, {131221, 131211}, {31212, 31222}, {131222, 131212}};
  static constexpr Pair kBrakeSwitches[] = {{71211, 71221}, {171211, 171221}, {71212, 71222}, {171212, 171222}};
  for (int b = 1; b <= 4; ++b) {
    TBogie& bogie = Bogies[static_cast<std::size_t>(b)];
    const Pair& r = kReversers[b - 1];
    // Equal pressures change nothing: a reverser or brake switch keeps its last position when both
    // chambers are empty, so it needs air only to be thrown.
    if (VolumePressure(r.A) > VolumePressure(r.B)) orv::SetShared(bogie.Direction, std::int8_t{1});
    if (VolumePressure(r.A) < VolumePressure(r.B)) orv::SetShared(bogie.Direction, std::int8_t{-1});
    const Pair& s = kBrakeSwitches[b - 1];
    if (VolumePressure(s.A) > VolumePressure(s.B)) orv::SetShared(bogie.RheostaticBrake, std::uint8_t{0});
    if (VolumePressure(s.A) < VolumePressure(s.B)) orv::SetShared(bogie.RheostaticBrake, std::uint8_t{1});
  }
}

void PressureSwitch(std::int32_t volume, std::uint32_t contact) {
  const float p = VolumePressure(volume);
  if (p < 8.0f && ElementContact(contact) == 0) SetElementContact(contact, 1);
  if (p > 8.5f && ElementContact(contact) == 1) SetElementContact(contact, 0);
}

// Venting with the discharge D of the air tables: the orifice is its square root.
void Vent(TAirVolume& v, double d) {
  VentAirVolume(v, std::sqrt(d));
}

void DrainCocks() {
  struct Drain {
    std::uint32_t Cock;
    std::int32_t Volume;  // 0: a section's auxiliary reservoir (1 or 2 in Section)
    double D;
    int Section = 0;
  };
  static constexpr Drain kDrains[] = {
      {10038, 9061, 100},  {100319, 9062, 100}, {9993, 9061, 25},     {9994, 9062, 25},    {10036, 902, 400},
      {100317, 902, 400},  {10032, 90412, 100}, {100314, 90434, 100}, {10033, 90412, 100}, {100313, 90434, 100},
      {100310, 9031, 100}, {100321, 9032, 100}, {10039, 0, 100, 1},   {100320, 0, 100, 2},
  };
  // Each open cock vents on its own, so two cocks on one volume, such as 10032 and 10033 on 90412,
  // drain it twice per pass. D values of 25, 100 and 400 become orifices of 5, 10 and 20.
  for (const Drain& d : kDrains) {
    if (!CockIsOpen(d.Cock)) continue;
    // Only the chosen side of the conditional is evaluated, so volume number 0 of the last two
    // rows is not looked up.
    Vent(d.Section != 0 ? Section(d.Section).Brake.AuxReservoir : AirVolumeById(d.Volume), d.D);
  }
}

// A valve number beyond the loaded table counts as closed.
bool SolenoidValveOpen(std::size_t n) {
  return n <= static_cast<std::size_t>(SolenoidValveCount) && n < SolenoidValves.size() &&
         orv::Shared(SolenoidValves[n].Open) == 1;
}

}  // namespace

// One pass of the air system, from the supply to the brakes: the driver's valves set the brake
// pipe, the relay valves follow their control volumes, the double check valves choose between them
// and the independent brake, and the last regulators follow the chosen pressure. Each stage reads
// what the one before wrote, so moving a stage up makes it work with the pressures of the last
// pass.
void Chs8StepPneumatics() {
  TAirVolume& mainReservoir = AirVolumeById(902);
  TWagon& brake1 = Section(1).Brake;
  TWagon& brake2 = Section(2).Brake;

  UpdateIndependentBrakeValve(254, AirCockOpen(9921), AirCockOpen(9922), orv::Shared(IndependentValvePosition),
                              mainReservoir, AirVolumeById(950));
  // The valve works on a local byte, since the command is shared with other threads; the result is
  // stored back below.
  std::uint8_t valveState = static_cast<std::uint8_t>(EptCommand);
  UpdateDriverBrakeValve(orv::Shared(BrakeValveCode), AirCockOpen(9841), AirCockOpen(9881), valveState,
                         brake1.BrakePipe, mainReservoir, AirVolumeById(9091));
  orv::SetShared(EptCommand, static_cast<std::int8_t>(valveState));  // the cab drawing reads it every frame
  // Both sections share one brake pipe here: section 2 starts from section 1's pressure before the
  // pipe is stepped.
  orv::SetShared(brake2.BrakePipe.Pressure, orv::Shared(brake1.BrakePipe.Pressure));
  StepBrakePipe(AirCockOpen(EndCockId));
  // Copies of the pipe pressure under volume numbers of their own, for whatever looks pressures up
  // by number. They are taken after StepBrakePipe, so they hold this pass's result.
  SetVolumePressure(3771, orv::Shared(brake1.BrakePipe.Pressure));
  SetVolumePressure(3772, orv::Shared(brake2.BrakePipe.Pressure));
  SetElementContact(377134, ElementContact(377112) != 1);
  SetElementContact(377234, ElementContact(377212) != 1);

  if (CockIsOpen(10021)) FeedIfHigher(brake1.BrakePipe, AirVolumeById(90412), 10.0);
  if (CockIsOpen(10022)) FeedIfHigher(brake2.BrakePipe, AirVolumeById(90434), 10.0);
  if (CockIsOpen(9991)) FeedIfHigher(mainReservoir, AirVolumeById(90412), 10.0);
  if (CockIsOpen(9992)) FeedIfHigher(mainReservoir, AirVolumeById(90434), 10.0);
  SetVolumePressure(9381, orv::Shared(brake1.BrakeCylinder.Pressure));
  SetVolumePressure(9382, orv::Shared(brake2.BrakeCylinder.Pressure));

  // The relay valves, with the high-speed stage above 80 km/h.
  const bool fast = orv::Shared(SpeedKmh) > 80;
  // The stage needs pressure in 36101 as well as speed. A control pressure of 2.0 then asks for
  // 3.5 instead of 2.0; at exactly 80 the factor is still 1.
  const double stage1 = VolumePressure(36101) > 1.0f && fast ? 1.75 : 1.0;
  RegulateAirPressure(9961, AirVolumeById(90412), AirVolumeById(9501), VolumePressure(3481) * stage1, 10.0f);
  const double stage2 = VolumePressure(36102) > 1.0f && fast ? 1.75 : 1.0;
  RegulateAirPressure(9964, AirVolumeById(90434), AirVolumeById(9502), VolumePressure(3482) * stage2, 10.0f);

  // These calls need the relay pressures 9501 and 9502 just regulated above, and leave the pilots
  // 9503 and 9504 for the regulators below.
  DoubleCheckValves(9931, 9951, 9501, 91212, 9503);
  DoubleCheckValves(9932, 9952, 9502, 91278, 9504);
  if (CockIsOpen(9971))
    RegulateAirPressure(9962, AirVolumeById(90412), AirVolumeById(91234), VolumePressure(9503), 10.0f);
  if (CockIsOpen(9972))
    RegulateAirPressure(9963, AirVolumeById(90434), AirVolumeById(91256), VolumePressure(9504), 10.0f);

  if (CockIsOpen(10221)) FeedIfHigher(mainReservoir, AirVolumeById(9161), 15.0);
  // Two-way, unlike the feed above it: air may pass back from 9061 to 9161, but not from 9161 to
  // the main reservoir.
  if (CockIsOpen(10231)) FlowBetweenAirVolumes(AirVolumeById(9161), AirVolumeById(9061), 15.0);
  if (CockIsOpen(10222)) FeedIfHigher(mainReservoir, AirVolumeById(9164), 15.0);
  if (CockIsOpen(10232)) FlowBetweenAirVolumes(AirVolumeById(9164), AirVolumeById(9062), 15.0);
  // With this cock closed 8081 keeps its last pressure, and so PressureSwitch below leaves its
  // contact as it is.
  if (CockIsOpen(10131)) SetVolumePressure(8081, VolumePressure(9161));
  if (CockIsOpen(10132)) SetVolumePressure(8082, VolumePressure(9164));
  if (CockIsOpen(9911) && VolumePressure(9031) < 5.0f) FeedIfHigher(mainReservoir, AirVolumeById(9031), 15.0);
  if (CockIsOpen(9912) && VolumePressure(9032) < 5.0f) FeedIfHigher(mainReservoir, AirVolumeById(9032), 15.0);

  // The compressor governor, with its hysteresis between 7.5 and 9.0.
  if (CockIsOpen(1005)) {
    // With cock 1005 closed neither test runs and the contact stays as it was, whatever the main
    // reservoir does.
    if (VolumePressure(902) < 7.5f && ElementContact(43012) == 0) SetElementContact(43012, 1);
    if (VolumePressure(902) > 9.0f && ElementContact(43012) == 1) SetElementContact(43012, 0);
  }
  AirReversersAndBrakeSwitches();
  PressureSwitch(8081, 808112);
  PressureSwitch(8082, 808212);
  if (SolenoidValveOpen(35)) Vent(brake1.BrakeCylinder, 16);
  if (SolenoidValveOpen(36)) Vent(brake2.BrakeCylinder, 16);
  // Takes the cylinder pressure copied into 9381 earlier in this pass, before the venting through
  // valves 35 and 36. That venting shows here one pass later.
  if (CockIsOpen(10191)) SetVolumePressure(3641, VolumePressure(9381));
  if (CockIsOpen(10192)) SetVolumePressure(3642, VolumePressure(9382));
  DrainCocks();
  // Standing leaks, present on each pass: orifices of 0.25 for the two reservoirs and 0.5 for the
  // main reservoir.
  Vent(AirVolumeById(9061), 0.0625);
  Vent(AirVolumeById(9062), 0.0625);
  Vent(mainReservoir, 0.25);
  // There is no hysteresis: the valve blows, with an orifice of 7, on each pass that finds more
  // than 10.0 and stops as soon as the pressure is back at or below it.
  if (VolumePressure(902) > 10.0f) {
    PlaySlot(kSlotSafetyValve, 1.0f);
    Vent(mainReservoir, 49);
  }
}

namespace {

// ---- Once a second ----

float BogieSetpoint(int bogie) {
  return orv::Shared(Bogies[static_cast<std::size_t>(bogie)].Setpoint);
}

void EnergyMeters() {
  const auto meter = [](int section, int first, int bogie) {
    TLocoSection& s = Section(section);
    // The formula has no time in it and is right only if called once a second. Four motors at 500
    // and a set point of 900 give 2000 * 900 / 3600000 = 0.5 for that second.
    const float step =
        (MotorCurrentOf(first) + MotorCurrentOf(first + 1) + MotorCurrentOf(first + 2) + MotorCurrentOf(first + 3)) *
        BogieSetpoint(bogie) / 3'600'000.0f;
    orv::SetShared(s.EnergyLastSecond, step);
    orv::SetShared(s.EnergyMeter, orv::Shared(s.EnergyMeter) + step);
  };
  meter(1, 1, 1);
  meter(2, 5, 2);  // section 2 counts with bogie 2's set point, as the meter is wired
}

void RandomEvents() {
  // The draws keep their order: 1500 every second, the breaker on a hit, then 3000 at speed.
  if (Random(1500) == 13 && Professional) {
    const auto b = static_cast<std::int8_t>(Random(BreakerCount - 1) + 1);
    if (b > 0 && b <= BreakerCount && static_cast<std::size_t>(b) < Breakers.size() &&
        Breakers[static_cast<std::size_t>(b)].Kind == 2)
      orv::SetShared(Breakers[static_cast<std::size_t>(b)].Armed, std::uint8_t{0});
  }
  // The contact is written anew each second, so a hit opens it until the next call, which closes
  // it again unless it hits too.
  int relay = 1;
  if (orv::Shared(SpeedKmh) > 60 && Random(3000) == 13) relay = 0;
  SetElementContact(5261, relay);
}

void SpeedRelays() {
  const double v = orv::Shared(TrainSpeedKmhSigned);
  // Finds a breaker by its circuit number; one that is not in the table counts as off, and the
  // contacts it feeds stay open.
  const auto state = [](std::uint32_t id) {
    const std::int32_t i = BreakerIndex[id];
    return i > 0 && static_cast<std::size_t>(i) < Breakers.size()
               ? orv::Shared(Breakers[static_cast<std::size_t>(i)].State)
               : std::uint8_t{0};
  };
  const int s1 = state(45501), s2 = state(45502);
  // Breaker 45501 serves forward running and 45502 reverse. At 50 the first pair repeats s1, the
  // 479113 pair is still s1, and 479212 is open; above 70 the 479113 pair opens. The reverse
  // contacts do the same at -20 and -70.
  for (std::uint32_t id : {479112, 479134}) SetElementContact(id, v > 20 ? s1 : 0);
  for (std::uint32_t id : {479212, 479234}) SetElementContact(id, v < -20 ? s2 : 0);
  for (std::uint32_t id : {479113, 479114}) SetElementContact(id, v > 70 ? 0 : s1);
  for (std::uint32_t id : {479213, 479214}) SetElementContact(id, v < -70 ? 0 : s2);
  SetElementContact(740212, orv::Shared(SpeedKmh) > 10 ? 0 : 1);
}

void BrakingConfigurationContacts() {
  // The unused entry 0 lets the index equal the bogie number.
  const int m[5] = {0, BrakeMode(1), BrakeMode(2), BrakeMode(3), BrakeMode(4)};
  for (std::uint32_t id : {7131123, 7131129, 7131112, 7131131}) SetElementContact(id, m[1]);
  for (std::uint32_t id : {7131117, 7131156, 7131178}) SetElementContact(id, 1 - m[1]);
  for (std::uint32_t id : {7132121, 7132123, 7132129}) SetElementContact(id, m[2]);
  for (std::uint32_t id : {7132117, 7132156, 7132178}) SetElementContact(id, 1 - m[2]);
  for (std::uint32_t id : {7132221, 7132223, 7132229}) SetElementContact(id, m[3]);
  for (std::uint32_t id : {7132217, 7132256, 7132278}) SetElementContact(id, 1 - m[3]);
  for (std::uint32_t id : {7131223, 7131229, 7131212, 7131231}) SetElementContact(id, m[4]);
  for (std::uint32_t id : {7131217, 7131256, 7131278}) SetElementContact(id, 1 - m[4]);
}

void Unipuls() {
  // The product acts as an AND of the cab switch and two supplies. The result is kept between
  // calls, because UnipulsHum and Fans read it on each equipment pass.
  Chs8UnipulsOn1 =
      static_cast<std::uint8_t>(CabControlPosition(22011) * ElementPotential(20801) * ElementPotential(20901));
  Chs8UnipulsOn2 =
      static_cast<std::uint8_t>(CabControlPosition(22012) * ElementPotential(20802) * ElementPotential(20902));
  const int u1 = Chs8UnipulsOn1, u2 = Chs8UnipulsOn2;
  for (std::uint32_t id : {21151, 21162, 22021, 22031, 22041}) SetElementContact(id, u1);
  for (std::uint32_t id : {21251, 21262, 22022, 22032, 22042}) SetElementContact(id, u2);
  SetElementContact(22051, ElementPotential(7861) * u1);
  SetElementContact(22052, ElementPotential(7862) * u2);
  // Reads as "if 7861 is live, then 22501 must be too". With 7861 at 0 the bracket is 1; with 7861
  // at 1 it equals 22501. The contact is thus open for a compressor that is called for but has no
  // voltage, and whenever the Unipuls is off.
  SetElementContact(220110, (ElementPotential(22501) * ElementPotential(7861) + 1 - ElementPotential(7861)) * u1);
  SetElementContact(220210, (ElementPotential(22502) * ElementPotential(7862) + 1 - ElementPotential(7862)) * u2);
  SetElementContact(22017, ElementPotential(22301) * u1);
  SetElementContact(22018, ElementPotential(22401) * u1);
  SetElementContact(22019, ElementPotential(22201) * u1);
  SetElementContact(22027, ElementPotential(22302) * u2);
  SetElementContact(22028, ElementPotential(22402) * u2);
  SetElementContact(22029, ElementPotential(22202) * u2);
}

void BrakingCurrentRelays() {
  struct Relay {
    std::uint32_t Contact;
    int Wheelset, Section, Bogie;
  };
  static constexpr Relay kRelays[] = {{65111, 1, 1, 1}, {66111, 2, 1, 1}, {66121, 3, 1, 2}, {65121, 4, 1, 2},
                                      {65122, 5, 2, 3}, {66122, 6, 2, 3}, {66112, 7, 2, 4}, {65112, 8, 2, 4}};
  for (const Relay& r : kRelays) {
    const int limit = r.Section == 1 ? Chs8OverloadSetting1 : Chs8OverloadSetting2;
    // Closes only in rheostatic braking and strictly above the limit of its section; a current
    // equal to the setting does not trip it.
    SetElementContact(r.Contact, MotorCurrentOf(r.Wheelset) > static_cast<float>(limit) && BrakeMode(r.Bogie) == 1);
  }
}

void CutOutContacts() {
  // The order is the wiring: entry k belongs to panel switch 54 + k, so reordering the list would
  // move contacts to other switches.
  static constexpr std::uint32_t kContacts[] = {7131133, 7132137, 7131233, 7132237, 7131137, 7132133, 7131237, 7132233};
  for (std::size_t k = 0; k < std::size(kContacts); ++k) {
    const std::size_t s = 54 + k;
    // The switches are consecutive, so the first missing one ends the loop; the contacts after it
    // are left as they are.
    if (s > static_cast<std::size_t>(PanelSwitchCount) || s >= PanelSwitches.size()) return;
    // Position 2 cuts the contact out; any other position closes it.
    SetElementContact(kContacts[k], orv::Shared(PanelSwitches[s].Position) != 2);
  }
}

// Returns null for an element that the loaded table does not have, so callers must test the
// pointer.
TThermalElement* ThermalAt(int n) {
  if (n > ThermalElementCount || static_cast<std::size_t>(n) >= ThermalElements.size()) return nullptr;
  return &ThermalElements[static_cast<std::size_t>(n)];
}

void Thermal() {
  // Trips when the first element has a higher potential than the second. The state is only set
  // here, not cleared.
  if (ElementPotential(8211) > ElementPotential(821))
    if (TThermalElement* t = ThermalAt(1)) orv::SetShared(t->State, std::uint8_t{1});
  if (ElementPotential(8061) > ElementPotential(806))
    if (TThermalElement* t = ThermalAt(2)) orv::SetShared(t->State, std::uint8_t{1});
  // Elements 3 to 10 belong to motors 1 to 8. The smaller divisors heat faster: a rate of 1.0
  // takes 630 on motor 1 but 600 on motor 4.
  static constexpr float kDivisors[] = {1260, 1240, 1220, 1200, 1260, 1240, 1220, 1200};
  for (int k = 0; k < 8; ++k)
    if (TThermalElement* t = ThermalAt(3 + k)) orv::SetShared(t->HeatRate, 2.0f * MotorCurrentOf(1 + k) / kDivisors[k]);
}

}  // namespace

void Chs8StepEverySecond() {
  EnergyMeters();
  SetElementContact(757, ElementPotential(756));
  // The bogies map to 1901, 1911, 1912 and 1902 in that order, so bogie 4 has the number that
  // looks like the second.
  SetElementContact(1901, BogieSetpoint(1) >= 800);
  SetElementContact(1911, BogieSetpoint(2) >= 800);
  SetElementContact(1912, BogieSetpoint(3) >= 800);
  SetElementContact(1902, BogieSetpoint(4) >= 800);
  // The auxiliary compressor raises 9161 directly. Through cock 10231 this air reaches 9061, from
  // which MainSwitchAir closes the switch, so it can be closed while the main reservoir is still
  // empty.
  if (E(81201).Flow == 1) {
    SetVolumePressure(9161, VolumePressure(9161) + 0.5f);
    SetSlotState(1, kSlotAuxCompressor, 0.15);
  } else {
    SetSlotState(0, kSlotAuxCompressor, 0);
  }
  SetSlotState(ElementPotential(151), kSlotTransformer, 0.3);
  // The slot is always on and only its gain varies: a current sum of 3500 gives 0.5, no current
  // gives silence.
  SetSlotState(1, kSlotMotors,
               (MotorCurrentOf(1) + MotorCurrentOf(2) + MotorCurrentOf(3) + MotorCurrentOf(4)) / 7000.0);
  RandomEvents();
  struct Repeat {
    std::uint32_t Source, A, B;
  };
  static constexpr Repeat kRepeats[] = {{28011, 2811, 2831},   {29011, 2911, 2931},   {29021, 12811, 12831},
                                        {28021, 12911, 12931}, {28022, 12912, 12932}, {29022, 12812, 12832},
                                        {29012, 2912, 2932},   {28012, 2812, 2832}};
  for (const Repeat& r : kRepeats) {
    // Both repeaters are the inverse of their source, brought up to date once a second, so they
    // may differ from it for up to that long.
    const int value = 1 - ElementContact(r.Source);
    SetElementContact(r.A, value);
    SetElementContact(r.B, value);
  }
  SetElementContact(1511123, Setpoint(1) == 0);
  SetElementContact(1511223, Setpoint(2) == 0);
  SpeedRelays();
  BrakingConfigurationContacts();
  SetElementContact(37134, ElementContact(37112));
  SetElementContact(37234, ElementContact(37212));
  // The event's active value as a byte: any value an active event holds leaves the contact open.
  SetElementContact(819412, static_cast<std::uint8_t>(1 - static_cast<std::uint8_t>(TriggerEventActive(29))));
  orv::SetShared(ChargerRunning, static_cast<std::int32_t>(ElementPotential(896)));
  // Closed if either supply is missing; both must be live to open it.
  SetElementContact(285, ElementPotential(26001) == 0 || ElementPotential(26101) == 0);
  SetElementContact(284, ElementPotential(26002) == 0 || ElementPotential(26102) == 0);
  Unipuls();
  BrakingCurrentRelays();
  // These only close the contacts. They stay closed after the current stops, until Latches opens
  // them from the cab control.
  if (E(86011).Flow == 1) SetElementContact(8601112, 1);
  if (E(86111).Flow == 1) SetElementContact(8611112, 1);
  if (E(86012).Flow == 1) SetElementContact(8601212, 1);
  if (E(86112).Flow == 1) SetElementContact(8611212, 1);
  const float ts1 = Setpoint(1), ts2 = Setpoint(2);
  SetElementContact(1511111, ts1 >= 26);
  SetElementContact(1511211, ts2 >= 26);
  SetElementContact(1511115, ts1 < 2);
  SetElementContact(1511215, ts2 < 2);
  SetElementContact(1511112, ts1 > 0);
  SetElementContact(1511212, ts2 > 0);
  orv::SetShared(ElectricalLoadDivisor, static_cast<std::int8_t>(ElementPotential(80101) + ElementPotential(80102)));
  orv::SetShared(Section(1).Sanding, static_cast<std::uint8_t>(VolumePressure(46001) > 2.0f ? 1 : 0));
  CutOutContacts();
  Thermal();
  SetElementContact(27112, orv::Shared(ElectricalLoad) > 80);
  // The loaded line sags: four set points of 875 add up to 3500 and give a factor of 0.9.
  // Chs8StepOutputs multiplies the catenary voltage by it.
  const float total = BogieSetpoint(1) + BogieSetpoint(2) + BogieSetpoint(3) + BogieSetpoint(4);
  orv::SetShared(LineVoltageFactor, 1.0f - total / 35000.0f);
}

namespace {

// ---- Every tick ----

void DrumContacts(std::int32_t position, bool second) {
  // The fourteen contacts of a drum (section 1's ids; section 2's have the section digit 2) and
  // their states at 10, 15 .. 45.
  struct Row {
    std::uint32_t First, Second;
    std::uint8_t States[8];
  };
  static constexpr Row kRows[] = {
      {157112, 157212, {1, 1, 1, 1, 0, 0, 0, 0}},   {157134, 157234, {0, 0, 1, 1, 1, 1, 0, 0}},
      {157156, 157256, {1, 0, 0, 0, 0, 1, 1, 1}},   {157178, 157278, {0, 0, 0, 1, 1, 1, 0, 0}},
      {1571910, 1572910, {0, 0, 0, 1, 1, 1, 1, 1}}, {157111, 157211, {1, 1, 1, 0, 1, 1, 1, 0}},
      {157113, 157213, {1, 0, 1, 1, 1, 0, 1, 1}},   {157115, 157215, {1, 0, 0, 0, 0, 0, 0, 0}},
      {157117, 157217, {0, 0, 1, 0, 0, 0, 1, 0}},   {157119, 157219, {1, 0, 1, 0, 1, 0, 1, 0}},
      {157121, 157221, {1, 0, 0, 0, 0, 0, 0, 0}},   {157123, 157223, {0, 0, 0, 0, 1, 0, 0, 0}},
      {157125, 157225, {1, 0, 0, 0, 0, 0, 0, 0}},   {157127, 157227, {0, 0, 0, 0, 1, 0, 0, 0}},
  };
  // Between the multiples of 5, and outside 10 to 45, the contacts keep the states of the last
  // full position. The range test also keeps the column within the eight states.
  if (position < 10 || position > 45 || position % 5 != 0) return;
  // Position 25 is column 3, where 157112, 157134 and 157178 are among the closed contacts and
  // 157156 is open.
  const auto column = static_cast<std::size_t>((position - 10) / 5);
  for (const Row& r : kRows) SetElementContact(second ? r.Second : r.First, static_cast<int>(r.States[column]));
}

void CabLight() {
  // Until the scheme has settled the lamp is left as it was, so unsettled currents do not make it
  // flicker.
  if (!SchemeIsSettled()) return;
  const double u = orv::Shared(Section(1).BatteryVoltage);
  // Written across threads: the cab drawing reads the lamp every frame while this step runs.
  const auto place = [](float x, float y, float z, std::uint32_t colour) {
    orv::SetShared(CabLightX, x);
    orv::SetShared(CabLightY, y);
    orv::SetShared(CabLightZ, z);
    orv::SetShared(CabLightColor, colour);
  };
  // The first live circuit decides, so 63301 outranks the others. At a battery voltage of 48 it
  // gives an intensity of 6, the next two give 3.
  if (E(63301).Flow == 1) {
    place(0.0f, 6.15f, 4.07f, 0xddffff);
    orv::SetShared(CabLightIntensity, u / 8);
  } else if (E(63401).Flow == 1) {
    place(0.0f, 6.15f, 4.07f, 0xddffff);
    orv::SetShared(CabLightIntensity, u / 16);
  } else if (E(63501).Flow == 1) {
    place(0.0f, 6.15f, 4.07f, 0x22ff00);
    orv::SetShared(CabLightIntensity, u / 16);
  } else if (E(63601).Flow == 1 && KlubInstalled) {
    place(1.05f, 7.2f, 3.35f, 0xddffff);
    orv::SetShared(CabLightIntensity, u / 64);
  } else if (E(63601).Flow == 1) {
    place(1.05f, 7.1f, 3.45f, 0xddffff);
    orv::SetShared(CabLightIntensity, u / 44);
  } else {
    // Only the intensity is cleared; position and colour stay from the last lamp and do not matter
    // at 0.
    orv::SetShared(CabLightIntensity, 0.0);
  }
}

void PantographArc() {
  if (WeakComputer) return;
  const double r1 = orv::Shared(Section(1).PantographSymbols[0].Raised);
  const double r2 = orv::Shared(Section(2).PantographSymbols[0].Raised);
  // One pantograph passes the height 0.7, within 0.01, while the other is still below it. If the
  // other is already at 0.7 or higher, there is no arc.
  bool arc = (std::fabs(r1 - 0.7) < 0.01 && r2 < 0.7) || (std::fabs(r2 - 0.7) < 0.01 && r1 < 0.7);
  // The needle trails the real voltage, so a large gap means that the voltage has just gone: a
  // needle at 25 over a value of 0 counts as an arc until it has fallen to 19. The value compared
  // is from the previous tick, since Chs8StepOutputs updates it last.
  if (GaugeCount >= 17 && Gauges.size() > 17 && orv::Shared(Gauges[17].Needle) - Chs8VoltmeterValue > 19.0) arc = true;
  orv::SetShared(SceneLightsOff, static_cast<std::uint8_t>(arc ? 1 : 0));
}

}  // namespace

void Chs8StepOutputs() {
  DrumContacts(Chs8DrumPhase1, false);
  DrumContacts(Chs8DrumPhase2, true);
  const double load = orv::Shared(ElectricalLoad);
  const double before = std::fabs(load - Chs8LoadNeedle);
  if (load != Chs8LoadNeedle) {
    // The needle covers 3 / TicksPerSecond of the gap per tick: at 30 ticks a gap of 100 shrinks
    // to 90.
    Chs8LoadNeedle += (load - Chs8LoadNeedle) * 3.0 / TicksPerSecond;
    // If the tick rate is so low that the step overshoots by more than the old gap, the needle
    // would swing ever wider; it jumps to the load instead.
    if (std::fabs(load - Chs8LoadNeedle) > before) Chs8LoadNeedle = load;
  }
  CabLight();
  PantographArc();
  // The voltage reaches a section only while its element 151 or 152 is live, otherwise it is 0.
  // The next equipment step compares the result with 19, and LineVoltageFactor is at most a second
  // old.
  const double catenary = orv::Shared(CatenaryVoltage) * orv::Shared(LineVoltageFactor);
  orv::SetShared(Section(1).LineVoltage, static_cast<float>(catenary * ElementPotential(151)));
  orv::SetShared(Section(2).LineVoltage, static_cast<float>(catenary * ElementPotential(152)));
  // Must follow the line voltage it is taken from, and must come after PantographArc, which needs
  // the old value.
  Chs8VoltmeterValue = static_cast<float>(ElementPotential(8800)) * orv::Shared(Section(1).LineVoltage);
}
