// The ED9M on the simulation thread: the multiple unit's steps, working above 10 kV, its traction
// flags following the switches whatever the line voltage, the compressor above 19 kV and the
// governor above 10 kV.
#include "sim/locos/ed9m/ed9m.h"

void Ed9mStepOutputs() {
  EmuStepOutputs(Ed9mUnit());
}
void Ed9mStepEquipment() {
  EmuStepEquipment(Ed9mUnit());
}
void Ed9mStepEverySecond() {
  EmuStepEverySecond(Ed9mUnit());
}
void Ed9mBuildHintLine() {
  EmuBuildHintLine(Ed9mUnit());
}
void Ed9mStepPneumatics() {
  EmuStepPneumatics(Ed9mUnit());
}
