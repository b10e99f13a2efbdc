// Empty stand-in: m8 builds the saved-run loader.
#include "sim/main/pending_m8.h"

void LoadSavedScenario() {}
