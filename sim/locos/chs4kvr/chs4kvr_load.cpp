// The ChS4 KVR's load: its sounds, circuits, air system, breakers, pins and fault candidates,
// then its constants, cab models and the ChS4's page rows from the KVR's folder with the KVR's
// own controls, switches and doors; its ready state, input and pneumatic step (the family's);
// and its row of the unit table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/chs4_family_load.h"
#include "sim/locos/shared/chs4_family_panels.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"

namespace {

// Fills the shared tables for this locomotive and offers the simulation its entry points through a
// registrar object. The panel tables are made at load time: rows of the ChS4's shared tables are
// copied, passed through the file mapper, then changed by id, so the ChS4's own rows stay as they
// are. Chs4kvrLoad drives the whole sequence; circuits come before the contact written into them,
// and the last controls wait until the panel switches are registered. Ready state, input and
// pneumatics are thin calls into the family code. The constant below caps the numbered folder's
// path, in characters.
constexpr std::size_t kFolderLength = 60;
constexpr std::string_view kFolder = "data\\chs4kvr\\";

// The mapper is built on the first call and then shared, so the table builders and the family's
// lamp, running-gear and handbrake steps work with one object. Being local to the function, it
// does not depend on the order in which globals of different source files are constructed.
Chs4FamilyFiles& Files() {
  static Chs4FamilyFiles files(kFolder);
  return files;
}

// The cab and body models, in the order of their LocoModels entries.
constexpr std::array<std::string_view, Chs4kvrModelCount> kModels{"\\kuzov.dmd",
                                                                  "\\cab.dmd",
                                                                  "\\pult.dmd",
                                                                  "\\okna.dmd",
                                                                  "\\lights.dmd",
                                                                  "\\paketnik.dmd",
                                                                  "\\reversivka.dmd",
                                                                  "\\kontroller.dmd",
                                                                  "\\limb.dmd",
                                                                  "\\strelka_man.dmd",
                                                                  "\\ukaz_ps.dmd",
                                                                  "\\strelka_amp1.dmd",
                                                                  "\\strelka_amp2.dmd",
                                                                  "\\lamp_ept_s.dmd",
                                                                  "\\lamp_ept_p.dmd",
                                                                  "\\lamp_ept_t.dmd",
                                                                  "\\lamp_blok850.dmd",
                                                                  "\\lamp_zemlya.dmd",
                                                                  "\\lamp_buhgolc.dmd",
                                                                  "\\lamp_vent_td.dmd",
                                                                  "\\lamp_vent_vu.dmd",
                                                                  "\\lamp_vent_reak.dmd",
                                                                  "\\lamp_nasos.dmd",
                                                                  "\\lamp_zamedl_ps.dmd",
                                                                  "\\lamp_ps0.dmd",
                                                                  "\\lamp_ps_prom.dmd",
                                                                  "\\lamp_380.dmd",
                                                                  "\\lamp_vspom.dmd",
                                                                  "\\lamp_pesok.dmd",
                                                                  "\\podsvetka_rs.dmd",
                                                                  "\\pss.dmd",
                                                                  "\\podsvetka.dmd",
                                                                  "\\nozh_gv.dmd",
                                                                  "\\kran.dmd",
                                                                  "\\kontroller_shad.dmd",
                                                                  "\\reversivka_shad.dmd",
                                                                  "\\buf_light.dmd"};
// The array sizes come from the header's counts. A name too many here or in kModels stops the
// build, but a name too few compiles and leaves an empty last entry, which would then be loaded as
// the bare folder; change count and list together.
constexpr std::array<std::string_view, Chs4kvrCabTextureCount> kCabTextures{"\\kuzov.bmp", "\\cab.bmp", "\\pult.bmp",
                                                                            "\\okna.tga", "\\podsvetka.bmp"};

// The heating cable of the high-voltage chamber, registered after control 609.
constexpr PanelControlRow kHeatingCable{
    7001, 1, 0, 1, 9, 0, 520, 60, 1.0f, 0, false, {{{"data\\chs4kvr\\cable0.bmp"}, {"data\\chs4kvr\\cable1.bmp"}}}};
constexpr std::uint32_t kControlBefore7001 = 609;

// The controls in their order: the ChS4's with the heating cable, and the buttons of block 850 on
// the wall behind cab 1.
std::vector<PanelControlRow> KvrControls() {
  std::vector<PanelControlRow> rows;
  for (const PanelControlRow& row : Chs4Controls) {
    // The row is a copy, so the page set below touches only the KVR. It is set after the mapping,
    // so it stands whatever page the mapping gave.
    PanelControlRow r = Files().Map(row);
    if (r.Id == 850 || r.Id == 860) r.Page = 4;
    rows.push_back(r);
    // The cable is placed by its neighbour's id, not by index. If row 609 left the ChS4's table,
    // the cable would silently go with it.
    if (r.Id == kControlBefore7001) rows.push_back(kHeatingCable);
  }
  return rows;
}

constexpr std::string_view kV40e[3] = {"data\\chs4kvr\\v40e-1.bmp", "data\\chs4kvr\\v40e0.bmp",
                                       "data\\chs4kvr\\v40e1.bmp"};

// Builds a row that exists only on the KVR, always on page 4 at scale 1. The first three flags
// decide what the hand can do: 701212 and 84412 pass 0, 0, 0 and can be neither switched on nor
// off, while 85046 passes 0, 1, 1 and can only be switched off.
PanelSwitchRow Added(std::int32_t id, std::uint8_t canOn, std::uint8_t canOff, std::uint8_t clickCloses, std::int16_t x,
                     std::int16_t y, const std::array<PanelSlotPicture, 5>& pictures) {
  return {id, 4, canOn, canOff, clickCloses, x, y, 1.0f, true, pictures};
}

// The 66 panel switches: the ChS4's 63 with the KVR's pictures and pages, the heating circuit's
// blinker, the heating contactor's contact and block 850's signalling contact added.
std::vector<PanelSwitchRow> KvrSwitches() {
  using namespace panelrows;
  constexpr std::array<PanelSlotPicture, 5> kPrevM1To2{kNone, Prev(-1), Prev(0), Prev(1), Prev(2)};
  constexpr std::array<PanelSlotPicture, 5> kPrevFlag{kNone, Prev(-1), kNone, kNone, kNone};
  std::vector<PanelSwitchRow> rows;
  for (const PanelSwitchRow& row : Chs4Switches) {
    PanelSwitchRow r = Files().Map(row);
    // The tests below use the id without its sign, so a row with id -40612 gets the same pictures
    // as 40612. The row itself keeps its sign when it is added.
    const std::int32_t id = r.Id < 0 ? -r.Id : r.Id;
    if (id == 40612) r.Pictures = {kNone, File(kV40e[0]), File(kV40e[1]), File(kV40e[2]), kNone};
    if (id == 26312) {
      r.CanSwitchOn = 0;
      r.Keyed = true;
      r.Pictures = {kNone, File("data\\chs4kvr\\tyco0.bmp"), File("data\\chs4kvr\\tyco-1.bmp"), kNone, kNone};
    }
    // The same two pictures as for 26312 but in opposite slots: tyco-1 comes first here, tyco0
    // first there. The two cases therefore cannot be merged.
    if (id == 37112) {
      r.CanSwitchOn = 0;
      r.Keyed = true;
      r.Pictures = {kNone, File("data\\chs4kvr\\tyco-1.bmp"), File("data\\chs4kvr\\tyco0.bmp"), kNone, kNone};
    }
    // These eleven rows move to page 4, where the added rows also sit.
    const bool protectionRow = id == 261612 || id == 252112 || id == 262112 || id == 272112 || id == 252212 ||
                               id == 262212 || id == 272212 || id == 145212 || id == 146212 || id == 8212 ||
                               id == 851212;
    if (protectionRow) r.Page = 4;
    if (id == 85011 || id == 85027 || id == 85032 || id == 85038) r.Pictures = kPrevM1To2;
    // The order of this list is the order of registration. 701212 goes in just before 8212, and
    // 84412 below just after 851212; each depends on its neighbour being in the ChS4's table.
    if (id == 8212) rows.push_back(Added(701212, 0, 0, 0, 690, 300, kPrevFlag));
    rows.push_back(r);
    if (id == 851212) rows.push_back(Added(84412, 0, 0, 0, 730, 300, kPrevFlag));
  }
  rows.push_back(Added(85046, 0, 1, 1, 760, 560, kPrevM1To2));
  return rows;
}

// The KVR's nine doors: the ChS4's rectangles of its doors 1 to 5, 12, 6 and 13, and one of page 4.
std::vector<PanelDoorRow> KvrDoors() {
  std::vector<PanelDoorRow> rows;
  for (std::size_t k = 0; k < 5; ++k) rows.push_back(Files().Map(Chs4Doors[k]));
  // Indexes count from 0, so 11 is door 12, 5 is door 6 and 12 is door 13. These three copies skip
  // the mapper, which is why each is given its picture with the full path; page and rectangle stay
  // the ChS4's.
  PanelDoorRow terminalCase = Chs4Doors[11];
  terminalCase.Picture = "data\\chs4kvr\\door3.bmp";
  PanelDoorRow panel = Chs4Doors[5];
  panel.Picture = "data\\chs4kvr\\door2.bmp";
  const PanelDoorRow wall{4, false, 740, 620, 1000, 780, 0, 0, "data\\chs4kvr\\door5.bmp"};
  PanelDoorRow chamber = Chs4Doors[12];
  chamber.Picture = "data\\chs4kvr\\door4.bmp";
  rows.insert(rows.end(), {terminalCase, panel, wall, chamber});
  return rows;
}

void LoadCab() {
  // The folder ends without a backslash and each name brings its own, as in "data\chs4kvr\12" and
  // "\cab.dmd". A name added without it would run into the number.
  for (std::string_view model : kModels) LoadLocoModel(Chs4kvrNumberedFolder() + std::string(model));
  for (std::string_view texture : kCabTextures)
    LoadLocoTexture(Chs4kvrNumberedFolder() + std::string(texture), NoColorKey);
  // Eight pictures, 10, 15, 20 and so on to 45, taken from the unit's common folder and not from
  // the numbered one.
  for (int position = 10; position <= 45; position += 5)
    LoadLocoTexture(std::string(kFolder) + "p157_" + std::to_string(position) + ".bmp", NoColorKey);
}

}  // namespace

