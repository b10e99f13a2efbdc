// The init and free callbacks. For now the init callback marks that the engine has started,
// loads the sounds, chooses the locomotive unit and starts the simulation thread; the free
// callback stops and joins that thread, then releases the sounds. The rest of the run's loading
// and release come with the start-up and shut-down callbacks proper: the unit's Load goes after
// the choice, the thread starts after the locomotive is loaded and placed, and nothing is
// released before the thread is stopped.
#include "sim/core/settings.h"
#include "sim/core/sound.h"
#include "sim/main/Kestrun.h"
#include "sim/main/callbacks.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/sim_thread.h"
#include "sim/world/vehicles.h"

void EngineInitProc() {
  // Start-up tells a real engine start from a failed one by this flag: keep it first.
  EngineInitRan = true;
  // Before anything sizes the train by it: the car table holds 100.
  LimitWagonsAmount();
  InitSounds();
  LoadSoundSlot("data\\sound\\coupling.wav", 0, false);
  LoadSoundSlot("data\\sound\\svistok.wav", 17, true);
  // Once, before the unit's Load: the run keeps this unit whatever names a type later.
  SelectLocoUnit(LocomotiveType);
  StartSimulationThread();
}

void EngineFreeProc() {
  // First: no step may run while anything is released.
  StopSimulationThread();
  FreeSounds();
}
