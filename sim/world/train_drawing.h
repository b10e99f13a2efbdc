#pragma once
// The rail vehicles outside the driver's cab: the locomotive's second section and the own
// train's cars, and the two computer-driven trains. Window thread, inside the draw callback,
// with the camera matrix already set; every vehicle is drawn in its own object block, so the
// caller's matrix, colour and texture are unchanged afterwards.
#include <cstdint>

// Section 2's body and cars 1..WagonsAmount of TrainCars, lit for the clock, swaying with the
// speed; the last car turned off the track after a derailment, a spark flash while the
// "poezd_iskren" event is on. Called by the frame for the own train and by the mirror pass.
void DrawTrainCars();

// The traffic train while it is less than 50 segments from the locomotive, and the second
// train while the "mvps_navstrechu" event is running (2), with their pantographs and the spark
// flash of the "traf_iskrenie" event. Looks up the vehicles' models on first sight. Takes
// TrafficTrainsMutex itself.
void DrawTrafficTrains();

// Sideways sway of car `car` (0 = the second section) in degrees: a 20 m swing inside a 75 m
// envelope, growing with the speed.
double CarSway(std::int32_t car);
