#pragma once
// Stand-ins for the view values of the camera and frame branch (m5): the input step sets them,
// the camera reads them. Declared with their real names and defined in pending_m5.cpp until
// that branch lands.
#include <cstdint>

extern std::int16_t ExternalViewDistance;  // radius of the outside views, metres (25 at start)
extern std::uint8_t CabShown;              // F6: 1 the cab is drawn, Ctrl+F6: 0 the world sways
