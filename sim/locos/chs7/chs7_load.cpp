// The ChS7's load (sounds, models, sections, running gear, handbrakes, the plan page, the EPK key
// and the air system), its ready state and free, and its row of the unit table.
#include <cstddef>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/sound_slots.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

constexpr int kWiperModelSlot = 40;  // the shared wiper model, replaced by the unit's own
// Must equal kBody2 in the drawing file, as both count places in kModels below.
constexpr int kSection2BodyModel = 22;

void LoadChs7Sounds() {
  // The number in each row is the slot that the kSlot constants of the input and step files refer
  // to, for example 22 for the compressor and 26 for the controller step. Moving a sound to
  // another slot means changing those constants as well.
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\chs7\\ezda.wav", 7, true},       {"Data\\sound\\chs7\\perestuk.wav", 10, false},
      {"Data\\sound\\chs4\\brake_scr.wav", 13, true}, {"Data\\sound\\chs7\\vent.wav", 19, true},
      {"Data\\sound\\chs7\\bv.wav", 20, false},       {"Data\\sound\\chs7\\tumbler.wav", 21, false},
      {"Data\\sound\\chs7\\compr.wav", 22, true},     {"Data\\sound\\chs7\\ted.wav", 23, true},
      {"Data\\sound\\chs7\\svistok.wav", 24, true},   {"Data\\sound\\chs7\\tifon.wav", 25, true},
      {"Data\\sound\\chs7\\ps.wav", 26, false},       {"Data\\sound\\chs7\\zhalusi.wav", 27, false},
  };
  LoadUnitSoundSlots(kSlots);
}

void LoadChs7ModelsAndTextures() {
  // Loaded through EngineLoadModel and put straight into the common table, outside the unit's own
  // list; going through LoadLocoModel would shift the numbers of the models below. The size test
  // skips the store if the common table is too short to have that slot.
  const std::uint32_t wiper = EngineLoadModel(NumberedUnitFile("chs7", "\\dvornik.dmd"));
  if (static_cast<std::size_t>(kWiperModelSlot) < CommonModels.size())
    CommonModels[kWiperModelSlot] = static_cast<std::uint16_t>(wiper);

  // The order is the contract with the Model enum of the drawing file: the first entry is number
  // 1. New models are best added at the end, where they disturb no existing number.
  static constexpr std::string_view kModels[] = {
      "\\kuzov.dmd",          "\\roof.dmd",        "\\cab.dmd",          "\\pult.dmd",        "\\okna.dmd",
      "\\kontroller.dmd",     "\\reversivka.dmd",  "\\bil-pom_krep.dmd", "\\paketnik.dmd",    "\\limb.dmd",
      "\\strelka_amp.dmd",    "\\strelka_man.dmd", "\\lamp_ept_s.dmd",   "\\lamp_ept_p.dmd",  "\\lamp_ept_t.dmd",
      "\\lamp_pos_0.dmd",     "\\lamp_pos_h.dmd",  "\\lamp_pos_s.dmd",   "\\lamp_pos_sp.dmd", "\\lamp_pos_p.dmd",
      "\\pult_podsvetka.dmd", "\\kuzov_2.dmd",     "\\roof_2.dmd",       "\\komb_kran.dmd",   "\\dvor_kran.dmd",
      "\\lights.dmd",         "\\pss.dmd",         "\\propusk.dmd",
  };
  for (std::string_view model : kModels) LoadLocoModel(NumberedUnitFile("chs7", model));

  for (std::string_view texture : {"\\kuzov.bmp", "\\roof.bmp", "\\cab.bmp", "\\pult.bmp", "\\okna.tga"})
    LoadLocoTexture(NumberedUnitFile("chs7", texture), NoColorKey);
  LoadLocoTexture("data\\chs7\\zhalusi_right.bmp", NoColorKey);
  LoadLocoTexture("data\\chs7\\zhalusi_left.bmp", NoColorKey);
}

