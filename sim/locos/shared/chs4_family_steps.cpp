// The ChS4 family on the simulation thread: the equipment logic at the start of every pass of
// step B (with the novice hint line), the outputs of every tick and the once-a-second step. Each
// writes contacts of circuit elements from the state the last pass left; the propagation of the
// next pass spreads what they cause.
#include "sim/locos/shared/chs4_family_steps.h"

#include <array>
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
#include "sim/locos/shared/notching_drum.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"

namespace {

// Sound slots of the family's own sounds.
constexpr int kSlotFans1 = 18, kSlotFans2 = 19;
constexpr int kSlotMainSwitchOn = 20, kSlotMainSwitchOff = 21;
constexpr int kSlotWhistle = 22, kSlotDrum = 23, kSlotAuxCompressor = 24, kSlotTransformer = 25;
constexpr int kSlotCompressors = 26, kSlotHorn = 27, kSlotMotors = 28;

// ---- The drum controller ----

void StepDrum(const Chs4FamilyDrumState& d) {
  if (!CockIsOpen(996)) return;  // the hand crank turns it instead
  *d.Cylinder1Pressure = VolumePressure(1580);
  *d.Cylinder2Pressure = VolumePressure(1590);
  // The pressures copied just above decide the move, so they must be refreshed before this call
  // even when the drum then stays where it is.
  const std::int32_t drum = d.Position->load(std::memory_order_relaxed);
  const NotchingDrumMove move = NextNotchingDrumPosition(drum, *d.Cylinder1Pressure, *d.Cylinder2Pressure);
  if (move.Step == 0) return;
  d.Position->store(move.To, std::memory_order_relaxed);
  // The controller follows the drum by a quarter notch for a Step of 1, so four such steps make
  // one notch; a negative Step takes it back. Drum and controller are written together, and a Step
  // of 0 touches neither.
  orv::SetShared(LeadSection().ControllerPosition, LeadController() + 0.25f * static_cast<float>(move.Step));
}

// The drum motor's air puff on arriving at a half position.
void DrumSound(const Chs4FamilyDrumState& d, double gain) {
  if (!CockIsOpen(996)) return;
  const std::int32_t drum = d.Position->load(std::memory_order_relaxed);
  // The last position is kept apart from the drum itself, so a puff sounds once on arrival and not
  // in the passes during which the drum rests there.
  if (drum == *d.LastPosition) return;
  *d.LastPosition = drum;
  if (drum == 20 || drum == 40) PlaySlot(kSlotDrum, static_cast<float>(gain));
}

// Takes the drum position as an argument but reads the controller itself, so it has to run after
// StepDrum to see both from the same move. Quarter notches are exact in binary floating point,
// which makes the equality tests here reliable.
void ControllerAndDrumContacts(std::int32_t d) {
  const float p = LeadController();
  SetElementContact(151113, p == 0);
  SetElementContact(1571516, d == 10);
  SetElementContact(1571718, d != 10 && d != 30);
  // At 0.25 this contact is still closed while 151113 has already opened and 1511910 has closed;
  // at 0.5 it opens too.
  SetElementContact(151111, p >= 0 && p <= 0.25f);
  SetElementContact(151117, p >= 26);
  SetElementContact(151123, p < 32);
  SetElementContact(151178, p > 0);
  SetElementContact(1511910, p != 0);
  SetElementContact(151112, p > 0);
  SetElementContact(151121, p > 1);
  SetElementContact(151134, p >= 2);
  // The exact complement of 151121: at 1 this one is closed and the other open, and just above 1
  // they swap.
  SetElementContact(151115, p <= 1);
}

// The reverser drums of both bogies; bogie 2's pattern is the mirror of bogie 1's.
void ReverserContacts() {
  static constexpr std::array<std::uint32_t, 14> kBogie1 = {310112, 310232, 310332, 310412, 310512, 310632, 310732,
                                                            310812, 310912, 311032, 311132, 311212, 31312,  31334};
  static constexpr std::array<std::uint32_t, 14> kBogie2 = {1310112, 1310232, 1310332, 1310412, 1310512,
                                                            1310632, 1310732, 1310812, 1310912, 1311032,
                                                            1311132, 1311212, 131312,  131334};
  static constexpr std::array<bool, 14> kForward = {true, false, false, true,  true, false, false,
                                                    true, true,  false, false, true, true,  false};
  const std::int8_t d1 = orv::Shared(Bogies[1].Direction);
  const std::int8_t d2 = orv::Shared(Bogies[2].Direction);
  // The three arrays are read by the same index, so an entry must keep its place in all of them.
  // With direction 1 on both bogies, entry 0 closes 310112 and opens 1310112.
  for (std::size_t k = 0; k < kForward.size(); ++k) {
    // A direction other than 1 or -1 writes nothing, so the contacts keep their last state until
    // the reverser reaches an end position.
    if (d1 == 1 || d1 == -1) SetElementContact(kBogie1[k], kForward[k] == (d1 == 1));
    if (d2 == 1 || d2 == -1) SetElementContact(kBogie2[k], kForward[k] == (d2 == -1));
  }
}

void TractionSwitchContacts() {
  struct Bogie {
    std::array<std::uint32_t, 7> closedWithTraction;
    std::uint32_t openWithTraction;
  };
  static constexpr std::array<Bogie, 2> kBogies = {{
      {{710112, 710412, 710212, 710512, 710312, 710612, 7131314}, 7131920},
      {{1710112, 1710412, 1710212, 1710512, 1710312, 1710612, 171313}, 171319},
  }};
  for (std::size_t b = 0; b < kBogies.size(); ++b) {
    const std::int8_t traction = orv::Shared(Bogies[b + 1].TractionEnabled);
    // Any value but 0 and 1 leaves this bogie's contacts as they were. The index is shifted by one
    // because the bogies count from 1 and this table from 0.
    if (traction != 0 && traction != 1) continue;
    for (std::uint32_t id : kBogies[b].closedWithTraction) SetElementContact(id, traction == 1);
    SetElementContact(kBogies[b].openWithTraction, traction == 0);
  }
}

void MainSwitchAuxiliaryContacts(bool with61112) {
  const std::uint8_t state = E(6).Contact;
  // The auxiliary contacts follow element 6 only when its contact is plainly 0 or 1; in another
  // state they hold what they last showed.
  if (state != 0 && state != 1) return;
  const bool closed = state == 1;
  for (std::uint32_t id : {612, 634, 678}) SetElementContact(id, !closed);
  for (std::uint32_t id : {656, 6910}) SetElementContact(id, closed);
  if (with61112) SetElementContact(61112, closed);
}

void Headlight() {
  // The battery voltage is taken relative to 56 V and squared below, so brightness falls faster
  // than voltage: with 651 live, 56 V gives 0.5 and 28 V gives 0.125.
  const double v = orv::Shared(LeadSection().BatteryVoltage) / 56.0;
  double level = 0;
  if (ElementLive(651)) level = v * v * 0.5;
  // Checked second, so the dimmer level wins when both elements are live. The potential of 6130
  // then scales the result, and a potential of 0 puts the light out.
  if (ElementLive(652)) level = v * v * 0.25;
  level *= E(6130).Potential;
  orv::SetShared(HeadlightSwitch, level);
}

void Compressors(const Chs4FamilySteps& unit) {
  TAirVolume& mainReservoir = AirVolumeById(902);
  double gain = 0;
  const auto pump = [&](std::uint32_t motor, double g) {
    // A motor that is dead or has 12 or less on the line adds no air, no energy and no sound in
    // this pass.
    if (!ElementLive(motor) || LeadLineVoltage() <= 12) return;
    SetVolumePressure(mainReservoir, orv::Shared(mainReservoir.Pressure) + unit.CompressorCharge);
    orv::SetShared(LeadSection().EnergyMeter, orv::Shared(LeadSection().EnergyMeter) + 0.0000283f);
    gain = g;
  };
  // The order matters for the sound only: the later call overwrites the gain, so with both motors
  // running the gain of 2430 is heard. Air and energy add up, so two compressors at the default
  // charge give 0.00572 bar a pass.
  pump(2480, unit.Compressor2Gain);
  pump(2430, unit.Compressor1Gain);
  SetSlotState(1, kSlotCompressors, gain);
}

// The safety device switched by 1505 and fed by element 150: the integrated device with its
// check of a run without it, or the cab-signal device with the check after a stop.
void SafetyDevice(const Chs4FamilySteps& unit) {
  const auto power = static_cast<std::uint8_t>(CabControlPosition(SafetySwitchControlId));
  const auto fed = static_cast<std::uint8_t>(E(150).Potential);
  // Exactly one of the two devices is updated in a pass. The return at the end of this branch
  // keeps the second one from acting on the same brake pipe and reservoir.
  if (unit.IntegratedSafetyDevice && KlubInstalled != 0) {
    const float speed = orv::Shared(Wheelsets[1].WheelSpeedKmh);
    // Control 3401 is passed inverted here, position 0 becoming 1 and 1 becoming 0, while the
    // other device below receives it as it stands.
    UpdateKlubDevice(power, fed, static_cast<std::int8_t>(1 - CabControlPosition(3401)), speed,
                     static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
                     static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), LeadSection().Brake.BrakePipe,
                     AirVolumeById(902), AirCockOpen(9771), AirCockOpen(10011));
    CheckKonTrip(power, static_cast<std::uint8_t>(E(15020).Potential), VolumePressure(9111), std::fabs(speed));
    return;
  }
  UpdateAlsnDeviceStopCheck(
      power, fed, static_cast<std::int8_t>(orv::Shared(CabSignalCode)), static_cast<float>(orv::Shared(SpeedKmh)),
      static_cast<std::uint8_t>(CabControlPosition(3401)), static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
      static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat, CabSignalLamp,
      LeadSection().Brake.BrakePipe, AirVolumeById(902), AirCockOpen(9771), AirCockOpen(10011));
}

}  // namespace

