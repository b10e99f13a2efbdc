// The ChS8's load: its fixed equipment first, then the two sections, the running gear, the pages
// and everything on them in a fixed order, with the random as-found state of controls, switches,
// doors and handbrakes; its ready state; and its row of the unit table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/chs8/chs8_panels.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

// The row order fixes the section numbers: the first row becomes section 1, the index the cranks
// use for page 15, and the second becomes section 2. Model is an index into LocoModels, and the
// Charger elements 8211 and 8061 come back in kThermals.
struct SectionRow {
  std::uint32_t Battery, Charger, Pantograph;
  std::uint32_t PantographVolume;
  std::int16_t SymbolX, SymbolY;
  std::size_t Model;
};
constexpr SectionRow kSections[] = {{8021, 8211, 11, 39801, 315, 82, 1}, {8022, 8061, 12, 39802, 644, 463, 2}};

struct BogieRow {
  std::uint16_t X, Y;
  std::uint8_t Section;
};
constexpr BogieRow kBogies[] = {{93, 304, 1}, {605, 304, 1}, {104, 684, 2}, {617, 684, 2}};

// Bogie counts the rows of kBogies from 1: the wheelsets at X 155 and 344 stand on bogie 1, those
// at 668 and 857 on bogie 2. Reordering kBogies therefore means renumbering this column. The
// second section mirrors the first, so its motors run 542, 532, 522, 512 and its limits climb back
// from 2000 to 2075.
struct WheelsetRow {
  std::uint16_t X, Y;
  std::uint16_t OverloadLimit;
  std::uint32_t Motor;  // the traction motor's element
  std::int32_t OverloadRelay;
  std::uint32_t BrakeVolume;
  std::uint8_t Bogie;
};
constexpr WheelsetRow kWheelsets[] = {
    {155, 348, 2075, 511, 25111, 91212, 1}, {344, 348, 2050, 521, 26111, 91212, 1},
    {668, 348, 2025, 531, 26121, 91234, 2}, {857, 348, 2000, 541, 25121, 91234, 2},
    {166, 727, 2000, 542, 25122, 91256, 3}, {355, 727, 2025, 532, 26122, 91256, 3},
    {679, 727, 2050, 522, 26112, 91278, 4}, {868, 727, 2075, 512, 25112, 91278, 4},
};

struct HandbrakeRow {
  std::uint8_t Id;
  std::uint16_t X, Y;
  const char* Released;
  const char* Applied;
};
constexpr HandbrakeRow kHandbrakes[] = {
    {1, 92, 238, "data\\chs8\\handbrake1_0.bmp", "data\\chs8\\handbrake1_1.bmp"},
    {8, 905, 617, "data\\chs8\\handbrake2_0.bmp", "data\\chs8\\handbrake2_1.bmp"},
};

// Ties a rectangle on the plan page to a heated element. The two charger rows have rate 0 and no
// fan; the eight motors share four fans, two motors to each, for example 511 and 521 on fan 22301.
struct ThermalRow {
  std::uint16_t X1, Y1, X2, Y2;
  float Rate;  // heat and cool rate
  std::uint32_t Element, Fan;
};
constexpr ThermalRow kThermals[] = {
    {123, 186, 153, 253, 0.0f, 8211, 0},    {871, 566, 900, 630, 0.0f, 8061, 0},
    {145, 306, 195, 356, 2.0f, 511, 22301}, {305, 306, 355, 356, 2.0f, 521, 22301},
    {660, 306, 710, 356, 2.0f, 531, 22401}, {815, 306, 865, 356, 2.0f, 541, 22401},
    {155, 685, 205, 725, 2.0f, 542, 22402}, {315, 685, 365, 725, 2.0f, 532, 22402},
    {670, 685, 720, 725, 2.0f, 522, 22302}, {830, 685, 880, 725, 2.0f, 512, 22302},
};

