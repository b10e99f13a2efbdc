// The ED4M's keys: the multiple unit's (shared/emu_unit.h).
#include "sim/locos/ed4m/ed4m.h"

void Ed4mHandleInput() {
  EmuHandleInput(Ed4mUnit());
}
