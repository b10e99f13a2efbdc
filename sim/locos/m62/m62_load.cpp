// The M62's load, ready state and free, and its row of the unit table.
#include <cstddef>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/m62/m62.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/sound_slots.h"

namespace {

constexpr std::uint32_t kStubElementId = 4051;

void LoadM62Sounds() {
  // The equipment step in m62_steps.cpp switches these sounds by slot number, so renumber both
  // together: 27 at controller 0, 18 for notches 1 to 5, 19 for 6 to 10 and 24 above. Those loops
  // have the flag true; slot 22, played once at a start, has it false.
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\ezda.wav", 7, true},
      {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\m62\\brake_scr.wav", 13, true},
      {"Data\\sound\\m62\\diesel1.wav", 18, true},
      {"Data\\sound\\m62\\diesel2.wav", 19, true},
      {"Data\\sound\\m62\\compressor.wav", 20, true},
      {"Data\\sound\\m62\\topl_nasos.wav", 21, true},
      {"Data\\sound\\m62\\diesel_beg.wav", 22, false},
      {"Data\\sound\\m62\\diesel_end.wav", 23, false},
      {"Data\\sound\\m62\\diesel3.wav", 24, true},
      {"Data\\sound\\m62\\svistok.wav", 25, true},
      {"Data\\sound\\m62\\tifon.wav", 26, true},
      {"Data\\sound\\m62\\diesel0.wav", 27, true},
  };
  LoadUnitSoundSlots(kSlots);
}

void LoadM62ModelsAndTextures() {
  for (std::string_view model : {"\\cab_pult.dmd", "\\kuzov.dmd", "\\kontroller.dmd", "\\reversivka.dmd", "\\tumb.dmd",
                                 "\\strelka_black.dmd", "\\strelka_red.dmd", "\\pss.dmd", "\\lights.dmd"})
    LoadLocoModel(NumberedUnitFile("m62", model));
  for (std::string_view texture : {"\\cab_pult.tga", "\\kuzov.tga"})
    LoadLocoTexture(NumberedUnitFile("m62", texture), NoColorKey);
}

void RegisterM62RunningGear() {
  AddLocoSection(2, 0, 0, 5760000, 0, 0);
  // Full field. The generator step puts 1 back on each pass in which the weakening switch is off
  // or the controller is below 4.
  LocoSections[1].FieldWeakeningStep = 1.0f;

  RegisterBogie(148, 347, 3, 1, "data\\m62\\tel.bmp", 1.0f);
  RegisterBogie(950, 347, 3, 1, "", 1.0f);
  Bogies[1].Direction = 0;  // the reverser starts in neutral

  // Six entries, matching kMotorCount in the steps and the desk's six isolation inputs. The index
  // runs from 0 but the wheelsets are read from 1, so k = 2 is wheelset 3, the last of the first
  // group.
  static constexpr std::uint16_t kWheelsetX[6] = {209, 415, 613, 1011, 1216, 1416};
  for (int k = 0; k < 6; ++k) {
    const bool first = k < 3;
    RegisterWheelset(kWheelsetX[k], 411, M62TypeCode, 0, 0, 0, first ? 91 : 92, first ? 1 : 2,
                     k == 0 ? "data\\loc\\kolpara_tepl.bmp" : "", 0.8);
  }
}

void RegisterM62CabControls() {
  struct Control {
    std::uint32_t id;
    std::int16_t key;
    std::int8_t max;
  };
  // The generator step multiplies the positions of the traction and safety switches, so either one
  // at 0 removes the excitation. The fuel pump switch also stops the diesel: at 0 the
  // once-a-second step sets the level to 0.
  static constexpr Control kControls[] = {
      {FuelPumpSwitchId, 80, 1},           // P
      {DieselStartButtonId, 75, 0},        // K
      {WhistleValveId, 32, 0},             // space
      {HornValveId, 66, 0},                // B
      {CabLightSwitchId, 220, 1},          // backslash
      {TractionSwitchId, 85, 1},           // U
      {SafetySwitchControlId, 78, 1},      // N
      {M62FieldWeakeningSwitchId, 84, 1},  // T
  };
  for (const Control& c : kControls) RegisterCabControl(c.id, 0, c.key, c.max, 0, 0, 0, 1.0f);
}

}  // namespace

