// The ChS2K on the simulation thread: the main breaker, pantographs and line voltage, compressors,
// the automatic controller and the motor sound (equipment step); the brake valves, brake pipe,
// safety device, distributor, governor and reservoir leak (air step); fan sound, control voltage,
// cab lamp and pantograph arcing (outputs, every tick); the energy meter and the overcurrent trip
// (once a second); and the hint line.
#include <cmath>
#include <cstddef>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs2k/chs2k.h"
#include "sim/locos/shared/dc_unit_hints.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/electric_air.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// These repeat the slot numbers under which the load put the sounds, so a change has to be made in
// both places.
constexpr int kSlotFans = 19, kSlotBreaker = 20, kSlotCompressor = 22, kSlotMotors = 23, kSlotStep = 26;
constexpr float kTopPosition = 46.0f;

// Exact comparison works because the controller moves in quarters, which a float holds without
// rounding.
bool RunningNotch(float p) {
  return p == 20.0f || p == 34.0f || p == 46.0f;
}

// The controller moves by a quarter step; the step click sounds when the new position's fraction
// is the one given.
float MoveController(float p, float by, float clickFraction) {
  const float next = p + by;
  // Going up with 0.25, the click comes on the first quarter: 3 to 3.25. Going down with 0.25, it
  // comes on the third: 4, 3.75, 3.5, 3.25.
  if (next - std::floor(next) == clickFraction) PlaySlot(kSlotStep, 1.0f);
  return next;
}

void ClearFieldWeakening() {
  float& field = LocoSections[1].FieldWeakeningStep;
  if (Shared(field) > 0) SetShared(field, 0.0f);
}

// Closing needs switch position 2 and the controller at 0; position 0 opens at any controller
// position. Position 1 changes nothing, so the breaker stays as it was, including open after an
// overcurrent trip. The sound plays only when the state really changes.
void StepBreaker(float p) {
  const std::int8_t breakerSwitch = Chs2kMainBreakerSwitch;
  if (breakerSwitch == 2 && p == 0) {
    if (Chs2kMainBreakerOn == 0) PlaySlot(kSlotBreaker, 1.0f);
    Chs2kMainBreakerOn = 1;
  }
  if (breakerSwitch == 0) {
    if (Chs2kMainBreakerOn == 1) PlaySlot(kSlotBreaker, 1.0f);
    Chs2kMainBreakerOn = 0;
  }
}

void StepPantographsAndLine() {
  SetShared(Chs2kPantograph1Target, Chs2kPantograph1Switch == 1 ? 1.0f : 0.0f);
  SetShared(Chs2kPantograph2Target, Chs2kPantograph2Switch == 1 ? 1.0f : 0.0f);
  // The needle is tested, not the switch or its target, so the line voltage appears only once a
  // pantograph's needle has passed 0.9.
  const bool raised = GaugeNeedle(10) > 0.9 || GaugeNeedle(11) > 0.9;
  const double catenary = Shared(CatenaryVoltage);
  // Only a catenary between 1 and 5 counts. At 25 the line voltage stays 0 even with a pantograph
  // up.
  const bool dc = catenary > 1.0 && catenary < 5.0;
  SetShared(LocoSections[1].LineVoltage, raised && dc ? Shared(LineVoltageVolts) / 1000.0f : 0.0f);
}

void StepCompressors() {
  const bool powered = LeadLineVoltage() > 2.0f && Chs2kMainBreakerOn == 1;
  const int governor = Chs2kGovernorContact;
  const int s1 = Chs2kCompressor1Switch, s2 = Chs2kCompressor2Switch;
  if (powered) {
    TAirVolume& main = MainReservoir();
    // Each compressor that is switched on while the governor contact is 1 adds 0.004 per step, so
    // both together add 0.008.
    const float charged = 0.004f * static_cast<float>((s1 * governor == 1 ? 1 : 0) + (s2 * governor == 1 ? 1 : 0));
    if (charged > 0) SetVolumePressure(main, Shared(main.Pressure) + charged);
  }
  const bool sounding = powered && governor * (s1 + s2) > 0;
  SetSlotState(sounding ? 1 : 0, kSlotCompressor, (s1 + s2) / 2.0);
}

// The controller: the EPK key's run-down, an automatic run up, or the handle's single steps.
float StepController(float p) {
  // The latch makes one key press do one job: 0 is free, 1 means a single step is finished, 2
  // means an automatic run has ended. Only handle command 0 clears it.
  const std::int8_t latch = Chs2kControllerLatch;
  // This comes before everything else, so with the EPK key at 0 neither the handle nor the
  // automatic can hold the controller up.
  if (CabControlPosition(Chs2kEpkKeyId) == 0 && p > 0) return MoveController(p, -0.25f, 0.5f);
  if (Chs2kAutoMode == 1 && latch < 2) {
    ClearFieldWeakening();
    // The run pauses while the current is too high: with a setpoint of 400 it waits at 390 or more
    // and goes on when the current falls.
    if (p < kTopPosition && MotorCurrentOf(1) < Chs2kCurrentSetpoint - 10.0f) p = MoveController(p, 0.25f, 0.25f);
    // Starting from 20, the first move gives 20.25, so the run goes on to 34. If the current
    // blocks that move, the run ends at 20. Latch 2 stops a key still held from starting another
    // run.
    if (RunningNotch(p)) {
      Chs2kControllerLatch = 2;
      Chs2kAutoMode = 0;
    }
    return p;
  }
  const std::int8_t handle = Chs2kHandleCommand;
  if (handle == 1 && latch == 0) {
    if (p < kTopPosition) {
      p = MoveController(p, 0.25f, 0.25f);
      const float i1 = MotorCurrentOf(1);
      // Stepping by hand raises the setpoint to the current reached, and a later automatic run
      // uses it. It returns to the default when the controller is at 0.
      if (i1 > Chs2kCurrentSetpoint) Chs2kCurrentSetpoint = i1;
    }
    // A press from 5 passes 5.25, 5.5 and 5.75 and latches at 6. If the key is released at 5.5 the
    // controller stays there, and the next press completes the step.
    if (p == std::floor(p)) Chs2kControllerLatch = 1;
  } else if (handle == 0) {
    Chs2kControllerLatch = 0;
  } else if (handle == -1 && latch == 0) {
    if (p > 0) p = MoveController(p, -0.25f, 0.25f);
    if (p == std::floor(p)) Chs2kControllerLatch = 1;
  }
  return p;
}

