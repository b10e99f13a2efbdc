// The TEP70's load, ready state and free, and its row of the unit table.
#include <cstddef>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/sound_slots.h"
#include "sim/locos/tep70/tep70.h"

namespace {

void LoadTep70Sounds() {
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\tep70\\ezda.wav", 7, true},
      {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\brake_scr.wav", 13, true},
      {"Data\\sound\\tep70\\diesel_4.wav", 18, true},
      {"Data\\sound\\m62\\diesel2.wav", 19, true},  // loaded for the slot; this unit never plays it
      {"Data\\sound\\tep70\\compressor.wav", 20, true},
      {"Data\\sound\\tep70\\prokachka.wav", 21, false},
      {"Data\\sound\\tep70\\diesel_start.wav", 22, false},
      {"Data\\sound\\tep70\\diesel_end.wav", 23, false},
      {"Data\\sound\\tep70\\diesel_turbo.wav", 24, true},
      {"Data\\sound\\tep70\\svistok.wav", 25, true},
      {"Data\\sound\\tep70\\tifon.wav", 26, true},
      {"Data\\sound\\tep70\\diesel0.wav", 27, true},
      {"Data\\sound\\tep70\\tumbler.wav", 28, false},
      {"Data\\sound\\tep70\\ventil.wav", 29, false},  // the field stage's change
  };
  LoadUnitSoundSlots(kSlots);
}

void LoadTep70ModelsAndTextures() {
  static constexpr std::string_view kModels[] = {
      "\\kuzov.dmd",        "\\cab.dmd",           "\\pult.dmd",         "\\kontroller.dmd", "\\reversivka.dmd",
      "\\tumb.dmd",         "\\strelka_black.dmd", "\\strelka_red.dmd",  "\\pss.dmd",        "\\lights.dmd",
      "\\okna.dmd",         "\\propusk.dmd",       "\\strelka_amp.dmd",  "\\lamp_ept_s.dmd", "\\lamp_ept_p.dmd",
      "\\lamp_ept_t.dmd",   "\\podsvetka.dmd",     "\\bil_pom_krep.dmd", "\\pss_lamps.dmd",  "\\tumbler1.dmd",
      "\\strelka_temp.dmd", "\\strelka_davl.dmd",  "\\lamp_zb.dmd"};
  for (std::string_view model : kModels) LoadLocoModel(NumberedUnitFile("tep70", model));
  for (std::string_view texture : {"\\kuzov.bmp", "\\cab.bmp", "\\pult.bmp", "\\okna.tga"})
    LoadLocoTexture(NumberedUnitFile("tep70", texture), NoColorKey);
}

void RegisterTep70RunningGear() {
  AddLocoSection(2, 0, 0, 5760000, 0, 0);
  // The field stage multiplies the force: full field until the speed weakens it.
  LocoSections[1].FieldWeakeningStep = 1.0f;

  RegisterBogie(148, 347, 3, 1, "", 1.0f);
  RegisterBogie(950, 347, 3, 1, "", 1.0f);
  Bogies[1].Direction = 0;  // the reverser starts in neutral

  for (int k = 0; k < 6; ++k) {
    const bool first = k < 3;
    RegisterWheelset(0, 0, Tep70TypeCode, 0, 0, 0, first ? 91 : 92, first ? 1 : 2, "", 1.0);
  }
}

void RegisterTep70CabControls() {
  struct Control {
    std::uint32_t id;
    std::int16_t key;
    std::int8_t max;
    bool click;
  };
  static constexpr Control kControls[] = {
      {FuelPumpSwitchId, 80, 1, true},       // P
      {DieselStartButtonId, 75, 0, true},    // K
      {WhistleValveId, 32, 0, false},        // space
      {HornValveId, 66, 0, false},           // B
      {CabLightSwitchId, 220, 1, true},      // backslash
      {TractionSwitchId, 85, 1, true},       // U
      {SafetySwitchControlId, 78, 1, true},  // N
  };
  for (const Control& c : kControls) {
    RegisterCabControl(c.id, 0, c.key, c.max, 0, 0, 0, 1.0f);
    const std::int32_t i = ControlIndexOf(c.id);
    if (c.click && i > 0 && static_cast<std::size_t>(i) < CabControls.size())
      CabControls[static_cast<std::size_t>(i)].ClickSound = 1;
  }
}

}  // namespace

void Tep70BuildPneumatics() {
  RegisterDieselAirSystem(1348, 294, 38, 294, 0.14);
}

// The TEP70 has no circuits and no diagram sheet.
void Tep70BuildScheme() {}

void Tep70Load() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Tep70ResetVariables();
  Tep70BuildPneumatics();
  Tep70BuildScheme();

  CabLightColor = 0xddffff;
  CabLightX = 1.32f;
  CabLightY = 9.9f;
  CabLightZ = 2.92f;
  CabViewZ = 0.05;
  DriverEyeX = 0.75f;
  DriverEyeY = 9.0f;
  DriverEyeZ = 3.53f;
  LocoBrakeForceFactor = 12.0f;

  LoadTep70Sounds();
  LoadTep70ModelsAndTextures();
  RegisterTep70RunningGear();
  RegisterDieselHandbrakes(125, 1233, 178);

  PlanCabZone1 = {53, 109, 126, 167};
  PlanCabZone2 = {172, 118, 205, 226};
  RegisterCabPage(0, 0, 0, 0, 0, "data\\tep70\\machinnoe.bmp", "");
  RegisterTep70CabControls();

  // Gauges 5 and 6 after the air system's four: the load and the diesel's oil pressure.
  RegisterGauge(&Tep70LoadGaugeValue, 0, 0, 0, 0, 0.0f, 2.0f);
  RegisterGauge(&Tep70DieselLevel, 0, 0, 0, 0, 0.0f, 2.0f);
}

void Tep70MakeReady() {
  ReadyVentCockAndHandbrakes();
}

void Tep70Free() {}

void Tep70ResetVariables() {
  Tep70DieselLevel = 0.0f;
  Tep70FuelPumpTime = 0.0f;
  Tep70DieselSpeedPosition = 0.0f;
  Tep70CompressorOn = 0;
  Tep70LoadGaugeValue = 0.0f;
}

namespace {

const LocoUnitRegistrar kTep70Unit{{
    .TypeCode = Tep70TypeCode,
    .Load = &Tep70Load,
    .Free = &Tep70Free,
    .MakeReady = &Tep70MakeReady,
    .HandleInput = &Tep70HandleInput,
    .StepEverySecond = &Tep70StepEverySecond,
    .StepEquipment = &Tep70StepEquipment,
    .StepPneumatics = &Tep70StepPneumatics,
    .StepOutputs = &Tep70StepOutputs,
    .DrawCab = &Tep70DrawCab,
    .DrawOverlay = &Tep70DrawOverlay,
}};

}  // namespace
