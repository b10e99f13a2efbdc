// Empty stand-ins for the multiplayer client, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void SendNetStatus() {}