// ---- Pieces of the equipment step the ChS4T shares ----

void Chs4FamilyHeatElement153() {
  TThermalElement* t = ThermalElementById(153);
  if (!t) return;
  const float temperature = orv::Shared(t->Temperature);
  // At exactly a quarter notch the temperature climbs by 10 a pass, so 0 reaches 100 in ten passes
  // and stops there. At that notch with element 153 dead it neither rises nor falls; at other
  // notches it drops by 10 a pass while above 0.
  if (LeadController() == 0.25f) {
    if (ElementLive(153) && temperature < 100) orv::SetShared(t->Temperature, temperature + 10);
  } else if (temperature > 0) {
    orv::SetShared(t->Temperature, temperature - 10);
  }
}

void Chs4FamilyWhistleAndHorn() {
  TAirVolume& mainReservoir = AirVolumeById(902);
  const float pressure = orv::Shared(mainReservoir.Pressure);
  // Below 5 bar the sound fades in proportion, 2.5 bar giving 0.5. The gain is worked out once,
  // before either valve vents, so whistle and horn share it.
  const double gain = pressure <= 5.0f ? pressure / 5.0 : 1.0;
  const auto blow = [&](std::uint32_t valve, std::uint8_t& on, int slot) {
    // The reservoir is read again here, because the whistle may have vented some of its air before
    // the horn is tried.
    const bool sounding = E(valve).Flow >= 1 && orv::Shared(mainReservoir.Pressure) > 0 && CockIsOpen(9951);
    orv::SetShared(on, static_cast<std::uint8_t>(sounding ? 1 : 0));
    if (sounding) VentAirVolume(mainReservoir, 1.0);
    SetSlotState(sounding ? 1 : 0, slot, gain);
  };
  blow(5400, WhistleOn, kSlotWhistle);
  blow(5411, HornOn, kSlotHorn);
}

