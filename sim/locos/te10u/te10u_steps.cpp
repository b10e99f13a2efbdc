// The 2TE10U on the simulation thread. The circuits decide which relays and contactors carry
// current; these steps write the contacts the circuits take from the equipment (oil-pressure
// relays, the controller drum, the brake-pipe pressure switch, the reverser's position contacts,
// the relay that drops now and then at speed), work out each section's position from its
// regulator coils, run both diesel generators and set the sounds, the compressor, the brakes and
// the safety device, the body's shake and the cab light, the temperatures and the fuel.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Train_Phisic.h"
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
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/te10u/te10u.h"
#include "sim/main/receiver_link.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr int kSlotOilPump = 21;
constexpr int kSlotCompressor = 20;
constexpr int kSlotTractionMotor = 30;
// The diesel's sound loops of the positions 0, 3, 6, 9, 12 and 15.
constexpr int kStageSlots[6] = {18, 19, 22, 24, 27, 28};
constexpr float kStageRamp = 0.02f;

constexpr float kRelayClosesAt = 0.7f;  // oil pressure of the oil-pressure relays
constexpr float kRelayOpensBelow = 0.5f;
constexpr float kColdOil = 65.0f;  // below this the diesel is cold
constexpr std::uint32_t kRandomRelayContact = 254112;
constexpr std::uint32_t kBrakePipeSwitchContact = 1853112;
constexpr std::int32_t kMainReservoir = 8;

// The controller drum: which contacts the handle closes at each notch.
struct DrumContact {
  std::uint32_t id;
  bool (*closed)(int notch);
};
constexpr DrumContact kDrum[] = {
    {121418, [](int n) { return n >= 8; }},
    {121419, [](int n) { return (n >= 4 && n <= 7) || n >= 12; }},
    {1214110, [](int n) { return n % 4 == 2 || n % 4 == 3; }},
    {121412, [](int n) { return n >= 1 && n % 2 == 0; }},
    {121417, [](int n) { return n >= 4; }},
    {121411, [](int n) { return n >= 1; }},
    {121413, [](int n) { return n >= 1; }},
    {1214134, [](int n) { return n == 0; }},
    {1214111, [](int n) { return n >= 1 && n <= 11; }},
    {121415, [](int n) { return n >= 2; }},
};

// The Flow of a circuit element taken as a signed number.
int F(std::uint32_t id) {
  return static_cast<std::int8_t>(orv::Shared(ElementById(id).Flow));
}

float Running(int section) {
  return (section == 0 ? Te10uDiesel1Running : Te10uDiesel2Running).load(std::memory_order_relaxed);
}

float Position(int section) {
  return orv::Shared(LocoSections[static_cast<std::size_t>(section + 1)].ControllerPosition);
}

int Notch() {
  return Te10uControllerNotch.load(std::memory_order_relaxed);
}

void SetOilPressureRelays() {
  const float pressures[2] = {Te10uOilPressure1, Te10uOilPressure2};
  for (int s = 0; s < 2; ++s) {
    if (pressures[s] >= kRelayClosesAt) SetElementContact(Te10uOilPressureContact[s], true);
    if (pressures[s] < kRelayOpensBelow) SetElementContact(Te10uOilPressureContact[s], false);
  }
}

void SetSectionPositions() {
  const int notch = Notch();
  for (int s = 0; s < 2; ++s) {
    float p = 0;
    if (notch >= 1) {
      const auto& c = Te10uRegulatorCoils[s];
      p = static_cast<float>(2 * F(c[0]) + 4 * F(c[1]) + 8 * F(c[2]) - F(c[3]) + 1) * Running(s);
    }
    orv::SetShared(LocoSections[static_cast<std::size_t>(s + 1)].ControllerPosition, p);
  }
}

void SetDieselSounds() {
  for (int k = 0; k < 6; ++k) {
    double gain = 0;
    for (int s = 0; s < 2; ++s) {
      const double distance = std::fabs(static_cast<double>(Position(s)) - 3.0 * k);
      double g = distance < 3.0 ? (1.0 - distance / 3.0) * Running(s) : 0.0;
      if (s == 1) g /= 3.0;  // the farther section
      if (g > gain) gain = g;
    }
    RampSlotGain(kStageSlots[k], gain, kStageRamp);
  }
}

