#pragma once
// The computer-moved trains: the traffic train on the copy of the driven track (a train ahead or
// behind, runaway wagons), the oncoming multiple unit on the other main track, and in
// multiplayer the other player's train placed from its status. The consists themselves are in
// sim/world/vehicles.h; every access holds TrafficTrainsMutex. Window thread.
#include <cstdint>

#include "sim/core/Track.h"
#include "sim/world/vehicles.h"

// True when the two segments meet: their start points, or their end points, lie within 2 m of
// each other in both x and y (a junction or a single-track stretch when they are the same
// segment number of the two main tracks).
bool SegmentsShareEnd(TTrackSegment a, TTrackSegment b);

// True when the two main tracks meet at segment `segment`; also when either track has no such
// segment (no oncoming train can be run there).
bool MainTracksMeetAt(std::int32_t segment);

// Clears what a vehicle's drawing loaded for it (model and texture handles, loaded flags) and its
// length, so that the drawing loads the models of the vehicle's new name. Keeps its name and its
// place.
void ClearVehicleForRebuild(TVehicle& vehicle);

// Single player, every process tick: the events "reset_traffic", "traffic_speed+20",
// "traffic_speed-20", "mvps_navstrechu", "runaway_wagons" and "udalenie", and the movement of
// both consists.
void MoveTrafficTrains();

// Multiplayer, every process tick: builds the other player's train from its status when a new
// train number arrives, then moves it by the last speed received. A status whose segment lies
// outside the track is ignored.
void UpdateRemoteTrain();
