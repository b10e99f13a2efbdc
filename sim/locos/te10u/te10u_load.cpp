// The 2TE10U's load, ready state and free, and its row of the unit table.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/sound_slots.h"
#include "sim/locos/te10u/te10u.h"
#include "sim/main/receiver_link.h"

namespace {

// "data\2te10u\" + the locomotive number + name (name starts with its own backslash). The number
// is read for every file; without the setting, or with one that is no plain folder name, the
// folder part is empty.
std::string NumberedFile(std::string_view name) {
  return NumberedUnitFile("2te10u", name);
}

void LoadTe10uSounds() {
  // The slot number is what the rest of the unit plays by: Te10uHandleInput clicks with slot 29,
  // the tumbler sound. Rows may change order, but a changed slot needs the same change where it is
  // played.
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\tep70\\ezda.wav", 7, true},
      {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\2te10u\\brake_scr.wav", 13, true},
      {"Data\\sound\\2te10u\\pos\\diesel0.wav", 18, true},
      {"Data\\sound\\2te10u\\pos\\diesel3.wav", 19, true},
      {"Data\\sound\\2te10u\\compr.wav", 20, true},
      {"Data\\sound\\2te10u\\oil_valve_start.wav", 21, false},
      {"Data\\sound\\2te10u\\pos\\diesel6.wav", 22, true},
      {"Data\\sound\\2te10u\\stop.wav", 23, false},
      {"Data\\sound\\2te10u\\pos\\diesel9.wav", 24, true},
      {"Data\\sound\\2te10u\\svistok.wav", 25, true},
      {"Data\\sound\\2te10u\\tifon.wav", 26, true},
      {"Data\\sound\\2te10u\\pos\\diesel12.wav", 27, true},
      {"Data\\sound\\2te10u\\pos\\diesel15.wav", 28, true},
      {"Data\\sound\\2te10u\\tumbler.wav", 29, false},
      {"Data\\sound\\motor.wav", 30, true},
      {"Data\\sound\\2te10u\\ventil.wav", 31, false},
  };
  LoadUnitSoundSlots(kSlots);
}

void LoadTe10uModelsAndTextures() {
  static constexpr std::string_view kModels[] = {
      "\\cab.dmd",           "\\2te10u_a.dmd",      "\\kontroller.dmd",   "\\reversivka.dmd",   "\\tumbler.dmd",
      "\\strelka_man_b.dmd", "\\strelka_man_r.dmd", "\\pss.dmd",          "\\propusk.dmd",      "\\lights.dmd",
      "\\okna.dmd",          "\\pult.dmd",          "\\knopka.dmd",       "\\lamp_ept_s.dmd",   "\\lamp_ept_p.dmd",
      "\\lamp_ept_t.dmd",    "\\strelka_amp1.dmd",  "\\strelka_temp.dmd", "\\strelka_masl.dmd", "\\lamp.dmd",
  };
  // The loading order gives each model the number that the Model list of the drawing uses, so the
  // two must change together: knopka.dmd is thirteenth here and kButtonModel is 13 there.
  for (std::string_view model : kModels) LoadLocoModel(NumberedFile(model));
  for (std::string_view texture : {"\\cab.bmp", "\\kuzov.bmp", "\\okna.tga", "\\pult.bmp"})
    LoadLocoTexture(NumberedFile(texture), NoColorKey);
}

void RegisterTe10uSections() {
  // The first call makes LocoSections[1] and the second LocoSections[2]; they differ only in the
  // scheme root.
  AddLocoSection(2, Te10uSectionRoot[0], 0, 5760000, 0, 0);
  AddLocoSection(2, Te10uSectionRoot[1], 0, 5760000, 0, 0);
  // Section 2's body, drawn by the consist drawing, wears the body texture (unit texture 2).
  TLocoSection& second = LocoSections[2];
  // Loaded directly and kept in the section, not through LoadLocoModel, since the drawing's Model
  // list has no number for it.
  second.BodyModel = static_cast<std::int32_t>(EngineLoadModel(NumberedFile("\\2te10u_b.dmd")));
  // Needs the textures loaded first, because it copies the handle of kuzov.bmp; with too few
  // textures the section gets 0.
  second.BodyTexture = LocoTextures.size() > 2 ? LocoTextures[2] : 0;
}

void RegisterTe10uRunningGear() {
  struct Bogie {
    std::uint16_t x, y;
    std::uint8_t section;
  };
  static constexpr Bogie kBogies[] = {{125, 405, 1}, {884, 405, 1}, {133, 882, 2}, {893, 883, 2}};
  // Registration order numbers the bogies from 1: 1 and 2 belong to section 1, 3 and 4 to section
  // 2. The status line and the voltage gauge rely on this when they read Bogies[1] and Bogies[3].
  for (const Bogie& b : kBogies) RegisterBogie(b.x, b.y, 3, b.section, "", 1.0f);
  // Three wheelsets for each of four bogies make twelve: 1 to 6 under section 1 and 7 to 12 under
  // section 2, which is why the drawing starts at 1 and at 7. The leading bogie of each pair, the
  // odd one, gets 91 and the other 92.
  for (std::uint8_t bogie = 1; bogie <= 4; ++bogie)
    for (int k = 0; k < 3; ++k)
      RegisterWheelset(0, 0, Te10uTypeCode, 0, 0, 0, bogie % 2 == 1 ? 91 : 92, bogie, "", 1.0);
}

void RegisterTe10uPages() {
  PlanCabZone1 = {80, 112, 159, 173};
  PlanCabZone2 = {366, 136, 401, 244};
  // Pages are numbered in the order of these calls. The plan is page 1, which the overlay reads as
  // CabPages[1], and the four panels opened from it are pages 2 to 5, which the breaker table
  // names. Page 0 is the cab view itself.
  RegisterCabPage(0, 0, 0, 0, 0, "data\\2te10u\\machinnoe.bmp", "");
  RegisterCabPage(1, 103, 202, 113, 217, "data\\2te10u\\azv_panel1.bmp", "");
  RegisterCabPage(1, 1162, 633, 1172, 648, "", "");  // the picture of page 2 again
  RegisterCabPage(1, 159, 113, 176, 138, "data\\2te10u\\azv_panel2.bmp", "");
  RegisterCabPage(1, 1091, 544, 1108, 569, "", "");  // the picture of page 4 again
}

void RegisterTe10uCabControls() {
  struct Control {
    std::uint32_t id;
    std::int16_t key;
    std::int8_t max;
    std::uint8_t page;
    std::uint16_t x, y;
    bool click;
  };
  // The key field holds the same codes as the input's key constants, where 87 is W, so 79 is O and
  // 74 is J. Key 0 means no key: the battery switches are worked on the plan, and the reverser
  // handle is moved by HandleReverser, which keeps it within -1 to 1 itself.
  static constexpr Control kControls[] = {
      {Te10uStartSwitch1Id, 79, 1, 0, 0, 0, true},      {Te10uStartButton1Id, 74, 0, 0, 0, 0, false},
      {Te10uStartSwitch2Id, 80, 1, 0, 0, 0, true},      {Te10uStartButton2Id, 75, 0, 0, 0, 0, false},
      {WhistleValveId, 32, 0, 0, 0, 0, false},          {HornValveId, 66, 0, 0, 0, 0, false},
      {CabLightSwitchId, 220, 1, 0, 0, 0, true},        {Te10uFieldWeakeningSwitchId, 84, 1, 0, 0, 0, true},
      {Te10uControlSwitchYId, 89, 1, 0, 0, 0, true},    {Te10uControlSwitchUId, 85, 1, 0, 0, 0, true},
      {SafetySwitchControlId, 78, 1, 0, 0, 0, true},    {Te10uCircuitSwitchFId, 70, 1, 0, 0, 0, true},
      {Te10uCircuitSwitchRId, 82, 1, 0, 0, 0, true},    {Te10uReverserHandleId, 0, 0, 0, 0, 0, false},
      {Te10uBatterySwitch1Id, 0, 1, 1, 198, 136, true}, {Te10uBatterySwitch2Id, 0, 1, 1, 1054, 567, true},
  };
  std::uint16_t off = 0, on = 0;
  for (const Control& c : kControls) {
    // The count tells whether the registration was accepted: if it has not grown, the entry at
    // that index is an earlier control, which must not be given this one's click and pictures.
    const std::int32_t before = CabControlCount;
    RegisterCabControl(c.id, 0, c.key, c.max, c.page, c.x, c.y, 1.0f);
    if (CabControlCount == before) continue;  // refused: nothing to give a click or pictures
    // Controls are counted from 1, so the newest one stands at the count itself.
    TCabControl& control = CabControls[static_cast<std::size_t>(CabControlCount)];
    if (c.click) control.ClickSound = 1;
    // The pictures are loaded once, at the first battery switch, and kept for the second, so
    // switch 1 has to come before switch 2 in the table.
    if (c.id == Te10uBatterySwitch1Id) {
      off = static_cast<std::uint16_t>(LoadTextureByExt("data\\2te10u\\rub_ab_0.bmp", 0, NoColorKey));
      on = static_cast<std::uint16_t>(LoadTextureByExt("data\\2te10u\\rub_ab_1.bmp", 0, NoColorKey));
    }
    if (c.id == Te10uBatterySwitch1Id || c.id == Te10uBatterySwitch2Id) {
      control.PositionTextures[2] = off;  // position 0
      control.PositionTextures[3] = on;   // position 1
    }
  }
}

void RegisterTe10uBreakers() {
  struct Breaker {
    std::uint32_t id;
    std::uint16_t x, y;
    std::uint8_t page;
    float scale;
  };
  // The breakers come in pairs, one for each section, at the same coordinates: paired pages show
  // the same picture, 4 with 5 and 2 with 3. 1401, for example, is on page 4 and 1402 on page 5.
  static constexpr Breaker kBreakers[] = {{1401, 138, 129, 4, 0.58f}, {1402, 138, 129, 5, 0.58f},
                                          {1501, 176, 129, 4, 0.58f}, {1502, 176, 129, 5, 0.58f},
                                          {11301, 125, 144, 2, 0.7f}, {11302, 125, 144, 3, 0.7f}};
  for (const Breaker& b : kBreakers) RegisterBreaker(b.id, b.x, b.y, 0, b.page, 1, b.scale);
  // The unit's own pictures of a kind-1 breaker, off and on, in place of the shared ones.
  if (CommonTextures.size() > 4) {
    CommonTextures[3] = static_cast<std::uint16_t>(LoadTextureByExt("data\\2te10u\\azv1a.bmp", 0, NoColorKey));
    CommonTextures[4] = static_cast<std::uint16_t>(LoadTextureByExt("data\\2te10u\\azv1b.bmp", 0, NoColorKey));
  }
}

// Runs after the pneumatics are built, because a cold start empties the registered air volumes,
// and after Te10uResetVariables, which would put the temperatures back to 0.
void SetDieselTemperatures() {
  float temperature = 60.0f;  // warm diesels
  if (NoAir == 1) {
    // The cold start of a professional run: every air volume empty, the diesels at the outside
    // temperature.
    for (std::int32_t i = 1; i <= AirVolumeCount && static_cast<std::size_t>(i) < AirVolumes.size(); ++i)
      orv::SetShared(AirVolumes[static_cast<std::size_t>(i)].Pressure, 0.0f);
    temperature = AmbientTemperature;
  }
  Te10uWaterTemperature1 = temperature;
  Te10uOilTemperature1 = temperature;
  Te10uWaterTemperature2 = temperature;
  Te10uOilTemperature2 = temperature;
}

// An external receiver program running beside the simulator releases handbrakes 1 and 2 and
// opens the first two air cocks (the end cock and the brake valve's isolating cock).
void ApplyReceiverWindow() {
  if (!ReceiverWindowExists()) return;
  // Handbrakes are counted from 1, and the loop stops at the registered count and at the table's
  // limit, so fewer than two is no error.
  for (int i = 1; i <= 2 && i <= HandbrakeCount && i <= MaxHandbrakes; ++i)
    orv::SetShared(Handbrakes[static_cast<std::size_t>(i)].Applied, std::uint8_t{0});
  for (std::size_t i = 1; i <= 2 && i < AirCocks.size(); ++i) orv::SetShared(AirCocks[i].Open, std::uint8_t{1});
}

}  // namespace

