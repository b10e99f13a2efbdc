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
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "sim/locos/chs4/chs4_scheme.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/chs4_family_load.h"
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

// The ChS4 takes the family's files from the ChS4's own folder.
Chs4FamilyFiles& Files() {
  static Chs4FamilyFiles files("data\\chs4\\");
  return files;
}

void RegisterSwitches() {
  // A traction motor's isolator is found open in one load of twenty.
  for (const Chs4SwitchRow& row : Chs4Switches) RegisterPanelSwitchRow(row);
}

}  // namespace

void Chs4Load() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Chs4ResetVariables();
  Chs4ResetLogicVariables();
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
    Chs4FamilyRegisterControl(row);
    if (row.Id == 36) {
      Chs4FamilyDrawEmergencyNotchingSwitch();
      Randomize();
    }
  }
  PlanCabZone1 = Chs4PlanCabZone1;
  PlanCabZone2 = Chs4PlanCabZone2;
  RegisterPanelPages(Chs4Pages, Chs4NumberedFolder("data\\chs4\\"));
  Chs4FamilyRegisterLamps(Files());
  RegisterSwitches();
  for (int i = kEarlyControls; i < Chs4ControlCount; ++i)
    Chs4FamilyRegisterControl(Chs4Controls[static_cast<std::size_t>(i)]);
  RegisterPanelDoors(Chs4Doors);
  Chs4FamilyAddSection();
  Chs4FamilyRegisterRunningGear(Files());
  Randomize();
  Chs4FamilyRegisterHandbrakes(Files());
  Chs4FamilyRegisterThermalElements();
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
