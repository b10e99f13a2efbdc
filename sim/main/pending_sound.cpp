// Empty stand-ins for the sound module, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void UpdateEventSounds() {}
void UpdateRunningSounds() {}
