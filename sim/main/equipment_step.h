#pragma once
// The equipment step: the first part of step B of the simulation thread, ten times a second
// (one pass stands for 0.1 s), not while the pause menu is shown. It runs the locomotive's
// equipment procedure, applies due faults, seeds and propagates the circuits, and drives the
// solenoid valves, pressure switches, batteries and circuit breakers; last it performs a
// requested jump of the train to another segment. SchemeSettled is 0 while it runs.

// Instructor event row "KS_null": no voltage on the contact wire while it is active.
inline constexpr int EventKsNull = 75;

void RunEquipmentStep();
// The start of every propagation within the equipment step: sums the last pass's load into
// ElectricalLoad and clears every element's Potential and Flow, then seeds the contact-wire
// supply (100), the forced currents of due faults, the batteries (and their voltage) and the
// return node (999). Also used by checks that propagate the tables on their own.
void SeedCircuitStates();
// The breakers: mouse clicks on the breakers of the shown 2D page, their heat and their trips.
// Called at the end of RunEquipmentStep.
void HandleBreakerClicks();
