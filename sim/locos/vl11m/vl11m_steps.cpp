// The VL11M's steps on the simulation thread: the equipment (hint line, main breaker, line
// voltage, traction permission, compressor, machine sounds, then the traction motors), the air
// system, the energy meters once a second, and the outputs of every tick (fans' sound,
// pantographs, their arcing, the cab light).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/dc_unit_hints.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl11m/vl11m.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kSlotFans = 19, kSlotBreaker = 20, kSlotCompressor = 22, kSlotMotors = 23;
// Above this the overcurrent relay opens the main breaker, A (wheelset 1's motor).
constexpr float kTripCurrent = 900.0f;
// A pantograph touches the wire above this raise.
constexpr float kContact = 0.7f;

bool PantographCommanded() {
  return (CabControlPosition(Vl11mPanto1SwitchId) + CabControlPosition(Vl11mPanto2SwitchId)) *
             CabControlPosition(Vl11mPantoMasterId) >
         0;
}

bool CompressorRuns() {
  return Vl11mAvailablePower() > 2.0f &&
         CabControlPosition(Vl11mCompressorSwitchId) * Vl11mCompressorRequest.load(std::memory_order_relaxed) == 1;
}

void StepMainBreaker() {
  std::atomic<std::int8_t>& breaker = Vl11mMainBreaker;
  if (CabControlPosition(Vl11mBreakerOnButtonId) == 1 && Vl11mControllerPos.load(std::memory_order_relaxed) == 0 &&
      CabControlPosition(Vl11mBreakerSwitchId) == 1 && PantographCommanded()) {
    if (breaker.load(std::memory_order_relaxed) == 0) PlaySlot(kSlotBreaker, 0.5f);
    breaker.store(1, std::memory_order_relaxed);
  }
  if (CabControlPosition(Vl11mBreakerSwitchId) == 0 || !PantographCommanded()) {
    if (breaker.load(std::memory_order_relaxed) == 1) PlaySlot(kSlotBreaker, 0.5f);
    breaker.store(0, std::memory_order_relaxed);
  }
  // The relay holds the breaker open, with its sound, for as long as the current stays high.
  if (MotorCurrentOf(1) > kTripCurrent) {
    breaker.store(0, std::memory_order_relaxed);
    PlaySlot(kSlotBreaker, 0.3f);
  }
}

// A raised pantograph feeds the line's voltage; an AC catenary gives none.
void StepLineVoltage() {
  const bool touching = Vl11mPantograph1.load(std::memory_order_relaxed) > kContact ||
                        Vl11mPantograph2.load(std::memory_order_relaxed) > kContact;
  const float volts = Shared(LineVoltageVolts);
  SetShared(LocoSections[1].LineVoltage, touching && volts < 10000.0f ? volts / 1000.0f : 0.0f);
}

void StepTractionPermission() {
  TBogie& b1 = Bogies[1];
  const TLocoSection& s1 = LocoSections[1];
  const bool permitted = Vl11mAvailablePower() > 2.0f && CabControlPosition(Vl11mFanSwitchId) > 0 &&
                         Shared(b1.Direction) != 0 && Shared(s1.ControllerPosition) > 0 &&
                         CabControlPosition(Vl11mSafetySwitchId) == 1 && Shared(s1.Brake.BrakePipe.Pressure) > 3.5f;
  SetShared(b1.TractionEnabled, static_cast<std::int8_t>(permitted ? 1 : 0));
}

// One pantograph toward its command, 1.5 of the remaining way a second, never past it.
void MovePantograph(std::atomic<float>& raised, float target) {
  const float x = raised.load(std::memory_order_relaxed);
  const float d = target - x;
  if (d == 0) return;
  float next = x + d * 1.5f / static_cast<float>(TicksPerSecond);
  if (std::fabs(target - next) > std::fabs(d)) next = target;
  raised.store(next, std::memory_order_relaxed);
}

// A pantograph sparks while it hangs at the contact point with the other one down.
bool Arcing(float p1, float p2) {
  return (std::fabs(p1 - kContact) < 0.01f && p2 < kContact) || (std::fabs(p2 - kContact) < 0.01f && p1 < kContact);
}

}  // namespace

float Vl11mAvailablePower() {
  return static_cast<float>(Vl11mMainBreaker.load(std::memory_order_relaxed)) * Shared(LocoSections[1].LineVoltage);
}

void Vl11mStepEquipment() {
  if (!Professional) Vl11mBuildHintLine();
  StepMainBreaker();
  StepLineVoltage();
  StepTractionPermission();

  if (CompressorRuns()) {
    TAirVolume& main = AirVolumeById(8);
    SetVolumePressure(main, Shared(main.Pressure) + 0.01f);
  }
  SetSlotState(CompressorRuns() ? 1 : 0, kSlotCompressor, 1.0);
  SetSlotState(1, kSlotMotors, MotorCurrentSum(1, 4) / 3000.0);

  Vl11mStepTractionMotors();
}

// Kilowatt-hours of the last second, each section by its own four motors at the common voltage.
void Vl11mStepEverySecond() {
  const float volts = Shared(Bogies[1].Setpoint);
  for (int s = 1; s <= 2; ++s) {
    TLocoSection& section = LocoSections[static_cast<std::size_t>(s)];
    const float energy = MotorCurrentSum(s == 1 ? 1 : 5, 4) * volts / 3600000.0f;
    SetShared(section.EnergyLastSecond, energy);
    SetShared(section.EnergyMeter, Shared(section.EnergyMeter) + energy);
  }
}