void Chs4FamilyMainSwitchCoils() {
  TAirVolume& chamber = AirVolumeById(6);
  TAirVolume& reservoir = AirVolumeById(906);
  // Venting comes before filling, and the two tests are independent: with 61 dead and 62 fed, the
  // chamber is vented and then still receives air from the reservoir in the same pass.
  if (E(61).Flow == 0) {
    VentAirVolume(chamber, 20.0);
    if (ElementClosed(6)) VentAirVolume(reservoir, 20.0);
  }
  if (E(62).Flow >= 1) FlowBetweenAirVolumes(reservoir, chamber, 20.0);
}

void Chs4FamilyBuildHintLine(const Chs4FamilySteps& unit) {
  const auto text = [](int entry) -> const std::string& { return LangText[static_cast<std::size_t>(entry)]; };
  const bool mainSwitchOpen = !ElementClosed(6);
  // Each check that holds overwrites the line, so the order of the checks is their priority,
  // lowest first. A new check must be placed by rank: with the main switch open and the controller
  // above 0, entry 172 is set and then replaced by entry 175.
  std::string line = text(160);
  if (orv::Shared(IndependentValvePosition) > 0) line = text(161);
  if (CabControlPosition(3401) == 1) line = text(162) + " W";
  if (CabSignalLamp == 3) line = text(163);
  if (CabControlPosition(1505) == 0) line = text(164) + " Shift+N";
  if (!CockIsOpen(9721)) line = text(167) + " Shift+L";
  if (CabControlPosition(418) == 0) line = text(168) + " Shift+C";
  if (CabControlPosition(420) == 0) line = text(168) + " Shift+R";
  if (CabControlPosition(418) == 2) line = text(169) + " C";
  if (CabControlPosition(420) == 2) line = text(169) + " R";
  // Holds only while elements 1 and 2 are both open; one of them closed is enough to pass over
  // this hint.
  if (!ElementClosed(1) && !ElementClosed(2)) line = text(170) + " Shift+O";
  if (mainSwitchOpen) line = text(172) + " Shift+P";
  if (mainSwitchOpen && LeadController() > 0) line = text(175) + " E";
  if (MotorCurrentOf(1) > 1200) line = text(176) + " D";
  if (ElementClosed(85234)) line = text(unit.ProtectionHintText);
  HintLine.Set(line);
  BuildCommonHints(60, " E", 27, LeadController());
}

