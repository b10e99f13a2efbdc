// The multiple unit's load (air system, cab constants, sounds, models and textures, the cars of
// the train with their models, the head car's section, the motor cars' bogies and wheelsets, the
// cab controls) and the make-up it can carry.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/emu_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/vehicles.h"

namespace {

// The drawing finds the models by these positions; the ED9M loads the first fourteen.
constexpr std::string_view kModels[] = {
    "golova.dmd",       "cab.dmd",         "pult.dmd",       "manometers.dmd", "strelka_man.dmd", "reversivka.dmd",
    "kontroller.dmd",   "strelka_amp.dmd", "pric.dmd",       "motor.dmd",      "hvost.dmd",       "lights.dmd",
    "night_prib.dmd",   "raspisanie.dmd",  "lamp_bdit.dmd",  "lamp_ept_k.dmd", "lamp_ept_o.dmd",  "lamp_ept_t.dmd",
    "lamp_sot.dmd",     "lamp_sot_h.dmd",  "lamp_rn.dmd",    "lamp_bv.dmd",    "lamp_lk_t.dmd",   "lamp_rb.dmd",
    "lamp_preob.dmd",   "lamp_vspom.dmd",  "lamp_dveri.dmd", "tumb_proj.dmd",  "tumb_dver.dmd",   "knopka_svist.dmd",
    "ls_kronstein.dmd", "okna.dmd",
};
constexpr std::size_t kEd9mModels = 14;
constexpr std::string_view kTextures[] = {"golova.tga", "cab.tga", "pult.bmp", "kuzov_vag.tga"};

// Model and texture numbers of the cars.
constexpr int kTrailerModel = 9, kMotorModel = 10, kTailModel = 11;
// Numbers count from one in load order: model 9 is pric.dmd, 10 motor.dmd and 11 hvost.dmd;
// texture 1 is golova.tga and 4 kuzov_vag.tga. A name inserted earlier in either table shifts
// them.
constexpr int kHeadTexture = 1, kCarTexture = 4;

constexpr float kCarMass = 40.0f;  // tonnes, whatever the freight settings say
constexpr float kCarLength = 22.0f;

std::string UnitFile(const EmuUnit& u, std::string_view name) {
  return NumberedUnitFile(u.Series, "\\" + std::string(name));
}

void LoadSounds(const EmuUnit& u) {
  struct Slot {
    const char* file;
    std::int32_t slot;
    bool loop;
  };
  // The simulation steps switch slots 19 and 21 by number for the motors and the compressor, so
  // renumbering a row here needs the same change there. Slot 23 is skipped for a unit without
  // Ed4mCab.
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\ed4m\\ezda.wav", 7, true},      {"Data\\sound\\ed4m\\perestuk.wav", 10, false},
      {"Data\\sound\\brake_scr.wav", 13, true},      {"Data\\sound\\ed4m\\svistok.wav", 18, true},
      {"Data\\sound\\ed4m\\ted.wav", 19, true},      {"Data\\sound\\ed4m\\tifon.wav", 20, true},
      {"Data\\sound\\ed4m\\compr.wav", 21, true},    {"Data\\sound\\ed4m\\doors.wav", 22, false},
      {"Data\\sound\\ed4m\\tumbler.wav", 23, false},
  };
  for (const Slot& s : kSlots)
    if (s.slot != 23 || u.Ed4mCab) LoadSoundSlot(s.file, s.slot, s.loop);
}

void LoadModelsAndTextures(const EmuUnit& u) {
  const std::size_t models = u.Ed4mCab ? std::size(kModels) : kEd9mModels;
  for (std::size_t n = 0; n < models; ++n) LoadLocoModel(UnitFile(u, kModels[n]));
  for (std::string_view texture : kTextures) LoadLocoTexture(UnitFile(u, texture), NoColorKey);
}

// Motor cars first, then trailers, and the last car the tail car (a motor car there keeps its
// running gear; only its model changes).
void DressCars(std::int32_t motorCars) {
  // Cars are numbered from 1. With 10 cars and 4 motor cars, cars 1..4 get the motor model and
  // 5..9 the trailer model; car 10 is dressed as a trailer first and then overwritten as the tail.
  const int cars = std::clamp<std::int32_t>(WagonsAmount, 0, MaxTrainCars);
  for (int n = 1; n <= cars; ++n) {
    TWorldObject& o = TrainCars[static_cast<std::size_t>(n)].Object;
    o.Model = UnitModel(n <= motorCars ? kMotorModel : kTrailerModel);
    o.Texture = UnitTexture(kCarTexture);
    o.NightTexture = 0;
  }
  // Without cars there is no tail, and the lines below would write to entry 0.
  if (cars < 1) return;
  TWorldObject& tail = TrainCars[static_cast<std::size_t>(cars)].Object;
  tail.Texture = UnitTexture(kHeadTexture);
  tail.Model = UnitModel(kTailModel);
}

