#pragma once
// The route's light signals and the automatic block. Only the values the cab safety device reads
// are here so far; the signal table and its logic join them.
#include <cstdint>

// Horizontal distance from the locomotive to the next signal ahead, metres.
inline std::int32_t NextSignalDistance = 0;  // metres
