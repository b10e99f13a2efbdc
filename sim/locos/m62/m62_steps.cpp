// The M62 on the simulation thread: the diesel and generator model, the equipment step (sounds,
// compressor, fuel pump, stop, whistle and horn), the pneumatic step, the once-a-second start
// and run-up with the traction contactors, the outputs of every tick and the hint line.
#include <cstddef>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/m62/m62.h"
#include "sim/locos/shared/diesel_generator.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr int kSlotDiesel1 = 18;  // notches 1-5
constexpr int kSlotDiesel2 = 19;  // notches 6-10
constexpr int kSlotFuelPump = 21;
constexpr int kSlotDieselStart = 22;
constexpr int kSlotDiesel3 = 24;  // notches 11-15
constexpr int kSlotDiesel0 = 27;  // idle

constexpr int kMotorCount = 6;

float Level() {
  return M62DieselLevel.load(std::memory_order_relaxed);
}
void SetLevel(float level) {
  M62DieselLevel.store(level, std::memory_order_relaxed);
}
bool DeskMode() {
  return orv::Shared(PanelScanEnabled) != 0;
}

}  // namespace

void M62StepDieselGenerator() {
  TLocoSection& section = LocoSections[1];
  TBogie& bogie = Bogies[1];
  const float p = LeadController();
  const float level = Level();

  M62PowerTarget = 73.0f * p + 137.0f;
  float rpm = p == 0 ? 400.0f : 25.0f * p + 375.0f;
  // Fuel per hour from the power the notch asks for, before traction-off zeroes the target.
  float fuelRate = static_cast<float>((0.2293745 * M62PowerTarget + 48.1112394) / 3600.0);
  M62CurrentLimit = 340.0f * p + 915.0f;
  M62VoltageLimit = 28.0f * p + 147.0f;

  const int excitation = CabControlPosition(TractionSwitchId) * CabControlPosition(SafetySwitchControlId);
  if (p == 0 || excitation == 0 || level == 0) {
    M62PowerTarget = 0;
    M62CurrentLimit = 0;
    M62VoltageLimit = 0;
    bogie.Setpoint = 0;
  }
  if (level == 0) {
    rpm = 0;
    fuelRate = 0;
  }
  M62DieselRpm.store(rpm, std::memory_order_relaxed);
  orv::SetShared(section.EnergyLastSecond, fuelRate);

  float current = 0;
  for (int k = 1; k <= kMotorCount && k <= WheelsetCount; ++k)
    current += Wheelsets[static_cast<std::size_t>(k)].MotorCurrent;
  M62MotorCurrentSum = current;

  float field = section.FieldWeakeningStep;
  if (CabControlPosition(M62FieldWeakeningSwitchId) == 1 && p >= 4)
    StepFieldWeakening(field, bogie.Setpoint, current);
  else
    field = 1.0f;
  orv::SetShared(section.FieldWeakeningStep, field);

  StepGeneratorVoltage(bogie.Setpoint, current, M62PowerTarget, M62CurrentLimit, M62VoltageLimit);

  // A motor carries current only through its closed traction contactor (the wheelset's Id, closed
  // once a second with the diesel running and both switches on, or by the desk's isolation
  // switches): the generator is already excited while the diesel runs up, and an isolated motor
  // must not pull.
  const std::int8_t direction = orv::Shared(bogie.Direction);
  for (int k = 1; k <= WheelsetCount; ++k) {
    TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    StepDieselTractionMotor(w, bogie.Setpoint, field, direction, orv::Shared(w.Id) != 0);
  }
}

void M62BuildHintLine() {
  BuildDieselHintLine(Level());
}

void M62StepEquipment() {
  if (!Professional) M62BuildHintLine();
  M62StepDieselGenerator();

  // The loops sound only while the diesel runs fully.
  const int running = static_cast<int>(Level());
  if (DeskMode()) {
    for (int slot : {kSlotDiesel1, kSlotDiesel2, kSlotDiesel3}) SetSlotState(running, slot, 1.0);
    return;
  }

  const float p = LeadController();
  const double gain = 0.5 / (16.0 - p) + 0.5;
  const auto loop = [&](int slot, bool on, double onGain) {
    if (on)
      SetSlotState(running, slot, onGain);
    else
      SetSlotState(0, slot, 1.0);
  };
  loop(kSlotDiesel0, p == 0, 1.0);
  loop(kSlotDiesel1, p > 0 && p <= 5, gain);
  loop(kSlotDiesel2, p > 5 && p <= 10, gain);
  loop(kSlotDiesel3, p > 10, gain);

  StepDieselCompressor(running, M62CompressorOn.load(std::memory_order_relaxed), Level());

  const std::int8_t fuelPump = CabControlPosition(FuelPumpSwitchId);
  if (fuelPump == 1 && M62FuelPumpTime <= 10.0f && Level() == 0) {
    SetSlotState(1, kSlotFuelPump, 1.0);
    M62FuelPumpTime += 0.1f;
  } else {
    SetSlotState(0, kSlotFuelPump, 1.0);
  }

  SetLevel(StopDieselWithPumpSwitch(Level()));
  StepDieselWhistleAndHorn();
}

void M62StepEverySecond() {
  if (DeskMode()) return;
  float level = Level();
  if (M62FuelPumpTime > 9.0f && CabControlPosition(DieselStartButtonId) == 1) {
    if (level == 0) PlaySlot(kSlotDieselStart, 1.0f);
    level = 0.2f;
    M62FuelPumpTime = 0;
  }
  if (level > 0 && level < 1.0f) level += 0.2f;
  if (CabControlPosition(FuelPumpSwitchId) == 0) level = 0;
  SetLevel(level);

  SetDieselTractionContactors(level);
}

void M62StepOutputs() {
  StepDieselOutputs(Level());
}

void M62StepPneumatics() {
  if (DeskMode()) return;
  StepDieselBrakeValves();
  StepDieselSafetyDevice();
  UpdateFreightAirDistributor(LocoSections[1].Brake);
  FeedBogieBrakeCylinders();
  M62CompressorOn.store(
      CompressorGovernor(M62CompressorOn.load(std::memory_order_relaxed), orv::Shared(AirVolumeById(8).Pressure)),
      std::memory_order_relaxed);
}
