// Air-brake steps shared by the two-section electric locomotives.
#include "sim/locos/shared/electric_air.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/unit_tables.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr std::uint16_t kIndependentValve = 254;
constexpr std::int32_t kSafetyValveSlot = 8;

}  // namespace

void StepTwoSectionBrakeValves(double releaseOrifice) {
  TLocoSection& s1 = LocoSections[1];
  TLocoSection& s2 = LocoSections[2];
  TAirVolume& main = AirVolumeById(8);

  const float handle = Shared(IndependentValvePosition);
  // With the handle at 2.0 and the distributor's cylinder at 3.5 the target is 3.5. In the release
  // position the cylinder alone sets it, so that cylinder must be emptied too; the vent comes
  // after this update, and the lower target counts from the next call.
  const float target = std::max(handle, VolumePressure(s1.Brake.BrakeCylinder));
  UpdateIndependentBrakeValve(kIndependentValve, 1, 1, target, main, AirVolumeById(17));
  if (handle == -1.0f) VentAirVolume(s1.Brake.BrakeCylinder, releaseOrifice);

  // The valve works on an unsigned copy of the command; the write-back below makes the result
  // visible to the distributor step.
  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), AirCockOpen(KeyCockId), 1, command, s1.Brake.BrakePipe, main,
                         AirVolumeById(1));
  SetShared(EptCommand, static_cast<std::int8_t>(command));

  // Copied after the driver's valve has worked the pipe and before the train's pipe steps. The
  // gauge copy in volume 2 waits for that step and so shows its result.
  SetShared(s2.Brake.BrakePipe.Pressure, VolumePressure(s1.Brake.BrakePipe));
  StepBrakePipe(AirCockOpen(EndCockId));
  SetShared(AirVolumeById(2).Pressure, VolumePressure(s1.Brake.BrakePipe));
}

void StepSectionDistributor(TWagon& brake, bool passenger) {
  if (passenger) {
    // The release key turns the command to 0 for this call only; the stored EptCommand is
    // untouched.
    const std::int8_t command = Shared(ReleaseKeyHeld) != 0 ? 0 : Shared(EptCommand);
    UpdatePassengerAirDistributor(Shared(EptPower), command, brake, 1.3f);
  } else {
    UpdateFreightAirDistributor(brake);
  }
}

void VentMainReservoir() {
  TAirVolume& main = AirVolumeById(8);
  VentAirVolume(main, 1.0);
  // Tested after the leak, so a pressure that the leak has already brought down to 10.0 keeps the
  // valve shut.
  if (VolumePressure(main) > 10.0f) {
    PlaySlot(kSafetyValveSlot, 1.0f);
    VentAirVolume(main, 8.0);
  }
}

void StepPassengerLocoAirBrakes(std::uint32_t safetySwitchId, std::int8_t reverser) {
  TLocoSection& s1 = LocoSections[1];
  TAirVolume& main = AirVolumeById(8);

  UpdateIndependentBrakeValve(kIndependentValve, 1, 1,
                              std::max(Shared(IndependentValvePosition), VolumePressure(s1.Brake.BrakeCylinder)), main,
                              AirVolumeById(17));
  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), AirCockOpen(KeyCockId), 1, command, s1.Brake.BrakePipe, main,
                         AirVolumeById(1));
  SetShared(EptCommand, static_cast<std::int8_t>(command));
  StepBrakePipe(AirCockOpen(EndCockId));
  SetVolumePressure(AirVolumeById(2), VolumePressure(s1.Brake.BrakePipe));

  if (KlubInstalled != 0) {
    const auto button = [](const std::int32_t& b) { return static_cast<std::uint8_t>(Shared(b)); };
    UpdateKlubDevice(static_cast<std::uint8_t>(CabControlPosition(safetySwitchId)), 1, reverser,
                     std::fabs(Shared(Wheelsets[1].WheelSpeedKmh)), button(VigilanceButton1), button(VigilanceButton2),
                     s1.Brake.BrakePipe, main, 1, 1);
  }

  // Here the release key lowers the mode instead of the command: power 1 gives 1 with the key up
  // and 0 with it held.
  const std::int8_t mode = static_cast<std::int8_t>(Shared(EptPower) - Shared(ReleaseKeyHeld));
  UpdatePassengerAirDistributor(mode, Shared(EptCommand), s1.Brake, 1.3f);

  // Read once, so both bogie cylinders get the same value in a step.
  const float cylinder = VolumePressure(AirVolumeById(17));
  SetVolumePressure(AirVolumeById(91), cylinder);
  SetVolumePressure(AirVolumeById(92), cylinder);
}
