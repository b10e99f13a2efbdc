#pragma once
// Values of the world drawing that the simulation reads.
#include <cstdint>

// 1 once a board, platform or level crossing is drawn close ahead; the draw callback clears it.
// Read by the driving score on the simulation thread: access it through std::atomic_ref.
inline std::uint8_t NearRouteFeature = 0;
