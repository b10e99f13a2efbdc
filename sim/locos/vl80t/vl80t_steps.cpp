// The VL80T's steps: the air system (one pass of step B).
#include <cmath>
#include <cstdint>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/electric_air.h"
#include "sim/locos/vl80t/vl80t.h"

using orv::SetShared;
using orv::Shared;

namespace {

TAirVolume& Air(std::int32_t id) {
  return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))];
}

TAirCock& Cock(std::uint32_t id) {
  return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))];
}

std::int8_t ControlPosition(std::uint32_t id) {
  return Shared(CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position);
}

}  // namespace

void Vl80tStepPneumatics() {
  // While the driver's desk is scanned the brake system stands still, its cylinder empty.
  if (Shared(PanelScanEnabled) == 1) {
    SetShared(Air(17).Pressure, 0.0f);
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
                     static_cast<std::uint8_t>(Shared(VigilanceButton2)), s1.Brake.BrakePipe, Air(8), AirCockOpen(41),
                     AirCockOpen(51));
    CheckKonTrip(safetySwitch, 1, Shared(Air(17).Pressure), std::fabs(speed));
  } else {
    UpdateAlsnDeviceStartCheck(safetySwitch, 1, static_cast<std::int8_t>(Shared(CabSignalCode)), speed,
                               ControlPosition(1214), static_cast<std::uint8_t>(Shared(VigilanceButton1)),
                               static_cast<std::uint8_t>(Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat,
                               CabSignalLamp, s1.Brake.BrakePipe, Air(8), Cock(41), Cock(51));
  }

  // The air distributors of both sections: passenger ones with the electro-pneumatic brake in the
  // equipped variant, freight ones otherwise.
  StepSectionDistributor(s1.Brake, EquipmentVariant == 1);
  StepSectionDistributor(s2.Brake, EquipmentVariant == 1);

  VentMainReservoir();
}
