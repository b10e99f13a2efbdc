// The VL11M's load (air system, sounds, models, sections, running gear, handbrakes, the plan page
// and the nine cab controls), its ready state and free, and its row of the unit table.
#include <cstddef>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/sound_slots.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl11m/vl11m.h"

namespace {

// The slot numbers are a contract with the code that plays them: the key handling uses 21 for the
// switch click, 24 for the whistle and 25 for the horn. A file moved to another slot here has to
// be moved there too.
void LoadVl11mSounds() {
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\vl11m\\ezda.wav", 7, true},       {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\vl11m\\brake_scr.wav", 13, true}, {"Data\\sound\\vl11m\\vent.wav", 19, true},
      {"Data\\sound\\vl11m\\bv.wav", 20, false},       {"Data\\sound\\vl11m\\tumbler.wav", 21, false},
      {"Data\\sound\\vl11m\\compr.wav", 22, true},     {"Data\\sound\\vl11m\\ted.wav", 23, true},
      {"Data\\sound\\vl11m\\svistok.wav", 24, true},   {"Data\\sound\\vl11m\\tifon.wav", 25, true},
  };
  LoadUnitSoundSlots(kSlots);
}

// The drawing finds the models and textures by these positions.
void LoadVl11mModelsAndTextures() {
  // Positions count from 1 and must match the drawing's Model list: kuzov_a is 1, propusk 28,
  // lamp_td 33 and lamp_bv 37. Entries 29 to 32, 34 to 36 and 38 to 41 have no name there, but
  // removing one of the first two groups would shift the lamps after it onto wrong models.
  static constexpr std::string_view kModels[] = {
      "\\kuzov_a.dmd",   "\\mash_a.dmd",      "\\cab.dmd",         "\\pult.dmd",
      "\\okna_a.dmd",    "\\kontroller.dmd",  "\\reversivka.dmd",  "\\pult_tumb_kontr.dmd",
      "\\tumbler.dmd",   "\\kontr_reost.dmd", "\\strelka_amp.dmd", "\\strelka_man.dmd",
      "\\lamp_3bv.dmd",  "\\lamp_2bv.dmd",    "\\lamp_1bv.dmd",    "\\lamp_3mv.dmd",
      "\\lamp_2mv.dmd",  "\\lamp_1mv.dmd",    "\\lamp_p.dmd",      "\\lamp_mv.dmd",
      "\\podsvetka.dmd", "\\kuzov_b.dmd",     "\\okna_b.dmd",      "\\mash_b.dmd",
      "\\cab_lamps.dmd", "\\lights.dmd",      "\\pss.dmd",         "\\propusk.dmd",
      "\\lamp_mk.dmd",   "\\lamp_kp.dmd",     "\\lamp_rn.dmd",     "\\lamp_bk.dmd",
      "\\lamp_td.dmd",   "\\lamp_rkz.dmd",    "\\lamp_vspom.dmd",  "\\lamp_psr.dmd",
      "\\lamp_bv.dmd",   "\\lamp_tm.dmd",     "\\lamp_rb.dmd",     "\\lamp_rp.dmd",
      "\\lamp_kt.dmd",
  };
  for (std::string_view model : kModels) LoadLocoModel(NumberedUnitFile("vl11m", model));

  // Same rule as for the models: body 1, machine room 2, cab 3, desk 4, window 5, backlight 6.
  for (std::string_view texture :
       {"\\kuzov.bmp", "\\mash.bmp", "\\cab.bmp", "\\pult.bmp", "\\okna.tga", "\\podsvetka.bmp"})
    LoadLocoTexture(NumberedUnitFile("vl11m", texture), NoColorKey);
}

// Goes from sections to bogies to wheelsets, because each later record names its parent by number.
// Bogies 1 and 2 belong to section 1, bogies 3 and 4 to section 2. With k / 2 + 1, wheelsets 1 and
// 2 (k = 0, 1) fall on bogie 1 and wheelsets 7 and 8 (k = 6, 7) on bogie 4, so section 2 owns
// wheelsets 5 to 8, as its drawing expects.
void RegisterVl11mRunningGear() {
  for (int k = 0; k < 2; ++k) AddLocoSection(2, 0, 0, 5760000, 0, 0);

  // Two bogies of two axles per section, no pictures.
  for (std::uint8_t section : {1, 1, 2, 2}) RegisterBogie(0, 0, 2, section, "", 1.0f);
  Bogies[1].Direction = 0;  // the reverser starts in neutral

  // One motor per wheelset, two wheelsets per bogie.
  for (int k = 0; k < 8; ++k)
    RegisterWheelset(0, 0, Vl11mTypeCode, 0, 0, 0, 17, static_cast<std::uint8_t>(k / 2 + 1), "", 1.0);
}

void RegisterVl11mControls() {
  struct Control {
    std::uint32_t id;
    std::int8_t max;
    std::int16_t key;
  };
  // Each row holds the id, the highest position and the hotkey's virtual-key code, for example 75
  // for K and 220 for the backslash. The breaker button has a highest position of 0 because it is
  // pushed, not left in a position.
  static constexpr Control kControls[] = {
      {Vl11mBreakerOnButtonId, 0, 75}, {Vl11mBreakerSwitchId, 1, 80}, {Vl11mPantoMasterId, 1, 85},
      {Vl11mPanto1SwitchId, 1, 73},    {Vl11mPanto2SwitchId, 1, 79},  {Vl11mCompressorSwitchId, 1, 67},
      {Vl11mFanSwitchId, 2, 70},       {Vl11mSafetySwitchId, 1, 78},  {Vl11mCabLightSwitchId, 2, 220},
  };
  for (const Control& c : kControls) {
    // A refusal shows only as an unchanged count. Without the check below, the click would be
    // given to the control registered before.
    const std::int32_t before = CabControlCount;
    RegisterCabControl(c.id, 0, c.key, c.max, 0, 0, 0, 1.0f);
    if (CabControlCount == before) continue;  // refused: nothing to give a click
    // The count is also the index of the newest control, since entries are numbered from 1.
    CabControls[static_cast<std::size_t>(CabControlCount)].ClickSound = 1;
  }
}

}  // namespace

