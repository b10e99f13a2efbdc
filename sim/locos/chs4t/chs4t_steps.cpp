// The ChS4T on the simulation thread: the equipment logic at the start of every pass of step B
// (with the novice hint line), the outputs of every tick and the once-a-second step. Each writes
// contacts of circuit elements from the state the last pass left; the propagation of the next
// pass spreads what they cause.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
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
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/shared/chs4_family_steps.h"
#include "sim/locos/shared/notching_drum.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"

namespace {

// Sound slots: the steps below hand these to PlaySlot, SetSlotState or RampSlotGain.
constexpr int kSlotFans = 18, kSlotMotors = 19;
constexpr int kSlotMainSwitchOn = 20, kSlotMainSwitchOff = 21;
constexpr int kSlotDrum = 23, kSlotAuxCompressor = 24, kSlotTransformer = 25;
constexpr int kSlotCompressors = 26, kSlotLouvres = 29;
// From this locomotive number on, the controller's group contacts switch at the higher positions.
constexpr std::int16_t kFirstHighThresholdNumber = 478;

float WheelSpeed(int wheelset) {
  // The sign is kept, so callers that need only the size of the speed apply fabs themselves.
  return orv::Shared(Wheelsets[static_cast<std::size_t>(wheelset)].WheelSpeedKmh);
}

// The breaker with this circuit id, or nullptr when none is registered.
TBreaker* BreakerOf(std::uint32_t id) {
  // The id is checked before it is used as an index. An entry of 0 or below counts as not
  // registered, and so does one past the end of Breakers.
  if (id > static_cast<std::uint32_t>(MaxCircuitId)) return nullptr;
  const std::int32_t i = BreakerIndex[id];
  if (i <= 0 || static_cast<std::size_t>(i) >= Breakers.size()) return nullptr;
  return &Breakers[static_cast<std::size_t>(i)];
}

// ---- The equipment step ----

void StepDrum() {
  if (!CockIsOpen(996)) return;  // the hand crank turns it instead
  Chs4tDrumCylinder1Pressure = VolumePressure(1580);
  Chs4tDrumCylinder2Pressure = VolumePressure(1590);
  const std::int32_t drum = Chs4tDrumPosition.load(std::memory_order_relaxed);
  const NotchingDrumMove move = NextNotchingDrumPosition(drum, Chs4tDrumCylinder1Pressure, Chs4tDrumCylinder2Pressure);
  // Without a step neither the drum nor the controller position is written.
  if (move.Step == 0) return;
  Chs4tDrumPosition.store(move.To, std::memory_order_relaxed);
  // The controller follows the drum by a quarter position a step: with Step 1 it goes from 4.0 to
  // 4.25, with Step -1 to 3.75. Both are written in the same call so that they stay together.
  const double next = static_cast<double>(LeadController()) + 0.25 * move.Step;
  orv::SetShared(LeadSection().ControllerPosition, static_cast<float>(next));
}

// The drum motor's air puff on arriving at a half position.
void DrumSound() {
  if (!CockIsOpen(996)) return;
  const std::int32_t drum = Chs4tDrumPosition.load(std::memory_order_relaxed);
  // The last position seen is remembered so that the puff sounds once on arrival and not on every
  // pass spent at 20 or 40. It is updated on other changes too, so coming back to 20 sounds again.
  if (drum == Chs4tDrumSoundPosition) return;
  Chs4tDrumSoundPosition = drum;
  if (drum == 20 || drum == 40) PlaySlot(kSlotDrum, 0.25f);
}

// Sets the controller's contacts from p and the drum's from d. It must run after StepDrum, or the
// contacts would lag a pass behind the drum. The exact comparisons with 0 rely on the position
// moving in quarter steps, which a float holds without rounding.
void ControllerAndDrumContacts() {
  const float p = LeadController();
  const std::int32_t d = Chs4tDrumPosition.load(std::memory_order_relaxed);
  // Locomotive 477 still has the low thresholds and 478 the high ones; a number of 0, as after a
  // reset, also gives the low ones.
  const bool high = static_cast<std::int16_t>(Chs4tLocoNumber) >= kFirstHighThresholdNumber;
  SetElementContact(151113, p == 0);
  SetElementContact(1571516, d == 10);
  // This is not the plain opposite of the contact above: at drum position 30 both are open, at 10
  // only the first is closed, and elsewhere only this one.
  SetElementContact(1571718, d != 10 && d != 30);
  SetElementContact(151156, p >= 0 && p <= 0.25f);
  SetElementContact(151111, p >= 0 && p <= 0.25f);
  SetElementContact(151117, p >= 26);
  SetElementContact(151123, p < 32);
  SetElementContact(151178, p > 0);
  SetElementContact(1511910, p != 0);
  // At p = 2.0 the contact is closed with the low thresholds but still open with the high ones,
  // where it closes from 2.25 on.
  SetElementContact(151112, high ? p > 2.0f : p > 0);
  SetElementContact(151134, high ? p > 2.0f : p >= 1.0f);
  // With the low thresholds this contact and 151134 change over at 1.0, one opening as the other
  // closes. With the high ones they overlap: at 2.25, 2.5 and 2.75 both are closed.
  SetElementContact(151115, high ? p < 3.0f : p < 1.0f);
  SetElementContact(151124, p == 0);
}

// Copies the state of element 6 to its auxiliary contacts: the first three close while it is open,
// the other three while it is closed.
void MainSwitchAuxiliaryContacts() {
  const bool closed = ElementClosed(6);
  for (std::uint32_t id : {612, 634, 678}) SetElementContact(id, !closed);
  for (std::uint32_t id : {656, 6910, 6525}) SetElementContact(id, closed);
}

void Headlight() {
  // Brightness goes with the square of the battery voltage relative to 56: at 56 the two stages
  // give 0.25 and 0.5, at 28 only a quarter of that.
  const double u = orv::Shared(LeadSection().BatteryVoltage) / 56.0;
  double level = 0;
  if (ElementLive(651)) level = u * u * 0.25;
  // Tested second so that the brighter stage wins when both elements are live.
  if (ElementLive(652)) level = u * u * 0.5;
  // A potential of 0 at element 6130 puts the headlight out whichever stage is chosen.
  level *= E(6130).Potential;
  orv::SetShared(HeadlightSwitch, level);
}

void Compressors() {
  TAirVolume& mainReservoir = AirVolumeById(902);
  // Shared by both pump calls. The later call overwrites the earlier, so with both compressors
  // running the gain is 0.8, and with neither it stays 0.
  double gain = 0;
  const auto pump = [&](bool running, std::uint32_t interlock, double g) {
    running = running && LeadLineVoltage() > 12.0f;
    if (running) {
      // The rise is per pass and per compressor, so two running together add 0.008. The meter is
      // charged in the same way.
      SetVolumePressure(mainReservoir, orv::Shared(mainReservoir.Pressure) + 0.004f);
      orv::SetShared(LeadSection().EnergyMeter, orv::Shared(LeadSection().EnergyMeter) + 2.83e-05f);
      gain = g;
    }
    // The interlock contact is open while its compressor runs and closes again when it stops or
    // the line voltage is 12 or lower.
    SetElementContact(interlock, !running);
  };
  pump(ElementLive(2480), 44712, 0.4);
  pump(E(2430).Flow == 1, 44612, 0.8);
  // The slot state stays 1; a standstill is expressed by the gain of 0.
  SetSlotState(1, kSlotCompressors, gain);
}

// The field-weakening contactors give the step; the traction model knows steps 0 to 5 only.
void FieldWeakening() {
  // The contactors weigh 1, 2 and 3, so the first two together give the same step 3 as the third
  // alone. All three would give 6, which the limit brings down to 5.
  const int step = (ElementClosed(61012) ? 1 : 0) + (ElementClosed(62012) ? 2 : 0) + (ElementClosed(63012) ? 3 : 0);
  orv::SetShared(LeadSection().FieldWeakeningStep, static_cast<float>(std::min(step, 5)));
}

void Louvres() {
  const bool driving = E(4530).Flow == 1;
  const bool wasRunning = Chs4tLouvresRunning.load(std::memory_order_relaxed) == 1;
  // Sounds on a change in either direction, on starting as well as on stopping, so the old state
  // has to be read before the new one is stored.
  if (driving != wasRunning) PlaySlot(kSlotLouvres, 1.0f);
  Chs4tLouvresRunning.store(driving ? 1 : 0, std::memory_order_relaxed);
}

void SafetyDevice() {
  const std::uint8_t power = static_cast<std::uint8_t>(CabControlPosition(1505));
  // The three factors are multiplied, so a zero in one of them takes the supply away.
  const std::uint8_t supply =
      static_cast<std::uint8_t>(E(150).Potential * CabControlPosition(1506) * CabControlPosition(1507));
  const float speed = WheelSpeed(1);
  UpdateKlubDevice(power, supply, static_cast<std::int8_t>(1 - CabControlPosition(3401)), speed,
                   static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
                   static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), LeadSection().Brake.BrakePipe,
                   AirVolumeById(902), AirCockOpen(9771), AirCockOpen(10011));
  // The trip check gets the size of the speed, while the device above gets the signed value.
  CheckKonTrip(power, static_cast<std::uint8_t>(E(15020).Potential), VolumePressure(9111), std::fabs(speed));
}

}  // namespace

