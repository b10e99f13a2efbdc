// The 2ES5K's steps: the equipment logic of step B with the novice's hint line, the once-a-second
// step (step A), the output step (step C) and the air brakes (step B, after the circuits).
//
// The equipment logic decides on the potentials and flows the previous evaluation left; the
// contacts it writes act in this pass's evaluation. The contacts of the other steps act in the
// next one.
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
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Indices handed to the slot sound calls below; each sound keeps its own slot, so two of them on
// one number would override each other.
constexpr std::int32_t kSlotCompressor = 18, kSlotSwitchOn = 19, kSlotSwitchOff = 20, kSlotWhistle = 21, kSlotHorn = 22,
                       kSlotTransformer = 23, kSlotFans = 24;
// Windows virtual key codes; contact 199112 closes only while both keys are held.
constexpr int kKeyCtrl = 17, kKeyC = 67;

// contactA and contactB close together with the latch, and offContact is their inverse.
struct MainSwitchIds {
  std::uint32_t hold, close, contactA, contactB, offContact;
};
constexpr MainSwitchIds kMainSwitches[2] = {
    {251201, 251101, 1761112, 1761134, 1761156},
    {251202, 251102, 1761212, 1761234, 1761256},
};

// The latch of one main switch: its holding coil keeps it, both coils close it.
void StepMainSwitch(const MainSwitchIds& ids, std::uint8_t& latch) {
  // Worked out in a local and stored once at the end, so the other thread sees only the outcome of
  // the pass and no state in between.
  std::uint8_t closed = Shared(latch);
  // Losing the holding flow drops the switch whatever the closing coil does. The sound is tied to
  // the change from 1 to 0, so a switch that is already open stays silent.
  if (E(ids.hold).Flow == 0) {
    if (closed == 1) PlaySlot(kSlotSwitchOff, 1.0f);
    closed = 0;
  }
  // The closing coil alone does nothing. With the holding coil alone the latch keeps its value, so
  // an open switch stays open until both carry.
  if (ElementCarries(ids.hold) && ElementCarries(ids.close)) {
    if (closed == 0) PlaySlot(kSlotSwitchOn, 1.0f);
    closed = 1;
  }
  SetShared(latch, closed);
  SetElementContact(ids.contactA, closed == 1);
  SetElementContact(ids.contactB, closed == 1);
  SetElementContact(ids.offContact, closed == 0);
}

// openContact is the inverse of the contactor: closed while the motor is disconnected.
struct ContactorIds {
  std::uint32_t close, hold, openContact;
};
// Wheelsets 1..8: motors 1..4 of section 1, then of section 2.
constexpr ContactorIds kContactors[8] = {
    {1762101, 1761101, 7811112}, {1762201, 1761201, 7812112}, {1762301, 1761301, 7813112}, {1762401, 1761401, 7814112},
    {1762102, 1761102, 7811212}, {1762202, 1761202, 7812212}, {1762302, 1761302, 7813212}, {1762402, 1761402, 7814212},
};

// Numbers count from 1, matching the loops below. A number beyond the loaded running gear gives
// null, and callers then skip that motor.
TWheelset* WheelsetAt(std::size_t k) {
  return k < Wheelsets.size() ? &Wheelsets[k] : nullptr;
}

// Each pair of coils latches a state in the bogie record (Direction, RheostaticBrake), and the
// matching pair of contacts reports it back to the circuits.
struct BogieIds {
  std::size_t bogie;
  std::uint32_t forwardCoil, backwardCoil, forwardContact, backwardContact;
  std::uint32_t tractionCoil, brakingCoil, tractionContact, brakingContact;
};
// Section 2's bogies in reverse order.
constexpr BogieIds kBogies[4] = {
    {1, 761101, 762101, 7611112, 7621112, 701101, 702101, 7011112, 7021112},
    {2, 761201, 762201, 7612112, 7622112, 701201, 702201, 7012112, 7022112},
    {3, 761202, 762202, 7612212, 7622212, 701202, 702202, 7012212, 7022212},
    {4, 761102, 762102, 7611212, 7621212, 701102, 702102, 7011212, 7021212},
};

