#pragma once
// Procedures that the simulation thread and the process tick call but whose own modules are not
// built yet. Each is declared here with its real name and signature and defined EMPTY in the
// pending_<area>.cpp file of its owning area; the module that builds it deletes that file and
// its lines here, and includes its own header where this one was included.
#include <cstdint>



// ---- Main program: keypad codes and side tracks (pending_keypad.cpp) ----
void KeypadCodeEntry();                                                       // every tick, menu closed
void ShiftTrackSegments(std::int32_t first, std::int32_t last, float shift);  // shift in metres

// ---- Main program: train placement (pending_train_placement.cpp) ----
void PlaceTrainOnTrack(bool smooth);

// ---- Main program: traffic trains (pending_traffic.cpp) ----
void MoveTrafficTrains();  // single player, every tick
void UpdateRemoteTrain();  // multiplayer, every tick

// ---- Main program: scenario events and station times (pending_trigger_events.cpp) ----
void ProcessTriggerEvents();  // step A, menu closed
