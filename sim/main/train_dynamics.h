#pragma once
// Step B's train dynamics, the train's motion in the process tick, and step A.
#include <cstdint>

// ---- Train dynamics (simulation thread, the last part of step B) ----
// Wheel speeds, tractive forces and motor currents by motor code, overload contacts, shoe and
// rheostatic brakes, the force totals, the ChS4-family motor voltage, pantographs, brake squeal.
void StepTrainDynamics();
// Field factor of the VL80T by its reverser position -1 to 4 (index position + 1).
extern const float Vl80tReverserFactors[6];
// Running notch of a VL80T controller position; belongs to the VL80T unit.
float Vl80tGetNotch(float position);

// ---- Train motion (process tick, window thread), at five points of every tick ----
void MoveTrainAlongTrack();      // wagon brake force, impact drag, grade force, the move (before traffic)
void CheckTrainCollisions();     // obstacle, traffic train tail, leaning mast (after the traffic)
void ApplySpeedingShake();       // overspeed impact shock, in the once-a-second block
void UpdateTrainSpeed();         // resistances, forces, slack, acceleration, speed, coupling, instruments
void ApplyImpactConsequences();  // brake-pipe venting, line voltage and cab signal lost after an impact

// ---- Every-second step (simulation thread, step A) ----
void RunEverySecondStep();
void UpdateThermalElements();
