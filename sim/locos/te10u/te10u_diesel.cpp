// The 2TE10U's two diesel generators: each section's diesel cranks, starts and stops from its
// start circuit, turns at the speed of the section's position, and feeds its six traction motors
// through a regulated main generator. Simulation thread, one pass of the equipment step.
#include <array>
#include <atomic>
#include <cstddef>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/diesel_generator.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/te10u/te10u.h"

namespace {

constexpr int kSlotDieselStop = 23;
constexpr int kMotorsPerSection = 6;
constexpr float kIdleRpm = 270.0f;
constexpr float kStartedRpm = 260.0f;  // a cranking diesel has started from here on
constexpr float kCrankStep = 10.0f;    // rpm per pass while cranking
constexpr float kRunDownStep = 5.0f;   // rpm per pass while standing

// One section's data, section 1 or 2.
struct Section {
  int index;  // 0 or 1
  TLocoSection& loco;
  TBogie& bogie;  // the control bogie: generator voltage and reverser
  std::atomic<float>& running;
  std::atomic<float>& rpm;
  float& powerTarget;
  float& currentLimit;
  float& voltageLimit;
  float& current;
  float& dieselPower;
  float& compressorPower;
  float& oilPressure;
};

std::array<Section, 2> Sections() {
  return {Section{0, LocoSections[1], Bogies[1], Te10uDiesel1Running, Te10uDieselRpm1, Te10uPowerTarget1,
                  Te10uCurrentLimit1, Te10uVoltageLimit1, Te10uMotorCurrentSum1, Te10uDieselPower1,
                  Te10uCompressorPower1, Te10uOilPressure1},
          Section{1, LocoSections[2], Bogies[3], Te10uDiesel2Running, Te10uDieselRpm2, Te10uPowerTarget2,
                  Te10uCurrentLimit2, Te10uVoltageLimit2, Te10uMotorCurrentSum2, Te10uDieselPower2,
                  Te10uCompressorPower2, Te10uOilPressure2}};
}

float Position(const Section& s) {
  return orv::Shared(s.loco.ControllerPosition);
}

bool StartCircuitClosed(int section) {
  for (std::uint32_t id : Te10uStartCircuit[section])
    if (ElementFlow(id) != 1) return false;
  return true;
}

// Moves n toward the target by the step, never past it.
float Toward(float n, float target, float step) {
  if (n < target) return n + step > target ? target : n + step;
  if (n > target) return n - step < target ? target : n - step;
  return n;
}

void StepDiesel(const Section& s) {
  const float p = Position(s);
  float n = s.rpm.load(std::memory_order_relaxed);
  if (s.running.load(std::memory_order_relaxed) == 1.0f) {
    n = p == 0 ? kIdleRpm : 42.0f * p + 226.0f;
    if (ElementFlow(Te10uRunHoldingCoil[s.index]) == 0) {
      s.running.store(0.0f, std::memory_order_relaxed);
      // Section 2 stops quietly beside a turning diesel 1 and faintly beside a standing one.
      if (s.index == 0)
        PlaySlot(kSlotDieselStop, 1.0f);
      else if (Te10uDieselRpm1.load(std::memory_order_relaxed) == 0.0f)
        PlaySlot(kSlotDieselStop, 0.2f);
    }
  } else if (StartCircuitClosed(s.index)) {
    n = Toward(n, kIdleRpm, kCrankStep);
    if (n >= kStartedRpm) s.running.store(1.0f, std::memory_order_relaxed);
  } else {
    n = Toward(n, 0.0f, kRunDownStep);
  }
  s.rpm.store(n, std::memory_order_relaxed);
}

}  // namespace

float Te10uGetRegulatorStep(float powerError, float currentError) {
  return M62GetRegulatorStep(powerError, currentError);
}

void Te10uStepDieselGenerators() {
  const std::array<Section, 2> sections = Sections();

  // Limits from the position, zero while the generator is not excited.
  for (const Section& s : sections) {
    const float p = Position(s);
    s.powerTarget = 121.0f * p - 11.0f;
    s.currentLimit = 340.0f * p + 915.0f;
    s.voltageLimit = 34.0f * p + 225.0f;
  }
  for (const Section& s : sections) {
    const auto& coils = Te10uExcitationCoils[s.index];
    const bool excited =
        ElementFlow(coils[0]) != 0 && ElementFlow(coils[1]) != 0 && s.running.load(std::memory_order_relaxed) != 0;
    if (Position(s) == 0 || !excited) {
      s.powerTarget = 0;
      s.currentLimit = 0;
      s.voltageLimit = 0;
      s.bogie.Setpoint = 0;
    }
  }

  // The generator currents of the last pass.
  const int wheelsets = WheelsetCount < MaxWheelsets ? WheelsetCount : MaxWheelsets;
  for (const Section& s : sections) {
    float current = 0;
    for (int k = 1; k <= kMotorsPerSection; ++k) {
      const int i = s.index * kMotorsPerSection + k;
      if (i <= wheelsets) current += Wheelsets[static_cast<std::size_t>(i)].MotorCurrent;
    }
    s.current = current;
  }

  for (const Section& s : sections) StepDiesel(s);

  for (const Section& s : sections) {
    const double n = s.rpm.load(std::memory_order_relaxed);
    s.dieselPower = static_cast<float>(68.0 * n * n * n / (850.0 * 850.0 * 850.0) +
                                       static_cast<double>(s.bogie.Setpoint) * s.current / 1000.0 + s.compressorPower +
                                       35.0 * n / 850.0);
    s.oilPressure = static_cast<float>(0.0026 * n);
  }

  // Field weakening: allowed by the switch from section 1's position 4 for both sections.
  const bool weakening = CabControlPosition(Te10uFieldWeakeningSwitchId) == 1 && Position(sections[0]) >= 4;
  for (const Section& s : sections) {
    float field = orv::Shared(s.loco.FieldWeakeningStep);
    if (weakening)
      StepFieldWeakening(field, s.bogie.Setpoint, s.current);
    else
      field = 1.0f;
    orv::SetShared(s.loco.FieldWeakeningStep, field);
  }

  for (const Section& s : sections)
    StepGeneratorVoltage(s.bogie.Setpoint, s.current, s.powerTarget, s.currentLimit, s.voltageLimit);

  // The motors: wheelsets 1-6 on section 1's generator, the others on section 2's. A motor whose
  // contactor coil carries no current takes none.
  for (int i = 1; i <= wheelsets; ++i) {
    const Section& s = sections[i <= kMotorsPerSection ? 0 : 1];
    const int k = i - s.index * kMotorsPerSection;
    const bool contactor = k <= kMotorsPerSection && ElementFlow(Te10uContactorCoil(s.index + 1, k)) != 0;
    StepDieselTractionMotor(Wheelsets[static_cast<std::size_t>(i)], s.bogie.Setpoint,
                            orv::Shared(s.loco.FieldWeakeningStep), orv::Shared(s.bogie.Direction), contactor);
  }
}
