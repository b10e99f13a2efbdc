// Empty stand-ins for the speed-recorder tape, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void WriteTapeLine() {}