void StepCompressors() {
  const std::int8_t on = Te10uCompressorOn.load(std::memory_order_relaxed);
  SetSlotState(static_cast<std::int32_t>(Running(0)) * on, kSlotCompressor, 0.5);
  const std::atomic<float>* rpm[2] = {&Te10uDieselRpm1, &Te10uDieselRpm2};
  float* power[2] = {&Te10uCompressorPower1, &Te10uCompressorPower2};
  TAirVolume& mainReservoir = AirVolumeById(kMainReservoir);
  for (int s = 0; s < 2; ++s) {
    if (static_cast<float>(on) * Running(s) == 1.0f) {
      // Per pass of the step, not per second.
      const float gain = 0.001837f + 0.0001615f * Position(s);
      SetVolumePressure(mainReservoir, orv::Shared(mainReservoir.Pressure) + gain);
      *power[s] = 45.0f * rpm[s]->load(std::memory_order_relaxed) / 850.0f;
    } else {
      *power[s] = 0;
    }
  }
}

// Specific fuel consumption, kg per kWh, at the diesel power P (kW).
double SpecificConsumption(double p) {
  if (p >= 285.0) return (((7.548e-14 * p - 3.856e-10) * p + 7.088e-7) * p - 5.436e-4) * p + 0.4487869;
  if (p > 0) return 4.439 * std::pow(p, -0.4529777);
  return 0.0;
}

void SetReversers() {
  for (int s = 0; s < 2; ++s) {
    TBogie& bogie = Bogies[s == 0 ? 1 : 3];
    if (F(Te10uReverserCoils[s][0]) == 1) orv::SetShared(bogie.Direction, std::int8_t{1});
    if (F(Te10uReverserCoils[s][1]) == 1) orv::SetShared(bogie.Direction, std::int8_t{-1});
    const std::int8_t direction = orv::Shared(bogie.Direction);
    if (direction == 1 || direction == -1) {
      SetElementContact(Te10uReverserContacts[s][0], direction == 1);
      SetElementContact(Te10uReverserContacts[s][1], direction == -1);
    }
  }
}

}  // namespace

double Te10uFuelRate(double power) {
  return SpecificConsumption(power) * power / 3600.0;
}

void Te10uSetDrumContacts(int notch) {
  for (const DrumContact& c : kDrum) SetElementContact(c.id, c.closed(notch));
}

void Te10uBuildHintLine() {
  const auto entry = [](int n) -> const std::string& { return LangText[static_cast<std::size_t>(n)]; };
  const bool coldOil = Te10uOilTemperature1 < kColdOil || Te10uOilTemperature2 < kColdOil;
  std::string line = entry(160);
  if (coldOil && Notch() > 4) line = entry(130) + " D";
  if (orv::Shared(IndependentValvePosition) > 0) line = entry(161);
  if (orv::Shared(CabSignalLamp) == 3) line = entry(163);
  if (CabControlPosition(Te10uControlSwitchUId) == 0) line = entry(131) + " Shift+U";
  if (CabControlPosition(Te10uControlSwitchYId) == 0) line = entry(131) + " Shift+Y";
  if (CabControlPosition(SafetySwitchControlId) == 0) line = entry(164) + " Shift+N";
  if (AirCockOpen(1) == 0) line = entry(167) + " Shift+L";
  if (Running(0) == 0) line = "1 " + entry(188) + " Shift+O, J";
  if (Running(1) == 0) line = "2 " + entry(188) + " Shift+P, K ";
  if (CabControlPosition(Te10uReverserHandleId) == 0) line = entry(162) + " W";
  HintLine.Set(line);
  BuildCommonHints(50, " D", 0, static_cast<float>(Notch()));
}

void Te10uStepEquipment() {
  SetOilPressureRelays();
  Te10uSetDrumContacts(Notch());
  if (!Professional) Te10uBuildHintLine();
  SetSectionPositions();
  Te10uStepDieselGenerators();
  SetDieselSounds();

  // The oil pump of section 1 at full gain, that of section 2 faintly when only it runs.
  if (F(141501) == 0)
    SetSlotState(F(141502), kSlotOilPump, 0.1);
  else
    SetSlotState(F(141501), kSlotOilPump, 1.0);

  StepCompressors();
  StepDieselWhistleAndHorn(ReceiverPresent.load(std::memory_order_relaxed) == 0);

  if (Te10uMotorCurrentSum1 > 100 && orv::Shared(SpeedKmh) > 10)
    SetSlotState(1, kSlotTractionMotor, Te10uMotorCurrentSum1 / 20000.0);
  else
    SetSlotState(0, kSlotTractionMotor, 0);
}

