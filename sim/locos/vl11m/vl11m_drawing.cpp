// The VL11M's cab, sections and overlay on the window thread.
#include <cstdint>

#include "sim/locos/vl11m/vl11m.h"

// Not built yet: the cab, section and overlay drawing are still to come.
void Vl11mDrawCab() {}
void Vl11mDrawSection(std::int32_t) {}
void Vl11mDrawOverlay() {}