// The volumes come first because the gauges look up their pressures by id.
void Vl11mBuildPneumatics() {
  RegisterAirVolume(1, 20.0f, 5.0f);    // equalising reservoir of the driver's brake valve
  RegisterAirVolume(17, 40.0f, 0.0f);   // the locomotive's brake cylinders
  RegisterAirVolume(8, 1800.0f, 6.0f);  // main reservoir

  RegisterThreeAirCocks(1997, 343, 46, 348, 0.15, false);

  const auto pressure = [](std::int32_t id) { return &AirVolumeById(id).Pressure; };
  // The order of registration numbers the gauges, and the needles read them as 1 to 8: brake pipe,
  // main reservoir, brake cylinders, equalising reservoir, line voltage, motor currents of
  // wheelsets 1 and 8, field current. Inserting a gauge in between would shift the needles after
  // it.
  RegisterGauge(&LocoSections[1].Brake.BrakePipe.Pressure, 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(8), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(17), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(1), 2, 0, 0, 0, 0.5f, 15.0f);
  // The load calls this before the sections and wheelsets are registered, so only addresses are
  // taken here and the values come later.
  RegisterGauge(&LocoSections[1].LineVoltage, 0, 0, 0, 0, 0.0f, 3.0f);
  RegisterGauge(&Wheelsets[1].MotorCurrent, 0, 0, 0, 0, 0.0f, 10.0f);
  RegisterGauge(&Wheelsets[8].MotorCurrent, 0, 0, 0, 0, 0.0f, 10.0f);
  RegisterGauge(&Wheelsets[8].FieldCurrent, 0, 0, 0, 0, 0.0f, 3.0f);
}

void Vl11mLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Vl11mResetVariables();
  Vl11mBuildPneumatics();

  DriverEyeX = 0.86f;
  DriverEyeY = 6.0f;
  DriverEyeZ = 3.5f;
  CabLightX = 0.98f;
  CabLightY = 7.33f;
  CabLightZ = 3.26f;
  CabLightColor = 0xddffff;
  WiperLimit = 45.0f;
  // Both angles start at the limit set above; change the three together.
  WiperAngle = 45.0;
  WiperDrawAngle = 45.0;
  LocoBrakeForceFactor = 14.0f;

  LoadVl11mSounds();
  LoadVl11mModelsAndTextures();
  RegisterVl11mRunningGear();
  RegisterHandbrakeWithPictures(1, 151, 252, "data\\vl11m\\handbrake1", NoColorKey);
  RegisterHandbrakeWithPictures(8, 1872, 252, "data\\vl11m\\handbrake2", NoColorKey);

  PlanCabZone1 = {74, 174, 175, 218};
  PlanCabZone2 = {183, 176, 217, 283};
  // The overlay takes the origin for its pantograph symbols from page entry 1, so this has to stay
  // the first page registered.
  RegisterCabPage(0, 0, 0, 0, 0, "data\\vl11m\\machinnoe.bmp", "");
  RegisterVl11mControls();
}

// Needs the load to have run, as it looks up volume 8. It lifts the main reservoir from the 6.0 it
// was built with to 9.0 and leaves the breaker, pantographs and panel controls as they are.
void Vl11mMakeReady() {
  SetVolumePressure(AirVolumeById(8), 9.0f);
  ReleaseHandbrakes();
}

// Nothing is reset here: the unit's variables keep their last values until the next load clears
// them.
void Vl11mFree() {}

// A variable added to the header must be added here too, or a second load in the same process
// starts with its old value. The loop takes the five that share one atomic type; the two float
// ones need their own stores.
void Vl11mResetVariables() {
  for (auto* v : {&Vl11mReverser, &Vl11mControllerPos, &Vl11mFieldStep, &Vl11mMainBreaker, &Vl11mCompressorRequest})
    v->store(0, std::memory_order_relaxed);
  Vl11mPantograph1.store(0.0f, std::memory_order_relaxed);
  Vl11mPantograph2.store(0.0f, std::memory_order_relaxed);
}

namespace {

// Nothing refers to this object by name: its constructor enters the row during static
// initialisation. The designated fields must keep the order in which the struct declares them.
const LocoUnitRegistrar kVl11mUnit{{
    .TypeCode = Vl11mTypeCode,
    .Load = &Vl11mLoad,
    .Free = &Vl11mFree,
    .MakeReady = &Vl11mMakeReady,
    .HandleInput = &Vl11mHandleInput,
    .StepEverySecond = &Vl11mStepEverySecond,
    .StepEquipment = &Vl11mStepEquipment,
    .StepPneumatics = &Vl11mStepPneumatics,
    .StepOutputs = &Vl11mStepOutputs,
    .DrawSection = &Vl11mDrawSection,
    .DrawCab = &Vl11mDrawCab,
    .DrawOverlay = &Vl11mDrawOverlay,
}};

}  // namespace
