// The ChS4T's load: its sounds, circuits and air system, then its constants, models, textures and
// the rows of its pages in a fixed order, with the random start states of some controls, doors,
// breakers and handbrakes; its ready state; and its row of the unit table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

constexpr std::size_t kFolderLength = 60;

TCabControl& LastControl() {
  return CabControls[static_cast<std::size_t>(CabControlCount)];
}

void RegisterControl(const PanelControlRow& row) {
  std::int8_t initial = row.Initial;
  if (row.Initial == PanelRandomStart) {
    // The high-voltage chamber's switches take the draw itself, clamped by the registration; the
    // pantograph isolators start on and are drawn after; the others are drawn after from 0.
    if (row.Id == 201 || row.Id == 35 || row.Id == 36)
      initial = static_cast<std::int8_t>(Random(20));
    else if (row.Id == 31 || row.Id == 32)
      initial = 1;
    else
      initial = 0;
  }
  RegisterPanelControl(row, initial);
  TCabControl& c = LastControl();
  switch (row.Id) {
    case 330:
      // The emergency-notching switch is found at 1 in one load of forty.
      c.Position = Random(20) > 0 ? std::int8_t{0} : static_cast<std::int8_t>(Random(2));
      Randomize();
      break;
    case 1503:
      c.Position = Random(20) == 0 ? 1 : 0;
      break;
    case 560:
      if (Random(20) == 0) c.Position = 1;
      break;
    case 31:
    case 32: {
      const std::int32_t draw = Random(20);
      c.Position = static_cast<std::int8_t>(draw > 1 ? 1 : draw);
      break;
    }
    default:
      break;
  }
}

void RegisterLamps() {
  for (const Chs4tLampRow& l : Chs4tLamps)
    RegisterIndicatorLamp(&ElementById(l.Element).Flow, static_cast<std::uint16_t>(l.X),
                          static_cast<std::uint16_t>(l.Y), l.Page, l.Pictures, l.Scale, 255);
}

void AddSection() {
  AddLocoSection(2, 820, 2716, 5'760'000, 1, 2);
  TLocoSection& s = LocoSections[static_cast<std::size_t>(LocoSectionCount)];
  s.PantographVolumeId = 3980;
  s.PantographVolumeId2 = 3990;
  for (std::size_t k = 0; k < 2; ++k) {
    s.PantographSymbols[k].X = Chs4tPantographIcons[k].X;
    s.PantographSymbols[k].Y = Chs4tPantographIcons[k].Y;
    s.PantographSymbols[k].Scale = 2.0f;
  }
  s.ControllerPosition = 0.25f;
  s.Brake.AuxReservoir.Volume = 57.0f;
  s.Brake.BrakeCylinder.Volume = 15.0f;
}

void RegisterRunningGear() {
  RegisterBogie(static_cast<std::uint16_t>(Chs4tBogies[0].X), static_cast<std::uint16_t>(Chs4tBogies[0].Y), 3, 1,
                Chs4tBogieFile, 1.0f);
  RegisterBogie(static_cast<std::uint16_t>(Chs4tBogies[1].X), static_cast<std::uint16_t>(Chs4tBogies[1].Y), 3, 1, "",
                1.0f);
  struct Wheelset {
    std::uint16_t overloadCurrent;
    std::uint32_t overloadRelay;
  };
  static constexpr Wheelset kWheelsets[6] = {{1860, 250112}, {1840, 260112}, {1820, 270112},
                                             {1800, 270212}, {1780, 260212}, {1760, 250212}};
  for (std::size_t k = 0; k < 6; ++k) {
    const bool first = k < 3;
    RegisterWheelset(static_cast<std::uint16_t>(Chs4tWheelsetX[k]), static_cast<std::uint16_t>(Chs4tWheelsetY), 203,
                     kWheelsets[k].overloadCurrent, static_cast<std::uint32_t>(50 + k),
                     static_cast<std::int32_t>(kWheelsets[k].overloadRelay), first ? 9111 : 9116, first ? 1 : 2,
                     k == 0 ? Chs4tWheelFile : "", Chs4tWheelScale);
  }
}

void RegisterHandbrakes() {
  for (const Chs4tHandbrakeRow& h : Chs4tHandbrakes) {
    // Applied when the draw is 0: one run in three.
    RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), h.Id, static_cast<std::uint16_t>(h.X),
                      static_cast<std::uint16_t>(h.Y), 1.0f, Chs4tPlanPage);
    THandbrake& last = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
    last.TextureOff = static_cast<std::uint16_t>(LoadTextureByExt(h.Released, 0, BlueColorKey));
    last.TextureOn = static_cast<std::uint16_t>(LoadTextureByExt(h.Applied, 0, BlueColorKey));
  }
}