// A value following its target at `rate` of the gap per second; a step past the target lands on it.
template <typename T>
void Follow(T& value, double target, double rate) {
  const double v = Shared(value);
  const double d = target - v;
  if (std::fabs(d) <= 0) return;
  // The step is a share of the remaining gap, so the approach slows near the target. From 0
  // towards 25 at rate 1, the first tick adds 25 / TicksPerSecond, and the next one a little less.
  double next = v + d * rate / TicksPerSecond;
  if (std::fabs(target - next) > std::fabs(d)) next = target;
  SetShared(value, static_cast<T>(next));
}

// Orifice 5 of the shared vent rule, applied to a chamber of a section's brake record.
void VentChamber(TAirVolume& chamber) {
  const float p = Shared(chamber.Pressure);
  // A chamber without volume is left alone, since the volume is the divisor below.
  if (chamber.Volume <= 0) return;
  // The outflow goes with the root of the pressure, so venting slows as the chamber empties. At
  // pressure 6 the root is 0.006, times 500 gives 3, and the pass takes 3 / Volume off. A negative
  // pressure counts as 0, which keeps the root defined.
  double next = p - std::sqrt(0.000006 * (p > 0 ? p : 0)) * 25.0 * 20.0 / chamber.Volume;
  if (next < 0) next = 0;
  SetShared(chamber.Pressure, static_cast<float>(next));
}

}  // namespace

