// The ChS8's circuits as data: the generated description and terminal pins, replayed through the
// one loader of the simulation core.
#include "sim/core/circuit_file.h"
#include "sim/locos/chs8/chs8.h"

void Chs8BuildScheme() {
  LoadCircuitDescription("data\\chs8\\chs8.tab", false);
}

void Chs8AddTerminalPins() {
  LoadTerminalPins("data\\chs8\\chs8_pins.tab");
}
