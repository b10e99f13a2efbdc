// Empty stand-ins for the input processing, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void ProcessInput() {}
