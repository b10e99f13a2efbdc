// The ChS4T's air system: what the load declares (cocks, volumes with their pressure switches,
// solenoid valves, gauges, the plan's pressure lines) and the pneumatic step of every pass.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "sim/locos/shared/chs4_family_steps.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

struct VolumeRow {
  std::int32_t Id;
  float Volume;
  float Pressure;
  float SwitchPressure;     // 0: none
  float SwitchOffPressure;  // 0: none
  std::uint32_t SwitchElement;
};
constexpr VolumeRow kVolumes[] = {
    {377, 5, 0, 3.8f, 0, 37712},  // the brake pipe's copy
    {902, 1000, 9.0f, 0, 0, 0},   // main reservoir
    {915, 5, 0, 0.6f, 0, 36412},  // follows the locomotive's brake cylinder
    {9352, 30, 0, 0, 0, 0},      {9322, 30, 0, 0, 0, 0},        {9041, 120, 8.0f, 0, 0, 0},
    {9042, 120, 8.0f, 0, 0, 0},  {9381, 10, 0, 0, 0.6f, 36012},  // independent brake line: closed below 0.6
    {9111, 30, 3.0f, 0, 0, 0},   {9116, 30, 3.0f, 0, 0, 0},     {937, 5, 0, 0, 0, 0},
    {910, 5, 0, 0, 0, 0},        {903, 120, 5.0f, 0, 0, 0},     {906, 120, 8.0f, 6.9f, 0, 63},  // main-switch reservoir
    {808, 5, 0, 0, 0, 0},        {9171, 50, 8.0f, 0, 0, 0},     {9091, 20, 5.0f, 0, 0, 0},
    {6, 3, 0, 2.0f, 0, 6},  // the main switch's cylinder closes the switch
    {9391, 5, 0, 0, 0, 0},       {9392, 5, 0, 0, 0, 0},         {350, 1, 0, 3.0f, 0, 35012},
};

struct LineRow {
  std::int32_t Volume;
  TEngineColor Color;
  std::uint16_t X1, Y1, X2, Y2;
  std::int16_t Width;
  float FullScale;
};
constexpr TEngineColor kRed = 0x0000ff, kBlue = 0xff5500, kYellow = 0x00dddd;
constexpr LineRow kLines[] = {
    {377, kRed, 47, 421, 1192, 421, 3, 6},        {377, kRed, 1015, 379, 1015, 420, 3, 6},
    {377, kRed, 105, 293, 105, 420, 3, 6},        {377, kRed, 143, 319, 143, 420, 3, 6},
    {902, kBlue, 47, 415, 1192, 415, 3, 10},      {902, kBlue, 1007, 379, 1007, 415, 3, 10},
    {902, kBlue, 97, 293, 97, 415, 3, 10},        {902, kBlue, 154, 319, 154, 415, 2, 10},
    {9111, kYellow, 211, 442, 231, 442, 20, 6},   {9111, kYellow, 231, 442, 241, 442, 2, 6},
    {9111, kYellow, 241, 442, 241, 405, 2, 6},    {9111, kYellow, 360, 442, 380, 442, 20, 6},
    {9111, kYellow, 380, 442, 390, 442, 2, 6},    {9111, kYellow, 390, 442, 390, 405, 2, 6},
    {9111, kYellow, 506, 442, 526, 442, 20, 6},   {9111, kYellow, 526, 442, 536, 442, 2, 6},
    {9111, kYellow, 536, 442, 536, 405, 2, 6},    {9111, kYellow, 65, 405, 1021, 405, 2, 6},
    {9111, kYellow, 1021, 405, 1021, 379, 2, 6},  {9111, kYellow, 65, 287, 65, 405, 2, 6},
    {9116, kYellow, 1026, 442, 1006, 442, 20, 6}, {9116, kYellow, 1006, 442, 996, 442, 2, 6},
    {9116, kYellow, 996, 442, 996, 410, 2, 6},    {9116, kYellow, 879, 442, 859, 442, 20, 6},
    {9116, kYellow, 859, 442, 849, 442, 2, 6},    {9116, kYellow, 849, 442, 849, 410, 2, 6},
    {9116, kYellow, 731, 442, 711, 442, 20, 6},   {9116, kYellow, 711, 442, 701, 442, 2, 6},
    {9116, kYellow, 701, 442, 701, 410, 2, 6},    {9116, kYellow, 1175, 287, 1175, 410, 2, 6},
    {9116, kYellow, 1175, 410, 1026, 410, 2, 6},  {9116, kYellow, 1026, 410, 701, 410, 2, 6},
    {9116, kYellow, 1026, 410, 1026, 379, 2, 6},
};
static_assert(std::size(kLines) == 33);

