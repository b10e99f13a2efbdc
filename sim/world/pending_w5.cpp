// Stand-in until the cab-part drawing helpers land (built by w5): draws nothing.
#include "sim/world/pending_w5.h"

void DrawPantograph(float, float, float, float, float, float) {}
