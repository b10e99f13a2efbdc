// Empty stand-ins for the wiper and rain, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void UpdateWiperAndRain() {}