void RegisterChs7RunningGear() {
  for (int k = 0; k < 2; ++k) AddLocoSection(2, 0, 0, 5760000, 0, 0);
  // The sections count from 1, so entry 2 is the rear one, and it is touched only if both were
  // really registered. Its body uses texture 1, the same picture as the front section. UnitModel
  // needs the models loaded, which is why Chs7Load calls this function after
  // LoadChs7ModelsAndTextures.
  if (LocoSectionCount >= 2) {
    LocoSections[2].BodyModel = static_cast<std::int32_t>(UnitModel(kSection2BodyModel));
    LocoSections[2].BodyTexture = static_cast<std::int32_t>(UnitTexture(1));
  }

  struct Bogie {
    std::uint16_t x, y;
    std::uint8_t section;
  };
  // Positions are on the plan page: the two bogies of section 1 share the upper row, those of
  // section 2 the lower. Their order makes them bogies 1 to 4, which the wheelsets below rely on.
  static constexpr Bogie kBogies[] = {{123, 302, 1}, {594, 302, 1}, {123, 687, 2}, {594, 687, 2}};
  bool first = true;
  for (const Bogie& b : kBogies) {
    RegisterBogie(b.x, b.y, 2, b.section, first ? "data\\chs7\\bogie.bmp" : "", 1.0f);
    first = false;
  }
  // Bogies[1].Direction is the reverser itself for the whole unit: the keys change it and the
  // controller handle is blocked while it is 0.
  Bogies[1].Direction = 0;  // the reverser starts in neutral

  static constexpr std::uint16_t kWheelsetX[4] = {181, 371, 651, 842};
  static constexpr std::uint8_t kBogieOf[4] = {1, 1, 2, 2};
  for (int k = 0; k < 8; ++k) {
    // The second four wheelsets repeat the X positions of the first on the lower row, with bogie
    // numbers raised by 2. For k = 5 that gives X 371, Y 728 and bogie 3; for k = 6, X 651 and
    // bogie 4.
    const bool second = k >= 4;
    RegisterWheelset(kWheelsetX[k % 4], second ? 728 : 343, Chs7TypeCode, 0, 0, 0, 17,
                     static_cast<std::uint8_t>(kBogieOf[k % 4] + (second ? 2 : 0)),
                     k == 0 ? "data\\chs7\\koleso.bmp" : "", 0.6);
  }
}

void RegisterChs7Handbrakes() {
  RegisterHandbrakeWithPictures(1, 122, 210, "data\\chs7\\handbrake1", NoColorKey, 0.8f);
  RegisterHandbrakeWithPictures(8, 879, 594, "data\\chs7\\handbrake2", NoColorKey, 0.8f);
}

}  // namespace

