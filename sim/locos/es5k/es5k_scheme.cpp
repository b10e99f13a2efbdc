// The 2ES5K's circuits as data: the generated description and terminal pins, replayed through
// the one loader of the simulation core.
#include "sim/core/circuit_file.h"
#include "sim/locos/es5k/es5k.h"

void Es5kBuildScheme() {
  LoadCircuitDescription(Es5kCircuitFile, false);
}

void Es5kAddTerminalPins() {
  LoadTerminalPins(Es5kPinFile);
}
