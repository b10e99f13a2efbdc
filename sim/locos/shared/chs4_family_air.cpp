// The ChS4 family's pneumatic step: the air of the brakes, the reservoirs of the solenoid valves,
// pantographs and main switch, the governors of the compressors, and the air-driven reversers and
// traction switches of both bogies. One pass stands for 0.1 s.
#include <atomic>
#include <cmath>
#include <cstdint>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/chs4_family_steps.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

constexpr int kSlotSafetyValve = 8;

// The locomotive's own distributor; the release key and the desk's release switch make its
// electro-pneumatic part release. Volume 915 follows three quarters of the brake cylinder.
void AirDistributor(TWagon& car) {
  if (CockIsOpen(983)) {
    std::int8_t ept = orv::Shared(EptPower);
    if (orv::Shared(ReleaseKeyHeld) == 1)
      ept = 0;
    else if (orv::Shared(PanelScanEnabled) == 1 &&
             std::atomic_ref<std::uint8_t>(PanelInputs[37 / PanelRowCount][37 % PanelRowCount])
                     .load(std::memory_order_relaxed) == 1)
      ept = 0;
    UpdatePassengerAirDistributor(ept, EptCommand, car, 1.3f);
  }
  TAirVolume& v915 = AirVolumeById(915);
  RegulateAirPressure(0, car.AuxReservoir, v915, 0.75 * car.BrakeCylinder.Pressure, 10.0f);
}

// The chambers 937 and 910 and the bogies' brake relays they drive.
void BrakeRelays(TWagon& car) {
  TAirVolume& v937 = AirVolumeById(937);
  TAirVolume& v910 = AirVolumeById(910);
  TAirVolume& independent = AirVolumeById(9381);
  if (CockIsOpen(1002)) FlowBetweenAirVolumes(car.AuxReservoir, v937, 5.0);
  if (CockIsOpen(1021)) FlowBetweenAirVolumes(independent, v937, 5.0);
  if (!CockIsOpen(1002) && !CockIsOpen(1021)) VentAirVolume(v937, 5.0);
  // The high-speed stage: above 80 km/h the cylinders get more than their normal pressure.
  if (std::fabs(orv::Shared(Wheelsets[1].WheelSpeedKmh)) >= 80.0f)
    FlowBetweenAirVolumes(v937, v910, 5.0);
  else
    VentAirVolume(v910, 5.0);

  TAirVolume& relay1 = AirVolumeById(9352);
  TAirVolume& relay2 = AirVolumeById(9322);
  RegulateAirPressure(9911, AirVolumeById(9041), relay1, (2.0 * v910.Pressure + 1.0) * AirVolumeById(915).Pressure,
                      10.0f);
  RegulateAirPressure(9912, AirVolumeById(9042), relay2, relay1.Pressure, 10.0f);
}

// A bogie's cylinders fill from its relay volume, or else from the independent brake, which
// also acts on them directly.
void BogieCylinders(std::uint32_t relayCock, std::uint32_t independentCock, std::int32_t relayId,
                    std::int32_t cylinderId) {
  TAirVolume& independent = AirVolumeById(9381);
  TAirVolume& relay = AirVolumeById(relayId);
  TAirVolume& cylinder = AirVolumeById(cylinderId);
  if (CockIsOpen(relayCock)) {
    if (relay.Pressure > cylinder.Pressure)
      FlowBetweenAirVolumes(relay, cylinder, 10.0);
    else if (CockIsOpen(independentCock))
      FlowBetweenAirVolumes(independent, cylinder, 10.0);
  }
  if (CockIsOpen(independentCock) && independent.Pressure > cylinder.Pressure)
    FlowBetweenAirVolumes(independent, cylinder, 10.0);
}

// The air-driven reversers and traction switches follow their cylinder pairs; equal pressures
// leave them. Bogie 2's reverser cylinders are paired the other way round.
void ReversersTractionSwitchesAndSanding() {
  const auto follow = [](std::int8_t& value, float a, float b, std::int8_t whenA, std::int8_t whenB) {
    if (a > b) orv::SetShared(value, whenA);
    if (a < b) orv::SetShared(value, whenB);
  };
  follow(Bogies[1].Direction, VolumePressure(3121), VolumePressure(3122), 1, -1);
  follow(Bogies[2].Direction, VolumePressure(13122), VolumePressure(13121), 1, -1);
  follow(Bogies[1].TractionEnabled, VolumePressure(7121), VolumePressure(7122), 1, 0);
  follow(Bogies[2].TractionEnabled, VolumePressure(17121), VolumePressure(17122), 1, 0);
  orv::SetShared(LocoSections[1].Sanding, static_cast<std::uint8_t>(VolumePressure(4711) > 2.0f ? 1 : 0));
}

}  // namespace

// ---- Pieces the ChS4T shares ----

