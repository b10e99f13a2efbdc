// The multiple unit on the simulation thread: the line voltage through the pantographs (outputs,
// every tick), the traction flags of the bogies, the compressor, electric braking and the ramps
// of the traction set point (equipment step), the traction-motor sound (once a second), the air
// brakes with the EPT command and the compressor governor (air step), and the novice's hint line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/emu_unit.h"
#include "sim/locos/shared/unit_keys.h"
#include "sim/locos/shared/unit_tables.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kSlotMotors = 19, kSlotCompressor = 21;
// The supply that tells AC from DC, kV; and below it the ED4M's compressor runs.
constexpr double kSupplyKindLimit = 10.0;
constexpr float kForceLimit = 17.0f;  // kN of one motor while the set point climbs

std::uint8_t EpkKey() {
  return static_cast<std::uint8_t>(CabControlPosition(EmuEpkKeyId));
}

float WheelSpeed() {
  return std::fabs(Shared(Wheelsets[1].WheelSpeedKmh));
}

void TractionFlags(const EmuUnit& u) {
  if (BogieCount < 1) return;
  TBogie& lead = Bogies[1];
  // The ED4M's flag keeps its last value while the line is dead; the ED9M's follows always.
  if (u.AlternatingCurrent || u.LineVoltage > 0.0) {
    const int on = EpkKey() * u.MainSwitch * u.PantographUp;
    SetShared(lead.TractionEnabled, static_cast<std::int8_t>(on == 1 ? 1 : 0));
  }
  const int bogies = std::min<int>(BogieCount, MaxBogies);
  for (int i = 2; i <= bogies; ++i) {
    TBogie& b = Bogies[static_cast<std::size_t>(i)];
    SetShared(b.TractionEnabled, Shared(lead.TractionEnabled));
    SetShared(b.Direction, Shared(lead.Direction));
  }
}

void Compressor(const EmuUnit& u) {
  const double v = u.LineVoltage;
  const bool fed = u.AlternatingCurrent ? v > 19.0 : v > 1.0 && v < kSupplyKindLimit;
  const bool runs = u.CompressorOn * u.MainSwitch * u.PantographUp == 1 && fed;
  if (runs) {
    TAirVolume& main = AirVolumeById(8);
    SetVolumePressure(main, VolumePressure(main) + 0.002f);
  }
  SetSlotState(runs ? 1 : 0, kSlotCompressor, 1.0);
}

void SetPoint(const EmuUnit& u) {
  const std::int8_t position = u.Controller;
  float sp = LeadController();
  if (position < 0) {
    sp = position == -1 ? -0.25f : position == -2 ? -0.625f : -1.0f;
    if (VolumePressure(17) > 1.0f) sp = 0.0f;
  } else if (position == 0) {
    sp = 0.0f;
  } else if (position <= 5) {
    const float cap = u.RampCap[static_cast<std::size_t>(position)];
    const bool grows = sp < cap && (position == 1 || u.MotorForce(sp, WheelSpeed()) < kForceLimit);
    if (grows) sp += 0.2f;
  }
  SetLeadController(sp);
}

}  // namespace

void EmuStepOutputs(const EmuUnit& u) {
  const double supply = CatenaryVoltage;
  const bool fed = u.AlternatingCurrent ? supply > kSupplyKindLimit : supply < kSupplyKindLimit;
  if (!fed) {
    u.LineVoltage = 0.0;
    return;
  }
  const double target = u.PantographUp * supply;
  const double v = u.LineVoltage;
  const double d = target - v;
  if (!(std::fabs(d) > 0)) return;
  double next = v + d * 3.0 / TicksPerSecond;
  if (std::fabs(target - next) > std::fabs(d)) next = target;
  u.LineVoltage = next;
}

void EmuStepEquipment(const EmuUnit& u) {
  if (!Professional) EmuBuildHintLine(u);
  TractionFlags(u);
  Compressor(u);
  SetPoint(u);
}

