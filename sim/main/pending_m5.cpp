// Stand-ins: the camera and frame branch (m5) builds these values.
#include "sim/main/pending_m5.h"

std::int16_t ExternalViewDistance = 25;
std::uint8_t CabShown = 1;
