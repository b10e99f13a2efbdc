// Empty stand-ins for the every-second step, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void RunEverySecondStep() {}