// An index past the end gives handle 0, so a model or texture list that is too short never causes
// a read outside the table.
template <class Table>
std::uint16_t HandleAt(const Table& table, std::size_t i) {
  return i < table.size() ? table[i] : std::uint16_t{0};
}

void AddSections() {
  for (const SectionRow& row : kSections) {
    AddLocoSection(2, row.Battery, row.Charger, 5'760'000, row.Pantograph, 0);
    // Must follow AddLocoSection: the count then names the section just added, since the sections
    // are numbered from 1.
    TLocoSection& s = LocoSections[static_cast<std::size_t>(LocoSectionCount)];
    s.BodyModel = HandleAt(LocoModels, row.Model);
    s.BodyTexture = HandleAt(LocoTextures, 1);
    s.PantographVolumeId = row.PantographVolume;
    s.PantographSymbols[0].X = row.SymbolX;
    s.PantographSymbols[0].Y = row.SymbolY;
    s.PantographSymbols[0].Scale = 1.6f;
    // Agrees with the drums' start at 15 in ResetChs8State. TurnCrank moves a drum by 5 and the
    // set point by 0.25, so one turn back from here gives 10 and 0.0. Changing one start without
    // the other puts drum and set point out of step.
    s.ControllerPosition = 0.25f;
    s.Brake.AuxReservoir.Volume = 57.0f;
    s.Brake.BrakeCylinder.Volume = 19.0f;
  }
}

void RegisterRunningGear() {
  // The bogies go in before the wheelsets, which refer to them by number.
  for (std::size_t k = 0; k < std::size(kBogies); ++k)
    RegisterBogie(kBogies[k].X, kBogies[k].Y, 2, kBogies[k].Section, k == 0 ? "data\\chs8\\bogie1.bmp" : "", 1.0f);
  for (std::size_t k = 0; k < std::size(kWheelsets); ++k) {
    const WheelsetRow& w = kWheelsets[k];
    RegisterWheelset(w.X, w.Y, 207, w.OverloadLimit, w.Motor, w.OverloadRelay, w.BrakeVolume, w.Bogie,
                     k == 0 ? "data\\chs8\\koleso.bmp" : "", 0.65);
  }
}

void RegisterHandbrakes() {
  for (const HandbrakeRow& h : kHandbrakes) {
    // Applied when the draw gives 0: one load in three.
    RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), h.Id, h.X, h.Y, 1.0f, Chs8PlanPage);
    // The count names the handbrake just registered, so these lines must stay behind that call and
    // ahead of the next one.
    THandbrake& record = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
    record.TextureOff = static_cast<std::uint16_t>(LoadTextureByExt(h.Released, 0, NoColorKey));
    record.TextureOn = static_cast<std::uint16_t>(LoadTextureByExt(h.Applied, 0, NoColorKey));
  }
}

void RegisterLamps() {
  // A lamp is given the address of an element's state, not its value at load, so the scheme has to
  // be built before this runs. The first two lamps watch a potential, the third the flow of 81201.
  RegisterIndicatorLamp(ElementStateByte(ElementById(22501).Potential), 820, 215, Chs8PlanPage,
                        "data\\chs4kvr\\compressor", 0.55f, 255);
  RegisterIndicatorLamp(ElementStateByte(ElementById(22502).Potential), 136, 595, Chs8PlanPage, "", 0.55f, 255);
  RegisterIndicatorLamp(&ElementById(81201).Flow, 915, 246, Chs8PlanPage, "data\\chs8\\vspom", 1.0f, 255);
}

void RegisterSheets() {
  // On a weak computer none of the eight sheets is registered.
  if (WeakComputer) return;
  RegisterSchemeSheet("data\\chs8\\sch_ab_osv.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_gv_380.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_revers.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_blok850.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_nabor.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_vspommash.bmp", "");
  RegisterSchemeSheet("data\\chs8\\sch_silov.bmp", ORV_CP1251("1 секция"));
  RegisterSchemeSheet("", ORV_CP1251("2 секция"));
}