float* PressureOf(std::int32_t volumeId) {
  return &AirVolumeById(volumeId).Pressure;
}

// The value follows the higher of two cylinders; equal pressures leave it.
void Follow(std::int8_t& value, float a, float b) {
  if (a > b) orv::SetShared(value, std::int8_t{1});
  if (a < b) orv::SetShared(value, std::int8_t{-1});
}

}  // namespace

void Chs4tBuildPneumatics() {
  Randomize();
  RegisterPanelCocks(Chs4tCocks);
  EndCockId = 9712;
  BrakePipeVentCockId = 9713;
  KeyCockId = 9721;

  for (const VolumeRow& v : kVolumes) {
    RegisterAirVolume(v.Id, v.Volume, v.Pressure);
    if (v.SwitchElement == 0) continue;
    TAirVolume& row = AirVolumes[static_cast<std::size_t>(AirVolumeCount)];
    row.SwitchPressure = v.SwitchPressure;
    row.SwitchOffPressure = v.SwitchOffPressure;
    row.SwitchElementId = v.SwitchElement;
  }
  if (NoAir != 0)
    for (std::int32_t i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0;

  RegisterPanelValves(Chs4tValves);
  for (const auto& [valve, element] : Chs4tContactorSwitches) {
    TAirVolume& own = AirVolumeById(static_cast<std::int32_t>(valve));
    own.SwitchPressure = 2.0f;
    own.SwitchElementId = element;
  }

  // The cab drawing reads the needles by these numbers (1..12).
  for (std::int32_t id : {902, 9111, 9091, 377}) RegisterGauge(PressureOf(id), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(PressureOf(906), 2, Chs4tHighVoltagePage, 341, 5, 0.43f, 15.0f);
  RegisterGauge(PressureOf(903), 2, Chs4tHighVoltagePage, 834, 155, 0.4f, 15.0f);
  RegisterGauge(&Bogies[1].Setpoint, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Wheelsets[1].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Wheelsets[6].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Chs4tVoltmeterValue, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(PressureOf(3580), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(&Chs4tLoadAmmeterValue, 1, 0, 0, 0, 0, 3.0f);

  for (const LineRow& l : kLines)
    AddPressureLine(PressureOf(l.Volume), l.Color, l.X1, l.FullScale, l.Y1, l.X2, l.Y2, l.Width, Chs4tPlanPage);
}

namespace {

// ---- The pneumatic step's parts, in the order the step runs them ----

// The locomotive's own distributor, in the mode its circuits select; volume 915 follows the
// brake cylinder.
void AirDistributor(TWagon& car) {
  if (CockIsOpen(983)) {
    if (SchemeIsSettled()) {
      Chs4tAirDistributorMode = E(30510).Flow;
      if (E(30520).Flow == 1) Chs4tAirDistributorMode = 2;
    }
    UpdatePassengerAirDistributor(1, static_cast<std::int8_t>(Chs4tAirDistributorMode), car, 1.3f);
  }
  TAirVolume& v915 = AirVolumeById(915);
  RegulateAirPressure(0, car.BrakeCylinder, v915, orv::Shared(car.BrakeCylinder.Pressure), 10.0f);
}

// The chambers 937 and 910 and the bogies' brake relays they drive.
void BrakeRelays(TWagon& car) {
  TAirVolume& independent = AirVolumeById(9381);
  TAirVolume& v937 = AirVolumeById(937);
  TAirVolume& v910 = AirVolumeById(910);
  if (CockIsOpen(1002)) FlowBetweenAirVolumes(car.AuxReservoir, v937, 5.0);
  if (CockIsOpen(1021)) FlowBetweenAirVolumes(independent, v937, 5.0);
  if (!CockIsOpen(1002) && !CockIsOpen(1021)) VentAirVolume(v937, 5.0);
  // The high-speed stage: from 80 km/h the relay gives up to three times the demand.
  if (std::fabs(orv::Shared(Wheelsets[1].WheelSpeedKmh)) < 80.0f)
    VentAirVolume(v910, 5.0);
  else
    FlowBetweenAirVolumes(v937, v910, 5.0);

  TAirVolume& relay1 = AirVolumeById(9352);
  TAirVolume& relay2 = AirVolumeById(9322);
  RegulateAirPressure(9911, AirVolumeById(9041), relay1, (2.0 * v910.Pressure + 1.0) * VolumePressure(3480), 10.0f);
  RegulateAirPressure(9912, AirVolumeById(9042), relay2, relay1.Pressure, 10.0f);
}

// A bogie's cylinder takes the higher of its relay's copy and the independent-brake line.
void BogieCylinder(std::uint32_t relayCock, std::uint32_t independentCock, std::int32_t relayId, std::int32_t copyId,
                   std::int32_t cylinderId) {
  TAirVolume& independent = AirVolumeById(9381);
  TAirVolume& relay = AirVolumeById(relayId);
  TAirVolume& copy = AirVolumeById(copyId);
  TAirVolume& cyl = AirVolumeById(cylinderId);
  if (CockIsOpen(relayCock)) SetVolumePressure(copy, orv::Shared(relay.Pressure));
  if (copy.Pressure >= independent.Pressure) FlowBetweenAirVolumes(copy, cyl, 10.0);
  if (CockIsOpen(independentCock) && independent.Pressure >= copy.Pressure)
    FlowBetweenAirVolumes(independent, cyl, 10.0);
}

// The air-driven reversers and mode switches follow their cylinder pairs; the sanding valve and
// the brake pipe's pressure switch give their contacts.
void AirDrivenSwitches() {
  Follow(Bogies[1].Direction, VolumePressure(31311), VolumePressure(31312));
  Follow(Bogies[2].Direction, VolumePressure(31322), VolumePressure(31321));
  Follow(Bogies[1].TractionEnabled, VolumePressure(71211), VolumePressure(71221));
  Follow(Bogies[2].TractionEnabled, VolumePressure(71212), VolumePressure(71222));
  orv::SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(VolumePressure(4711) > 2.0f ? 1 : 0));
  SetElementContact(37734, !ElementClosed(37712));
}

}  // namespace

void Chs4tStepPneumatics() {
  TWagon& car = LocoSections[1].Brake;
  Chs4FamilyBrakeValvesAndPipe(car);
  Chs4FamilySupplyReservoirs(car);
  // The electro-pneumatic brake's contacts follow the driver's valve.
  SetElementContact(3620, EptCommand > 0);
  SetElementContact(322, EptCommand == 2);
  AirDistributor(car);
  BrakeRelays(car);
  BogieCylinder(9901, 9841, 9352, 9391, 9111);
  BogieCylinder(9902, 9842, 9322, 9392, 9116);
  Chs4FamilyReservoirsAndDrainCocks(car);
  Chs4FamilyGovernors();
  AirDrivenSwitches();
  Chs4FamilyMainReservoirLeaksAndSafetyValve();
}