void Chs4FamilyStepEquipment(const Chs4FamilySteps& unit) {
  if (!Professional) Chs4FamilyBuildHintLine(unit);

  const double current = MotorCurrentOf(1) + MotorCurrentOf(6);
  // The motor current deepens the hum: 1000 A for the two motors together adds 0.1 to the base of
  // 0.2. The potential of element 15 multiplies the whole, so without it the target is 0.
  RampSlotGain(kSlotTransformer, E(15).Potential * (unit.TransformerHumBase + current / 10000.0), 0.02f);
  const double speed = orv::Shared(SpeedKmh);
  // Below 50 km/h the sound also shrinks with speed and is silent at a standstill. A sum of 1000 A
  // gives 0.2 from 50 km/h up and 0.1 at 25 km/h.
  SetSlotState(1, kSlotMotors, speed >= 50 ? current / 5000.0 : current / 5000.0 * speed / 50.0);

  // The drum moves first so that its puff, the heating check and the contacts below all work from
  // this pass's position and controller value, not from the previous ones.
  StepDrum(unit.Drum);
  DrumSound(unit.Drum, unit.DrumPuffGain);
  Chs4FamilyHeatElement153();
  ControllerAndDrumContacts(unit.Drum.Position->load(std::memory_order_relaxed));
  ReverserContacts();
  TractionSwitchContacts();
  MainSwitchAuxiliaryContacts(unit.MainSwitchContact61112);
  SetElementContact(853112, E(8531).Flow >= 1 && LeadLineVoltage() > 24.0f);
  Chs4FamilyWhistleAndHorn();
  // The oil-flow relays open while their pump runs.
  SetElementContact(25312, !(ElementLive(2600) && LeadLineVoltage() > 19));
  SetElementContact(25412, !(ElementLive(2610) && LeadLineVoltage() > 19));

  // Handle position 5 gives step 1, position 6 step 2 and so on; positions up to 4, or a dead
  // element 428, give 0.
  const std::int8_t handle = CabControlPosition(34021);
  orv::SetShared(LeadSection().FieldWeakeningStep,
                 ElementLive(428) && handle >= 5 ? static_cast<float>(handle - 4) : 0.0f);
  Headlight();
  // Both auxiliary contactors closed at once would short the transformer.
  if (ElementClosed(25112) && ElementClosed(25212) && ElementLive(15)) E(15).Flow = 2;

  const int mainSwitch = ElementClosed(6) ? 1 : 0;
  // The two slots always get opposite states, so a change of element 6 switches one on and the
  // other off in the same pass.
  SetSlotState(mainSwitch, kSlotMainSwitchOn, unit.MainSwitchOnGain);
  SetSlotState(1 - mainSwitch, kSlotMainSwitchOff, unit.MainSwitchOffGain);
  SetSlotState(E(8120).Flow, kSlotAuxCompressor, unit.AuxCompressorGain);
  Compressors(unit);
  SetElementContact(8511, LeadLineVoltage() > 19);

  const bool sameTaps = CabControlPosition(2701) == 1 && CabControlPosition(2702) == 1 &&
                        CabControlPosition(2703) == 1 && CabControlPosition(2704) == 1;
  const float difference = std::fabs(orv::Shared(Bogies[1].BogieCurrent) - orv::Shared(Bogies[2].BogieCurrent));
  // Three conditions must hold together: bogie currents more than 10 apart, element 210 live and
  // all four switches at 1. Currents of 520 and 505 close the contact; a difference of exactly 10
  // does not.
  SetElementContact(27012, difference > 10 && ElementLive(210) && sameTaps);
  orv::SetShared(ScreenDimLevel, static_cast<std::uint8_t>(E(667).Potential == 1 ? 1 : 0));

  SafetyDevice(unit);
  // Runs last, after the whistle, horn, compressors and safety device; it reads the flows of the
  // coils and the state of element 6 but does not set contact 6 itself.
  Chs4FamilyMainSwitchCoils();
}