// Picks one hint by overwriting: each condition that holds replaces the text chosen before it, so
// the order of the tests is their priority, lowest first. With the main switch open and the
// controller above 0, for example, text 172 is replaced by 175. Moving a test changes which hint
// wins.
void Chs4tBuildHintLine() {
  const auto text = [](int entry) -> const std::string& { return LangText[static_cast<std::size_t>(entry)]; };
  const bool mainSwitchOpen = !ElementClosed(6);
  std::string line = text(160);
  if (orv::Shared(IndependentValvePosition) > 0) line = text(161);
  if (CabControlPosition(3401) == 1) line = text(162) + " W";
  if (CabSignalLamp == 3) line = text(163);
  if (CabControlPosition(1505) == 0) line = text(164) + " Shift+N";
  if (!CockIsOpen(9721)) line = text(167) + " Shift+L";
  if (CabControlPosition(418) == 1) line = text(168) + " Shift+C";
  if (CabControlPosition(420) == 1) line = text(168) + " Shift+R";
  if (CabControlPosition(418) == 3) line = text(169) + " C";
  if (CabControlPosition(420) == 3) line = text(169) + " R";
  if (!ElementClosed(1) && !ElementClosed(2)) line = text(170) + " Shift+O";
  if (mainSwitchOpen) line = text(172) + " Shift+P";
  if (mainSwitchOpen && LeadController() > 0) line = text(175) + " E";
  if (MotorCurrentOf(1) > 1200) line = text(176) + " D";
  // The last test, so this text displaces the others, the motor current warning included.
  if (ElementClosed(85234)) line = text(182);
  // Set once, after the choice is finished, so that the texts passed over never reach the hint
  // line.
  HintLine.Set(line);
  BuildCommonHints(60, " E", 27, LeadController());
}