// Joins the unit's folder and the locomotive number, then cuts the result to 60 characters. The
// folder takes 13 of them, so at most 47 characters of the number survive; a longer one is
// shortened without any message.
std::string Chs4kvrNumberedFolder() {
  std::string folder = std::string(kFolder) + PlainLocNumber();
  if (folder.size() > kFolderLength) folder.resize(kFolderLength);
  return folder;
}

void Chs4kvrLoadSounds() {
  // The slot number, not the place in the list, ties a sound to its use, so rows may be reordered
  // but not renumbered. Slot 21 is also written after the loop; that mark has to come last so that
  // loading the slot cannot undo it.
  struct Slot {
    std::string_view file;
    std::int32_t slot;
    bool loop;
  };
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\chs4\\ezda.wav", 7, true},
      {"Data\\sound\\chs4\\perestuk.wav", 10, false},
      {"Data\\sound\\chs4\\brake_scr.wav", 13, true},
      {"Data\\sound\\ventTD.wav", 18, true},
      {"Data\\sound\\ventVU.wav", 19, true},
      {"Data\\sound\\gvon.wav", 20, false},
      {"Data\\sound\\gvoff.wav", 21, false},
      {"Data\\sound\\chs4kvr\\svistok.wav", 22, true},
      {"Data\\sound\\PSpshik.wav", 23, false},
      {"Data\\sound\\VspomKompr.wav", 24, true},
      {"Data\\sound\\trans.wav", 25, true},
      {"Data\\sound\\kompressor.wav", 26, true},
      {"Data\\sound\\chs4kvr\\tifon.wav", 27, true},
      {"Data\\sound\\chs4kvr\\ted.wav", 28, true},
      {"Data\\sound\\chs4kvr\\tumbler.wav", 29, false},
  };
  for (const Slot& s : kSlots) LoadSoundSlot(s.file, s.slot, s.loop);
  // The main switch's off sound counts as playing: the switch found open at start stays silent.
  SlotStates[21] = 1.0f;
}