void Chs4FamilyStepOutputs(const Chs4FamilySteps& unit) {
  // The drum's cam contacts by its position; between the eight positions they stay.
  static constexpr std::array<std::uint32_t, 8> kCams = {15712, 15734, 15756, 15778, 157910, 1571112, 1571314, 1571920};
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
  const std::int32_t drum = unit.Drum.Position->load(std::memory_order_relaxed);
  // Besides leaving the contacts alone between positions, this test keeps the row index within 0
  // to 7. Position 25 gives (25 - 10) / 5 = 3, the row that closes 15712, 15734, 15778, 157910 and
  // 1571314.
  if (drum >= 10 && drum <= 45 && drum % 5 == 0) {
    const auto& row = kCamTable[static_cast<std::size_t>((drum - 10) / 5)];
    for (std::size_t k = 0; k < kCams.size(); ++k) SetElementContact(kCams[k], row[k]);
  }

  TLocoSection& s = LeadSection();
  if (unit.LoadNeedle) {
    // When the needle should not follow, its target becomes 0, so it sinks back at the same pace
    // instead of dropping at once.
    const bool follows = !unit.LoadNeedleOnlyWhileCharging || orv::Shared(s.ChargeRate) > 0;
    const double target = follows ? static_cast<double>(ElectricalLoad) : 0.0;
    const double shown = orv::Shared(*unit.LoadNeedle);
    if (shown != target) {
      // The needle covers a share of the remaining gap, so it slows as it nears the target: at 30
      // ticks a second a gap of 100 shrinks to 90, then to 81.
      double next = shown + (target - shown) * 3.0 / TicksPerSecond;
      // With very few ticks a second the step can overshoot to a point farther off than before. At
      // 1 tick a second a gap of 10 would turn into 20 on the other side, so the needle goes
      // straight to the target.
      if (std::fabs(next - target) > std::fabs(shown - target)) next = target;
      orv::SetShared(*unit.LoadNeedle, next);
    }
  }

  const bool live = LeadLineVoltage() > 19;
  double gain = 0;
  for (std::uint32_t fan : {2390, 2400, 2440, 2450})
    if (ElementLive(fan) && live) gain += unit.FanGain1;
  RampSlotGain(kSlotFans1, gain, 0.02f);
  for (std::uint32_t fan : {2410, 2420, 2460, 2470})
    if (ElementLive(fan) && live) gain += unit.FanGain2;
  RampSlotGain(kSlotFans2, gain, 0.02f);

  // Until the scheme has settled, the cab light and the end lamps keep their last values rather
  // than follow passing states of the circuit.
  if (SchemeIsSettled()) {
    struct Light {
      std::uint32_t element;
      float x, y, z;
      std::uint32_t colour;
      double divisor;
    };
    const std::array<Light, 3> lights = {{
        {6200, 0.0f, 7.7f, 3.7f, 0xDDFFFF, 8.0},
        {6210, 0.0f, 7.7f, 3.7f, 0x22FF00, 16.0},
        {6240, unit.InstrumentLight[0], unit.InstrumentLight[1], unit.InstrumentLight[2], 0xDDFFFF, 64.0},
    }};
    double intensity = 0;
    // The first lamp with a flow of 1 wins and the rest are not looked at, so the order of the
    // table is the priority. At 56 V the three entries give 7, 3.5 and 0.875. With none lit only
    // the intensity is written, as 0; place and colour stay.
    for (const Light& l : lights) {
      if (E(l.element).Flow != 1) continue;
      orv::SetShared(CabLightX, l.x);
      orv::SetShared(CabLightY, l.y);
      orv::SetShared(CabLightZ, l.z);
      orv::SetShared(CabLightColor, l.colour);
      intensity = orv::Shared(s.BatteryVoltage) / l.divisor;
      break;
    }
    orv::SetShared(CabLightIntensity, intensity);
    if (unit.EndLamps) {
      const std::int8_t cab = orv::Shared(ActiveCab);
      // Active cab 1 selects row 2 and any other value row 1. Within a row the lamps start at
      // index 1, hence the k + 1 below.
      auto& row = EndLamps[cab == 1 ? 2 : 1];
      static constexpr std::array<std::uint32_t, 4> kLampElements = {6180, 6170, 6150, 6160};
      for (std::size_t k = 0; k < kLampElements.size(); ++k)
        orv::SetShared(row[k + 1], static_cast<std::uint8_t>(E(kLampElements[k]).Flow == 1 ? 1 : 0));
    }
  }

  // The lights go out while a moving pantograph passes 0.7 of its travel with the other one
  // lower; a higher motor current widens that band. A slow frame rate keeps the flag (the
  // flicker would read as a stall).
  const bool fastFrames = !unit.ArcingNeedsFrameRate || orv::Shared(Fps) > 30;
  if (!WeakComputer && fastFrames) {
    // At no current the band is 0.01 either side of 0.7; at 750 A it is 0.11, so a pantograph
    // between 0.59 and 0.81 puts the lights out while the other is below 0.7.
    const double w = 0.01 + MotorCurrentOf(1) / 7500.0;
    const double p1 = orv::Shared(s.PantographSymbols[0].Raised);
    const double p2 = orv::Shared(s.PantographSymbols[1].Raised);
    const bool off = (std::fabs(p1 - 0.7) < w && p2 < 0.7) || (std::fabs(p2 - 0.7) < w && p1 < 0.7);
    orv::SetShared(SceneLightsOff, static_cast<std::uint8_t>(off ? 1 : 0));
  }

  // The factor comes from the once-a-second step, so a change of load reaches this voltage with up
  // to a second's delay. With 25 on the catenary, a potential of 1 and a factor of 0.9 the result
  // is 22.5.
  const float lineVoltage = static_cast<float>(E(15).Potential * orv::Shared(CatenaryVoltage) * LineVoltageFactor);
  orv::SetShared(s.LineVoltage, lineVoltage);
  // Multiplying by the contact makes the meter read 0 while 20112 is open, though the section's
  // own line voltage stays as computed.
  if (unit.Voltmeter) orv::SetShared(*unit.Voltmeter, static_cast<float>(E(20112).Contact) * lineVoltage);
}

