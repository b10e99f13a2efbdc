#pragma once
// The process tick (EngineProcessProc, registered as the engine's process procedure): 40 calls a
// second on the window thread. Work runs at four rates: every tick, in the ten-per-second block
// (every 4th tick), in the once-a-second block (every 41st tick) and in the five-second block
// (every 201st tick); the rates follow TicksPerSecond.
#include <cstdint>
#include <string>

#include "sim/core/cab_state.h"  // FollowTarget
#include "sim/core/sim_state.h"  // the counters, the frame rate and the clock the tick keeps

// Counters of the blocks (the tick counters the drawings read, the frame rate and the clock's
// record are in sim/core/sim_state.h).
inline std::int32_t TenthTickCounter = 0;
inline std::int32_t SecondTickCounter = 0;
inline std::int32_t FiveSecondTickCounter = 0;

// Console values consumed by the tick.
inline std::int32_t ConsoleHour = 0;         // "hour" 1..24: set the clock to that hour
inline std::int32_t InspectElementId = 0;    // "elem": print that circuit element's state once
inline std::int32_t BranchStartSegment = 0;  // "bstrack", "betrack", "bshift" (tenths of a metre):
inline std::int32_t BranchEndSegment = 0;    // make a side track from those segments
inline std::int32_t BranchShift = 0;

inline float LastImpactShock = 0;
inline std::int16_t LastPointerSum = 0;  // x + y of the mouse at the last check

// The text the element inspector prints for the element with this id.
// "Element Not found" for an id without an element.
std::string InspectElementText(std::int32_t id);
