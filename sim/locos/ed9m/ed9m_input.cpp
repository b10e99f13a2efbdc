// The ED9M's keys: the multiple unit's, without the switch click, with the headlights by Shift+H
// and H and the controller's top at 2.
#include "sim/locos/ed9m/ed9m.h"

void Ed9mHandleInput() {
  EmuHandleInput(Ed9mUnit());
}