namespace {

// ---- The once-a-second step ----

// The second's traction energy, then each running fan's, goes on the meter; the fans' air-flow
// relays: the first contact opens and the second closes while the fan runs.
void EnergyMeterAndFanRelays(const Chs4FamilySteps& unit, const Chs4MotorCurrents& current, float u1, float u2) {
  TLocoSection& s = LeadSection();
  // Amperes times volts over one second are joules, and 3.6 million joules make a kilowatt-hour.
  // Three motors of 500 A at 600 V in both bogies give 1.8e6 / 3.6e6 = 0.5.
  const float lastSecond = static_cast<float>(
      ((current[1] + current[2] + current[3]) * u1 + (current[4] + current[5] + current[6]) * u2) / 3.6e6);
  // Stored before the fans are added, so this figure holds traction energy alone while the meter
  // takes both.
  orv::SetShared(s.EnergyLastSecond, lastSecond);
  float meter = orv::Shared(s.EnergyMeter) + lastSecond;

  struct Fan {
    std::uint32_t motor, first, second;
    float energy;  // kWh a second
  };
  static constexpr std::array<Fan, 8> kFans = {{
      {2390, 42612, 42613, 0.000417f},
      {2400, 42712, 42713, 0.000283f},
      {2440, 43712, 43713, 0.000417f},
      {2450, 43812, 43813, 0.000283f},
      {2410, 42812, 42813, 0.000075f},
      {2420, 42912, 42913, 0.000075f},
      {2460, 44012, 44013, 0.000075f},
      {2470, 43912, 43913, 0.000075f},
  }};
  for (std::size_t k = 0; k < kFans.size(); ++k) {
    const Fan& f = kFans[k];
    // The thresholds are matched to the fans by index, so reordering this table means reordering
    // the thresholds of the units as well. A figure of 0.000417 a second corresponds to about 1.5
    // kW.
    const bool running = ElementLive(f.motor) && LeadLineVoltage() > unit.FanThresholds[k];
    SetElementContact(f.first, !running);
    SetElementContact(f.second, running);
    if (running) meter += f.energy;
  }
  orv::SetShared(s.EnergyMeter, meter);
}

// The interlock of the high-voltage chamber opens for a second now and then at speed.
void HighVoltageChamberInterlock(const Chs4FamilySteps& unit) {
  // An opening lasts one step because the next one writes the contact afresh: it closes again
  // unless 13 is drawn once more. At 60 km/h or less nothing is drawn and the contact is closed.
  if (orv::Shared(SpeedKmh) > 60)
    SetElementContact(3220, !(Random(2000) == 13 && (Professional || !unit.GrilleOnlyProfessional)));
  else
    SetElementContact(3220, true);
}

}  // namespace