// Expects the count EmuLimitMakeUp returned: each motor car takes two bogies and four wheelsets,
// so ten cars make 20 bogies and 40 wheelsets.
void RegisterRunningGear(const EmuUnit& u, std::int32_t motorCars) {
  AddLocoSection(2, 0, 0, 5760000, 0, 0);
  for (std::int32_t car = 1; car <= motorCars; ++car) {
    for (int b = 0; b < 2; ++b) {
      RegisterBogie(0, 0, 2, 1, "", 1.0f);
      // Read after the registration, BogieCount is the number of the bogie just added, and both
      // wheelsets below are tied to it. The starting directions last until TractionFlags copies
      // bogie 1's direction to the others.
      const auto bogie = static_cast<std::uint8_t>(BogieCount);
      // The first bogie of each car stands in neutral; the second keeps its forward default.
      if (b == 0) Bogies[bogie].Direction = 0;
      for (int w = 0; w < 2; ++w) RegisterWheelset(0, 0, u.MotorCode, 0, 0, 0, 17, bogie, "", 1.0);
    }
  }
}

void RegisterControl(std::uint32_t id, std::int16_t key, std::int8_t top, bool click) {
  // If the registration adds no entry, the count stays the same and the click flag would land on
  // the control registered before this one.
  const std::int32_t before = CabControlCount;
  RegisterCabControl(id, 0, key, top, 0, 0, 0, 1.0f);
  if (click && CabControlCount != before) CabControls[static_cast<std::size_t>(CabControlCount)].ClickSound = 1;
}

}  // namespace

// Cars are limited first because they cap the motor cars: with 6 cars and WagonsWithCondition 8,
// top is min(10, 6) = 6, so 6 is stored and returned. A negative count becomes 0. Since the value
// is written back, a second call finds nothing to correct.
std::int32_t EmuLimitMakeUp() {
  LimitWagonsAmount();
  const std::int32_t cars = std::clamp<std::int32_t>(WagonsAmount, 0, MaxTrainCars);
  const std::int32_t top = std::min<std::int32_t>(EmuMaxMotorCars, cars);
  const std::int32_t motorCars = std::clamp<std::int32_t>(WagonsWithCondition, 0, top);
  if (motorCars != WagonsWithCondition) {
    AddMissingFile("WagonsWithCondition " + std::to_string(WagonsWithCondition) + " is outside 0.." +
                   std::to_string(top) + ", " + std::to_string(motorCars) + " motor cars used");
    WagonsWithCondition = motorCars;
  }
  return motorCars;
}

void EmuBuildPneumatics() {
  // Volumes come before the gauges, which take the addresses of pressures looked up by id. The
  // compressor fills volume 8, and each air step copies the head car's brake cylinder pressure
  // into volume 17.
  RegisterAirVolume(1, 20.0f, 5.0f);
  RegisterAirVolume(17, 40.0f, 0.0f);
  RegisterAirVolume(8, 1800.0f, 6.0f);
  RegisterAirCock(3, 0, 0, 0, 0, 0, 1.0, 1);
  RegisterAirCock(1, 0, 0, 1, 0, 0, 1.0, 1);
  KeyCockId = 1;
  // Cock 2 starts closed because EmuStepPneumatics drains the head car's brake pipe while it is
  // open.
  RegisterAirCock(2, 0, 0, 0, 0, 0, 1.0, 1);
  BrakePipeVentCockId = 2;
  // The drawing finds the needles as gauges 1..4; pages 0 are never drawn.
  for (float* value : {&LocoSections[1].Brake.BrakePipe.Pressure, &AirVolumeById(8).Pressure,
                       &AirVolumeById(17).Pressure, &AirVolumeById(1).Pressure})
    RegisterGauge(value, 2, 0, 0, 0, 0.5f, 15.0f);
}

void EmuLoad(const EmuUnit& u) {
  const std::int32_t motorCars = EmuLimitMakeUp();
  u.MotorCars = motorCars;

  EmuBuildPneumatics();
  DriverEyeX = 0.85f;
  DriverEyeY = 9.0f;
  DriverEyeZ = 3.2f;
  WiperLimit = 35.0f;
  WiperAngle = 35.0;
  WiperDrawAngle = 35.0;
  if (u.CabNumber != nullptr) *u.CabNumber = static_cast<std::int16_t>(GetSetting("LocNum").IntValue);
  LocoBrakeForceFactor = 10.0f;

  LoadSounds(u);
  LoadModelsAndTextures(u);

  WagonMass = static_cast<std::int16_t>(kCarMass);
  // The clamp matches the one in DressCars, so the mass covers exactly the cars that are dressed:
  // 10 cars give 400 tonnes.
  TrainMass = static_cast<std::int32_t>(std::clamp<std::int32_t>(WagonsAmount, 0, MaxTrainCars) * kCarMass);
  DressCars(motorCars);
  WagonLength = kCarLength;

  RegisterRunningGear(u, motorCars);

  // The key starts at position 0, and TractionFlags multiplies by it, so the traction flag cannot
  // be raised until the key is turned on.
  RegisterControl(EmuEpkKeyId, 78, 1, u.Ed4mCab);
  if (u.Ed4mCab) RegisterControl(EmuHeadlightSwitchId, 72, 2, true);
}