void Chs4kvrLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Chs4kvrResetLogicVariables();
  Chs4kvrLoadSounds();
  // The circuits must be declared before element 6 is looked up and opened on the next line. This
  // step also draws the fan relay's link at random, so moving it among other drawing steps changes
  // what a given random sequence produces.
  Chs4kvrBuildScheme();
  ElementById(6).Contact = 0;  // the main switch starts open
  Chs4kvrBuildPneumatics();
  Chs4kvrRegisterBreakers();
  Chs4kvrAddTerminalPins();
  Chs4kvrAddFaultCandidates();
  ControlVoltmeterValue = 50.0;
  Randomize();

  DriverEyeX = 0.6f;
  DriverEyeY = 8.0f;
  DriverEyeZ = 3.75f;
  // The limit and both angles start at the same 47, so the wiper begins at its limit and the drawn
  // angle agrees with the real one from the first frame.
  WiperLimit = 47.0f;
  WiperAngle = 47.0;
  WiperDrawAngle = 47.0;
  LocoBrakeForceFactor = 12.0f;

  if (!WeakComputer) {
    RegisterSchemeSheet("data\\chs4kvr\\chs4_silov.bmp", "");
    // This file name contains a Cyrillic letter, so it goes through ORV_CP1251; the name above is
    // plain ASCII and needs no conversion.
    RegisterSchemeSheet(ORV_CP1251("data\\chs4kvr\\chs4_52Е4.bmp"), "");
  }
  LoadCab();

  // Every control but the pantograph isolators 31 and 32, which follow the panel switches.
  const std::vector<PanelControlRow> controls = KvrControls();
  // Counts from the end of the finished list, so the added heating cable does not shift the split.
  // The rows from this index on are registered after the switches; a control added at the very end
  // of the table would join them and push one of them into the early group.
  const std::size_t early = controls.size() - Chs4LateControls;
  for (std::size_t i = 0; i < early; ++i) {
    Chs4FamilyRegisterControl(controls[i]);
    // The draw is tied to control 36 and happens between it and the next control. It would not run
    // if that control moved into the late group.
    if (controls[i].Id == 36) {
      Chs4FamilyDrawEmergencyNotchingSwitch();
      Randomize();
    }
  }
  PlanCabZone1 = {0, 316, 80, 382};
  PlanCabZone2 = {127, 340, 148, 453};
  for (const PanelPageRow& page : Chs4Pages) {
    const PanelPageRow row = Files().Map(page);
    // Pages are mapped one by one, so each goes in as a span of one element. The span points at a
    // variable of this loop pass and is valid only during the call.
    RegisterPanelPages({&row, 1}, Chs4kvrNumberedFolder());
  }
  Chs4FamilyRegisterLamps(Files());
  for (const PanelSwitchRow& row : KvrSwitches()) {
    RegisterPanelSwitchRow(row);
    // Unlike the tests in KvrSwitches, this one compares the id with its sign.
    if (row.Id == 37112) Randomize();
  }
  for (std::size_t i = early; i < controls.size(); ++i) Chs4FamilyRegisterControl(controls[i]);
  const std::vector<PanelDoorRow> doors = KvrDoors();
  RegisterPanelDoors(doors);
  Chs4FamilyAddSection();
  Randomize();
  Chs4FamilyRegisterRunningGear(Files());
  Randomize();
  Chs4FamilyRegisterHandbrakes(Files());
  Chs4FamilyRegisterThermalElements();
}