// Runs the drum first, then the sound and the contacts that depend on its position, then the
// consumers fed by the circuits. Circuit states read here come from the last propagation, and the
// contacts written here take effect in the next one.
void Chs4tStepEquipment() {
  if (!Professional) Chs4tBuildHintLine();
  // Read before StepDrum, so a move the drum makes in this pass reaches contacts 1521 and 1522
  // only in the next.
  const bool aboveZero = LeadController() > 0;
  SetElementContact(1521, aboveZero);
  SetElementContact(1522, aboveZero);
  StepDrum();
  DrumSound();
  // Element 153 is no element of the ChS4T's circuits: its state is that of the placeholder record.
  Chs4FamilyHeatElement153();
  ControllerAndDrumContacts();
  MainSwitchAuxiliaryContacts();
  Chs4FamilyWhistleAndHorn();
  // Only where the circuits hold these contacts: a write to another id lands on the placeholder
  // record every unknown id reads. 26734 goes with 26612.
  SetDeclaredElementContact(25312, !(ElementLive(2600) && ElementLive(2610) && LeadLineVoltage() > 19.0f));
  if (ElementDeclared(26612)) {
    SetElementContact(26612, false);
    SetElementContact(26734, false);
  }
  Headlight();
  const int mainSwitch = ElementClosed(6) ? 1 : 0;
  SetSlotState(mainSwitch, kSlotMainSwitchOn, 0.3);
  // The state is the complement of the one above, so one of the two slots is on and the other off.
  SetSlotState(1 - mainSwitch, kSlotMainSwitchOff, 0.7);
  SetSlotState(E(8120).Flow, kSlotAuxCompressor, 0.1);
  Compressors();
  SetElementContact(8511, LeadLineVoltage() > 19.0f);
  orv::SetShared(ScreenDimLevel, static_cast<std::uint8_t>(E(6540).Flow));
  FieldWeakening();
  // The pressure of volume 3580 is scaled by a quarter and both bogies get the same value: a
  // pressure of 2 gives 0.5.
  const float brake = VolumePressure(3580) / 4.0f;
  orv::SetShared(Bogies[1].Excitation, brake);
  orv::SetShared(Bogies[2].Excitation, brake);
  Louvres();
  SafetyDevice();
  Chs4FamilyMainSwitchCoils();
}

