// Empty stand-ins for the signals, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void FindNextSignal() {}
void UpdateSignalAspects() {}
void UpdateSignalIndications() {}
