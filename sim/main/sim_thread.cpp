#include "sim/main/sim_thread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "sim/core/score.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/main/equipment_step.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/train_dynamics.h"

TSimulationSteps SimulationSteps = {
    &RunEverySecondStep, &RunEquipmentStep, &UpdateDrivingScore, &UpdateRunningSounds, &StepTrainDynamics,
};

namespace {

constexpr std::uint8_t kRequested = 0;
constexpr std::uint8_t kRunning = 1;
constexpr std::uint8_t kDone = 2;

std::atomic<bool> g_stopRequested{false};
std::mutex g_threadMutex;  // start and stop come from the window thread; tests may call both

// Owns the thread handle; joins at static destruction so a run that ends without the free
// callback (tests) does not leave a joinable thread behind.
struct SimulationThreadHolder {
  std::thread SimulationThreadHandle;
  ~SimulationThreadHolder() { StopSimulationThread(); }
} g_holder;

// Claims a requested step; the acquire side pairs with the re-arm of the process tick.
bool Claim(std::atomic<std::uint8_t>& state) {
  std::uint8_t expected = kRequested;
  return state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel, std::memory_order_acquire);
}

void Publish(std::atomic<std::uint8_t>& state) {
  state.store(kDone, std::memory_order_release);
}

bool MenuClosed() {
  return MenuState.load(std::memory_order_relaxed) == 0;
}

void Call(void (*proc)()) {
  if (proc) proc();
}

}  // namespace

bool RunSimulationPass() {
  bool ran = false;

  // Step A: the every-second work, not while the menu is shown.
  if (Claim(EverySecondStepState)) {
    if (MenuClosed()) Call(SimulationSteps.RunEverySecondStep);
    Publish(EverySecondStepState);
    ran = true;
  }

  // Step B: equipment, circuits, score, air and sounds stand while the menu is shown; the train
  // dynamics run whenever the circuits are settled.
  if (Claim(TickStepState)) {
    if (MenuClosed()) {
      Call(SimulationSteps.RunEquipmentStep);
      Call(SimulationSteps.UpdateDrivingScore);
      LocoStepPneumatics();
      Call(SimulationSteps.UpdateRunningSounds);
    }
    if (SchemeSettled.load(std::memory_order_acquire) != 0) {
      DynamicsIdle.store(0, std::memory_order_release);
      Call(SimulationSteps.StepTrainDynamics);
      DynamicsIdle.store(1, std::memory_order_release);
    }
    Publish(TickStepState);
    ran = true;
  }

  // Step C: the locomotive's outputs, also while the menu is shown.
  if (Claim(OutputStepState)) {
    LocoStepOutputs();
    OverheatTarget = OverheatCount > 0 ? 100 : 0;
    Publish(OutputStepState);
    ran = true;
  }
  return ran;
}

void SimulationThreadProc() {
  // Nothing requested: give the processor away, first by yielding, and after a while of idle
  // passes by short sleeps far below a process tick, so a waiting thread does not keep a
  // processor busy. Only the waiting changes, never the order of the steps.
  constexpr int kYieldingPasses = 2000;
  constexpr auto kIdleSleep = std::chrono::microseconds(100);
  int idlePasses = 0;
  while (!g_stopRequested.load(std::memory_order_acquire)) {
    if (RunSimulationPass()) {
      idlePasses = 0;
    } else if (idlePasses < kYieldingPasses) {
      ++idlePasses;
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(kIdleSleep);
    }
  }
}

void StartSimulationThread() {
  std::lock_guard lock(g_threadMutex);
  if (g_holder.SimulationThreadHandle.joinable()) return;
  g_stopRequested.store(false, std::memory_order_release);
  g_holder.SimulationThreadHandle = std::thread(&SimulationThreadProc);
}

void StopSimulationThread() {
  std::lock_guard lock(g_threadMutex);
  EverySecondStepState.store(kRunning, std::memory_order_release);
  TickStepState.store(kRunning, std::memory_order_release);
  OutputStepState.store(kRunning, std::memory_order_release);
  g_stopRequested.store(true, std::memory_order_release);
  if (g_holder.SimulationThreadHandle.joinable()) g_holder.SimulationThreadHandle.join();
  // A step that was running when the bytes were set has published 2 since; park them again so
  // nothing re-arms a step after shutdown.
  EverySecondStepState.store(kRunning, std::memory_order_release);
  TickStepState.store(kRunning, std::memory_order_release);
  OutputStepState.store(kRunning, std::memory_order_release);
}

bool SimulationThreadRunning() {
  std::lock_guard lock(g_threadMutex);
  return g_holder.SimulationThreadHandle.joinable();
}
