// The init and free callbacks. For now they only mark that the engine has started and load and
// release the sounds; the rest of the run's loading and release come with the start-up and
// shut-down callbacks proper.
#include "sim/core/sound.h"
#include "sim/main/Kestrun.h"
#include "sim/main/callbacks.h"

void EngineInitProc() {
  // Start-up tells a real engine start from a failed one by this flag: keep it first.
  EngineInitRan = true;
  InitSounds();
  LoadSoundSlot("data\\sound\\coupling.wav", 0, false);
  LoadSoundSlot("data\\sound\\svistok.wav", 17, true);
}

void EngineFreeProc() {
  FreeSounds();
}
