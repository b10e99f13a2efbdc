// The driver's (automatic) brake valve with its air sounds, and the independent brake valve.
#include <algorithm>
#include <cmath>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_internal.h"
#include "sim/core/settings.h"
#include "sim/core/sound.h"

using pneumatic_detail::LoadPressure;
using pneumatic_detail::StorePressure;

namespace {

constexpr std::int32_t kSlotCylinderRelease = 14;
constexpr std::int32_t kSlotInlet = 15;
constexpr std::int32_t kSlotOutlet = 16;

// What the relay part did in this call, for the inlet and outlet sounds.
struct RelaySound {
  bool inlet = false;
  bool outlet = false;
  double x = 0;  // the orifice measure of the last follow-up
};

// The relay part: the brake pipe follows the target pressure t, filled from the main reservoir
// (only with the supply open) or vented.
void PipeFollowUp(double t, std::uint8_t supplyOpen, TAirVolume& pipe, TAirVolume& mainReservoir, RelaySound& sound) {
  const double p = LoadPressure(pipe);
  if (p < t) {
    double x = t - p > 0.4 ? 8.0 : (t - p) * 8 / 0.4;
    sound.x = x;
    if (x > 1.1) sound.inlet = true;
    if (x < 1) x = 1;
    if (supplyOpen == 1) FlowBetweenAirVolumes(mainReservoir, pipe, x);
  } else if (p > t) {
    double x = p - t > 0.4 ? 5.0 : (p - t) * 5 / 0.4;
    sound.x = x;
    if (x > 0.5) sound.outlet = true;
    if (x < 0.4) x = 0.4;
    VentAirVolume(pipe, x);
  }
}

// The equalising reservoir's own slow leak in the release and train positions.
void EqualisingLeak(TAirVolume& equalising) {
  const double e = LoadPressure(equalising);
  if (e > 0) StorePressure(equalising, std::max(e - 0.0002, 0.0));
}

}  // namespace