// Nothing is released here. A later load does not count on it, as it resets the unit's own
// variables first.
void Chs4kvrFree() {}

void Chs4kvrMakeReady() {
  Chs4FamilyMakeReady();
}

void Chs4kvrHandleInput() {
  // Hands over the same drum phase that the step figures in chs4kvr_steps.cpp point to, so input
  // and simulation steps work on one drum.
  Chs4FamilyHandleInput(Chs4kvrDrumPhase, true);
}

void Chs4kvrStepPneumatics() {
  // Takes no figures of the KVR; its compressor charge of 0.004, for instance, is set among the
  // step figures and reaches the family through the other steps.
  Chs4FamilyStepPneumatics();
}

namespace {

// Constructed during static initialisation, with no call needed from elsewhere in this file. Only
// the addresses are stored at that point; the functions run later. The named fields must keep the
// order in which the struct declares them, or the code does not compile.
const LocoUnitRegistrar kChs4kvrUnit{{
    .TypeCode = Chs4kvrTypeCode,
    .Load = &Chs4kvrLoad,
    .Free = &Chs4kvrFree,
    .MakeReady = &Chs4kvrMakeReady,
    .HandleInput = &Chs4kvrHandleInput,
    .StepEverySecond = &Chs4kvrStepEverySecond,
    .StepEquipment = &Chs4kvrStepEquipment,
    .StepPneumatics = &Chs4kvrStepPneumatics,
    .StepOutputs = &Chs4kvrStepOutputs,
    .DrawCab = &Chs4kvrDrawCab,
    .DrawOverlay = &Chs4kvrDrawOverlay,
}};

}  // namespace
