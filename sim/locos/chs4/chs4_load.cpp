// The ChS4's load: its builders, then its constants and the rows of its pages in a fixed order,
// with the random start states of some switches, doors and handbrakes; its ready state; and its
// row of the unit table.
#include <algorithm>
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
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "sim/locos/chs4/chs4_scheme.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

// Every row of the page tables is filled (an array given fewer rows than its size would pad
// them with empty ones).
template <class Rows, class Id>
constexpr bool AllRowsFilled(const Rows& rows, Id id) {
  for (const auto& row : rows)
    if (id(row) == 0) return false;
  return true;
}
static_assert(AllRowsFilled(Chs4Controls, [](const Chs4ControlRow& r) { return r.Id; }));
static_assert(AllRowsFilled(Chs4Lamps, [](const Chs4LampRow& r) { return r.Element; }));
static_assert(AllRowsFilled(Chs4Switches, [](const Chs4SwitchRow& r) { return r.Id; }));
static_assert(AllRowsFilled(Chs4Doors, [](const Chs4DoorRow& r) { return r.Page; }));
static_assert(AllRowsFilled(Chs4Breakers, [](const Chs4BreakerRow& r) { return r.Id; }));
static_assert(AllRowsFilled(Chs4Cocks, [](const Chs4CockRow& r) { return r.Id; }));
static_assert(AllRowsFilled(Chs4Valves, [](const Chs4ValveRow& r) { return r.Id; }));
static_assert(AllRowsFilled(Chs4Thermals, [](const Chs4ThermalRow& r) { return r.Element; }));
static_assert(AllRowsFilled(Chs4Pages, [](const Chs4PageRow& r) { return r.Width; }));

TCabControl& ControlById(std::uint32_t id) {
  return CabControls[static_cast<std::size_t>(ControlIndexOf(id))];
}

void RegisterControl(const Chs4ControlRow& row) {
  std::int8_t initial = row.Initial;
  if (row.Initial == Chs4RandomStart) {
    // The switches of the high-voltage chamber take the draw itself, clamped by the registration;
    // the pantograph isolators start on and are drawn after; the others are drawn after at 0.
    if (row.Id == 201 || row.Id == 35 || row.Id == 36)
      initial = static_cast<std::int8_t>(Random(20));
    else if (row.Id == 31 || row.Id == 32)
      initial = 1;
    else
      initial = 0;
  }
  RegisterPanelControl(row, initial);
  TCabControl& c = CabControls[static_cast<std::size_t>(CabControlCount)];
  if (row.Id == 8193) c.Position = static_cast<std::int8_t>(Random(2));
  if (row.Id == 1503) c.Position = Random(20) > 0 ? 1 : 0;
  if (row.Id == 31 || row.Id == 32) {
    const std::int32_t draw = Random(20);
    c.Position = static_cast<std::int8_t>(draw > 1 ? 1 : draw);
  }
}

// The emergency-notching switch is found at 1 in one load of forty.
void DrawEmergencyNotchingSwitch() {
  TCabControl& c = ControlById(330);
  c.Position = Random(20) > 0 ? std::int8_t{0} : static_cast<std::int8_t>(Random(2));
}

std::uint8_t* StateByte(std::int8_t& potential) {
  return ElementStateByte(potential);
}

void RegisterLamps() {
  for (std::size_t i = 0; i < Chs4Lamps.size(); ++i) {
    const Chs4LampRow& l = Chs4Lamps[i];
    TCircuitElement& e = ElementById(l.Element);
    // The auxiliary compressor's lamp shows the current through its element, the others its
    // voltage.
    std::uint8_t* state = i + 1 == Chs4Lamps.size() ? &e.Flow : StateByte(e.Potential);
    RegisterIndicatorLamp(state, static_cast<std::uint16_t>(l.X), static_cast<std::uint16_t>(l.Y), l.Page, l.Pictures,
                          l.Scale, 255);
  }
}

void RegisterSwitches() {
  // A traction motor's isolator is found open in one load of twenty.
  for (const Chs4SwitchRow& row : Chs4Switches) RegisterPanelSwitchRow(row);
}

void AddSection() {
  AddLocoSection(2, 809, 80312, 5'760'000, 1, 2);
  TLocoSection& s = LocoSections[static_cast<std::size_t>(LocoSectionCount)];
  s.PantographVolumeId = 3980;
  s.PantographVolumeId2 = 3990;
  for (std::size_t k = 0; k < 2; ++k) {
    s.PantographSymbols[k].X = Chs4PantographIcons[k].X;
    s.PantographSymbols[k].Y = Chs4PantographIcons[k].Y;
    s.PantographSymbols[k].Scale = 2.0f;
  }
  s.ControllerPosition = 0.25f;
  s.Brake.AuxReservoir.Volume = 57.0f;
  s.Brake.BrakeCylinder.Volume = 15.0f;
}