void UpdateDriverBrakeValve(std::uint8_t Position, std::uint8_t PipeCockOpen, std::uint8_t SupplyOpen,
                            std::uint8_t& ValveState, TAirVolume& BrakePipe, TAirVolume& MainReservoir,
                            TAirVolume& Equalising) {
  RelaySound sound;
  const double charging = ChargingPressure;
  const bool pipeCock = PipeCockOpen == 1;
  const bool supply = SupplyOpen == 1;

  switch (Position) {
    case ValveRelease:
      if (pipeCock && supply) {
        FlowBetweenAirVolumes(MainReservoir, BrakePipe, 10);
        PlayBrakeValveSounds(0, LoadPressure(MainReservoir) / 9.0);
      }
      if (supply) FlowBetweenAirVolumes(MainReservoir, Equalising, 2.13);
      EqualisingLeak(Equalising);
      ValveState = 0;
      break;
    case ValveTrain: {
      double e = LoadPressure(Equalising);
      if (e < charging && supply) FlowBetweenAirVolumes(MainReservoir, Equalising, charging - e > 0.1 ? 2.13 : 1.0);
      e = LoadPressure(Equalising);
      const double m = LoadPressure(MainReservoir);
      double t = m < charging && supply ? m : charging;
      if (e > t) t = e;
      // While the equalising reservoir recovers, the pipe is overcharged by its shortfall.
      if (e < charging) t += charging - e;
      if (pipeCock) PipeFollowUp(t, SupplyOpen, BrakePipe, MainReservoir, sound);
      ValveState = 0;
      EqualisingLeak(Equalising);
      PlayBrakeValveSounds(1, 1.0);
      break;
    }
    case ValveLap:
      if (pipeCock) {
        const double e = LoadPressure(Equalising);
        const double b = LoadPressure(BrakePipe);
        if (e - 0.2 > b)
          FlowBetweenAirVolumes(Equalising, BrakePipe, 4.0);
        else if (b < e)
          FlowBetweenAirVolumes(Equalising, BrakePipe, 1.5);
        PipeFollowUp(LoadPressure(Equalising), SupplyOpen, BrakePipe, MainReservoir, sound);
      }
      ValveState = 1;
      PlayBrakeValveSounds(2, 1.0);
      break;
    case ValveLapWithFeed:
      ValveState = 1;
      if (pipeCock) PipeFollowUp(LoadPressure(Equalising), SupplyOpen, BrakePipe, MainReservoir, sound);
      PlayBrakeValveSounds(3, 1.0);
      break;
    case ValveSlowService:
      VentAirVolume(Equalising, 0.75);
      if (pipeCock) PipeFollowUp(LoadPressure(Equalising), SupplyOpen, BrakePipe, MainReservoir, sound);
      ValveState = 2;
      PlayBrakeValveSounds(4, LoadPressure(Equalising) / 9.0);
      break;
    case ValveService:
      VentAirVolume(Equalising, 2.3);
      if (pipeCock) PipeFollowUp(LoadPressure(Equalising), SupplyOpen, BrakePipe, MainReservoir, sound);
      ValveState = 2;
      PlayBrakeValveSounds(5, LoadPressure(Equalising) / 7.0);
      break;
    case ValveEmergency:
      VentAirVolume(Equalising, 4);
      if (pipeCock) {
        VentAirVolume(BrakePipe, 10);
        PipeFollowUp(0, SupplyOpen, BrakePipe, MainReservoir, sound);
        sound.x = 4.0 * LoadPressure(BrakePipe) + 1;
      }
      ValveState = 2;
      PlayBrakeValveSounds(6, LoadPressure(Equalising) / 9.0);
      SetTriggerEventActive(EventKranOverZolotnik, 0);
      break;
    default:
      break;
  }

  SetSlotState(1, kSlotInlet, sound.inlet ? (sound.x - 1) / 30 : 0.0);
  SetSlotState(1, kSlotOutlet, (sound.outlet ? (sound.x - 0.5) / 7 : 0.0) + EpkSoundGain);

  double y = 0;
  if (IndependentValveFlow > 0.1)
    y = IndependentValveFlow / 8.0;
  else if (IndependentValveFlow < -0.1)
    y = -IndependentValveFlow;
  y += LocoSections[1].Brake.ReleaseAmount;
  if (WagonCount > 0 && Wagons.size() > 1) y += Wagons[1].ReleaseAmount / 10;
  RampSlotGain(kSlotCylinderRelease, y / 2, 0.1f);

  // Instructor faults: a reducer that overcharges the equalising reservoir, and a leaking slide valve.
  if (TriggerEventActive(EventKranOverReduktor) != 0 && Position < 3) FlowBetweenAirVolumes(MainReservoir, Equalising, 0.5);
  const std::int16_t zolotnik = TriggerEventActive(EventKranOverZolotnik);
  if (zolotnik > 0) FlowBetweenAirVolumes(MainReservoir, Equalising, 0.5);
  if (zolotnik > 3) SetTriggerEventActive(EventKranOverZolotnik, 0);
}

void UpdateIndependentBrakeValve(std::uint16_t ValveNumber, std::uint8_t Enabled, std::uint8_t Feed, float Target,
                                 TAirVolume& Supply, TAirVolume& Cylinder) {
  IndependentValveFlow = 0;
  if (Enabled != 1) return;
  const double target = Target;
  if (target < LoadPressure(Cylinder)) {
    // The release position of valve 254 opens the full exhaust; otherwise the exhaust narrows
    // as the handle asks for more pressure.
    VentAirVolume(Cylinder, ValveNumber == 254 && target < 0 ? 6.0 : 6.0 - target);
  } else if (Feed == 1 && target - 0.2 > LoadPressure(Cylinder)) {
    FlowBetweenAirVolumes(Supply, Cylinder, 1 + target);
  }
  const double p = LoadPressure(Cylinder);
  IndependentValveFlow = static_cast<float>(target >= 0 ? target - p : -1.2 * p);
}
