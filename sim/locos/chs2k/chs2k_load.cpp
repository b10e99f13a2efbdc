// The ChS2K's load (air system, cab constants, sounds, models and textures, the section and its
// running gear, the panel pages, the two cab controls and the monitors' render targets), its
// ready state and free, and its row of the unit table.
#include <cstddef>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs2k/chs2k.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"

namespace {

// The slot numbers must agree with the constants in the input and step code: 19 fans, 20 breaker,
// 21 click, 22 compressor, 23 motors, 24 whistle, 25 horn, 26 controller step. Slots started by
// PlaySlot are loaded without looping, while those held on by a state or a gain loop.
void LoadChs2kSounds() {
  struct Slot {
    const char* file;
    std::int32_t slot;
    bool loop;
  };
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\chs2k\\ezda.wav", 7, true},      {"Data\\sound\\chs7\\perestuk.wav", 10, false},
      {"Data\\sound\\chs4\\brake_scr.wav", 13, true}, {"Data\\sound\\chs2k\\vent.wav", 19, true},
      {"Data\\sound\\chs2k\\bv.wav", 20, false},      {"Data\\sound\\chs7\\tumbler.wav", 21, false},
      {"Data\\sound\\chs2k\\compr.wav", 22, true},    {"Data\\sound\\chs2k\\ted.wav", 23, true},
      {"Data\\sound\\chs7\\svistok.wav", 24, true},   {"Data\\sound\\chs2k\\tifon.wav", 25, true},
      {"Data\\sound\\chs2k\\ps.wav", 26, false},
  };
  for (const Slot& s : kSlots) LoadSoundSlot(s.file, s.slot, s.loop);
}

// The order of loading matters, because the drawing code finds models and textures by their place
// in the unit's lists.
void LoadChs2kModelsAndTextures() {
  // Positions 18 and 19 (the monitors) are files of the series, the rest of the number's folder.
  static constexpr std::string_view kModels[] = {
      "\\kuzov.dmd",
      "\\cab.dmd",
      "\\pult.dmd",
      "\\kontroller.dmd",
      "\\reversivka.dmd",
      "\\strelka_skor.dmd",
      "\\strelka_black.dmd",
      "\\strelka_red.dmd",
      "\\pss.dmd",
      "\\lights.dmd",
      "\\okna.dmd",
      "\\rb.dmd",
      "\\strelka_amp.dmd",
      "\\lamp_ept_o.dmd",
      "\\lamp_ept_p.dmd",
      "\\lamp_ept_t.dmd",
      "\\podsvetka.dmd",
      "",
      "",
      "\\tumbler1.dmd",
      "\\KombKran.dmd",
      "\\lamp_ept_k.dmd",
      "\\lamp_bv.dmd",
      "\\lamp_ks.dmd",
      "\\lamp_vent.dmd",
      "\\lamp_ps0.dmd",
      "\\lamp_ps_s.dmd",
      "\\lamp_ps_sp.dmd",
      "\\lamp_ps_p.dmd",
      "\\lamp_hpos.dmd",
      "\\lamp_ps_op.dmd",
      "\\pult_night.dmd",
      "\\knopki.dmd",
      "\\lamp_knopka.dmd",
  };
  // The index counts from 0, so positions 18 and 19 are n = 17 and 18. Their empty names only hold
  // the places, which keeps tumbler1 at position 20.
  for (std::size_t n = 0; n < std::size(kModels); ++n) {
    if (n == 17)
      LoadLocoModel("data\\chs2k\\monitor1.dmd");
    else if (n == 18)
      LoadLocoModel("data\\chs2k\\monitor2.dmd");
    else
      LoadLocoModel(NumberedUnitFile("chs2k", kModels[n]));
  }

  for (std::string_view texture : {"\\kuzov.bmp", "\\cab.bmp", "\\pult.bmp", "\\okna.tga", "\\podsvetka.bmp"})
    LoadLocoTexture(NumberedUnitFile("chs2k", texture), NoColorKey);
  // These two come sixth and seventh, after the five textures above. The monitor code draws its
  // backgrounds from places 6 and 7, so a texture inserted earlier would shift them.
  LoadLocoTexture("data\\chs2k\\monitor1.bmp", NoColorKey);
  LoadLocoTexture("data\\chs2k\\monitor2.bmp", NoColorKey);
  LoadLocoTexture(NumberedUnitFile("chs2k", "\\pult_night.bmp"), NoColorKey);
}

void RegisterChs2kRunningGear() {
  AddLocoSection(2, 0, 0, 5760000, 0, 0);
  RegisterBogie(148, 347, 3, 1, "", 1.0f);
  RegisterBogie(950, 347, 3, 1, "", 1.0f);
  Bogies[1].Direction = 0;  // the reverser starts in neutral
  // The first three wheelsets (k = 0 to 2) are given 91 and 1, the last three 92 and 2.
  for (int k = 0; k < 6; ++k) {
    const bool second = k >= 3;
    RegisterWheelset(0, 0, Chs2kTypeCode, 0, 0, 0, second ? 92 : 91, second ? 2 : 1, "", 1.0);
  }
}

