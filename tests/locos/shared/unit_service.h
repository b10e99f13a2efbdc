#pragma once
// What the units with generated circuits (VL80T, VL82M, 2TE10U) share when their tests and
// benches put them in service by hand: the tables their loads fill emptied, the locomotive number
// set, and the main program's part of the start-up. No test framework here, so that benchmarks
// can share it.
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"

namespace orvtest {

// The circuit, cab, running-gear, air, resource and safety-device tables, the cab state and the
// handbrakes as a fresh process has them.
inline void ResetUnitTables() {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetSafetyDevices();
  ResetCabState();
  Handbrakes = {};
  HandbrakeIndex = {};
  HandbrakeCount = 0;
}

// The setting "LocNum" with this value, the only setting.
inline void SetLocNumSetting(const std::string& value) {
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", value, StrToIntVal(value), 0.0}};
  SettingsItemCount = 1;
}

// The main program's part of the start-up before it calls the unit's Load: elements 100 and 999.
inline void RegisterMainProgramElements() {
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
}

}  // namespace orvtest
