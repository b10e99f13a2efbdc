// The EP1M's load (cab constants, air system, sounds, models and textures, the section and its
// running gear, the handbrake, the plan page, the fourteen cab controls and the display's render
// target), its ready state and free, and its row of the unit table.
#include <cstddef>
#include <string>
#include <string_view>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"

namespace {

// The number's folder, "data\ep1m\" and the number together cut to 60 characters, and the file.
std::string NumberFile(std::string_view name) {
  std::string folder = NumberedUnitFile("ep1m", "");
  if (folder.size() > 60) folder.resize(60);
  return folder + std::string(name);
}

void LoadEp1mSounds() {
  struct Slot {
    const char* file;
    std::int32_t slot;
    bool loop;
  };
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\ep1m\\ezda.wav", 7, true},       {"Data\\sound\\ep1m\\perestuk.wav", 10, false},
      {"Data\\sound\\ep1m\\brake_scr.wav", 13, true}, {"Data\\sound\\2es5k\\compr.wav", 18, true},
      {"Data\\sound\\2es5k\\gvon.wav", 19, false},    {"Data\\sound\\2es5k\\gvoff.wav", 20, false},
      {"Data\\sound\\2es5k\\svistok.wav", 21, true},  {"Data\\sound\\2es5k\\tifon.wav", 22, true},
      {"Data\\sound\\2es5k\\trans.wav", 23, true},    {"Data\\sound\\ep1m\\vent.wav", 24, true},
      {"Data\\sound\\ep1m\\ted.wav", 25, true},       {"Data\\sound\\ep1m\\tumbler.wav", 29, false},
  };
  for (const Slot& s : kSlots) LoadSoundSlot(s.file, s.slot, s.loop);
}

// The cab drawing finds the models and textures by these positions; position 19 (the display)
// is a file of the series, every other one of the number's folder.
constexpr std::string_view kEp1mModels[] = {
    "\\ep1m.dmd",
    "\\windows.dmd",
    "\\cab.dmd",
    "\\pult.dmd",
    "\\kontroller.dmd",
    "\\reversivka.dmd",
    "\\kontr_skor.dmd",
    "\\podsvetka.dmd",
    "\\tumbler1.dmd",
    "\\cab_lamps.dmd",
    "\\strelka_man_red.dmd",
    "\\strelka_man_black.dmd",
    "\\strelka_amp.dmd",
    "\\rb.dmd",
    "\\lamp_ept_o.dmd",
    "\\lamp_ept_p.dmd",
    "\\lamp_ept_t.dmd",
    "\\loc_lights.dmd",
    "",
    "\\lamp_si.dmd",
    "\\lamp_vuv.dmd",
    "\\lamp_vip.dmd",
    "\\lamp_tc3.dmd",
    "\\lamp_tc2.dmd",
    "\\lamp_tc1.dmd",
    "\\lamp_trr.dmd",
    "\\lamp_kk-pchf.dmd",
    "\\lamp_rkz.dmd",
    "\\lamp_rn.dmd",
    "\\lamp_dm2.dmd",
    "\\lamp_dm1.dmd",
    "\\lamp_zb.dmd",
    "\\lamp_ps.dmd",
    "\\lamp_rz.dmd",
    "\\lamp_gv.dmd",
    "\\lamp_nch.dmd",
    "\\lamp_op.dmd",
    "\\lamp_db.dmd",
    "\\lamp_v4.dmd",
    "\\lamp_v3.dmd",
    "\\lamp_v2.dmd",
    "\\lamp_v1.dmd",
    "\\lamp_mk2.dmd",
    "\\lamp_mk1.dmd",
    "\\lamp_td6.dmd",
    "\\lamp_td5.dmd",
    "\\lamp_td4.dmd",
    "\\lamp_td3.dmd",
    "\\lamp_td2.dmd",
    "\\lamp_td1.dmd",
    "\\tumbler2.dmd",
};
constexpr std::size_t kDisplayModel = 19;

void LoadEp1mModelsAndTextures() {
  for (std::size_t n = 1; n <= std::size(kEp1mModels); ++n) {
    if (n == kDisplayModel)
      LoadLocoModel("data\\ep1m\\msud.dmd");
    else
      LoadLocoModel(NumberFile(kEp1mModels[n - 1]));
  }
  for (std::string_view texture : {"\\kuzov.bmp", "\\windows.tga", "\\cab.bmp", "\\pult.bmp"})
    LoadLocoTexture(NumberFile(texture), NoColorKey);
  // The display's pages 1 and 3 to 7 and page 1's variant; there is no page 2.
  for (std::string_view page : {"msud1", "msud3", "msud4", "msud5", "msud6", "msud7", "msud1_1"})
    LoadLocoTexture("data\\ep1m\\" + std::string(page) + ".bmp", NoColorKey);
}

void RegisterEp1mAirSystem() {
  RegisterDieselAirSystem(1459, 382, 47, 382, 0.14);
  TLocoSection& s1 = LocoSections[1];
  RegisterGauge(&s1.LineVoltage, 0, 0, 0, 0, 0.0f, 2.0f);
  RegisterGauge(&Wheelsets[1].MotorCurrent, 0, 0, 0, 0, 0.0f, 2.0f);
}

