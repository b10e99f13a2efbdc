// The EP1M on the simulation thread: the traction model, machine sounds, main switch and line
// voltage (equipment step); the air brakes (air step); the cab lamp, the pantographs' arcing and
// the EPT line and battery ammeters (outputs, every tick); the overcurrent trip, compressor and
// energy meter (once a second); and the novice's hint line.
#include <cstddef>
#include <string>
#include <utility>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/shared/electric_air.h"
#include "sim/locos/shared/electric_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

constexpr int kSlotCompressor = 18, kSlotSwitchOn = 19, kSlotSwitchOff = 20, kSlotTransformer = 23, kSlotFans = 24,
              kSlotMotors = 25;
// Below this the line does not feed the auxiliary machines nor traction, kV.
constexpr float kLiveLine = 19.0f;

void OpenMainSwitch() {
  if (Ep1mMainSwitch == 1) PlaySlot(kSlotSwitchOff, 1.0f);
  Ep1mMainSwitch = 0;
}

void StepMainSwitch() {
  if (CabControlPosition(Ep1mMainSwitchControlId) == 0) OpenMainSwitch();
  // Closing needs a pantograph commanded up, the control switch on, the button held and the
  // handle at 0: the unit's own handle, since section 1's controller position, which this unit
  // never writes, is always 0.
  if (CabControlPosition(Ep1mPantograph1Id) + CabControlPosition(Ep1mPantograph2Id) > 0 &&
      CabControlPosition(Ep1mMainSwitchControlId) == 1 && CabControlPosition(Ep1mMainSwitchOnId) == 1 &&
      Ep1mControllerPos == 0.0f) {
    if (Ep1mMainSwitch == 0) PlaySlot(kSlotSwitchOn, 1.0f);
    Ep1mMainSwitch = 1;
  }
  TLocoSection& s1 = LocoSections[1];
  const bool raised = Shared(s1.PantographSymbols[0].Raised) > 0.9 || Shared(s1.PantographSymbols[1].Raised) > 0.9;
  SetShared(s1.LineVoltage, Ep1mMainSwitch == 1 && raised ? static_cast<float>(CatenaryVoltage) : 0.0f);
}

}  // namespace

void Ep1mStepEquipment() {
  Ep1mStepTraction();

  const bool live = LeadLineVoltage() > kLiveLine;
  const int fans = CabControlPosition(Ep1mAuxMachines1Id) + CabControlPosition(Ep1mAuxMachines2Id) +
                   CabControlPosition(Ep1mAuxMachines3Id);
  SetSlotState(live ? 1 : 0, kSlotFans, live ? fans * 0.33 : 1.0);
  SetSlotState(live ? 1 : 0, kSlotTransformer, 1.0);
  SetSlotState(1, kSlotMotors, MotorCurrentSum(1, WheelsetCount) / 10000.0);

  StepMainSwitch();
  SetShared(ChargerRunning, 1);
  if (!Professional) Ep1mBuildHintLine();
}

void Ep1mStepPneumatics() {
  StepPassengerLocoAirBrakes(Ep1mSafetySwitchId, Ep1mReverser);
}

void Ep1mStepEverySecond() {
  for (int k = 1; k <= WheelsetCount && k <= MaxWheelsets; ++k)
    if (MotorCurrentOf(k) > 1500.0f) OpenMainSwitch();

  TAirVolume& main = AirVolumeById(8);
  const float p = Shared(main.Pressure);
  if (p < 7.5f) Ep1mCompressorRequest = 1;
  if (p > 9.0f) Ep1mCompressorRequest = 0;
  const bool compressing =
      LeadLineVoltage() > kLiveLine && Ep1mCompressorRequest == 1 && CabControlPosition(Ep1mCompressorSwitchId) == 1;
  if (compressing) SetVolumePressure(main, p + 1.0f / 15.0f);
  SetSlotState(compressing ? 1 : 0, kSlotCompressor, 1.0);

  // All six motors work at the one motor voltage.
  TLocoSection& s1 = LocoSections[1];
  const float energy = MotorCurrentSum(1, WheelsetCount) * Shared(Bogies[1].Setpoint) / 3600000.0f;
  SetShared(s1.EnergyLastSecond, energy);
  SetShared(s1.EnergyMeter, Shared(s1.EnergyMeter) + energy);
}

void Ep1mStepOutputs() {
  SetCabLamp(CabControlPosition(Ep1mCabLampId), {0.69f, 10.17f, 2.85f, 1.0}, {0.0f, 9.4f, 3.5f, 10.0});
  if (!WeakComputer) {
    const TLocoSection& s1 = LocoSections[1];
    const bool arc = PantographArcing(Shared(s1.PantographSymbols[0].Raised), Shared(s1.PantographSymbols[1].Raised));
    SetShared(SceneLightsOff, static_cast<std::uint8_t>(arc ? 1 : 0));
  }
  FollowEptAndBatteryMeters(3.0);
}

void Ep1mBuildHintLine() {
  const auto entry = [](int n, const char* keys = "") { return LangText[static_cast<std::size_t>(n)] + keys; };
  std::string line = entry(160);
  const auto when = [&line](bool condition, std::string text) {
    if (condition) line = std::move(text);
  };
  when(Ep1mSpeedSetting == 0, entry(187, " Q"));
  when(Shared(IndependentValvePosition) > 0, entry(161));
  when(Ep1mReverser == 0, entry(162, " W"));
  when(Shared(CabSignalLamp) == 3, entry(163));
  when(CabControlPosition(Ep1mSafetySwitchId) == 0, entry(164, " Shift+N"));
  when(AirCockOpen(KeyCockId) == 0, entry(167, " Shift+L"));
  when(CabControlPosition(Ep1mAuxMachines3Id) == 0, entry(171, " Shift+U"));
  when(CabControlPosition(Ep1mAuxMachines2Id) == 0, entry(171, " Shift+R"));
  when(CabControlPosition(Ep1mAuxMachines1Id) == 0, entry(171, " Shift+F"));
  when(CabControlPosition(Ep1mCompressorSwitchId) == 0, entry(168, " Shift+C"));
  when(CabControlPosition(Ep1mTractionSwitchId) == 0, entry(185, " Shift+T"));
  when(Ep1mMainSwitch == 0, entry(172, " Shift+P, K"));
  when(CabControlPosition(Ep1mPantograph1Id) == 0 && CabControlPosition(Ep1mPantograph2Id) == 0,
       entry(170, " Shift+O"));
  when(CabControlPosition(Ep1mDisplayPowerId) == 0, entry(186, " Shift+Y"));
  HintLine.Set(line);
  BuildCommonHints(50, " D", 27, Shared(LocoSections[1].ControllerPosition));
}
