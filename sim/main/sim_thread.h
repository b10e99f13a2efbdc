#pragma once
// The simulation thread: a second thread beside the engine's window thread that runs the three
// simulation steps whenever the window thread requests them through the request bytes of
// sim/core/sim_state.h. Step A (every second) and the equipment part of step B (circuits, air,
// score, sounds) stand still while the pause menu is shown; the train dynamics (the rest of
// step B) and the locomotive's outputs (step C) go on.
#include <thread>

// The steps' procedures, called through this table so tests can count their calls. The
// program never changes it.
struct TSimulationSteps {
  void (*RunEverySecondStep)();
  void (*RunEquipmentStep)();
  void (*UpdateDrivingScore)();
  void (*UpdateRunningSounds)();
  void (*StepTrainDynamics)();
};
extern TSimulationSteps SimulationSteps;

// One pass of the thread's loop: steps A, B and C in this order, each only when its request
// byte is 0 (claimed 0 -> 1 by compare-exchange, 2 published when done). True when a step ran.
bool RunSimulationPass();

// The thread's body: passes until StopSimulationThread; gives the processor away while there is
// nothing to do.
void SimulationThreadProc();

// Started once by the init callback, after the locomotive is loaded and placed.
void StartSimulationThread();
// For the free callback, before it releases anything: sets all three request bytes to 1 (no
// step starts any more), lets a step that is running finish, and joins the thread. Safe to call
// when the thread never started, and more than once.
void StopSimulationThread();
bool SimulationThreadRunning();
