#pragma once
// What the ChS4T's tests and benchmark do around its load: empty tables, the locomotive number,
// the main program's two nodes, an AC line and a charged battery.
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"

namespace chs4ttest {

// Every table the load fills, empty as in a fresh process.
inline void ResetUnitTables() {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetCabState();
}

inline void SetLocNum(const std::string& value) {
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", value, StrToIntVal(value), 0.0}};
  SettingsItemCount = 1;
}

// The main program's part of the start-up before it calls the unit's Load.
inline void RegisterMainProgramElements() {
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
}

// A level line under 25 kV AC and the section's battery charged as the start-up charges it.
inline void PutOnLineCharged() {
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  TrackSegments[1][1].Electrification = 25;
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = 25.0;
  LocoSections[1].Charge = 0.99f * 5760000.0f;
}

}  // namespace chs4ttest