// The shared air system goes first and takes the first gauge numbers; the four calls after it
// become gauges 5 to 8, which DrawMeters reads by number. A gauge inserted between them would move
// the wrong needles.
void Te10uBuildPneumatics() {
  RegisterDieselAirSystem(1227, 793, 46, 362, 0.15);
  RegisterGauge(&Bogies[1].Setpoint, 1, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(&Te10uMotorCurrentSum1, 1, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(&Te10uOilPressure1, 1, 0, 0, 0, 0.0f, 1.0f);
  RegisterGauge(&Te10uOilPressure2, 1, 0, 0, 0, 0.0f, 1.0f);
}

void Te10uBuildSchemeSection1() {
  LoadCircuitDescription(Te10uSection1CircuitFile, false);
}

void Te10uBuildSchemeSection2() {
  LoadCircuitDescription(Te10uSection2CircuitFile, false);
}

// The order matters. Variables are cleared before anything fills them, textures are loaded before
// the sections that borrow one, sections come before their bogies and field-weakening steps, and
// the plan's pages before the controls and breakers placed on them.
void Te10uLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Te10uResetVariables();
  Te10uBuildPneumatics();
  Te10uBuildSchemeSection1();
  Te10uBuildSchemeSection2();

  CabLightColor = 0xddffff;
  CabLightX = 1.15f;
  CabLightY = 7.25f;
  CabLightZ = 3.37f;
  DriverEyeX = 0.675f;
  DriverEyeY = 6.41f;
  DriverEyeZ = 3.85f;
  LocoBrakeForceFactor = 10.0f;

  // A weak computer goes without the scheme sheets; the circuits themselves are loaded above in
  // either case.
  if (!WeakComputer) {
    RegisterSchemeSheet(Te10uSheetPicture, ORV_CP1251("1 секция"));
    RegisterSchemeSheet("", ORV_CP1251("2 секция"));  // the same picture again
  }
  LoadTe10uSounds();
  LoadTe10uModelsAndTextures();
  RegisterTe10uSections();
  RegisterTe10uRunningGear();
  Randomize();
  RegisterHandbrakeWithPictures(1, 160, 186, "data\\chs4t\\handbrake1", 0xff0000);
  RegisterHandbrakeWithPictures(12, 1091, 619, "data\\chs4t\\handbrake2", 0xff0000);
  RegisterTe10uPages();
  RegisterTe10uCabControls();
  RegisterTe10uBreakers();
  // Both sections must exist by now. The status line shows this starting step as OP=1.00 / 1.00.
  LocoSections[1].FieldWeakeningStep = 1.0f;
  LocoSections[2].FieldWeakeningStep = 1.0f;
  SetDieselTemperatures();
  // Comes last because it changes handbrakes and air cocks, which must be registered first or
  // their initial state would stand.
  ApplyReceiverWindow();
}

// Switches on the breakers and both battery switches on top of the shared preparation. The start
// switches, the reverser and the controller are not touched here, so starting the diesels remains
// for the driver.
void Te10uMakeReady() {
  ReadyVentCockAndHandbrakes();
  // Breakers are counted from 1; the second test keeps the index inside the array even if the
  // count were larger.
  for (std::int32_t i = 1; i <= BreakerCount && static_cast<std::size_t>(i) < Breakers.size(); ++i)
    orv::SetShared(Breakers[static_cast<std::size_t>(i)].State, std::uint8_t{1});
  for (std::uint32_t id : {Te10uBatterySwitch1Id, Te10uBatterySwitch2Id}) SetCabControlPosition(id, 1);
}

// Does nothing: the unit's variables are cleared by Te10uResetVariables at the next load, not
// here.
void Te10uFree() {}

// A new variable of the unit has to be added here, or its value from one run carries over into the
// next. The temperatures stay at 0 only until SetDieselTemperatures sets them later in the load.
void Te10uResetVariables() {
  Te10uControllerNotch = 0;
  Te10uCompressorOn = 0;
  Te10uDiesel1Running = 0.0f;
  Te10uDiesel2Running = 0.0f;
  Te10uDieselRpm1 = 0.0f;
  Te10uDieselRpm2 = 0.0f;
  // The plain floats can be cleared through one list of pointers; the variables above are read
  // with load() elsewhere and are not plain floats, so each is assigned by itself.
  for (float* v :
       {&Te10uPowerTarget1, &Te10uPowerTarget2, &Te10uCurrentLimit1, &Te10uCurrentLimit2, &Te10uVoltageLimit1,
        &Te10uVoltageLimit2, &Te10uMotorCurrentSum1, &Te10uMotorCurrentSum2, &Te10uDieselPower1, &Te10uDieselPower2,
        &Te10uCompressorPower1, &Te10uCompressorPower2, &Te10uOilPressure1, &Te10uOilPressure2, &Te10uWaterTemperature1,
        &Te10uWaterTemperature2, &Te10uOilTemperature1, &Te10uOilTemperature2})
    *v = 0.0f;
}

namespace {

// The registrar is constructed during static initialisation, so the row is entered without any
// call from the load code. The simulator then reaches the unit through these pointers;
// Te10uResetVariables has no entry because Te10uLoad calls it.
const LocoUnitRegistrar kTe10uUnit{{
    .TypeCode = Te10uTypeCode,
    .Load = &Te10uLoad,
    .Free = &Te10uFree,
    .MakeReady = &Te10uMakeReady,
    .HandleInput = &Te10uHandleInput,
    .StepEverySecond = &Te10uStepEverySecond,
    .StepEquipment = &Te10uStepEquipment,
    .StepPneumatics = &Te10uStepPneumatics,
    .StepOutputs = &Te10uStepOutputs,
    .DrawSection = &Te10uDrawSection,
    .DrawCab = &Te10uDrawCab,
    .DrawOverlay = &Te10uDrawOverlay,
}};

}  // namespace
