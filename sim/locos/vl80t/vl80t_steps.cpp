// The VL80T's steps: the air system (one pass of step B), the once-a-second step (step A) and the
// output step (step C).
#include <cmath>
#include <cstdint>

#include "sim/core/LPTIO.h"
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
#include "sim/locos/shared/electric_air.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl80t/vl80t.h"
#include "sim/main/lighting.h"
#include "sim/main/receiver_link.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

std::int8_t ControlPosition(std::uint32_t id) {
  return Shared(CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position);
}

constexpr std::int32_t kSlotTransformer = 20;

void StepEnergyMeter(TLocoSection& s, std::size_t firstWheelset) {
  float power = 0;
  for (std::size_t k = firstWheelset; k < firstWheelset + 4 && k < Wheelsets.size(); ++k)
    power += Shared(Wheelsets[k].MotorPower);
  const float increment = power / 3600.0f;
  SetShared(s.EnergyLastSecond, increment);
  SetShared(s.EnergyMeter, Shared(s.EnergyMeter) + increment);
}

// The slot-24 machines hold their contact once the section's auxiliary supply carries current and
// let it go when they carry none themselves.
void StepSplitterLatch(std::uint32_t machine, std::uint32_t supply) {
  if (E(machine).Flow == 0) SetElementContact(machine, false);
  if (static_cast<std::int8_t>(E(supply).Flow) > 0) SetElementContact(machine, true);
}

// The reverser contacts of one bogie: the first group closed forward, the second backward; a
// bogie in neutral keeps them as they are.
struct ReverserIds {
  std::size_t bogie;
  std::uint32_t forward[4], backward[4];
};
constexpr ReverserIds kReversers[] = {
    {1, {631112, 631156, 631134, 631178}, {632112, 632134, 632156, 632178}},
    {2, {641112, 641156, 641134, 641178}, {642112, 642134, 642156, 642178}},
    {3, {641212, 641256, 641234, 641278}, {642212, 642234, 642256, 642278}},
    {4, {631212, 631256, 631234, 631278}, {632212, 632234, 632256, 632278}},
};

void StepReversers() {
  for (const ReverserIds& r : kReversers) {
    if (r.bogie >= Bogies.size()) continue;
    const std::int8_t d = Shared(Bogies[r.bogie].Direction);
    if (d != 1 && d != -1) continue;
    for (std::uint32_t id : r.forward) SetElementContact(id, d == 1);
    for (std::uint32_t id : r.backward) SetElementContact(id, d == -1);
  }
}

void SetCabLight(double intensity, float x, float y, float z) {
  SetShared(CabLightIntensity, intensity);
  SetShared(CabLightX, x);
  SetShared(CabLightY, y);
  SetShared(CabLightZ, z);
}

}  // namespace