void RegisterEp1mRunningGear() {
  AddLocoSection(2, 0, 0, 5760000, 0, 0);
  RegisterBogie(148, 347, 2, 1, "", 1.0f);
  RegisterBogie(950, 347, 2, 1, "", 1.0f);
  RegisterBogie(950, 347, 2, 1, "", 1.0f);
  Bogies[1].Direction = 0;
  for (int k = 0; k < 6; ++k)
    RegisterWheelset(0, 0, Ep1mTypeCode, 0, 0, 0, k < 3 ? 91 : 92, static_cast<std::uint8_t>(k / 2 + 1), "", 1.0);
}

void RegisterEp1mControls() {
  struct Control {
    std::uint32_t id;
    std::int8_t initial, max;
    std::int16_t key;
  };
  static constexpr Control kControls[] = {
      {Ep1mCabLampId, 0, 2, 220},          {Ep1mSafetySwitchId, 0, 1, 78},     {Ep1mEptSwitchId, 0, 1, 86},
      {Ep1mAuxMachines3Id, 0, 1, 85},      {Ep1mAuxMachines2Id, 0, 1, 82},     {Ep1mAuxMachines1Id, 0, 1, 70},
      {Ep1mCompressorSwitchId, 0, 1, 67},  {Ep1mTractionSwitchId, 0, 1, 84},   {Ep1mDisplayPowerId, 0, 1, 89},
      {Ep1mPantograph1Id, 0, 1, 73},       {Ep1mPantograph2Id, 0, 1, 79},      {Ep1mMainSwitchOnId, 0, 0, 75},
      {Ep1mMainSwitchControlId, 0, 1, 80}, {Ep1mAutoSpeedControlId, 1, 1, 71},
  };
  for (const Control& c : kControls) {
    const std::int32_t before = CabControlCount;
    RegisterCabControl(c.id, c.initial, c.key, c.max, 0, 0, 0, 1.0f);
    if (CabControlCount == before || c.id == Ep1mMainSwitchOnId) continue;  // the push button does not click
    CabControls[static_cast<std::size_t>(CabControlCount)].ClickSound = 1;
  }
}

}  // namespace

void Ep1mBuildScheme() {}

void Ep1mLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Ep1mResetVariables();
  Ep1mBuildScheme();

  CabLightColor = 0xddffff;
  CabLightX = 1.32f;
  CabLightY = 9.9f;
  CabLightZ = 2.92f;
  CabViewZ = 0.05;
  DriverEyeX = 0.7f;
  DriverEyeY = 9.2f;
  DriverEyeZ = 3.55f;
  WiperLimit = 37.0f;
  WiperAngle = 37.0;
  WiperDrawAngle = 37.0;
  LocoBrakeForceFactor = 16.0f;

  RegisterEp1mAirSystem();
  LoadEp1mSounds();
  LoadEp1mModelsAndTextures();
  RegisterEp1mRunningGear();

  Randomize();
  RegisterHandbrakeWithPictures(1, 159, 262, "data\\ep1m\\handbrake1", 0xff0000);

  PlanCabZone1 = {100, 199, 147, 245};
  PlanCabZone2 = {209, 200, 248, 313};
  RegisterCabPage(0, 0, 0, 0, 0, "data\\ep1m\\machinnoe.bmp", "");
  RegisterEp1mControls();

  Ep1mDisplayTexture = Vx.CreateTextureToRenderIn ? Vx.CreateTextureToRenderIn(518, 389) : 0;
}

// The brake-pipe vent cock closed and the handbrake released; switches, reverser and handle stay.
void Ep1mMakeReady() {
  ReadyVentCockAndHandbrakes();
}

void Ep1mFree() {}

void Ep1mResetVariables() {
  Ep1mControllerPos = 0.0f;
  Ep1mSpeedSetting = 0;
  Ep1mForceSetpoint = 0.0f;
  Ep1mDisplayTexture = 0;
  Ep1mReverser = 0;
  Ep1mCompressorRequest = 0;
  Ep1mMainSwitch = 0;
  Ep1mDisplayPage = 0;
  Ep1mTractionPower = 0.0f;
}

namespace {

const LocoUnitRegistrar kEp1mUnit{{
    .TypeCode = Ep1mTypeCode,
    .Load = &Ep1mLoad,
    .Free = &Ep1mFree,
    .MakeReady = &Ep1mMakeReady,
    .HandleInput = &Ep1mHandleInput,
    .StepEverySecond = &Ep1mStepEverySecond,
    .StepEquipment = &Ep1mStepEquipment,
    .StepPneumatics = &Ep1mStepPneumatics,
    .StepOutputs = &Ep1mStepOutputs,
    .RenderDisplay = {&Ep1mRenderDisplay},
    .DrawCab = &Ep1mDrawCab,
    .DrawOverlay = &Ep1mDrawOverlay,
}};

}  // namespace
