// The VL11M's steps on the simulation thread: the equipment (breaker, pantographs, fans,
// compressor, traction permission, lights, then the traction motors), the air system, the
// every-second step and the outputs.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl11m/vl11m.h"

using orv::SetShared;
using orv::Shared;

// The air brakes once per step: the independent valve (the locomotive's cylinders follow whichever
// of it and the automatic brake asks for more), the driver's valve, the brake pipe, the safety
// device, the locomotive's own distributor, the governor and the main reservoir's leak.
void Vl11mStepPneumatics() {
  TLocoSection& s1 = LocoSections[1];
  TAirVolume& main = AirVolumeById(8);

  const float independent = Shared(IndependentValvePosition);
  UpdateIndependentBrakeValve(254, 1, 1, std::max(independent, Shared(s1.Brake.BrakeCylinder.Pressure)), main,
                              AirVolumeById(17));

  // The handle's release position vents the distributor's working chamber: the locomotive's
  // automatic brake lets go while the train's stays applied.
  if (independent == -1.0f) {
    TAirVolume& chamber = s1.Brake.WorkingChamber;
    const double p = Shared(chamber.Pressure);
    const double vented = p - std::sqrt(6e-6 * std::max(p, 0.0)) * 25.0 * 20.0 / 6.0;
    SetShared(chamber.Pressure, vented > 0 ? static_cast<float>(vented) : 0.0f);
  }

  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), AirCockOpen(KeyCockId), 1, command, s1.Brake.BrakePipe, main,
                         AirVolumeById(1));
  SetShared(EptCommand, static_cast<std::int8_t>(command));
  SetShared(LocoSections[2].Brake.BrakePipe.Pressure, Shared(s1.Brake.BrakePipe.Pressure));
  StepBrakePipe(AirCockOpen(EndCockId));

  const std::int8_t direction = Shared(Bogies[1].Direction);
  UpdateAlsnDeviceStopCheck(static_cast<std::uint8_t>(CabControlPosition(Vl11mSafetySwitchId)), 1,
                            static_cast<std::int8_t>(Shared(CabSignalCode)), Shared(Wheelsets[1].WheelSpeedKmh),
                            static_cast<std::uint8_t>(direction + 1),
                            static_cast<std::uint8_t>(Shared(VigilanceButton1)),
                            static_cast<std::uint8_t>(Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat,
                            CabSignalLamp, s1.Brake.BrakePipe, main, 1, 1);
  UpdateFreightAirDistributor(s1.Brake);

  const float pressure = Shared(main.Pressure);
  if (pressure < 7.5f) Vl11mCompressorRequest.store(1, std::memory_order_relaxed);
  if (pressure > 9.0f) Vl11mCompressorRequest.store(0, std::memory_order_relaxed);

  const double leaked = pressure - std::sqrt(6e-6 * std::max(pressure, 0.0f)) * 0.25 * 20.0 / 1800.0;
  SetVolumePressure(main, leaked > 0 ? static_cast<float>(leaked) : 0.0f);
}

// Not built yet: the equipment logic, the outputs and the energy meters are still to come; the
// traction motors are run from the equipment step once it exists.
void Vl11mStepEquipment() {}
void Vl11mStepEverySecond() {}
void Vl11mStepOutputs() {}