void RegisterControl(const Chs8ControlRow& row) {
  using S = Chs8ControlStart;
  // The two Draw starts replace Initial before registration, where a draw above the maximum is
  // limited. The other random starts write Position afterwards and bypass that limit, so their
  // values must fit the row's range by themselves.
  std::int8_t initial = row.Row.Initial;
  if (row.Start == S::Draw20) initial = static_cast<std::int8_t>(Random(20));
  if (row.Start == S::Draw2) initial = static_cast<std::int8_t>(Random(2));
  RegisterPanelControl(row.Row, initial);
  TCabControl& c = CabControls[static_cast<std::size_t>(CabControlCount)];
  switch (row.Start) {
    case S::OneIn20ToRandom2:
      if (Random(20) == 0) c.Position = static_cast<std::int8_t>(Random(2));
      break;
    case S::OneIn5ToRandom2:
      if (Random(5) == 1) c.Position = static_cast<std::int8_t>(Random(2));
      break;
    case S::OneIn20To0:
      if (Random(20) == 0) c.Position = 0;
      break;
    case S::OneIn20To1:
      if (Random(20) == 0) c.Position = 1;
      break;
    // Fixed keeps the row's Initial, and the two Draw starts were dealt with before registration.
    default:
      break;
  }
}

void RegisterSwitches() {
  // Page 19 comes up again in later rows, such as 71071 and 71021. The flag keeps the reseeding to
  // the first of them, just ahead of the first cut-out switch's draw.
  bool reseeded = false;
  for (const PanelSwitchRow& row : Chs8Switches) {
    if (row.Page == 19 && !reseeded) {
      Randomize();
      reseeded = true;
    }
    // After this call the count names the new switch, through which a cut-out is set to 2. The id
    // is tested before the draw, so other rows use up no random number. The eight cut-outs draw
    // separately, and several can be open in the same load.
    RegisterPanelSwitchRow(row);
    // A motor cut-out switch of the PR cases is found open in one load of twenty.
    if (Chs8CutOutSwitch(row.Id) && Random(20) == 1)
      PanelSwitches[static_cast<std::size_t>(PanelSwitchCount)].Position = 2;
  }
}

void RegisterThermalElements() {
  for (const ThermalRow& t : kThermals) {
    // Fan 0 means no fan: the element lookup is skipped and a null pointer is passed on.
    std::uint8_t* fan = t.Fan != 0 ? ElementStateByte(ElementById(t.Fan).Potential) : nullptr;
    RegisterThermalElement(Chs8PlanPage, t.X1, t.Y1, t.X2, t.Y2, t.Rate, t.Rate, t.Element, fan);
  }
}

}  // namespace

// The reset has to come first, because it zeroes the overload settings that are drawn near the
// end. Sections precede the bogies that name them, and the pages precede the doors, controls and
// switches placed on them. Registration order also numbers the records, so a call cannot be moved
// freely.
void Chs8Load() {
  ResetChs8State();
  Chs8LoadCabModels();
  Chs8BuildScheme();
  Chs8RegisterBreakers();
  Chs8AddTerminalPins();
  Chs8AddFaultCandidates();
  Chs8BuildPneumatics();
  Chs8LoadSounds();

  DriverEyeX = 0.6f;
  DriverEyeY = 6.3f;
  DriverEyeZ = 3.75f;
  WiperLimit = 45.0f;
  WiperAngle = 45.0;
  WiperDrawAngle = 45.0;
  LocoBrakeForceFactor = 12.0f;

  AddSections();
  Randomize();
  RegisterRunningGear();
  RegisterHandbrakes();
  PlanCabZone1 = Chs8PlanCabZone1;
  PlanCabZone2 = Chs8PlanCabZone2;
  RegisterPanelPages(Chs8Pages, "data\\chs8\\" + Chs8NumberFolder());
  RegisterLamps();
  RegisterPanelDoors(Chs8Doors);
  RegisterSheets();
  Randomize();
  for (const Chs8ControlRow& row : Chs8Controls) RegisterControl(row);
  RegisterSwitches();
  Randomize();
  // Gives 1100 to 1599, which fits in 16 bits. The two settings are drawn separately and will
  // usually differ.
  Chs8OverloadSetting1 = static_cast<std::int16_t>(1100 + Random(500));
  Chs8OverloadSetting2 = static_cast<std::int16_t>(1100 + Random(500));
  RegisterThermalElements();
}