void Es5kStepEquipment() {
  // The locomotive's total current, traction positive, regeneration negative.
  const float sign = 1.0f - 2.0f * static_cast<float>(Shared(Bogies[1].RheostaticBrake));
  // The sign is taken from bogie 1 for all motors: RheostaticBrake 0 gives 1 and 1 gives -1. Eight
  // motors at 500 A with a Setpoint of 1 add up to 4, or to -4 in regeneration.
  float current = 0;
  for (std::int32_t k = 1; k <= WheelsetCount; ++k)
    if (const TWheelset* w = WheelsetAt(static_cast<std::size_t>(k)))
      current += sign * Shared(Bogies[1].Setpoint) * Shared(w->MotorCurrent) / 1000.0f;
  SetShared(Es5kLineCurrent, current);

  // Runs ahead of the latches below, so the hint judges main switch 1 and the contactors as the
  // previous pass left them.
  if (!Professional) Es5kBuildHintLine();

  // The latches are stepped before the overload check. That way a trip survives to the end of this
  // pass; in the next one a switch closes again only if both of its coils carry.
  StepMainSwitch(kMainSwitches[0], Es5kMainSwitch1);
  StepMainSwitch(kMainSwitches[1], Es5kMainSwitch2);

  // A motor above 1500 A opens both main switches; their contacts follow in the next pass.
  for (std::size_t k = 1; k <= 8; ++k) {
    const TWheelset* w = WheelsetAt(k);
    // Exactly 1500 A does not trip yet.
    if (w == nullptr || !(Shared(w->MotorCurrent) > 1500.0f)) continue;
    SetShared(Es5kMainSwitch1, std::uint8_t{0});
    SetShared(Es5kMainSwitch2, std::uint8_t{0});
    // One overloaded motor is enough, and leaving the loop here keeps the sound to a single start
    // per pass however many motors are above the limit.
    PlaySlot(kSlotSwitchOff, 1.0f);
    break;
  }

  // Read once, so that the three contacts agree even if the window thread moves the reverser
  // meanwhile.
  const std::int16_t reverser = Shared(Es5kReverser);
  SetElementContact(19311, reverser == 1);
  SetElementContact(19313, reverser == -1);
  SetElementContact(19315, reverser == 1 || reverser == -1);

  const float x = Shared(Es5kControllerPosition);
  SetElementContact(19319, x > 0);
  SetElementContact(193111, x < 0);
  SetElementContact(193113, x != 0);
  // Covers neutral and both first notches. At 3 this contact is closed together with 19319 and
  // 193113; at 5 it opens while those two stay closed.
  SetElementContact(193115, x >= -4 && x <= 4);

  // The line contactors: the closing coil connects the motor, the holding coil keeps it.
  for (std::size_t k = 1; k <= 8; ++k) {
    TWheelset* w = WheelsetAt(k);
    if (w == nullptr) continue;
    const ContactorIds& c = kContactors[k - 1];
    std::uint32_t id = Shared(w->Id);
    // Id doubles as the contactor's state, 1 connected and 0 open. The holding test comes second
    // and wins: a closing coil without holding flow still ends at 0. With holding flow alone the
    // old state stays.
    if (ElementCarries(c.close)) id = 1;
    if (E(c.hold).Flow == 0) id = 0;
    SetShared(w->Id, id);
  }
  for (std::size_t k = 1; k <= 8; ++k)
    if (const TWheelset* w = WheelsetAt(k))
      SetElementContact(kContactors[k - 1].openContact, (Shared(w->Id) & 0xFF) == 0);

  const int fans = E(131101).Flow + E(131201).Flow + E(131202).Flow + E(131102).Flow;
  const double lineVoltage = Shared(Es5kLineVoltage);
  const std::uint8_t mainSwitch1 = Shared(Es5kMainSwitch1);
  // Each of the four fan flows adds a quarter. With all four at 1, the switch at 1 and 25 kV, the
  // gain is 25 / 30, about 0.83; an open main switch 1 makes it 0.
  RampSlotGain(kSlotFans, fans * 0.25 * mainSwitch1 * CabControlPosition(Es5kFansSwitch) * lineVoltage / 30.0, 0.02f);
  SetSlotState(lineVoltage > 10 && mainSwitch1 == 1 ? 1 : 0, kSlotTransformer, 1.0);

  // One running machine of the section is enough: two fan motors or the compressor. The two
  // contacts set from it are kept opposite, and section 2 repeats the pattern.
  const bool aux1 = E(131101).Flow + E(131201).Flow + E(131401).Flow > 0;
  SetElementContact(1200178, aux1);
  SetElementContact(1200191, !aux1);
  const bool aux2 = E(131102).Flow + E(131202).Flow + E(131402).Flow > 0;
  SetElementContact(1200278, aux2);
  SetElementContact(1200291, !aux2);

  // The section's control-circuit voltage: this locomotive has none of its own, so its two
  // voltmeters read 0 whatever their switches say.
  constexpr float kControlCircuitVoltage = 0;
  SetShared(Es5kGaugeValue1, E(1913112).Potential * kControlCircuitVoltage);
  SetShared(Es5kGaugeValue2, E(1913212).Potential * kControlCircuitVoltage);
  SetShared(Es5kGaugeValue3, static_cast<float>(E(1913112).Potential * 20));
  SetShared(Es5kGaugeValue4, static_cast<float>(E(1913212).Potential * 20));

  // Three levels result: 0 off, 0.25 dim and 0.5 bright. The doubling has no effect while 512101
  // does not carry, since it then doubles 0.
  double headlight = ElementCarries(512101) ? 0.25 : 0.0;
  if (E(192021).Flow == 2) headlight *= 2;
  SetShared(HeadlightSwitch, headlight);

  const TWagon& brake = LocoSections[1].Brake;
  // The two contacts watch different chambers, so both can be closed at once, for example with 1.5
  // in the discharge chamber and an empty cylinder.
  SetElementContact(258112, Shared(brake.DischargeChamber.Pressure) > 1.2f);
  SetElementContact(258134, Shared(brake.BrakeCylinder.Pressure) < 0.6f);

  SetElementContact(199112, UnitKeyHeld(kKeyCtrl) && UnitKeyHeld(kKeyC));
  SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(ElementLive(3152) ? 1 : 0));
}

