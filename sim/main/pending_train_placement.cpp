// Empty stand-ins for the train placement, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void PlaceTrainOnTrack(bool) {}
