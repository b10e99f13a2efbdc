// Empty stand-ins for the train dynamics step, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void StepTrainDynamics() {}
