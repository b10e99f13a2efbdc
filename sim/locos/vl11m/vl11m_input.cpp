// The VL11M's keys on the window thread.
#include "sim/locos/vl11m/vl11m.h"

// Not built yet: the controller, field-weakening, reverser and light keys are still to come.
void Vl11mHandleInput() {}