void Chs7BuildPneumatics() {
  // The first argument is the number by which the gauges below and the air step find the volume
  // again through AirVolumeById, so 1, 17 and 8 may not be changed here alone.
  RegisterAirVolume(1, 20, 5.0f);    // equalising reservoir
  RegisterAirVolume(17, 40, 0.0f);   // brake cylinder
  RegisterAirVolume(8, 1800, 6.0f);  // main reservoir

  RegisterThreeAirCocks(988, 702, 33, 318, 0.15, false);

  // Hands out the address of the live pressure, not a copy of its value. It has to be used after
  // the three volumes are registered, since it looks them up by number.
  const auto pressure = [](std::int32_t id) { return &AirVolumeById(id).Pressure; };
  TLocoSection& s1 = LocoSections[1];
  // Registration order is the gauge number that GaugeNeedle takes: 1 brake pipe, 2 main reservoir,
  // 3 locomotive brake cylinder, 4 equalising reservoir, 5 line voltage, 6 to 9 ammeters, 10 and
  // 11 pantographs, 12 the distributor's cylinder. A gauge inserted in the middle would shift the
  // dials, the pantograph drawing and the tests on needles 10 and 11 in the simulation.
  RegisterGauge(&s1.Brake.BrakePipe.Pressure, 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(8), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(17), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(1), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(&s1.LineVoltage, 0, 0, 0, 0, 0.0f, 3.0f);
  for (float* ammeter : {&Chs7Ammeter1, &Chs7Ammeter2, &Chs7Ammeter3, &Chs7Ammeter4})
    RegisterGauge(ammeter, 0, 0, 0, 0, 0.0f, 5.0f);
  // These two have no dial. They turn the pantograph targets into gradually moving needles, which
  // serve as the actual height of each pantograph.
  RegisterGauge(&Chs7PantoTarget1, 0, 0, 0, 0, 0.0f, 1.0f);
  RegisterGauge(&Chs7PantoTarget2, 0, 0, 0, 0, 0.0f, 1.0f);
  RegisterGauge(&s1.Brake.BrakeCylinder.Pressure, 0, 0, 0, 0, 0.0f, 0.5f);
}

void Chs7Load() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Chs7ResetVariables();
  // Volumes and gauges are built after the reset, so the gauges are registered on variables that
  // already hold their starting values.
  Chs7BuildPneumatics();

  DriverEyeX = 0.6f;
  DriverEyeY = 6.35f;
  DriverEyeZ = 3.8f;
  // The same point as the desk light in StepCabLight, which overwrites place and colour once the
  // cab light is switched on.
  CabLightX = 0.98f;
  CabLightY = 7.33f;
  CabLightZ = 3.26f;
  CabLightColor = 0xddffff;
  WiperLimit = 45.0f;
  WiperAngle = 45.0;
  WiperDrawAngle = 45.0;
  // Has to follow Chs7ResetVariables, which leaves both switches at 0. With both at -1 the first
  // equipment step sets the pantograph targets to -0.01, the lowered state.
  Chs7PantoSwitch1 = -1;
  Chs7PantoSwitch2 = -1;
  LocoBrakeForceFactor = 14.0f;

  LoadChs7Sounds();
  LoadChs7ModelsAndTextures();
  RegisterChs7RunningGear();
  RegisterChs7Handbrakes();

  PlanCabZone1 = {59, 141, 143, 193};
  PlanCabZone2 = {183, 157, 217, 266};
  RegisterCabPage(0, 0, 0, 0, 0, "data\\chs7\\machinnoe.bmp", "");
  RegisterCabControl(Chs7EpkKeyId, 0, 78, 1, 0, 0, 0, 1.0f);
}

void Chs7MakeReady() {
  // A fresh load leaves 6.0 in the reservoir, below the governor's 7.5, so the compressors would
  // be called for at once. At 9.0 the unit starts with a full reservoir and the governor has no
  // reason to switch on.
  SetVolumePressure(AirVolumeById(8), 9.0f);
  ReleaseHandbrakes();
}

void Chs7Free() {}

void Chs7ResetVariables() {
  // Two loops are needed because the switches are atomics, set through store, while the targets
  // and ammeters are plain floats. A new variable of the unit has to be added to one of them, or
  // it would carry its value over into the next load.
  for (auto* v : {&Chs7ControllerHandle, &Chs7BreakerSwitch, &Chs7BreakerClosed, &Chs7BreakerClosed2, &Chs7FanSwitch,
                  &Chs7Compressor1Switch, &Chs7Compressor2Switch, &Chs7GovernorOn, &Chs7CabLightSwitch, &Chs7StepLatch,
                  &Chs7BlindsSwitch, &Chs7BlindsOpen, &Chs7RunDown, &Chs7PantoSwitch1, &Chs7PantoSwitch2})
    v->store(0);
  for (float* v : {&Chs7PantoTarget1, &Chs7PantoTarget2, &Chs7Ammeter1, &Chs7Ammeter2, &Chs7Ammeter3, &Chs7Ammeter4})
    *v = 0.0f;
}

namespace {

// The constructor of this static object enters the row before main starts, so no other code has to
// call anything to make the unit known. Designated initialisers must keep the order in which the
// fields are declared.
const LocoUnitRegistrar kChs7Unit{{
    .TypeCode = Chs7TypeCode,
    .Load = &Chs7Load,
    .Free = &Chs7Free,
    .MakeReady = &Chs7MakeReady,
    .HandleInput = &Chs7HandleInput,
    .StepEverySecond = &Chs7StepEverySecond,
    .StepEquipment = &Chs7StepEquipment,
    .StepPneumatics = &Chs7StepPneumatics,
    .StepOutputs = &Chs7StepOutputs,
    .DrawSection = &Chs7DrawSection,
    .DrawCab = &Chs7DrawCab,
    .DrawOverlay = &Chs7DrawOverlay,
}};

}  // namespace