void Vl80tStepPneumatics() {
  // While the driver's desk is scanned the brake system stands still, its cylinder empty.
  if (Shared(PanelScanEnabled) == 1) {
    SetShared(AirVolumeById(17).Pressure, 0.0f);
    return;
  }
  TLocoSection& s1 = LocoSections[1];
  TLocoSection& s2 = LocoSections[2];

  // The brake valves and one brake pipe for both sections; the release position of the
  // independent valve empties section 1's distributor cylinder, slower in the equipped variant.
  StepTwoSectionBrakeValves(EquipmentVariant == 1 ? 4.0 : 10.0);

  // The safety device: the integrated one on the locomotive with it (number 1155), with the trip
  // of the automatic-stop valve while it is switched off, or the device with the start check.
  const std::uint8_t safetySwitch = static_cast<std::uint8_t>(ControlPosition(1505));
  const float speed = Shared(Wheelsets[1].WheelSpeedKmh);
  if (KlubInstalled != 0) {
    UpdateKlubDevice(safetySwitch, 1, ControlPosition(1212), speed, static_cast<std::uint8_t>(Shared(VigilanceButton1)),
                     static_cast<std::uint8_t>(Shared(VigilanceButton2)), s1.Brake.BrakePipe, AirVolumeById(8),
                     AirCockOpen(41), AirCockOpen(51));
    CheckKonTrip(safetySwitch, 1, Shared(AirVolumeById(17).Pressure), std::fabs(speed));
  } else {
    UpdateAlsnDeviceStartCheck(safetySwitch, 1, static_cast<std::int8_t>(Shared(CabSignalCode)), speed,
                               ControlPosition(1214), static_cast<std::uint8_t>(Shared(VigilanceButton1)),
                               static_cast<std::uint8_t>(Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat,
                               CabSignalLamp, s1.Brake.BrakePipe, AirVolumeById(8), AirCockById(41), AirCockById(51));
  }

  // The air distributors of both sections: passenger ones with the electro-pneumatic brake in the
  // equipped variant, freight ones otherwise.
  StepSectionDistributor(s1.Brake, EquipmentVariant == 1);
  StepSectionDistributor(s2.Brake, EquipmentVariant == 1);

  VentMainReservoir();
}

void Vl80tStepEverySecond() {
  StepEnergyMeter(LocoSections[1], 1);
  StepEnergyMeter(LocoSections[2], 5);

  // The compressor governor: on below 7.5 bar, off above 9.0.
  TAirVolume& main = AirVolumeById(8);
  const float p = Shared(main.Pressure);
  if (p < 7.5f) SetElementContact(230112, true), SetElementContact(230212, true);
  if (p > 9.0f) SetElementContact(230112, false), SetElementContact(230212, false);

  SetElementContact(131, Shared(LocoSections[1].LineVoltage) > 12.0f);
  SetElementContact(132, Shared(LocoSections[2].LineVoltage) > 12.0f);

  StepSplitterLatch(231801, 1831);
  StepSplitterLatch(231802, 1832);

  // The compressors fill the main reservoir; a desk on the receiver keeps it charged.
  if (ReceiverPresent.load(std::memory_order_acquire) == 0) {
    constexpr long double kCompressorStep = 1.0L / 45.0L;
    for (std::uint32_t compressor : {141201u, 141202u})
      if (E(compressor).Potential == 1)
        SetShared(main.Pressure, static_cast<float>(static_cast<long double>(Shared(main.Pressure)) + kCompressorStep));
  } else {
    SetShared(main.Pressure, 9.0f);
  }

  SetElementContact(395112, Shared(BrakeValvePosition) < 6);
  const TWagon& brake = LocoSections[1].Brake;
  SetElementContact(258112, Shared(brake.DischargeChamber.Pressure) > 1.2f);
  SetElementContact(258134, Shared(brake.BrakeCylinder.Pressure) < 0.6f);

  SetSlotState(E(131).Flow, kSlotTransformer, 0.35);

  StepReversers();
  SetShared(ScreenDimLevel, static_cast<std::uint8_t>(E(15521).Potential));

  // The "ept_down" event breaks the train line while it is active; without the contact in the
  // circuits the write would land on the placeholder record every unknown id reads.
  if (EquipmentVariant == 1 && ElementDeclared(819412))
    E(819412).Contact = static_cast<std::uint8_t>(1 - static_cast<std::uint8_t>(TriggerEventActive(EventEptDown)));

  TripRandomBreaker();
}

void Vl80tStepOutputs() {
  if (SchemeIsSettled()) {
    // Every machine of section 1 that is starting dims the light.
    const auto& r = Vl80tAuxStart;
    const double h = Fraction(r[1]) + Fraction(r[3]) + Fraction(r[5]) + Fraction(r[7]) + Fraction(r[9]);
    const double v = Shared(LocoSections[1].BatteryVoltage);
    if (E(33101).Flow == 1)
      SetCabLight(v / (3.0 * h + 6.0), 0.0f, 6.2f, 4.2f);
    else if (E(37401).Flow == 1)
      SetCabLight(v / (15.0 * h + 50.0), 1.27f, 6.7f, 3.6f);
    else
      SetShared(CabLightIntensity, 0.0);
  }
  if (!WeakComputer) SetShared(SceneLightsOff, static_cast<std::uint8_t>(PantographArcing() ? 1 : 0));
}
