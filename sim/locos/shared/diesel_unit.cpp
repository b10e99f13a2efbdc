/*
 * Provides the parts of a single-diesel unit that do not depend on its type: file paths and
 * registration at load, the novice hints, and the steps of each simulation pass. The steps
 * communicate through shared values, numbered air volumes and cab control positions, while the
 * diesel level and the governor's state are handed in and returned, so the caller must keep them
 * between passes. A level of 0 means stopped, 1 means running and values between are the run-up.
 */
#include "sim/locos/shared/diesel_unit.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/paths.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"

std::string PlainLocNumber() {
  std::string number = GetSetting("LocNum").Value;
  if (!orv::IsPlainName(number)) number.clear();
  return number;
}

// An empty number leaves the path in the series' own folder with a doubled separator, as in
// data\abc\\name.
std::string NumberedUnitFile(std::string_view series, std::string_view name) {
  return "data\\" + std::string(series) + "\\" + PlainLocNumber() + std::string(name);
}

void RegisterDieselAirSystem(std::int16_t endCockX, std::int16_t endCockY, std::int16_t ventCockX,
                             std::int16_t ventCockY, double iconScale) {
  AddCommonAirVolumes();
  RegisterThreeAirCocks(endCockX, endCockY, ventCockX, ventCockY, iconScale, true);
}

void RegisterHandbrakeWithPictures(std::uint8_t id, std::uint16_t x, std::uint16_t y, std::string_view stem,
                                   std::int32_t transparentColor, float scale) {
  // Registration reports nothing back, so an unchanged count is the sign of a refusal. On success
  // the count is also the index of the new record.
  const std::int8_t before = HandbrakeCount;
  // Applied when the draw is 0: one run in three.
  RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), id, x, y, scale, 1);
  if (HandbrakeCount == before) return;  // refused: no record to give the pictures to
  THandbrake& h = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
  const std::string file(stem);
  h.TextureOff = static_cast<std::uint16_t>(LoadTextureByExt(file + "_0.bmp", 0, transparentColor));
  h.TextureOn = static_cast<std::uint16_t>(LoadTextureByExt(file + "_1.bmp", 0, transparentColor));
}

// Reseeding comes before both registrations because each makes its own random draw; either brake,
// both or neither may start applied.
void RegisterDieselHandbrakes(std::uint16_t x1, std::uint16_t x6, std::uint16_t y) {
  Randomize();
  RegisterHandbrakeWithPictures(1, x1, y, "data\\vl82\\handbrake1", NoColorKey);
  RegisterHandbrakeWithPictures(6, x6, y, "data\\vl82\\handbrake2", NoColorKey);
}

// With the diesel stopped and cock 1 closed, the start hint (188) shows; once the level leaves 0,
// the cock's hint (167) comes through. The level is compared with exactly 0, so a run-up already
// counts as started.
void BuildDieselHintLine(float dieselLevel) {
  const auto entry = [](int n) -> const std::string& { return LangText[static_cast<std::size_t>(n)]; };
  std::string line = entry(160);
  if (orv::Shared(IndependentValvePosition) > 0) line = entry(161);
  if (orv::Shared(Bogies[1].Direction) == 0) line = entry(162) + " W";
  if (CabSignalLamp == 3) line = entry(163);
  if (CabControlPosition(TractionSwitchId) == 0) line = entry(131) + " Shift+U";
  if (CabControlPosition(SafetySwitchControlId) == 0) line = entry(164) + " Shift+N";
  if (AirCockOpen(1) == 0) line = entry(167) + " Shift+L";
  if (dieselLevel == 0) line = entry(188) + " Shift+P, K ";
  HintLine.Set(line);
  BuildCommonHints(50, " D", 0, orv::Shared(LocoSections[1].ControllerPosition));
}

// The order matters: the independent valve, the driver's valve, the brake pipe and finally the
// gauge volume, so that the gauge copies the pressure this pass produced.
void StepDieselBrakeValves() {
  TLocoSection& s = LocoSections[1];
  TAirVolume& mainReservoir = AirVolumeById(8);
  const float handle = orv::Shared(IndependentValvePosition);
  const float demand = orv::Shared(s.Brake.BrakeCylinder.Pressure);
  // A handle at 1.5 with an automatic demand of 2.0 passes on 2.0. At the release position of -1
  // the demand wins here, and the venting below then lowers it for the following passes.
  UpdateIndependentBrakeValve(254, 1, 1, handle > demand ? handle : demand, mainReservoir, AirVolumeById(17));
  // The handle's release position also empties the cylinder the automatic brake filled.
  if (handle == -1.0f) VentAirVolume(s.Brake.BrakeCylinder, 4.0);

  // A local copy in the valve's unsigned type; the command is published once, after the valve step
  // has finished with it.
  std::uint8_t valveState = static_cast<std::uint8_t>(EptCommand);
  UpdateDriverBrakeValve(orv::Shared(BrakeValveCode), AirCockOpen(1), 1, valveState, s.Brake.BrakePipe, mainReservoir,
                         AirVolumeById(1));
  orv::SetShared(EptCommand, static_cast<std::int8_t>(valveState));  // the train's motion reads it on the window thread
  StepBrakePipe(AirCockOpen(EndCockId));
  orv::SetShared(AirVolumeById(2).Pressure, orv::Shared(s.Brake.BrakePipe.Pressure));
}