// Every true condition overwrites the line, so the last one wins and the list reads from lowest to
// highest priority. With switch 8 off, entry 177 shows no matter what else is missing. A new hint
// has to go in at the place its urgency deserves.
void Es5kBuildHintLine() {
  const auto entry = [](int n, const char* keys = "") { return LangText[static_cast<std::size_t>(n)] + keys; };
  const auto control = [](std::uint32_t id) { return CabControlPosition(id); };
  const std::uint32_t contactors = Wheelsets.size() > 1 ? Shared(Wheelsets[1].Id) : 0;

  std::string line = entry(160);
  // The text argument is built before the condition is tested, so LangText must hold every entry
  // named below even when its hint is not due.
  const auto when = [&line](bool condition, std::string text) {
    if (condition) line = std::move(text);
  };
  when(contactors == 0, entry(197, " K"));
  when(contactors == 0 && Shared(Es5kControllerPosition) != 0, entry(197, " Ctrl+D"));
  when(Shared(Es5kSpeedSetting) == 0, entry(187, " Q"));
  when(Shared(IndependentValvePosition) > 0, entry(161));
  when(Shared(Es5kReverser) == 0, entry(162, " W"));
  when(Shared(CabSignalLamp) == 3, entry(163));
  when(control(Es5kSafetyDeviceSwitch) == 0, entry(164, " Shift+N"));
  when(!CockIsOpen(Es5kBrakeValveCock), entry(167, " Shift+L"));
  when(control(Es5kSwitchR) == 0, entry(171, " Shift+R"));
  when(control(Es5kSwitchF) == 0, entry(171, " Shift+F"));
  when(control(Es5kSwitchC) == 0, entry(168, " Shift+C"));
  when(control(Es5kFansSwitch) == 0, entry(185, " Shift+T"));
  when(Shared(Es5kMainSwitch1) == 0, entry(172, " Shift+P, K"));
  when(control(Es5kSwitchI) == 0 && control(Es5kSwitchO) == 0, entry(170, " Shift+O"));
  when(control(Es5kSwitchJ) == 0, entry(174, " Shift+J"));
  when(control(Es5kSwitchY) == 0, entry(186, " Shift+Y"));
  when(control(Es5kSwitch8) == 0, entry(177, " Shift+8"));
  // Set once with the final choice, so the intermediate texts stay in the local string.
  HintLine.Set(line);

  BuildCommonHints(50, " D", 27, Shared(LocoSections[1].ControllerPosition));
}

