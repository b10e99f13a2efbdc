#pragma once
// The VL80T put in service by hand for its tests and benches: every global its load reads as a
// fresh process has it, the main program's part of the start-up, the locomotive number, an electrified line and charged
// batteries. No test framework here, so that benchmarks can share it.
#include <string>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/vl80t/vl80t.h"
#include "tests/locos/shared/unit_service.h"

namespace vl80ttest {

// Every global the load and the air step read, as a fresh process has it.
inline void ResetUnitWorld() {
  orvtest::ResetUnitTables();
  EquipmentVariant = 0;
  Vl80tVoltmeterValue = 0;
  EptCommand = 0;
  EptPower = 0;
  ReleaseKeyHeld = 0;
  Professional = false;
  WeakComputer = false;
  NoAir = 0;
  KlubInstalled = 0;
  PanelScanEnabled = 0;
  IndependentValvePosition = 4.0f;
  BrakeValvePosition = 1;
  BrakeValveCode = ValveTrain;
  ChargingPressure = 5.0f;
  CabSignalCode = 3;
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  LocoBrakeForceFactor = 0;
  PlanCabZone1 = {};
  PlanCabZone2 = {};
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
}

// The setting "LocNum" with this value, or none at all.
inline void SetLocNum(const std::string& value, bool present = true) {
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
  if (!present) return;
  SettingsItems.push_back(TSettingsItem{"LocNum", value, StrToIntVal(value), 0.0});
  SettingsItemCount = 1;
}

using orvtest::RegisterMainProgramElements;

// A level line under AC catenary of the given voltage (kV).
inline void PutOnLine(double kv = 25.0) {
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  TrackSegments[1][1].Electrification = 25;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = kv;
}

// Both sections' batteries charged as the start-up charges them.
inline void ChargeBatteries() {
  for (int s = 1; s <= LocoSectionCount; ++s) LocoSections[static_cast<std::size_t>(s)].Charge = 0.99f * 5760000.0f;
}

}  // namespace vl80ttest