void EmuStepEverySecond(const EmuUnit&) {
  const float force = WheelsetCount > 0 ? std::fabs(Shared(Wheelsets[1].TractionForce)) : 0.0f;
  if (WheelsetCount > 0 && force > 1.0f && Shared(SpeedKmh) > 0.0)
    SetSlotState(1, kSlotMotors, force / 200.0 + 0.1);
  else
    SetSlotState(0, kSlotMotors, 1.0);
}

void EmuBuildHintLine(const EmuUnit& u) {
  const auto entry = [](int n, const char* keys = "") { return LangText[static_cast<std::size_t>(n)] + keys; };
  std::string line = entry(160);
  const auto when = [&line](bool condition, std::string text) {
    if (condition) line = std::move(text);
  };
  const std::int8_t controller = u.Controller;
  when(Shared(Bogies[1].Direction) == 0, entry(162, " W"));
  when(Shared(EmuDoorSwitch1) == 0, entry(193, " T"));
  when(Shared(EmuDoorSwitch2) == 0, entry(194, " Y"));
  when(Shared(CabSignalLamp) == 3, entry(163));
  when(Shared(EptPower) == 0, entry(184, " Shift+V"));
  when(EpkKey() == 0, entry(164, " Shift+N"));
  when(u.MainSwitch == 0, entry(172, " Shift+P"));
  when(u.PantographUp == 0, entry(170, " Shift+O"));
  when(u.MainSwitch == 0 && controller > 0, entry(175, " D"));
  when(u.MainSwitch == 0 && controller < 0, entry(175, " A"));
  HintLine.Set(line);
  BuildCommonHints(60, " D", u.SupplyKind, static_cast<float>(controller));
}

void EmuStepPneumatics(const EmuUnit& u) {
  TLocoSection& s1 = LocoSections[1];
  TWagon& head = s1.Brake;
  TAirVolume& main = AirVolumeById(8);

  std::uint8_t command = static_cast<std::uint8_t>(Shared(EptCommand));
  UpdateDriverBrakeValve(Shared(BrakeValveCode), AirCockOpen(1), 1, command, head.BrakePipe, main, AirVolumeById(1));
  SetShared(EptCommand, static_cast<std::int8_t>(command));
  // The controller's braking positions command the EPT before the distributors act.
  const std::int8_t controller = u.Controller;
  if (controller <= -1 && controller >= -3) SetShared(EptCommand, std::int8_t{1});
  if (controller <= -4) SetShared(EptCommand, std::int8_t{2});

  if (WagonCount >= 1 && Wagons.size() > 1) FlowBetweenAirVolumes(head.BrakePipe, Wagons[1].BrakePipe, 10.0);
  StepEmuBrakePipe();

  if (AirCockOpen(2) == 1 && head.BrakePipe.Volume > 0) {
    const float p = VolumePressure(head.BrakePipe);
    const double drop = std::sqrt(0.000006 * std::max(0.0f, p)) * 225.0 * 20.0 / head.BrakePipe.Volume;
    SetShared(head.BrakePipe.Pressure, static_cast<float>(std::max(0.0, p - drop)));
  }

  const auto button = [](const std::int32_t& b) { return static_cast<std::uint8_t>(Shared(b)); };
  UpdateKlubDevice(EpkKey(), 1, Shared(Bogies[1].Direction), WheelSpeed(), button(VigilanceButton1),
                   button(VigilanceButton2), head.BrakePipe, main, 1, 1);
  CheckKonTrip(EpkKey(), 1, VolumePressure(head.BrakeCylinder), WheelSpeed());
  UpdatePassengerAirDistributor(Shared(EptPower), Shared(EptCommand), head, 1.8f);
  SetVolumePressure(AirVolumeById(17), VolumePressure(head.BrakeCylinder));

  // The governor: on below 6.5 with the line alive, off above 8.0.
  const float p = VolumePressure(main);
  const double alive = u.AlternatingCurrent ? kSupplyKindLimit : 0.0;
  if (p < 6.5f && u.LineVoltage > alive) u.CompressorOn = 1;
  if (p > 8.0f) u.CompressorOn = 0;
}
