// Empty stand-ins for the traffic trains, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void MoveTrafficTrains() {}
void UpdateRemoteTrain() {}