void Es5kStepEverySecond() {
  TAirVolume& main = AirVolumeById(Es5kMainReservoir);
  // Two thresholds give the governor its hysteresis. At 8.2 the contact keeps its state: closed
  // while filling up from below 7.5, open while falling from above 9.0.
  if (Shared(main.Pressure) < 7.5f) SetElementContact(1966112, true);
  if (Shared(main.Pressure) > 9.0f) SetElementContact(1966112, false);

  const bool supplied = Shared(Es5kLineVoltage) > 19;
  // Each running compressor adds 0.05 a second. With both running and no air used, the way from
  // 7.5 to 9.0 takes about 15 seconds.
  const auto pump = [&main] { SetShared(main.Pressure, Shared(main.Pressure) + 0.05f); };
  if (supplied && ElementCarries(131401)) {
    pump();
    // The compressor sound follows section 1's machine only; section 2's pumps without touching
    // the slot.
    SetSlotState(1, kSlotCompressor, 1.0);
    SetElementContact(1615112, false);
  } else {
    SetSlotState(0, kSlotCompressor, 1.0);
    SetElementContact(1615112, true);
  }
  if (supplied && ElementCarries(131402)) {
    pump();
    SetElementContact(1615212, false);
  } else {
    SetElementContact(1615212, true);
  }

  // Measured after both pumps, so air added in this second already counts.
  const bool charged = Shared(main.Pressure) > 5.0f;
  SetElementContact(191112, charged);
  SetElementContact(191212, charged);

  for (const BogieIds& b : kBogies) {
    if (b.bogie >= Bogies.size()) continue;
    TBogie& bogie = Bogies[b.bogie];
    // With neither coil carrying, the bogie keeps its direction. If both carry, backward is
    // written last and wins.
    if (ElementCarries(b.forwardCoil)) SetShared(bogie.Direction, std::int8_t{1});
    if (ElementCarries(b.backwardCoil)) SetShared(bogie.Direction, std::int8_t{-1});
  }
  for (const BogieIds& b : kBogies) {
    if (b.bogie >= Bogies.size()) continue;
    // Direction 0 matches neither line, so both contacts stay untouched until a coil has chosen a
    // direction.
    const std::int8_t d = Shared(Bogies[b.bogie].Direction);
    if (d == 1) SetElementContact(b.forwardContact, true), SetElementContact(b.backwardContact, false);
    if (d == -1) SetElementContact(b.forwardContact, false), SetElementContact(b.backwardContact, true);
  }
  for (const BogieIds& b : kBogies) {
    if (b.bogie >= Bogies.size()) continue;
    TBogie& bogie = Bogies[b.bogie];
    // Held like the direction, with braking winning if both coils carry.
    if (ElementCarries(b.tractionCoil)) SetShared(bogie.RheostaticBrake, std::uint8_t{0});
    if (ElementCarries(b.brakingCoil)) SetShared(bogie.RheostaticBrake, std::uint8_t{1});
  }
  for (const BogieIds& b : kBogies) {
    if (b.bogie >= Bogies.size()) continue;
    const std::uint8_t r = Shared(Bogies[b.bogie].RheostaticBrake);
    // Unlike Direction, 0 is a real state here: it closes the traction contact even if no coil has
    // carried yet.
    if (r == 0) SetElementContact(b.tractionContact, true), SetElementContact(b.brakingContact, false);
    if (r == 1) SetElementContact(b.tractionContact, false), SetElementContact(b.brakingContact, true);
  }

  SetElementContact(3451, supplied && Shared(Es5kMainSwitch1) == 1);
  SetElementContact(3452, supplied && Shared(Es5kMainSwitch2) == 1);
  SetElementContact(1250112, !ElementLive(20101));
  SetElementContact(1250212, !ElementLive(20102));
  SetShared(Es5kMotorMode, static_cast<std::uint8_t>(ElementLive(3125) ? 1 : 0));

  SetElementContact(1611112, VolumePressure(Es5kBrakeCylinder1) > 1.1f);
  SetElementContact(1612112, VolumePressure(Es5kBrakeCylinder2) > 1.1f);
  // Section 2's contacts copy section 1's, so these lines must stay below the two that set the
  // originals.
  SetElementContact(1611212, E(1611112).Contact == 1);
  SetElementContact(1612212, E(1612112).Contact == 1);

  SetElementContact(2525112, Shared(EpkChamberPressure) < 1.5);
  SetElementContact(1974112, Shared(BrakeValvePosition) == 6);
}

void Es5kStepOutputs() {
  SetShared(CabLightIntensity, CabControlPosition(Es5kCabLightSwitch) * 40.0 / 64.0);

  // Either pantograph will do, but the voltage passes through main switch 1 alone, so opening it
  // takes the value down even with both raised.
  const bool raised = ElementCarries(251001) || ElementCarries(251002);
  if (raised && Shared(Es5kMainSwitch1) == 1)
    Follow(Es5kLineVoltage, Shared(LineVoltageVolts) / 1000.0, 1.0);
  else
    Follow(Es5kLineVoltage, 0.0, 3.0);

  SetShared(WhistleOn, static_cast<std::uint8_t>(ElementCarries(251801) ? 1 : 0));
  SetShared(HornOn, static_cast<std::uint8_t>(ElementCarries(251701) ? 1 : 0));
  RampSlotGainDown(kSlotWhistle, Shared(WhistleOn), 0.04f);
  RampSlotGainDown(kSlotHorn, Shared(HornOn), 0.04f);

  // The coil's flow itself is the target: 1 raises the pantograph gradually and 0 lowers it at the
  // same rate.
  Follow(Es5kPantographHeight1, E(251001).Flow, 1.0);
  Follow(Es5kPantographHeight2, E(251002).Flow, 1.0);

  // On a weak computer SceneLightsOff is not written here at all.
  if (!WeakComputer)
    SetShared(SceneLightsOff,
              static_cast<std::uint8_t>(
                  PantographArcing(Shared(Es5kPantographHeight1), Shared(Es5kPantographHeight2)) ? 1 : 0));
}