// ---- Pieces the ChS4T shares ----

void Chs4FamilyHeatAndCoolRates(const Chs4MotorCurrents& current, const std::array<std::uint32_t, 6>& second) {
  static constexpr std::array<std::uint32_t, 6> kMotors = {50, 51, 52, 53, 54, 55};
  static constexpr std::array<float, 6> kDivisors = {1150, 1140, 1130, 1120, 1110, 1100};
  const auto setRate = [](std::uint32_t id, float TThermalElement::*field, float value) {
    // An id without a thermal element is skipped, so a caller may pass elements that have none.
    if (TThermalElement* t = ThermalElementById(id)) orv::SetShared(t->*field, value);
  };
  for (std::size_t k = 0; k < kMotors.size(); ++k) {
    // The divisors fall from motor 1 to motor 6, so equal currents heat the later motors slightly
    // more: at 1100 A motor 6 gets a rate of 2.0 and motor 1 about 1.91. Currents are read from
    // index 1, as index 0 is unused.
    const float i = current[k + 1] / kDivisors[k];
    setRate(kMotors[k], &TThermalElement::HeatRate, 2.0f * i);
    setRate(second[k], &TThermalElement::HeatRate, 1.75f * i);
  }
  // A bogie current of 2000 A heats its rectifier at 0.03, which is what one fan with a potential
  // of 1 takes away through the cool rate below.
  setRate(20, &TThermalElement::HeatRate, 0.03f * orv::Shared(Bogies[1].BogieCurrent) / 2000.0f);
  setRate(22, &TThermalElement::HeatRate, 0.03f * orv::Shared(Bogies[2].BogieCurrent) / 2000.0f);
  setRate(15, &TThermalElement::CoolRate, 0.03f * static_cast<float>(E(2600).Potential + E(2610).Potential));
  setRate(20, &TThermalElement::CoolRate, 0.03f * static_cast<float>(E(2410).Potential + E(2420).Potential));
  setRate(22, &TThermalElement::CoolRate, 0.03f * static_cast<float>(E(2460).Potential + E(2470).Potential));
}