// Turns circuit and drum state into cam contacts, gauge values, fan sound, cab light, end lamps,
// the pantograph arc and the line voltage.
void Chs4tStepOutputs() {
  // The drum's cam contacts by its position; between the eight positions they stay.
  static constexpr std::array<std::uint32_t, 8> kCams = {15712, 15734, 15756, 15778, 157910, 1571112, 1571314, 1571920};
  // A row belongs to a drum position and a column to the contact at the same place in kCams; true
  // means closed. At 25 the fourth row closes 15712, 15734, 15778, 157910 and 1571314 and opens
  // the other three.
  static constexpr std::array<std::array<bool, 8>, 8> kCamTable = {{
      {true, false, true, false, false, true, true, true},     // 10
      {true, false, false, false, false, true, false, false},  // 15
      {true, true, false, false, false, true, true, true},     // 20
      {true, true, false, true, true, false, true, false},     // 25
      {false, true, false, true, true, true, true, true},      // 30
      {false, true, true, true, true, true, false, false},     // 35
      {false, false, true, false, true, true, true, true},     // 40
      {false, false, true, false, true, false, true, false},   // 45
  }};
  const std::int32_t drum = Chs4tDrumPosition.load(std::memory_order_relaxed);
  // The test also keeps the row index within 0 to 7: 10 gives row 0 and 45 gives row 7.
  if (drum >= 10 && drum <= 45 && drum % 5 == 0) {
    const auto& row = kCamTable[static_cast<std::size_t>((drum - 10) / 5)];
    for (std::size_t k = 0; k < kCams.size(); ++k) SetElementContact(kCams[k], row[k]);
  }

  TLocoSection& s = LeadSection();
  // The gauge shows the load only while the charge rate is above 0, and otherwise reads 0.
  orv::SetShared(Chs4tLoadAmmeterValue,
                 orv::Shared(s.ChargeRate) > 0 ? static_cast<float>(orv::Shared(ElectricalLoad)) : 0.0f);

  const bool live = LeadLineVoltage() > 19.0f;
  // Five fans count 0.2 each and element 2240 counts 0.1, so with all of them running the sum is
  // 1.1 and the gain ramped to is 0.55.
  double target = 0;
  for (std::uint32_t fan : {2390, 2400, 2230, 2440, 2450})
    if (E(fan).Flow == 1 && live) target += 0.2;
  if (E(2240).Flow == 1 && live) target += 0.1;
  RampSlotGain(kSlotFans, target / 2, 0.02f);

  // Until the scheme has settled, the cab light and the end lamps keep their last values.
  if (SchemeIsSettled()) {
    struct Light {
      std::uint32_t element;
      float x, y, z;
      std::uint32_t colour;
      double divisor;
    };
    static constexpr std::array<Light, 3> kLights = {{
        {6200, 0.0f, 7.9f, 4.0f, 0xDDFFFF, 8.0},
        {6210, 0.0f, 7.9f, 4.0f, 0x22FF00, 12.0},
        {6240, 1.05f, 8.83f, 3.3f, 0xDDFFFF, 32.0},
    }};
    double intensity = 0;
    // The first element with a flow of 1 wins, so the order of kLights is the priority. At a
    // battery voltage of 56 the intensities are 7, about 4.7 and 1.75. With no light on, only the
    // intensity goes to 0; place and colour stay.
    for (const Light& l : kLights) {
      if (E(l.element).Flow != 1) continue;
      orv::SetShared(CabLightX, l.x);
      orv::SetShared(CabLightY, l.y);
      orv::SetShared(CabLightZ, l.z);
      orv::SetShared(CabLightColor, l.colour);
      intensity = orv::Shared(s.BatteryVoltage) / l.divisor;
      break;
    }
    orv::SetShared(CabLightIntensity, intensity);
    // The four end lamps of the driving end.
    static constexpr std::array<std::uint32_t, 4> kEndLamps = {6180, 6170, 6150, 6160};
    // Lamp places within an end count from 1, hence k + 1 below.
    const std::size_t end = orv::Shared(ActiveCab) == 1 ? 2 : 1;
    for (std::size_t k = 0; k < kEndLamps.size(); ++k)
      orv::SetShared(EndLamps[end][k + 1], static_cast<std::uint8_t>(E(kEndLamps[k]).Flow == 1 ? 1 : 0));
  }

  // A pantograph near the contact wire while the other is lower draws an arc; a higher motor
  // current widens that band.
  if (!WeakComputer) {
    // The half-width of the band is 0.01 without current and 0.11 at 750 A. A pantograph at 0.62
    // with the other at 0 therefore arcs at 750 A but not without current.
    const double w = MotorCurrentOf(1) / 7500.0 + 0.01;
    const double h1 = orv::Shared(s.PantographSymbols[0].Raised);
    const double h2 = orv::Shared(s.PantographSymbols[1].Raised);
    // The other pantograph must be below 0.7: with both exactly at 0.7 there is no arc.
    const bool arc = (std::fabs(h1 - 0.7) < w && h2 < 0.7) || (std::fabs(h2 - 0.7) < w && h1 < 0.7);
    orv::SetShared(SceneLightsOff, static_cast<std::uint8_t>(arc ? 1 : 0));
  }

  const float lineVoltage =
      static_cast<float>(orv::Shared(CatenaryVoltage) * orv::Shared(LineVoltageFactor) * E(15).Potential);
  orv::SetShared(s.LineVoltage, lineVoltage);
  // The voltmeter is fed through contact 20112 and reads 0 while that is open.
  orv::SetShared(Chs4tVoltmeterValue, static_cast<float>(E(20112).Contact) * lineVoltage);
}