void M62BuildPneumatics() {
  RegisterDieselAirSystem(1555, 376, 64, 376, 0.15);
}

void M62BuildScheme() {
  RegisterCircuitElement(kStubElementId, static_cast<std::int32_t>(kStubElementId), 0, 1, 0, 0, 0, 0);
  struct Wire {
    std::uint16_t x1, y1, x2, y2;
  };
  // A branch leaves the short line at y 1376 from x 141, goes to y 1365, across to x 180, on to y
  // 1441 and ends at x 203.
  static constexpr Wire kWires[] = {
      {133, 1376, 148, 1376}, {141, 1376, 141, 1365}, {180, 1365, 141, 1365},
      {180, 1365, 180, 1441}, {180, 1441, 203, 1441},
  };
  for (const Wire& w : kWires) AddSchemeLine(kStubElementId, 1, w.x1, w.y1, w.x2, w.y2, 2);
}

void M62Load() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  M62ResetVariables();
  M62BuildPneumatics();
  M62BuildScheme();

  CabLightColor = 0xddffff;
  CabLightX = 0.48f;
  CabLightY = 7.8f;
  CabLightZ = 2.95f;
  CabViewZ = 0.05;
  DriverEyeX = 0.675f;
  DriverEyeY = 6.71f;
  DriverEyeZ = 3.35f;
  LocoBrakeForceFactor = 12.0f;

  // A weak computer goes without the sheet's bitmap only; the stub element and its wires are
  // registered either way.
  if (!WeakComputer) RegisterSchemeSheet("data\\m62\\sch_m62.bmp", "");
  LoadM62Sounds();
  LoadM62ModelsAndTextures();
  RegisterM62RunningGear();
  RegisterDieselHandbrakes(181, 1411, 233);

  PlanCabZone1 = {97, 163, 205, 208};
  PlanCabZone2 = {224, 164, 273, 308};
  RegisterCabPage(0, 0, 0, 0, 0, "data\\m62\\machinnoe.bmp", "");
  RegisterM62CabControls();
}

void M62MakeReady() {
  ReadyVentCockAndHandbrakes();
}

void M62Free() {}

void M62ResetVariables() {
  // At 0 the diesel stands. A start sets 0.2 and adds 0.2 in the same once-a-second pass, so the
  // level goes 0.4, 0.6, 0.8, 1.
  M62DieselLevel = 0.0f;
  M62FuelPumpTime = 0.0f;
  M62DieselRpm = 0.0f;
  M62PowerTarget = 0.0f;
  M62CurrentLimit = 0.0f;
  M62VoltageLimit = 0.0f;
  M62MotorCurrentSum = 0.0f;
  // The pneumatic step feeds this flag back into CompressorGovernor, so a leftover 1 would carry
  // into the first step of the next run.
  M62CompressorOn = 0;
  M62Lamp4Timer = 0.0;
  M62Lamp5Timer = 0.0;
}

namespace {

// The object is there for its initialization alone. The designated initializers must keep the
// order in which the fields are declared.
const LocoUnitRegistrar kM62Unit{{
    .TypeCode = M62TypeCode,
    .Load = &M62Load,
    .Free = &M62Free,
    .MakeReady = &M62MakeReady,
    .HandleInput = &M62HandleInput,
    .StepEverySecond = &M62StepEverySecond,
    .StepEquipment = &M62StepEquipment,
    .StepPneumatics = &M62StepPneumatics,
    .StepOutputs = &M62StepOutputs,
    .DrawCab = &M62DrawCab,
    .DrawOverlay = &M62DrawOverlay,
}};

}  // namespace