void RegisterRunningGear() {
  RegisterBogie(static_cast<std::uint16_t>(Chs4Bogies[0].X), static_cast<std::uint16_t>(Chs4Bogies[0].Y), 3, 1,
                Chs4BogieFile, 1.0f);
  RegisterBogie(static_cast<std::uint16_t>(Chs4Bogies[1].X), static_cast<std::uint16_t>(Chs4Bogies[1].Y), 3, 1, "",
                1.0f);
  struct Wheelset {
    std::uint16_t overloadCurrent;
    std::uint32_t overloadRelay;
  };
  static constexpr Wheelset kWheelsets[6] = {{1860, 250112}, {1840, 260112}, {1820, 270112},
                                             {1800, 270212}, {1780, 260212}, {1760, 250212}};
  for (std::size_t k = 0; k < 6; ++k) {
    const bool first = k < 3;
    RegisterWheelset(static_cast<std::uint16_t>(Chs4WheelsetX[k]), static_cast<std::uint16_t>(Chs4WheelsetY), 202,
                     kWheelsets[k].overloadCurrent, static_cast<std::uint32_t>(50 + k),
                     static_cast<std::int32_t>(kWheelsets[k].overloadRelay), first ? 9111 : 9116, first ? 1 : 2,
                     k == 0 ? Chs4WheelFile : "", Chs4WheelScale);
  }
}

void RegisterHandbrakes() {
  for (const Chs4HandbrakePlace& h : Chs4Handbrakes) {
    RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), h.Id, static_cast<std::uint16_t>(h.X),
                      static_cast<std::uint16_t>(h.Y), 1.0f, Chs4PlanPage);
    if (HandbrakeCount != 1) continue;
    Handbrakes[1].TextureOff =
        static_cast<std::uint16_t>(LoadTextureByExt("data\\chs4\\handbrake0.bmp", 0, NoColorKey));
    Handbrakes[1].TextureOn = static_cast<std::uint16_t>(LoadTextureByExt("data\\chs4\\handbrake1.bmp", 0, NoColorKey));
  }
}

void RegisterThermalElements() {
  for (const Chs4ThermalRow& t : Chs4Thermals) {
    std::uint8_t* fan = t.Fan != 0 ? StateByte(ElementById(t.Fan).Potential) : nullptr;
    RegisterThermalElement(Chs4PlanPage, static_cast<std::uint16_t>(t.X1), static_cast<std::uint16_t>(t.Y1),
                           static_cast<std::uint16_t>(t.X2), static_cast<std::uint16_t>(t.Y2), t.HeatRate, t.CoolRate,
                           t.Element, fan);
  }
}

}  // namespace

void Chs4Load() {
  Chs4LoadCabModels();
  Chs4LoadSounds();
  Chs4BuildScheme();
  ElementById(6).Contact = 0;  // the main switch starts open
  Chs4BuildPneumatics();
  Chs4RegisterBreakers();
  Chs4AddTerminalPins();
  Chs4AddFaultCandidates();
  ControlVoltmeterValue = 50.0;
  Randomize();

  DriverEyeX = 0.6f;
  DriverEyeY = 7.8f;
  DriverEyeZ = 3.6f;
  WiperLimit = 50.0f;
  WiperAngle = 50.0;
  WiperDrawAngle = 50.0;
  LocoBrakeForceFactor = 12.0f;

  if (!WeakComputer) {
    RegisterSchemeSheet("data\\chs4\\chs4_silov.bmp", "");
    RegisterSchemeSheet(ORV_CP1251("data\\chs4\\chs4_52Е4.bmp"), "");
  }
  for (int position = 10; position <= 45; position += 5)
    LoadLocoTexture("data\\chs4\\p157_" + std::to_string(position) + ".bmp", NoColorKey);

  constexpr int kEarlyControls = Chs4ControlCount - Chs4LateControls;
  for (int i = 0; i < kEarlyControls; ++i) {
    const Chs4ControlRow& row = Chs4Controls[static_cast<std::size_t>(i)];
    RegisterControl(row);
    if (row.Id == 36) {
      DrawEmergencyNotchingSwitch();
      Randomize();
    }
  }
  PlanCabZone1 = Chs4PlanCabZone1;
  PlanCabZone2 = Chs4PlanCabZone2;
  RegisterPanelPages(Chs4Pages, Chs4NumberedFolder("data\\chs4\\"));
  RegisterLamps();
  RegisterSwitches();
  for (int i = kEarlyControls; i < Chs4ControlCount; ++i) RegisterControl(Chs4Controls[static_cast<std::size_t>(i)]);
  RegisterPanelDoors(Chs4Doors);
  AddSection();
  RegisterRunningGear();
  Randomize();
  RegisterHandbrakes();
  RegisterThermalElements();
}

void Chs4MakeReady() {
  Chs4FamilyMakeReady();
}

void Chs4HandleInput() {
  Chs4FamilyHandleInput(Chs4DrumPosition, false);
}

namespace {

const LocoUnitRegistrar kChs4Unit{{
    .TypeCode = Chs4TypeCode,
    .Load = &Chs4Load,
    .Free = &Chs4Free,
    .MakeReady = &Chs4MakeReady,
    .HandleInput = &Chs4HandleInput,
    .StepEverySecond = &Chs4StepEverySecond,
    .StepEquipment = &Chs4StepEquipment,
    .StepPneumatics = &Chs4StepPneumatics,
    .StepOutputs = &Chs4StepOutputs,
    .DrawCab = &Chs4DrawCab,
    .DrawOverlay = &Chs4DrawOverlay,
}};

}  // namespace
