// Empty stand-in for the scenario events and station times, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void ProcessTriggerEvents() {}