std::uint8_t* FanByte(const Chs4tThermalRow& t) {
  switch (t.FanByte) {
    case Chs4tFanByte::Flow:
      return &ElementById(t.Fan).Flow;
    case Chs4tFanByte::Potential:
      return ElementStateByte(ElementById(t.Fan).Potential);
    case Chs4tFanByte::None:
      break;
  }
  return nullptr;
}

void RegisterThermalElements() {
  for (const Chs4tThermalRow& t : Chs4tThermals)
    RegisterThermalElement(Chs4tPlanPage, static_cast<std::uint16_t>(t.X1), static_cast<std::uint16_t>(t.Y1),
                           static_cast<std::uint16_t>(t.X2), static_cast<std::uint16_t>(t.Y2), t.HeatRate, t.CoolRate,
                           t.Element, FanByte(t));
}

// The models, in the order the cab drawing finds them (1-based).
constexpr std::array<std::string_view, 37> kModels = {
    "\\kuzov.dmd",          "\\cab.dmd",           "\\kontroller.dmd",  "\\reversivka.dmd",  "\\limb.dmd",
    "\\paketnik.dmd",       "\\strelka_man.dmd",   "\\ukaz_ps.dmd",     "\\strelka_amp.dmd", "\\lamp_small.dmd",
    "\\lamp.dmd",           "\\kontr_reostat.dmd", "\\podsvetka.dmd",   "\\projector.dmd",   "\\windows.dmd",
    "\\zhalusi_closed.dmd", "\\pult.dmd",          "\\lights_cab.dmd",  "\\bil_ls_krep.dmd", "\\usavpp.dmd",
    "\\lamp_ept_s.dmd",     "\\lamp_ept_p.dmd",    "\\lamp_ept_t.dmd",  "\\lamp_mn.dmd",     "\\lamp_ps0.dmd",
    "\\lamp_ps_prom.dmd",   "\\lamp_850.dmd",      "\\lamp_zemlya.dmd", "\\lamp_380.dmd",    "\\lamp_vspom.dmd",
    "\\lamp_pesok.dmd",     "\\lamp_vent1.dmd",    "\\lamp_vent2.dmd",  "\\lamp_compr1.dmd", "\\lamp_compr2.dmd",
    "\\buf_light.dmd",      "\\zhalusi_open.dmd"};

void LoadModelsAndTextures() {
  const std::string folder = Chs4tNumberedFolder();
  for (std::string_view m : kModels) LoadLocoModel(folder + std::string(m));
  LoadLocoTexture(folder + "\\kuzov.bmp", NoColorKey);
  LoadLocoTexture(folder + "\\windows.tga", NoColorKey);
  for (int position = 10; position <= 45; position += 5)
    LoadLocoTexture("data\\chs4t\\p157_" + std::to_string(position) + ".bmp", NoColorKey);
  LoadLocoTexture(std::string(Chs4tLouvreFile), NoColorKey);
  for (std::string_view f : {"\\cab.bmp", "\\pult.bmp", "\\usavpp.bmp", "\\podsvetka.bmp"})
    LoadLocoTexture(folder + std::string(f), NoColorKey);
}

}  // namespace

std::string Chs4tNumberedFolder() {
  std::string folder = "data\\chs4t\\" + PlainLocNumber();
  if (folder.size() > kFolderLength) folder.resize(kFolderLength);
  return folder;
}

void Chs4tLoadSounds() {
  struct Slot {
    std::string_view file;
    std::int32_t slot;
    bool loop;
  };
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\chs4\\ezda.wav", 7, true},       {"Data\\sound\\chs4\\perestuk.wav", 10, false},
      {"Data\\sound\\chs4\\brake_scr.wav", 13, true}, {"Data\\sound\\chs4t\\vent.wav", 18, true},
      {"Data\\sound\\chs4t\\ted.wav", 19, true},      {"Data\\sound\\gvon.wav", 20, false},
      {"Data\\sound\\gvoff.wav", 21, false},          {"Data\\sound\\chs4t\\svistok.wav", 22, true},
      {"Data\\sound\\PSpshik.wav", 23, false},        {"Data\\sound\\VspomKompr.wav", 24, true},
      {"Data\\sound\\chs4t\\trans.wav", 25, true},    {"Data\\sound\\chs4t\\kompressor.wav", 26, true},
      {"Data\\sound\\chs4t\\tifon.wav", 27, true},    {"Data\\sound\\chs4t\\tumbler.wav", 28, false},
      {"Data\\sound\\chs4t\\zhalusi.wav", 29, false},
  };
  for (const Slot& s : kSlots) LoadSoundSlot(s.file, s.slot, s.loop);
  // The main switch's off sound counts as playing, so that the first request to play it (the
  // switch found open at start) stays silent.
  SlotStates[21] = 1.0f;
}