void Es5kStepPneumatics() {
  TLocoSection& s1 = LocoSections[1];
  TLocoSection& s2 = LocoSections[2];
  TAirVolume& main = AirVolumeById(Es5kMainReservoir);

  // The independent and the automatic brake act on one cylinder: the higher of the two.
  const float handle = Shared(IndependentValvePosition);
  // With the handle at 2.0 and the automatic brake at 3.5, the valve gets 3.5. This pressure is
  // read before the distributor runs below, so what the distributor changes in this pass counts in
  // the next.
  const float automatic = Shared(s1.Brake.BrakeCylinder.Pressure);
  UpdateIndependentBrakeValve(215, 1, 1, automatic < handle ? handle : automatic, main,
                              AirVolumeById(Es5kBrakeCylinder));

  // The valve works on an unsigned local copy, which is written back afterwards so that a changed
  // command is kept.
  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), CockIsOpen(Es5kBrakeValveCock) ? 1 : 0, 1, command, s1.Brake.BrakePipe,
                         main, AirVolumeById(Es5kEqualisingReservoir));
  SetShared(EptCommand, static_cast<std::int8_t>(command));
  // Both sections share one brake pipe: section 2 takes section 1's pressure after the driver's
  // valve has acted and before the pipe step.
  SetShared(s2.Brake.BrakePipe.Pressure, Shared(s1.Brake.BrakePipe.Pressure));
  StepBrakePipe(AirCockOpen(EndCockId));
  SetVolumePressure(AirVolumeById(Es5kBrakePipeGauge), Shared(s1.Brake.BrakePipe.Pressure));

  const auto low = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
  const std::uint8_t safetySwitch = static_cast<std::uint8_t>(CabControlPosition(Es5kSafetyDeviceSwitch));
  const std::int16_t reverser = Shared(Es5kReverser);
  // Exactly one of the two safety devices is stepped, and both are given section 1's brake pipe
  // and the main reservoir.
  if (KlubInstalled != 0) {
    UpdateKlubDevice(safetySwitch, 1, static_cast<std::int8_t>(reverser), Shared(Wheelsets[1].WheelSpeedKmh),
                     low(Shared(VigilanceButton1)), low(Shared(VigilanceButton2)), s1.Brake.BrakePipe, main, 1, 1);
  } else {
    // The reverser is shifted from -1..1 to 0..2. Backward has the low byte 255, and 255 + 1 = 256
    // is cut back to 0; neutral gives 1 and forward 2.
    UpdateAlsnDevice(safetySwitch, static_cast<std::uint8_t>(E(3103).Potential == 1 ? 1 : 0),
                     static_cast<std::int8_t>(Shared(CabSignalCode)), static_cast<float>(Shared(SpeedKmh)),
                     static_cast<std::uint8_t>(low(reverser) + 1), low(Shared(VigilanceButton1)),
                     low(Shared(VigilanceButton2)), VigilanceAlarm, CabSignalLamp, s1.Brake.BrakePipe, main, 1, 1);
  }

  UpdateFreightAirDistributor(s1.Brake);

  const float cylinder = VolumePressure(Es5kBrakeCylinder);
  SetVolumePressure(AirVolumeById(Es5kBrakeCylinder1), cylinder);
  SetVolumePressure(AirVolumeById(Es5kBrakeCylinder2), cylinder);

  // Looks at the automatic brake's cylinder alone, so braking with the independent valve does not
  // close this contact.
  SetElementContact(1617112, Shared(s1.Brake.BrakeCylinder.Pressure) > 0.3f);

  if (ElementCarries(25301)) {
    VentChamber(s1.Brake.ReferenceChamber);
    VentChamber(s2.Brake.ReferenceChamber);
  }
}