void StepDieselSafetyDevice() {
  StepDieselSafetyDevice(orv::Shared(Bogies[1].Direction));
}

// The direction must lie within -1 .. 1: a value of -2 would wrap to 255 in the unsigned reverser.
void StepDieselSafetyDevice(std::int8_t direction) {
  TLocoSection& s = LocoSections[1];
  // The device takes the reverser as 0 reverse, 1 neutral, 2 forward.
  const auto reverser = static_cast<std::uint8_t>(direction + 1);
  UpdateAlsnDeviceStopCheck(static_cast<std::uint8_t>(CabControlPosition(SafetySwitchControlId)), 1,
                            static_cast<std::int8_t>(orv::Shared(CabSignalCode)),
                            static_cast<float>(orv::Shared(SpeedKmh)), reverser,
                            static_cast<std::uint8_t>(orv::Shared(VigilanceButton1)),
                            static_cast<std::uint8_t>(orv::Shared(VigilanceButton2)), VigilanceAlarm, VigilanceRepeat,
                            CabSignalLamp, s.Brake.BrakePipe, AirVolumeById(8), 1, 1);
}

// The gap between the limits prevents rapid switching. At 8.0 bar a running compressor keeps
// charging and a stopped one stays off; exactly 7.5 and 8.5 also keep the old state.
std::int8_t CompressorGovernor(std::int8_t on, float mainReservoirPressure) {
  if (mainReservoirPressure < 7.5f) return 1;
  if (mainReservoirPressure > 8.5f) return 0;
  return on;
}

void ApplyDieselStartShake(float dieselLevel) {
  // The run-up's 0.6 lies just above 0.6 in single precision, so it shakes too.
  if (static_cast<double>(dieselLevel) > 0.6 && dieselLevel < 1.0f)
    LocoSections[1].ShakeOffset += (Random(3) - 1.5) / (100.0 * dieselLevel);
}

// The sound follows `running`, but the charging follows the level itself and needs exactly 1, so a
// diesel still running up adds no air. A hundred charging passes add about 1 bar.
void StepDieselCompressor(int running, std::int8_t compressorOn, float dieselLevel) {
  SetSlotState(running * compressorOn, 20, 0.5);
  if (compressorOn * dieselLevel == 1.0f) {
    TAirVolume& mainReservoir = AirVolumeById(8);
    orv::SetShared(mainReservoir.Pressure, orv::Shared(mainReservoir.Pressure) + 0.01f);
  }
}

// The caller must store the result as its new level. If it kept 1, the stop sound would be started
// again on each pass with the switch off.
float StopDieselWithPumpSwitch(float dieselLevel) {
  if (CabControlPosition(FuelPumpSwitchId) != 0) return dieselLevel;
  if (dieselLevel == 1.0f) PlaySlot(23, 1.0f);
  return 0.0f;
}

void StepDieselWhistleAndHorn(bool fromControls) {
  if (fromControls) {
    orv::SetShared(WhistleOn, static_cast<std::uint8_t>(CabControlPosition(WhistleValveId)));
    orv::SetShared(HornOn, static_cast<std::uint8_t>(CabControlPosition(HornValveId)));
  }
  // Set on each pass from the flags, so the loops stop when a flag clears, whoever set it.
  SetSlotState(orv::Shared(WhistleOn), 25, 1.0);
  SetSlotState(orv::Shared(HornOn), 26, 1.0);
}

// The product is cut to a whole number, so a level of 0.8 with both switches at 1 gives 0 and the
// contactors stay open until the diesel reaches 1.
void SetDieselTractionContactors(float dieselLevel) {
  const float contactors = static_cast<float>(CabControlPosition(SafetySwitchControlId)) * dieselLevel *
                           static_cast<float>(CabControlPosition(TractionSwitchId));
  for (int k = 1; k <= 6 && k <= WheelsetCount; ++k)
    orv::SetShared(Wheelsets[static_cast<std::size_t>(k)].Id, static_cast<std::uint32_t>(contactors));
}

// Belongs after the brake valve step if the bogies are to receive the cylinder pressure of the
// same pass.
void FeedBogieBrakeCylinders() {
  const float cylinder = orv::Shared(AirVolumeById(17).Pressure);
  orv::SetShared(AirVolumeById(91).Pressure, cylinder);
  orv::SetShared(AirVolumeById(92).Pressure, cylinder);
}

void StepDieselOutputs(float dieselLevel, double startingDimming) {
  ApplyDieselStartShake(dieselLevel);
  // Until the scheme settles the lamp keeps its last intensity, though the shake above still runs.
  if (SchemeIsSettled()) {
    const double control = CabControlPosition(CabLightSwitchId);
    // This run-up value stands only if neither test below replaces it. With the control at 1 and a
    // dimming of 0.1 it is 0.525, against 0.75 stopped and 0.875 running.
    double light = control * 40.0 / 64.0 - startingDimming;
    if (dieselLevel == 0) light = control * 48.0 / 64.0;
    if (dieselLevel == 1.0f) light = control * 56.0 / 64.0;
    orv::SetShared(CabLightIntensity, light);
  }
}
