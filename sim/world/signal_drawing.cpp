// Signal drawing: not built yet. Both procedures are empty stubs so the world drawing can call
// them; the next step fills them in.
#include "sim/world/signal_drawing.h"

void DrawSignalLamp(std::int32_t, std::uint8_t, float, float, float, double) {}

void DrawSignals() {}
