// Empty stand-ins for the driving score, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void UpdateDrivingScore() {}