void Chs4FamilyBrakeValvesAndPipe(TWagon& car) {
  TAirVolume& mainReservoir = AirVolumeById(902);
  UpdateIndependentBrakeValve(254, AirCockOpen(9811), AirCockOpen(9812), orv::Shared(IndependentValvePosition),
                              mainReservoir, AirVolumeById(9381));
  std::uint8_t valveState = static_cast<std::uint8_t>(EptCommand);
  UpdateDriverBrakeValve(orv::Shared(BrakeValveCode), AirCockOpen(9721), AirCockOpen(9781), valveState, car.BrakePipe,
                         mainReservoir, AirVolumeById(9091));
  orv::SetShared(EptCommand, static_cast<std::int8_t>(valveState));  // the cab drawing reads it every frame
  StepBrakePipe(AirCockOpen(EndCockId));
  SetVolumePressure(AirVolumeById(377), orv::Shared(car.BrakePipe.Pressure));
}

void Chs4FamilySupplyReservoirs(TWagon& car) {
  TAirVolume& mainReservoir = AirVolumeById(902);
  if (CockIsOpen(9931) && car.BrakePipe.Pressure > VolumePressure(9041))
    FlowBetweenAirVolumes(car.BrakePipe, AirVolumeById(9041), 5.0);
  if (CockIsOpen(9932) && car.BrakePipe.Pressure > VolumePressure(9042))
    FlowBetweenAirVolumes(car.BrakePipe, AirVolumeById(9042), 5.0);
  if (CockIsOpen(9881)) FlowBetweenAirVolumes(mainReservoir, AirVolumeById(9041), 5.0);
  if (CockIsOpen(9882)) FlowBetweenAirVolumes(mainReservoir, AirVolumeById(9042), 5.0);
}

void Chs4FamilyReservoirsAndDrainCocks(TWagon& car) {
  TAirVolume& mainReservoir = AirVolumeById(902);
  TAirVolume& solenoidSupply = AirVolumeById(903);
  if (CockIsOpen(982) && solenoidSupply.Pressure < 5.0f) FlowBetweenAirVolumes(mainReservoir, solenoidSupply, 15.0);
  TAirVolume& pantographSupply = AirVolumeById(9171);
  TAirVolume& mainSwitchReservoir = AirVolumeById(906);
  if (CockIsOpen(985) && pantographSupply.Pressure < mainReservoir.Pressure)
    FlowBetweenAirVolumes(mainReservoir, pantographSupply, 15.0);
  if (CockIsOpen(998)) SetVolumePressure(AirVolumeById(808), orv::Shared(pantographSupply.Pressure));
  if (CockIsOpen(986)) FlowBetweenAirVolumes(pantographSupply, mainSwitchReservoir, 20.0);

  if (CockIsOpen(99911)) VentAirVolume(car.AuxReservoir, 25.0);
  if (CockIsOpen(99912)) VentAirVolume(pantographSupply, 10.0);
  if (CockIsOpen(99913)) VentAirVolume(mainSwitchReservoir, 10.0);
}

void Chs4FamilyGovernors() {
  const float main = VolumePressure(902);
  if (main < 7.5f && !ElementClosed(43012)) SetElementContact(43012, true);
  if (main > 9.0f && ElementClosed(43012)) SetElementContact(43012, false);
  const float auxiliary = VolumePressure(808);
  if (auxiliary < 8.0f && !ElementClosed(80812)) SetElementContact(80812, true);
  if (auxiliary > 8.5f && ElementClosed(80812)) SetElementContact(80812, false);
}

void Chs4FamilyMainReservoirLeaksAndSafetyValve() {
  TAirVolume& mainReservoir = AirVolumeById(902);
  VentAirVolume(AirVolumeById(906), 0.5);
  VentAirVolume(mainReservoir, 1.0);
  if (mainReservoir.Pressure > 10.0f) {
    PlaySlot(kSlotSafetyValve, 1.0f);
    VentAirVolume(mainReservoir, 5.0);
  }
  if (CockIsOpen(9991)) VentAirVolume(mainReservoir, 10.0);
  if (CockIsOpen(9993)) VentAirVolume(mainReservoir, 10.0);
}

void Chs4FamilyStepPneumatics() {
  TWagon& car = LocoSections[1].Brake;
  Chs4FamilyBrakeValvesAndPipe(car);
  Chs4FamilySupplyReservoirs(car);
  AirDistributor(car);
  BrakeRelays(car);
  BogieCylinders(9901, 9841, 9352, 9111);
  BogieCylinders(9902, 9842, 9322, 9116);
  Chs4FamilyReservoirsAndDrainCocks(car);
  Chs4FamilyGovernors();
  ReversersTractionSwitchesAndSanding();
  Chs4FamilyMainReservoirLeaksAndSafetyValve();
}
