// The VL11M's steps on the simulation thread: the equipment (breaker, pantographs, fans,
// compressor, traction permission, lights, then the traction motors), the air system, the
// every-second step and the outputs.
#include "sim/locos/vl11m/vl11m.h"

// Not built yet: the equipment logic and the air-system step are still to come; the
// traction motors are run from here once the equipment step exists.
void Vl11mStepEquipment() {}
void Vl11mStepPneumatics() {}
void Vl11mStepEverySecond() {}
void Vl11mStepOutputs() {}