// Nothing is released here; the unit's row still takes this function's address.
void Chs8Free() {}

void ResetChs8State() {
  Chs8VoltmeterValue = 0.0f;
  // 15 is the second of the eight drum positions 10, 15 and so on to 45. It belongs with the set
  // point of 0.25 that AddSections gives both sections.
  Chs8DrumPhase1 = Chs8LastDrumPhase = Chs8DrumPhase2 = 15;
  Chs8Drum1ServoPressure1 = Chs8Drum1ServoPressure2 = Chs8Drum2ServoPressure1 = Chs8Drum2ServoPressure2 = 0;
  Chs8OverloadSetting1 = Chs8OverloadSetting2 = 0;
  Chs8LoadNeedle = 0;
  Chs8UnipulsOn1 = Chs8UnipulsOn2 = 0;
}

// The as-found locomotive made drivable at once. The key cock, the end cock and the two cocks
// 10103 and 10104 are left to the driver; the rest follows in the steps from these positions.
void Chs8MakeReady() {
  orv::SetShared(AirVolumeById(902).Pressure, 9.0f);
  ReadyBreakers(0);
  ReadyDoors();
  ReleaseHandbrakes();
  ReadyAirCocks({9841, 9854, 10103, 10104}, {10038, 9993, 10036, 100317, 100321, 10021, 10022, 100310, 100313, 10033,
                                             100314, 10032, 100320, 10039, 100319, 9851, 9994});
  struct Position {
    std::uint32_t Id;
    std::int8_t Value;
  };
  // Overrides the random starts, so that the ready state does not depend on the draws: 2211, for
  // example, ends at 2 whatever was drawn. Control 8193 is not in the list and keeps the position
  // drawn for it.
  static constexpr Position kControls[] = {{1503, 1},  {8071, 1}, {8072, 1}, {3471, 1}, {22011, 1},
                                           {22012, 1}, {2211, 2}, {2212, 2}, {2011, 1}, {2012, 1},
                                           {3301, 0},  {3302, 0}, {5601, 0}, {5602, 0}};
  for (const Position& p : kControls) SetCabControlPosition(p.Id, p.Value);
  // The motor cut-out switches: their pictures follow their contacts again.
  SetPanelSwitchPositions({71011, 171011, 71012, 171012, 71071, 171071, 71072, 171072}, 255);
  SetCabControlPosition(8191, 1);
}

namespace {

// Constructing this object at static initialisation hands the row over, so no function here refers
// to it by name. The designated initialisers must stay in the order of the structure's members.
const LocoUnitRegistrar kChs8Unit{{
    .TypeCode = Chs8TypeCode,
    .Load = &Chs8Load,
    .Free = &Chs8Free,
    .MakeReady = &Chs8MakeReady,
    .HandleInput = &Chs8HandleInput,
    .StepEverySecond = &Chs8StepEverySecond,
    .StepEquipment = &Chs8StepEquipment,
    .StepPneumatics = &Chs8StepPneumatics,
    .StepOutputs = &Chs8StepOutputs,
    .DrawSection = &Chs8DrawSection,
    .DrawCab = &Chs8DrawCab,
    .DrawOverlay = &Chs8DrawOverlay,
}};

}  // namespace