namespace {

// ---- The once-a-second step ----

// The second's traction energy, then each running fan's, goes on the meter.
void EnergyMeterAndFanRelays(const Chs4MotorCurrents& current, float u1, float u2) {
  TLocoSection& s = LeadSection();
  // Amperes times volts over one second are watt-seconds, and 3600000 of them make a kWh. Six
  // motors at 500 A and 800 V give 2400000 / 3600000, about 0.67 kWh. The result is right only if
  // the function is called once a second.
  const float lastSecond = static_cast<float>(
      ((current[1] + current[2] + current[3]) * u1 + (current[4] + current[5] + current[6]) * u2) / 3600000.0);
  orv::SetShared(s.EnergyLastSecond, lastSecond);
  float meter = orv::Shared(s.EnergyMeter) + lastSecond;

  // The fans with air-flow relays: the make and break contacts of two relays each.
  struct Fan {
    std::uint32_t motor;
    std::array<std::uint32_t, 4> relays;  // open, closed, open, closed while it runs
    float energy;                         // kWh a second
  };
  // A fan whose first relay id is 0 has no relays but still uses energy; 0.000417 kWh a second is
  // about 1.5 kW.
  static constexpr std::array<Fan, 4> kFans = {{
      {2390, {319167, 319189, 321167, 321189}, 0.000417f},
      {2400, {0, 0, 0, 0}, 0.000283f},
      {2440, {319267, 319289, 321267, 321289}, 0.000417f},
      {2450, {0, 0, 0, 0}, 0.000283f},
  }};
  const float linev = LeadLineVoltage();
  for (const Fan& f : kFans) {
    const bool running = ElementLive(f.motor) && linev > 19.0f;
    if (f.relays[0] != 0) {
      // Places 1 and 3 of the list close while the fan runs, places 0 and 2 while it stands.
      for (std::size_t k = 0; k < f.relays.size(); ++k) SetElementContact(f.relays[k], (k % 2 == 1) == running);
    }
    if (running) meter += f.energy;
  }
  orv::SetShared(s.EnergyMeter, meter);
}

// A relay drops out now and then at speed.
void RandomRelayDrop() {
  // The random number is drawn only above 60 km/h. A drop lasts until the next call, which closes
  // the contact again unless it draws 13 too.
  const bool drop = orv::Shared(SpeedKmh) > 60.0f && Random(2000) == 13;
  SetElementContact(39012, !drop);
}

// The earth relays' latches, the EPT supply, the charger, the low-speed, reverser and load
// relays, and the line's voltage drop under the motors.
void LatchesAndRelays(float u1, float u2) {
  // These two contacts are only closed here; the end of the flow does not open them, which is what
  // makes them latches.
  if (E(8602).Flow == 1) SetElementContact(860212, true);
  if (E(8612).Flow == 1) SetElementContact(861212, true);
  SetElementContact(819412, TriggerEventActive(EventEptDown) <= 0);
  orv::SetShared(ChargerRunning, static_cast<std::int32_t>(E(896).Potential == 1 ? 1 : 0));
  SetElementContact(1913224, std::fabs(WheelSpeed(1)) < 10.0f);
  SetElementContact(313156, orv::Shared(Bogies[1].Direction) == 1);
  // With both voltages at 750 the factor is 0.9. Chs4tStepOutputs multiplies the catenary voltage
  // by it, so the drop changes once a second while the line voltage is written every tick.
  orv::SetShared(LineVoltageFactor, 1.0f - (u1 + u2) / 15000.0f);
  SetElementContact(2712, orv::Shared(ElectricalLoad) > 95.0);
}

// The speed relay's air: above 39 km/h the control air fills volume 350.
void SpeedRelayAir() {
  TAirVolume& speedRelay = AirVolumeById(350);
  // Both conditions are needed to fill the volume; slowing down or closing cock 10013 vents it.
  if (std::fabs(WheelSpeed(3)) > 39.0f && CockIsOpen(10013))
    FlowBetweenAirVolumes(AirVolumeById(903), speedRelay, 5.0);
  else
    VentAirVolume(speedRelay, 5.0);
}

// The reverser drums: with bogie 1 forward its first list closes; bogie 2 is mirrored.
void ReverserContacts() {
  static constexpr std::array<std::uint32_t, 6> kReverserA = {310112, 310412, 310512, 310812, 310912, 311212};
  static constexpr std::array<std::uint32_t, 6> kReverserB = {310232, 310332, 310632, 310732, 311032, 311132};
  // Closes one list and opens the other. A direction other than 1 or -1 leaves the contacts as
  // they were. The offset turns 310112 into 1310112 for bogie 2, and mirroring swaps the lists:
  // direction 1 closes list A on bogie 1 but list B on bogie 2.
  const auto reverser = [](std::int8_t direction, std::uint32_t offset, bool mirrored) {
    if (direction != 1 && direction != -1) return;
    const bool aClosed = (direction == 1) != mirrored;
    for (std::uint32_t id : kReverserA) SetElementContact(id + offset, aClosed);
    for (std::uint32_t id : kReverserB) SetElementContact(id + offset, !aClosed);
  };
  reverser(orv::Shared(Bogies[1].Direction), 0, false);
  reverser(orv::Shared(Bogies[2].Direction), 1000000, true);
}

// The mode switches: traction closes the first list and opens the second; braking the reverse.
void ModeContacts() {
  struct Mode {
    std::array<std::uint32_t, 12> traction;
    std::array<std::uint32_t, 13> braking;  // 0: no contact
  };
  // Entry 0 belongs to bogie 1 and entry 1 to bogie 2. The first braking list is one contact
  // shorter and is filled up with a 0, which the loop skips.
  static constexpr std::array<Mode, 2> kModes = {{
      {{710112, 710212, 710312, 710412, 710512, 710612, 711512, 711712, 711812, 713134, 713156, 713112},
       {710712, 710812, 710912, 711012, 711112, 711212, 711312, 711412, 711612, 711912, 713178, 713191, 0}},
      {{1710112, 1710212, 1710312, 1710412, 1710512, 1710612, 1711512, 1711712, 1711812, 713234, 713256, 713212},
       {1710712, 1710812, 1710912, 1711012, 1711112, 1711212, 1711312, 1711412, 1711612, 1711912, 713211, 713278,
        713291}},
  }};
  for (std::size_t b = 0; b < kModes.size(); ++b) {
    const std::int8_t mode = orv::Shared(Bogies[b + 1].TractionEnabled);
    // With a mode other than 1 or -1 the switches stay where they were.
    if (mode != 1 && mode != -1) continue;
    for (std::uint32_t id : kModes[b].traction) SetElementContact(id, mode == 1);
    for (std::uint32_t id : kModes[b].braking)
      if (id != 0) SetElementContact(id, mode == -1);
  }
}

void BreakerPairContacts() {
  const TBreaker* first = BreakerOf(2980);
  const TBreaker* second = BreakerOf(2990);
  // The states are multiplied, so two breakers in state 1 give 1 and close both contacts. A
  // breaker that is not registered counts as 0 and keeps them open.
  Chs4tBreakerPairState =
      static_cast<std::uint8_t>((first ? orv::Shared(first->State) : 0) * (second ? orv::Shared(second->State) : 0));
  SetElementContact(211, Chs4tBreakerPairState == 1);
  SetElementContact(212, Chs4tBreakerPairState == 1);
}

}  // namespace

