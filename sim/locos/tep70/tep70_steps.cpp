// The TEP70 on the simulation thread: the equipment step (the diesel's lag behind the controller,
// its sound loops, compressor, priming pump, stop, whistle and horn, load gauge), the pneumatic
// step with the passenger brake and the safety device, the once-a-second start and run-up with
// the traction contactors and the fuel, the outputs of every tick and the hint line.
#include <cmath>
#include <cstddef>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/tep70/tep70.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr int kSlotDiesel4 = 18;  // the diesel under load
constexpr int kSlotPriming = 21;
constexpr int kSlotDieselStart = 22;
constexpr int kSlotTurbo = 24;
constexpr int kSlotDiesel0 = 27;  // idle

constexpr float kPrimedTime = 13.0f;  // the diesel starts at the next second after this
constexpr float kPrimingEnd = 14.0f;  // the pump stops once its time passes this

float Level() {
  return orv::Shared(Tep70DieselLevel);
}
void SetLevel(float level) {
  orv::SetShared(Tep70DieselLevel, level);
}

// The diesel follows the controller with a time constant of a second, never past it.
void FollowController(float p) {
  float& x = Tep70DieselSpeedPosition;
  const float d = p - x;
  if (d == 0) return;
  float next = x + d * 1.0f / static_cast<float>(TicksPerSecond);
  if (std::fabs(p - next) > std::fabs(d)) next = p;
  x = next;
}

// The idle loop fades out and the loaded loop in over the first five positions the diesel
// follows; above five the turbo joins (SetSlotState plays a gain above 1 at 1).
void StepDieselLoops(float p, int running) {
  const float x = Tep70DieselSpeedPosition;
  SetSlotState(running, kSlotDiesel0, p == 0 ? 1.0 : 1.0 - x / 5.0);
  if (x > 5)
    SetSlotState(running, kSlotDiesel4, 1.0 - x / 5.0);
  else if (x > 0)
    SetSlotState(running, kSlotDiesel4, x / 5.0);
  else
    SetSlotState(0, kSlotDiesel4, 1.0);
  if (x > 5)
    SetSlotState(running, kSlotTurbo, (x - 5.0) / 15.0);
  else
    SetSlotState(0, kSlotTurbo, 1.0);
}

// The priming pump runs once the start button has begun it, while the diesel stands; its sound
// is asked off in every other pass, so that each priming sounds anew.
void StepPriming() {
  const bool begun = Tep70FuelPumpTime > 0 || CabControlPosition(DieselStartButtonId) == 1;
  if (CabControlPosition(FuelPumpSwitchId) == 1 && Tep70FuelPumpTime <= kPrimingEnd && Level() == 0 && begun) {
    SetSlotState(1, kSlotPriming, 1.0);
    Tep70FuelPumpTime += 0.1f;
  } else {
    SetSlotState(0, kSlotPriming, 1.0);
  }
}

}  // namespace

double Tep70SpecificFuelConsumption(double p) {
  static constexpr double kCoefficients[] = {-8.050554e-29, 1.0812647e-24, -6.190631e-21, 1.9726477e-17, -3.8319364e-14,
                                             4.6752502e-11, -3.5677158e-8, 1.6611098e-5,  -0.0046401,    0.9989331};
  double g = 0;
  for (const double c : kCoefficients) g = g * p + c;
  // The curve turns negative a little above the top notch's power: fuel never counts backwards.
  return g > 0 ? g : 0.0;
}

void Tep70BuildHintLine() {
  BuildDieselHintLine(Level());
}

void Tep70StepEquipment() {
  if (!Professional) Tep70BuildHintLine();
  const float p = LeadController();
  FollowController(p);

  // The loops sound only while the diesel runs fully.
  const int running = static_cast<int>(Level());
  StepDieselLoops(p, running);
  StepDieselCompressor(running, Tep70CompressorOn.load(std::memory_order_relaxed), Level());
  StepPriming();
  SetLevel(StopDieselWithPumpSwitch(Level()));
  StepDieselWhistleAndHorn();

  orv::SetShared(Tep70LoadGaugeValue, Wheelsets[1].TractionForce * 6.0f * 35.0f / 1000.0f);
}

void Tep70StepEverySecond() {
  float level = Level();
  if (Tep70FuelPumpTime > kPrimedTime) {
    if (level == 0) PlaySlot(kSlotDieselStart, 1.0f);
    level = 0.2f;
    Tep70FuelPumpTime = 0;
  }
  if (level > 0 && level < 1.0f) level += 0.2f;
  if (CabControlPosition(FuelPumpSwitchId) == 0) level = 0;
  SetLevel(level);

  SetDieselTractionContactors(level);

  // Fuel, kg a second, from the generator power of the last force calculation.
  TLocoSection& s = LocoSections[1];
  const double power = orv::Shared(s.DieselPower);
  double rate = 0;
  if (level == 1.0f) rate = power != 0 ? Tep70SpecificFuelConsumption(power) * power / 3600.0 : 0.0067;
  orv::SetShared(s.EnergyLastSecond, static_cast<float>(rate));
  orv::SetShared(s.EnergyMeter, static_cast<float>(orv::Shared(s.EnergyMeter) + rate));
}

void Tep70StepOutputs() {
  StepDieselOutputs(Level(), 5.0 * Tep70FuelPumpTime);
}

void Tep70StepPneumatics() {
  TLocoSection& s = LocoSections[1];
  StepDieselBrakeValves();
  if (KlubInstalled != 0) {
    // The integrated device takes the reverser as it stands: -1, 0 or 1.
    UpdateKlubDevice(
        static_cast<std::uint8_t>(CabControlPosition(SafetySwitchControlId)), 1, orv::Shared(Bogies[1].Direction),
        std::fabs(orv::Shared(Wheelsets[1].WheelSpeedKmh)), static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
        static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), s.Brake.BrakePipe, AirVolumeById(8), 1, 1);
  } else {
    StepDieselSafetyDevice();
  }
  // The electro-pneumatic brake works while it is switched on and '/' is not held.
  UpdatePassengerAirDistributor(static_cast<std::int8_t>(EptPower - ReleaseKeyHeld), EptCommand, s.Brake, 1.3f);
  FeedBogieBrakeCylinders();
  Tep70CompressorOn.store(
      CompressorGovernor(Tep70CompressorOn.load(std::memory_order_relaxed), orv::Shared(AirVolumeById(8).Pressure)),
      std::memory_order_relaxed);
}
