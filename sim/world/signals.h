#pragma once
// The route's light signals and the automatic block: loading the signal table (in
// sim/core/signal_table.h) from the route, the aspects of the automatic block and the signal
// ahead of the train.
#include <string>
#include <string_view>

#include "sim/core/signal_table.h"

// REF names of the route-indicator and title-plate models the signal drawing uses.
inline std::string SignalIndicatorRefName;
inline std::string PlateRefName;

// Reads RouteFolder\svetofor1.dat (track 1) and RouteFolder\svetofor2.dat (track 2), walking the
// track to give each signal its mast position and approach section. Needs the track loaded. On
// a missing file or a bad line it returns false with Error naming the file and the line; the
// table then holds what was read before. Entries beyond the table's 500 places and segment
// numbers outside the track are refused with one line each in the error list.
[[nodiscard]] bool LoadSignals(std::string_view RouteFolder, std::string& Error);

// First and last signal of the driven track's range; First > Last when the range is empty.
void DrivenSignalRange(int& First, int& Last);

// The automatic block for the driven track (single play, about every five seconds).
void UpdateSignalAspects();
// Multiplayer: codes from the received aspects and the signal ahead.
void UpdateSignalIndications();
// The signal whose approach section holds the train: its code, title and distance (once a second).
void FindNextSignal();