void RegisterChs2kPages() {
  RegisterCabPage(0, 0, 0, 0, 0, "data\\chs2k\\machinnoe.bmp", "");
  RegisterCabPage(1, 847, 181, 959, 320, "data\\chs2k\\ks.bmp", "");
  RegisterCabPage(1, 960, 181, 1097, 246, "data\\chs2k\\azv1.bmp", "");
  RegisterCabPage(1, 254, 175, 536, 301, "data\\chs2k\\blok3.bmp", "");
  RegisterCabPage(1, 540, 182, 588, 303, "data\\chs2k\\pneumo.bmp", "");
}

// Gives 0 when the engine has no such function. The render functions then return at once and the
// monitor is not drawn. The size equals the monitors' 512 x 384 design grid.
TTextureHandle MonitorTarget() {
  return Vx.CreateTextureToRenderIn ? Vx.CreateTextureToRenderIn(512, 384) : 0;
}

}  // namespace

// Gauges are read back by number, so the order of registration is part of the contract: monitor 2
// reads the line voltage from needle 5, and the pantographs are needles 10 and 11.
void Chs2kBuildPneumatics() {
  AddCommonAirVolumes();
  RegisterThreeAirCocks(1300, 360, 46, 360, 0.14, true);

  TLocoSection& s1 = LocoSections[1];
  RegisterGauge(&s1.LineVoltage, 0, 0, 0, 0, 0.0f, 3.0f);
  // Four more needles on the same voltage lie between needle 5 and the pantographs at 10 and 11.
  // Removing one would move the pantograph numbers.
  for (int k = 0; k < 4; ++k) RegisterGauge(&s1.LineVoltage, 0, 0, 0, 0, 0.0f, 5.0f);
  RegisterGauge(&Chs2kPantograph1Target, 0, 0, 0, 0, 0.0f, 1.0f);
  RegisterGauge(&Chs2kPantograph2Target, 0, 0, 0, 0, 0.0f, 1.0f);
  RegisterGauge(&s1.Brake.BrakeCylinder.Pressure, 0, 0, 0, 0, 0.0f, 0.5f);
}

void Chs2kBuildScheme() {}

// The reset has to come first: it zeroes the monitor handles, which the last two lines fill in,
// and would discard them if it ran later.
void Chs2kLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Chs2kResetVariables();
  Chs2kBuildPneumatics();
  Chs2kBuildScheme();

  CabLightColor = 0xddffff;
  CabLightX = 1.32f;
  CabLightY = 9.9f;
  CabLightZ = 2.92f;
  CabViewZ = 0.05;
  DriverEyeX = 0.6f;
  DriverEyeY = 7.4f;
  DriverEyeZ = 3.33f;
  WiperLimit = 37.0f;
  WiperAngle = 37.0;
  WiperDrawAngle = 37.0;
  LocoBrakeForceFactor = 12.0f;

  LoadChs2kSounds();
  LoadChs2kModelsAndTextures();
  RegisterChs2kRunningGear();

  PlanCabZone1 = {76, 186, 136, 250};
  PlanCabZone2 = {144, 189, 181, 324};
  RegisterChs2kPages();
  // The step code reads both controls by these ids: the lamp's position sets the cab light, and
  // the EPK key at 0 makes the controller run down.
  RegisterCabControl(Chs2kCabLampId, 0, 220, 2, 0, 0, 0, 1.0f);
  RegisterCabControl(Chs2kEpkKeyId, 0, 78, 1, 0, 0, 0, 1.0f);

  Chs2kMonitor1Texture = MonitorTarget();
  Chs2kMonitor2Texture = MonitorTarget();
}

void Chs2kMakeReady() {
  ReadyVentCockAndHandbrakes();
}

void Chs2kFree() {}

void Chs2kResetVariables() {
  for (auto* v : {&Chs2kHandleCommand, &Chs2kAutoMode, &Chs2kControllerLatch, &Chs2kMainBreakerSwitch, &Chs2kFanSwitch,
                  &Chs2kCompressor1Switch, &Chs2kCompressor2Switch, &Chs2kPantograph1Switch, &Chs2kPantograph2Switch})
    v->store(0);
  Chs2kMainBreakerOn = 0;
  Chs2kGovernorContact = 0;
  // Not zero like the rest: the automatic run up moves only while the motor current is more than
  // 10 below this value.
  Chs2kCurrentSetpoint = Chs2kDefaultSetpoint;
  Chs2kPantograph1Target = Chs2kPantograph2Target = 0.0f;
  Chs2kMonitor1Texture = Chs2kMonitor2Texture = 0;
}

namespace {

// The designated initialisers must keep the order in which the members are declared. The first
// RenderDisplay entry is monitor 1, the second monitor 2.
const LocoUnitRegistrar kChs2kUnit{{
    .TypeCode = Chs2kTypeCode,
    .Load = &Chs2kLoad,
    .Free = &Chs2kFree,
    .MakeReady = &Chs2kMakeReady,
    .HandleInput = &Chs2kHandleInput,
    .StepEverySecond = &Chs2kStepEverySecond,
    .StepEquipment = &Chs2kStepEquipment,
    .StepPneumatics = &Chs2kStepPneumatics,
    .StepOutputs = &Chs2kStepOutputs,
    .RenderDisplay = {&Chs2kRenderDisplay1, &Chs2kRenderDisplay2},
    .DrawCab = &Chs2kDrawCab,
    .DrawOverlay = &Chs2kDrawOverlay,
}};

}  // namespace
