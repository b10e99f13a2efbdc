// The ED4M on the simulation thread: the multiple unit's steps (shared/emu_unit.h).
#include "sim/locos/ed4m/ed4m.h"

void Ed4mStepOutputs() {
  EmuStepOutputs(Ed4mUnit());
}
void Ed4mStepEquipment() {
  EmuStepEquipment(Ed4mUnit());
}
void Ed4mStepEverySecond() {
  EmuStepEverySecond(Ed4mUnit());
}
void Ed4mBuildHintLine() {
  EmuBuildHintLine(Ed4mUnit());
}
void Ed4mStepPneumatics() {
  EmuStepPneumatics(Ed4mUnit());
}