// Reads the bogie voltages and the six motor currents once at the start, so that the energy,
// heating and pulse calculations of this second work from the same values.
void Chs4tStepEverySecond() {
  const float u1 = orv::Shared(Bogies[1].Setpoint), u2 = orv::Shared(Bogies[2].Setpoint);
  Chs4MotorCurrents current{};
  // Motors are numbered from 1, so entry 0 stays 0 and is not used.
  for (int k = 1; k <= 6; ++k) current[static_cast<std::size_t>(k)] = MotorCurrentOf(k);
  EnergyMeterAndFanRelays(current, u1, u2);
  RandomRelayDrop();
  SetSlotState(E(15).Potential, kSlotTransformer, 0.25);
  // The gain follows the first and the last motor only: 600 A in each gives 0.2.
  SetSlotState(1, kSlotMotors, (current[1] + current[6]) / 6000.0);
  static constexpr std::array<std::uint32_t, 6> kMotorsSecond = {5010, 5110, 5210, 5310, 5410, 5510};
  Chs4FamilyHeatAndCoolRates(current, kMotorsSecond);
  // The element that drives the auxiliary compressor sound in the equipment step also raises the
  // pantograph supply here, by 0.5 at each call.
  if (E(8120).Flow >= 1) {
    TAirVolume& pantographSupply = AirVolumeById(9171);
    SetVolumePressure(pantographSupply, orv::Shared(pantographSupply.Pressure) + 0.5f);
  }
  // At high motor voltage one of the first two motors of a bogie draws a pulse of current.
  Chs4FamilyMotorPulse(u1, 800.0f, 1, 190);
  Chs4FamilyMotorPulse(u2, 800.0f, 4, 191);
  Chs4FamilyRandomBreakerTrip(2000);
  LatchesAndRelays(u1, u2);
  SpeedRelayAir();
  ReverserContacts();
  ModeContacts();
  BreakerPairContacts();
}

// Puts the drum at 15, one of the eight cam positions, so the next output tick sets its contacts
// from the table. The remembered sound position is the same, so no arrival is noticed.
void Chs4tResetLogicVariables() {
  Chs4tDrumPosition = 15;
  Chs4tDrumSoundPosition = 15;
  Chs4tDrumCylinder1Pressure = 0;
  Chs4tDrumCylinder2Pressure = 0;
  Chs4tLouvresRunning = 0;
  Chs4tBreakerPairState = 0;
  Chs4tLocoNumber = 0;
  Chs4tAirDistributorMode = 0;
  Chs4tVoltmeterValue = 0;
  Chs4tLoadAmmeterValue = 0;
  Chs4tPanelLampStates = {};
}