void Chs4tRegisterBreakers() {
  RegisterPanelBreakers(Chs4tBreakers);
}

void Chs4tAddTerminalPins() {
  LoadTerminalPins("data\\chs4t\\chs4t_pins.tab");
}

void Chs4tAddFaultCandidates() {
  for (std::int32_t i = 1; i <= CircuitElementCount && static_cast<std::size_t>(i) < CircuitElements.size(); ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    if (e.TimerId != 0 || e.InverseTimerId != 0 || e.ControlId != 0 || e.Load > 0) AddFaultCandidate(e.Id, 0);
  }
  for (std::uint32_t fuse : {2716u, 2060u, 2050u, 2040u, 2030u}) AddFaultCandidate(fuse, 0);
}

void Chs4tLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Chs4tResetLogicVariables();
  Chs4tLoadSounds();
  Chs4tBuildScheme();
  ElementById(6).Contact = 0;  // the main switch starts open
  Chs4tBuildPneumatics();
  Chs4tRegisterBreakers();
  Chs4tAddTerminalPins();
  Chs4tAddFaultCandidates();
  ControlVoltmeterValue = 50.0;
  Randomize();
  DriverEyeX = 0.5f;
  DriverEyeY = 8.05f;
  DriverEyeZ = 3.75f;
  LocoBrakeForceFactor = 12.0f;
  const std::int32_t number = Chs4tSchemeNumber();
  Chs4tLocoNumber = static_cast<std::uint16_t>(number < 0 ? 0 : number);

  if (!WeakComputer) {
    RegisterSchemeSheet("data\\chs4t\\sch_chs4t_silov.bmp", "");
    RegisterSchemeSheet("data\\chs4t\\sch_chs4t_cu.bmp", "");
    RegisterSchemeSheet("data\\chs4t\\sch_pum.bmp", "");
  }
  LoadModelsAndTextures();

  constexpr int kEarlyControls = Chs4tControlCount - Chs4tLateControls;
  for (int i = 0; i < kEarlyControls; ++i) RegisterControl(Chs4tControls[static_cast<std::size_t>(i)]);
  PlanCabZone1 = Chs4tPlanCabZone1;
  PlanCabZone2 = Chs4tPlanCabZone2;
  RegisterPanelPages(Chs4tPages, Chs4tNumberedFolder());
  RegisterPanelDoors(Chs4tDoors);
  RegisterLamps();
  for (const PanelSwitchRow& row : Chs4tSwitches) RegisterPanelSwitchRow(row);
  for (int i = kEarlyControls; i < Chs4tControlCount; ++i) RegisterControl(Chs4tControls[static_cast<std::size_t>(i)]);
  AddSection();
  RegisterRunningGear();
  Randomize();
  RegisterHandbrakes();
  RegisterThermalElements();
}

void Chs4tFree() {}

// The freshly loaded locomotive, whose breakers, cocks, doors and controls start partly at
// random, made drivable at once. The lamp panel's breaker 5650 stays as registered (off); the
// driver's valve cock 9721, the end cock 9712 and the feed of volume 350 are left to the driver.
void Chs4tMakeReady() {
  orv::SetShared(AirVolumeById(902).Pressure, 9.0f);
  ReadyBreakers(5650);
  ReadyDoors();
  ReleaseHandbrakes();
  ReadyAirCocks({9712, 9721, 10013}, {9713, 9991, 9993, 99913, 99911, 1002, 1021, 9932, 9931, 99912});
  SetCabControlPosition(807, 2);
  SetCabControlPosition(1503, 0);
  SetCabControlPosition(330, 0);
  for (std::uint32_t id : {31, 32, 35, 36, 201}) SetCabControlPosition(id, 1);
  SetCabControlPosition(560, 0);
  // The relay-state pictures of the bogies' cases: neither forced in nor out.
  SetPanelSwitchPositions({710212, 710112, 710312, 1710212, 1710112, 1710312}, 255);
  for (std::uint32_t id : {1506, 1507, 8191}) SetCabControlPosition(id, 1);
}

namespace {

const LocoUnitRegistrar kChs4tUnit{{
    .TypeCode = Chs4tTypeCode,
    .Load = &Chs4tLoad,
    .Free = &Chs4tFree,
    .MakeReady = &Chs4tMakeReady,
    .HandleInput = &Chs4tHandleInput,
    .StepEverySecond = &Chs4tStepEverySecond,
    .StepEquipment = &Chs4tStepEquipment,
    .StepPneumatics = &Chs4tStepPneumatics,
    .StepOutputs = &Chs4tStepOutputs,
    .DrawCab = &Chs4tDrawCab,
    .DrawOverlay = &Chs4tDrawOverlay,
    .DrawSchemeOverlay = &Chs4tDrawSchemeOverlay,
}};

}  // namespace
