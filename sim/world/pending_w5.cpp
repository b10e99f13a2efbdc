// Stand-in: the cab-instrument branch (w5) builds this procedure.
#include "sim/world/pending_w5.h"

void DrawPantographIcon2D(std::int16_t, std::int16_t, double, float) {}