// The automatic runs down: to the next lower running notch (or 0), or to 0.
float StepRunDown(float p) {
  const std::int8_t mode = Chs2kAutoMode;
  if ((mode != -1 && mode != -2) || p <= 0) return p;
  ClearFieldWeakening();
  p -= 0.25f;
  // Mode -1 from 30 stops at 20, while mode -2 passes the notches and goes to 0. The mode is not
  // cleared at 0; the next handle key overwrites it.
  if (mode == -1 && (p == 20.0f || p == 34.0f)) Chs2kAutoMode = 0;
  if (p - std::floor(p) == 0.5f) PlaySlot(kSlotStep, 1.0f);
  return p;
}

}  // namespace

void Chs2kStepEquipment() {
  if (!Professional) Chs2kBuildHintLine();
  float p = LeadController();
  StepBreaker(p);
  StepPantographsAndLine();
  StepCompressors();

  // Uses the position from before this step's movement, so traction follows one step after the
  // controller leaves 0.
  SetShared(Bogies[1].TractionEnabled, static_cast<std::int8_t>(p == 0 ? 0 : Chs2kMainBreakerOn.load()));
  if (p == 0) Chs2kCurrentSetpoint = Chs2kDefaultSetpoint;

  p = StepController(p);
  p = StepRunDown(p);
  SetLeadController(p);

  SetSlotState(1, kSlotMotors, MotorCurrentSum(1, 4) / 1500.0);
  SetShared(ChargerRunning, 1);
}

void Chs2kStepPneumatics() {
  StepPassengerLocoAirBrakes(Chs2kEpkKeyId, Shared(Bogies[1].Direction));

  TAirVolume& main = MainReservoir();
  const float pressure = Shared(main.Pressure);
  // Between 7.5 and 9.0 the contact keeps its state: charging that began below 7.5 goes on at 8
  // and ends above 9.
  if (pressure < 7.5f) Chs2kGovernorContact = 1;
  if (pressure > 9.0f) Chs2kGovernorContact = 0;

  const double leaked = pressure - std::sqrt(6e-6 * pressure) * 0.25 * 20.0 / main.Volume;
  // Near zero the root term can exceed the pressure itself. The floor at 0 also keeps the next
  // square root valid.
  SetVolumePressure(main, leaked > 0 ? static_cast<float>(leaked) : 0.0f);
}

void Chs2kStepOutputs() {
  const float line = LeadLineVoltage();
  const std::int8_t fan = Chs2kFanSwitch;
  RampSlotGain(kSlotFans, fan == 1 ? Chs2kMainBreakerOn * line / 5.0 : 0.0, 0.005f);

  // Both fan positions, -1 and 1, count as load: at a line voltage of 3 the result is 56, with the
  // fan off 50.
  SetShared(LocoSections[1].ChargingCurrent, std::abs(fan) * 6.0 * line / 3.0 + 50.0);

  SetCabLamp(CabControlPosition(Chs2kCabLampId), {0.77f, 8.39f, 2.8f, 0.75}, {0.0f, 7.7f, 3.5f, 10.0});

  if (!WeakComputer)
    SetShared(SceneLightsOff, static_cast<std::uint8_t>(PantographArcing(GaugeNeedle(10), GaugeNeedle(11)) ? 1 : 0));
}

void Chs2kStepEverySecond() {
  TLocoSection& s = LocoSections[1];
  const float energy = MotorCurrentSum(1, 6) * Shared(Bogies[1].Setpoint) / 3600000.0f;
  SetShared(s.EnergyLastSecond, energy);
  SetShared(s.EnergyMeter, Shared(s.EnergyMeter) + energy);
  // Checked once a second, so a shorter peak can pass unnoticed. The next equipment step then
  // takes traction away, and closing again needs the controller at 0.
  if (MotorCurrentOf(1) > 900.0f) Chs2kMainBreakerOn = 0;
}

void Chs2kBuildHintLine() {
  BuildDcUnitHintLine({.EpkKeyId = Chs2kEpkKeyId,
                       .FanSwitch = Chs2kFanSwitch,
                       .Compressor1Switch = Chs2kCompressor1Switch,
                       .Compressor2Switch = Chs2kCompressor2Switch,
                       .BreakerClosed = Chs2kMainBreakerOn != 0,
                       .Pantograph1Target = Shared(Chs2kPantograph1Target),
                       .Pantograph2Target = Shared(Chs2kPantograph2Target)},
                      50, " D");
}