void Vl11mStepOutputs() {
  const float power = Vl11mAvailablePower();
  switch (CabControlPosition(Vl11mFanSwitchId)) {
    case 1:
      RampSlotGain(kSlotFans, power / 8.0, 0.02f);
      break;
    case 2:
      RampSlotGain(kSlotFans, power / 4.0, 0.02f);
      break;
    default:
      RampSlotGain(kSlotFans, 0.0, 0.005f);
  }

  const int master = CabControlPosition(Vl11mPantoMasterId);
  MovePantograph(Vl11mPantograph1, static_cast<float>(master * CabControlPosition(Vl11mPanto1SwitchId)));
  MovePantograph(Vl11mPantograph2, static_cast<float>(master * CabControlPosition(Vl11mPanto2SwitchId)));
  if (!WeakComputer) {
    const bool arc =
        Arcing(Vl11mPantograph1.load(std::memory_order_relaxed), Vl11mPantograph2.load(std::memory_order_relaxed));
    SetShared(SceneLightsOff, static_cast<std::uint8_t>(arc ? 1 : 0));
  }

  // The lamps are fed from the control circuits (the batteries' voltage): the instrument
  // backlight dim at 1, the cab lamp bright at 2.
  if (SchemeIsSettled()) {
    const int light = CabControlPosition(Vl11mCabLightSwitchId);
    const double control = Shared(LocoSections[1].BatteryVoltage);
    SetCabLamp(light, {1.25f, 6.83f, 3.27f, control / 100.0}, {0.0f, 6.0f, 3.5f, control / 7.0});
    if (light == 1 || light == 2) SetShared(CabLightColor, std::uint32_t{0xddffff});
  }
}

void Vl11mBuildHintLine() {
  const bool breakerClosed = Vl11mMainBreaker.load(std::memory_order_relaxed) == 1;
  BuildDcUnitHintLine({.EpkKeyId = Vl11mSafetySwitchId,
                       .FanSwitch = CabControlPosition(Vl11mFanSwitchId),
                       .Compressor1Switch = 1,
                       .Compressor2Switch = CabControlPosition(Vl11mCompressorSwitchId),
                       .BreakerClosed = breakerClosed,
                       .BreakerKeys = " Shift+P, K",
                       .PantographKeys = " Shift+U, Shift+O",
                       .PantographsDown = !PantographCommanded()},
                      60, " E");
}

// The air brakes once per step: the independent valve (the locomotive's cylinders follow whichever
// of it and the automatic brake asks for more), the driver's valve, the brake pipe, the safety
// device, the locomotive's own distributor, the governor and the main reservoir's leak.
void Vl11mStepPneumatics() {
  TLocoSection& s1 = LocoSections[1];
  TAirVolume& main = AirVolumeById(8);

  const float independent = Shared(IndependentValvePosition);
  UpdateIndependentBrakeValve(254, 1, 1, std::max(independent, Shared(s1.Brake.BrakeCylinder.Pressure)), main,
                              AirVolumeById(17));

  // The handle's release position vents the distributor's working chamber: the locomotive's
  // automatic brake lets go while the train's stays applied.
  if (independent == -1.0f) {
    TAirVolume& chamber = s1.Brake.WorkingChamber;
    const double p = Shared(chamber.Pressure);
    const double vented = p - std::sqrt(6e-6 * std::max(p, 0.0)) * 25.0 * 20.0 / 6.0;
    SetShared(chamber.Pressure, vented > 0 ? static_cast<float>(vented) : 0.0f);
  }

  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), AirCockOpen(KeyCockId), 1, command, s1.Brake.BrakePipe, main,
                         AirVolumeById(1));
  SetShared(EptCommand, static_cast<std::int8_t>(command));
  SetShared(LocoSections[2].Brake.BrakePipe.Pressure, Shared(s1.Brake.BrakePipe.Pressure));
  StepBrakePipe(AirCockOpen(EndCockId));

  const std::int8_t direction = Shared(Bogies[1].Direction);
  UpdateAlsnDeviceStopCheck(static_cast<std::uint8_t>(CabControlPosition(Vl11mSafetySwitchId)), 1,
                            static_cast<std::int8_t>(Shared(CabSignalCode)), Shared(Wheelsets[1].WheelSpeedKmh),
                            static_cast<std::uint8_t>(direction + 1),
                            static_cast<std::uint8_t>(Shared(VigilanceButton1)),
                            static_cast<std::uint8_t>(Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat,
                            CabSignalLamp, s1.Brake.BrakePipe, main, 1, 1);
  UpdateFreightAirDistributor(s1.Brake);

  const float pressure = Shared(main.Pressure);
  if (pressure < 7.5f) Vl11mCompressorRequest.store(1, std::memory_order_relaxed);
  if (pressure > 9.0f) Vl11mCompressorRequest.store(0, std::memory_order_relaxed);

  const double leaked = pressure - std::sqrt(6e-6 * std::max(pressure, 0.0f)) * 0.25 * 20.0 / 1800.0;
  SetVolumePressure(main, leaked > 0 ? static_cast<float>(leaked) : 0.0f);
}
