#pragma once
// Objects set into the world while the program runs (scenario boards and workers, the instructor
// events' objects, a side track's exit signal), and the per-object effects of the instructor
// events applied while the world is drawn.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "sim/core/sim_state.h"  // ObstacleX/Y and KinkX/Y: the points placed here

// Segment of the last "bad_track" or "prep_wagon" an event placed (ObstacleX/Y is its track
// point). The automatic block reads it from the simulation thread.
inline std::atomic<std::int32_t> ObstacleSegment{0};
// Segment and track point (before the sideways offset) reached by the last placement.
inline std::int32_t LastPlacedSegment = 0;
inline double LastPlacedX = 0, LastPlacedY = 0;

// Places an object distance metres ahead of the locomotive along the driven track (negative =
// behind), lateral metres to the right of the direction of travel, height metres up.
void PlaceObjectAhead(std::string_view name, double distance, double lateral, float height);

// Places an object one metre into the given segment of the driven track (clamped to
// 1..TrackSegmentCount), lateral metres to the right.
void PlaceObjectAtSegment(std::string_view name, std::int32_t segment, double lateral);

// Called by the world drawing for each object it draws, right after the object's translation,
// with the object's element index (object number - 1): sways catenary wires while their events
// are active and places the objects of pending instructor events.
void ClassifyWorldObjects(std::int32_t element);
