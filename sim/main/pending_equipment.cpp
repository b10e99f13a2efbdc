// Empty stand-ins for the equipment step, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void RunEquipmentStep() {}
