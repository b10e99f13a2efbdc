#pragma once
// Procedures that the simulation thread and the process tick call but whose own modules are not
// built yet. Each is declared here with its real name and signature and defined EMPTY in the
// pending_<area>.cpp file of its owning area; the module that builds it deletes that file and
// its lines here, and includes its own header where this one was included.
#include <cstdint>

// ---- Simulation core: driving score (pending_score.cpp) ----
void UpdateDrivingScore();  // once per step B

// ---- Simulation core: speed-recorder tape (pending_tape.cpp) ----
void WriteTapeLine();  // a tape line when one is due; ten times a second while the tape is on

// ---- Simulation core: wiper and rain (pending_wiper.cpp) ----
void UpdateWiperAndRain();  // ten times a second

// ---- Main program: every-second step (pending_every_second.cpp) ----
void RunEverySecondStep();  // step A

// ---- Main program: equipment step and circuits (pending_equipment.cpp) ----
void RunEquipmentStep();  // the first part of step B

// ---- Main program: train dynamics (pending_dynamics.cpp) ----
void StepTrainDynamics();  // the last part of step B

// ---- Main program: input (pending_input.cpp) ----
void ProcessInput();  // the first work of every process tick

// ---- Main program: receiver link (pending_receiver_link.cpp) ----
void UpdateReceiverLink();  // ten times a second

// ---- Main program: keypad codes and side tracks (pending_keypad.cpp) ----
void KeypadCodeEntry();                                                       // every tick, menu closed
void ShiftTrackSegments(std::int32_t first, std::int32_t last, float shift);  // shift in metres

// ---- Main program: train placement (pending_train_placement.cpp) ----
void PlaceTrainOnTrack(bool smooth);

// ---- Main program: train motion and impacts (pending_train_motion.cpp) ----
// The own train's motion runs inside the process tick at these five points.
void MoveTrainAlongTrack();      // wagon brake force, impact drag, grade force, the move (before traffic)
void CheckTrainCollisions();     // collisions, after the traffic trains moved
void ApplySpeedingShake();       // overspeed impact shock, in the once-a-second block
void UpdateTrainSpeed();         // resistances, forces, slack, acceleration, speed, coupling, derived values
void ApplyImpactConsequences();  // brake-pipe venting, line voltage and cab signal lost after an impact

// ---- Main program: traffic trains (pending_traffic.cpp) ----
void MoveTrafficTrains();  // single player, every tick
void UpdateRemoteTrain();  // multiplayer, every tick