void Te10uStepEverySecond() {
  // A relay of the control circuits drops for a second now and then at speed.
  const bool drop = orv::Shared(SpeedKmh) > 50 && Random(2000) == 13;
  SetElementContact(kRandomRelayContact, !drop);
  // Now and then, in a professional run, a breaker trips: the driver finds it open on its panel.
  // The last breaker (section 2's picture without a circuit) is never chosen.
  TripRandomBreaker(2000, BreakerCount - 1);

  const float brakePipe = orv::Shared(LocoSections[1].Brake.BrakePipe.Pressure);
  if (brakePipe < 3.0f) SetElementContact(kBrakePipeSwitchContact, true);
  if (brakePipe > 5.0f) SetElementContact(kBrakePipeSwitchContact, false);

  SetReversers();

  float* oil[2] = {&Te10uOilTemperature1, &Te10uOilTemperature2};
  float* water[2] = {&Te10uWaterTemperature1, &Te10uWaterTemperature2};
  const float power[2] = {Te10uDieselPower1, Te10uDieselPower2};
  const int safety = CabControlPosition(SafetySwitchControlId);
  for (int s = 0; s < 2; ++s) {
    TLocoSection& section = LocoSections[static_cast<std::size_t>(s + 1)];
    UpdateDieselTemperatures(*oil[s], *water[s], orv::Shared(section.EnergyLastSecond));
    const auto traction = static_cast<std::uint32_t>(static_cast<float>(safety) * Running(s));
    for (int k = 1; k <= 6; ++k) {
      const int i = s * 6 + k;
      if (i <= WheelsetCount && i <= MaxWheelsets) orv::SetShared(Wheelsets[static_cast<std::size_t>(i)].Id, traction);
    }
  }
  for (int s = 0; s < 2; ++s) {
    TLocoSection& section = LocoSections[static_cast<std::size_t>(s + 1)];
    const auto rate = static_cast<float>(Te10uFuelRate(power[s]));
    orv::SetShared(section.EnergyLastSecond, rate);
    orv::SetShared(section.EnergyMeter, orv::Shared(section.EnergyMeter) + rate);
  }
}

void Te10uStepPneumatics() {
  TLocoSection& s = LocoSections[1];
  StepDieselBrakeValves();
  orv::SetShared(LocoSections[2].Brake.BrakePipe.Pressure, orv::Shared(s.Brake.BrakePipe.Pressure));
  StepDieselSafetyDevice(CabControlPosition(Te10uReverserHandleId));
  // The electro-pneumatic brake works while it is switched on and '/' is not held.
  UpdatePassengerAirDistributor(static_cast<std::int8_t>(orv::Shared(EptPower) - orv::Shared(ReleaseKeyHeld)),
                                orv::Shared(EptCommand), s.Brake, 1.3f);
  FeedBogieBrakeCylinders();
  Te10uCompressorOn.store(
      CompressorGovernor(Te10uCompressorOn.load(std::memory_order_relaxed), VolumePressure(kMainReservoir)),
      std::memory_order_relaxed);
}

void Te10uStepOutputs() {
  TLocoSection& s = LocoSections[1];
  const float rpm = Te10uDieselRpm1.load(std::memory_order_relaxed);
  // The body shakes while diesel 1 cranks, and while it runs cold.
  if (rpm > 1.0f && rpm < 260.0f) s.ShakeOffset += (Random(3) - 1) / (50.0 + rpm);
  const float oil = Te10uOilTemperature1;
  if (Running(0) == 1.0f && oil < kColdOil)
    s.ShakeOffset += (Random(2) - 1) * 0.01 * (kColdOil - oil) *
                     (std::sqrt(std::fabs(static_cast<double>(Position(0)))) + 1.0 +
                      Te10uCompressorOn.load(std::memory_order_relaxed)) /
                     100.0;
  if (SchemeIsSettled())
    orv::SetShared(CabLightIntensity,
                   CabControlPosition(CabLightSwitchId) * 0.75 * orv::Shared(s.BatteryVoltage) / 55.0);
}