void Chs4FamilyMotorPulse(float setpoint, float threshold, int firstWheelset, std::uint32_t relay) {
  if (setpoint < threshold) {
    SetElementContact(relay, false);
    return;
  }
  // A first wheelset of 1 gives 1 or 2, and 4 gives 4 or 5; the motor is then found through the
  // element id stored in that wheelset.
  const int wheelset = firstWheelset + Random(2);
  const std::uint32_t id = orv::Shared(Wheelsets[static_cast<std::size_t>(wheelset)].Id);
  TCircuitElement& motor = E(id);
  // Flow and heating both scale with the motor's potential, so a motor without potential gets a
  // flow of 0 and no extra heat, yet the relay still closes.
  motor.Flow = static_cast<std::uint8_t>(2 * motor.Potential);
  if (TThermalElement* t = ThermalElementById(id))
    orv::SetShared(t->Temperature, orv::Shared(t->Temperature) + 4.0f * static_cast<float>(motor.Potential));
  SetElementContact(relay, true);
}

void Chs4FamilyRandomBreakerTrip(int oneIn) {
  // The number is drawn before the mode is checked, so the generator advances in either mode. As
  // the draw is compared with 13, oneIn has to be above 13 for a trip to be possible.
  if (Random(oneIn) == 13 && Professional && BreakerCount > 1) {
    // With a count of 8 the index runs from 1 to 7. The count must exceed 1, or the range of the
    // draw would be 0.
    const auto b = static_cast<std::size_t>(1 + Random(BreakerCount - 1));
    if (b < Breakers.size()) {
      TBreaker& breaker = Breakers[b];
      // A breaker of kind 2 loses its armed flag and keeps its state; the other kinds have the
      // state itself cleared.
      if (breaker.Kind == 2)
        orv::SetShared(breaker.Armed, std::uint8_t{0});
      else
        orv::SetShared(breaker.State, std::uint8_t{0});
    }
  }
}

void Chs4FamilyStepEverySecond(const Chs4FamilySteps& unit) {
  // Setpoints and currents are read once and handed on, so energy, heating, earth faults and the
  // voltage drop of this second rest on the same figures.
  const float u1 = orv::Shared(Bogies[1].Setpoint), u2 = orv::Shared(Bogies[2].Setpoint);
  Chs4MotorCurrents current{};
  for (int k = 1; k <= 6; ++k) current[static_cast<std::size_t>(k)] = MotorCurrentOf(k);
  EnergyMeterAndFanRelays(unit, current, u1, u2);
  HighVoltageChamberInterlock(unit);
  static constexpr std::array<std::uint32_t, 6> kReactors = {8012, 8034, 8056, 8156, 8134, 81120};
  Chs4FamilyHeatAndCoolRates(current, kReactors);
  if (E(8120).Flow >= 1) {
    TAirVolume& pantographSupply = AirVolumeById(9171);
    SetVolumePressure(pantographSupply, orv::Shared(pantographSupply.Pressure) + 0.5f);
  }
  Chs4FamilyMotorPulse(u1, unit.EarthFaultSetpoint, 1, 190);
  Chs4FamilyMotorPulse(u2, unit.EarthFaultSetpoint, 4, 191);
  Chs4FamilyRandomBreakerTrip(unit.BreakerTripOdds);
  // These two contacts are only closed in this step, not opened again when the flow ends.
  if (E(8602).Flow == 1) SetElementContact(860212, true);
  if (E(8612).Flow == 1) SetElementContact(861212, true);
  SetElementContact(819412, TriggerEventActive(EventEptDown) <= 0);
  orv::SetShared(ChargerRunning, static_cast<std::int32_t>(E(896).Potential == 1 ? 1 : 0));
  const std::int8_t direction = orv::Shared(Bogies[1].Direction);
  // A direction other than 1 or -1 opens both contacts, unlike the reverser contacts of the
  // equipment step, which then stay as they were.
  SetElementContact(31156, direction == 1);
  SetElementContact(31256, direction == -1);
  // Both setpoints at 750 give 1 - 1500 / 15000 = 0.9, and at 0 the factor is 1. The outputs step
  // multiplies the catenary voltage by it on the following ticks.
  orv::SetShared(LineVoltageFactor, 1.0f - (u1 + u2) / 15000.0f);
}
