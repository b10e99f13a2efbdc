// The simulation thread's hand-shake: which steps a pass runs, in which order, and what the
// pause menu and unsettled circuits hold back. Calls are counted; nothing is timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/paths.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/callbacks.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/sim_thread.h"
#include "tests/support/tempdir.h"

namespace {

std::vector<std::string> g_log;
std::vector<int> g_stateInsideStep;  // the request byte as a step saw it while running
std::vector<int> g_idleInsideDynamics;

void EverySecond() {
  g_log.push_back("A");
  g_stateInsideStep.push_back(EverySecondStepState.load());
}
void Equipment() {
  g_log.push_back("Equipment");
  g_stateInsideStep.push_back(TickStepState.load());
}
void Score() {
  g_log.push_back("Score");
}
void Sounds() {
  g_log.push_back("Sounds");
}
void Dynamics() {
  g_log.push_back("Dynamics");
  g_idleInsideDynamics.push_back(DynamicsIdle.load());
}
void Pneumatics() {
  g_log.push_back("Pneumatics");
}
void Outputs() {
  g_log.push_back("Outputs");
  g_stateInsideStep.push_back(OutputStepState.load());
}

void SetAllRequests(std::uint8_t value) {
  EverySecondStepState = value;
  TickStepState = value;
  OutputStepState = value;
}

class SimulationThread : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSteps_ = SimulationSteps;
    savedUnits_ = LocoUnits();
    SimulationSteps = {&EverySecond, &Equipment, &Score, &Sounds, &Dynamics};
    LocoUnits()[4] = TLocoUnit{.TypeCode = 523, .Folder = "chs4"};
    ASSERT_TRUE(RegisterLocoUnit({.TypeCode = 523, .StepPneumatics = &Pneumatics, .StepOutputs = &Outputs}));
    SelectLocoUnit(523);
    SetAllRequests(0);
    MenuState = 0;
    SchemeSettled = 1;
    DynamicsIdle = 0;
    OverheatCount = 0;
    OverheatTarget = 0;
    g_log.clear();
    g_stateInsideStep.clear();
    g_idleInsideDynamics.clear();
  }
  void TearDown() override {
    StopSimulationThread();
    SimulationSteps = savedSteps_;
    LocoUnits() = savedUnits_;
    SelectLocoUnit(0);
    SetAllRequests(0);
    MenuState = 0;
  }

  TSimulationSteps savedSteps_{};
  std::array<TLocoUnit, LocoUnitCount> savedUnits_;
};

const std::vector<std::string> kFullPass = {"A", "Equipment", "Score", "Pneumatics", "Sounds", "Dynamics", "Outputs"};

TEST_F(SimulationThread, FirstPassRunsEachStepOnceWithoutARequest) {
  EXPECT_TRUE(RunSimulationPass());
  EXPECT_EQ(g_log, kFullPass);
  EXPECT_EQ(g_stateInsideStep, (std::vector<int>{1, 1, 1}));  // claimed while running
  EXPECT_EQ(g_idleInsideDynamics, (std::vector<int>{0}));
  EXPECT_EQ(DynamicsIdle.load(), 1);
  EXPECT_EQ(EverySecondStepState.load(), 2);
  EXPECT_EQ(TickStepState.load(), 2);
  EXPECT_EQ(OutputStepState.load(), 2);

  // Done steps are not run again until the process tick re-arms them.
  g_log.clear();
  EXPECT_FALSE(RunSimulationPass());
  EXPECT_TRUE(g_log.empty());
}

TEST_F(SimulationThread, EachStepRunsOnlyWhenItsByteAsksForIt) {
  struct Case {
    std::uint8_t a, b, c;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {2, 2, 0, {"Outputs"}},
      {2, 0, 2, {"Equipment", "Score", "Pneumatics", "Sounds", "Dynamics"}},
      {0, 2, 2, {"A"}},
      {1, 1, 1, {}},  // running elsewhere, or stopped at shutdown
      {0, 1, 0, {"A", "Outputs"}},
  };
  for (const Case& c : cases) {
    EverySecondStepState = c.a;
    TickStepState = c.b;
    OutputStepState = c.c;
    g_log.clear();
    EXPECT_EQ(RunSimulationPass(), !c.expected.empty());
    EXPECT_EQ(g_log, c.expected) << int(c.a) << int(c.b) << int(c.c);
    // A byte that was not 0 is left as it was; a step that ran ends at 2.
    EXPECT_EQ(EverySecondStepState.load(), c.a == 0 ? 2 : c.a);
    EXPECT_EQ(TickStepState.load(), c.b == 0 ? 2 : c.b);
    EXPECT_EQ(OutputStepState.load(), c.c == 0 ? 2 : c.c);
  }
}

TEST_F(SimulationThread, MenuHoldsStepAAndTheEquipmentWhileDynamicsAndOutputsRun) {
  MenuState = 1;
  EXPECT_TRUE(RunSimulationPass());
  EXPECT_EQ(g_log, (std::vector<std::string>{"Dynamics", "Outputs"}));
  // The requests are still answered, so the process tick can re-arm them.
  EXPECT_EQ(EverySecondStepState.load(), 2);
  EXPECT_EQ(TickStepState.load(), 2);
  EXPECT_EQ(OutputStepState.load(), 2);
}

TEST_F(SimulationThread, DynamicsWaitForSettledCircuits) {
  SchemeSettled = 0;
  RunSimulationPass();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A", "Equipment", "Score", "Pneumatics", "Sounds", "Outputs"}));
  EXPECT_EQ(DynamicsIdle.load(), 0);  // untouched
}

TEST_F(SimulationThread, UnknownTypeRunsEveryStepWithoutALocomotiveProcedure) {
  SelectLocoUnit(0);
  RunSimulationPass();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A", "Equipment", "Score", "Sounds", "Dynamics"}));
  EXPECT_EQ(OutputStepState.load(), 2);
}

TEST_F(SimulationThread, StepCSetsTheOverheatTarget) {
  OverheatCount = 3;
  RunSimulationPass();
  EXPECT_EQ(OverheatTarget, 100);
  OverheatCount = 0;
  OutputStepState = 0;
  RunSimulationPass();
  EXPECT_EQ(OverheatTarget, 0);
}

// Waits for a condition the thread brings about; the deadline only keeps a broken build from
// hanging, it is not what is tested.
template <class F>
bool Eventually(F condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(SimulationThread, ThreadAnswersRequestsAndStopsAndJoinsAtShutdown) {
  StartSimulationThread();
  ASSERT_TRUE(SimulationThreadRunning());
  ASSERT_TRUE(Eventually(
      [] { return OutputStepState.load() == 2 && EverySecondStepState.load() == 2 && TickStepState.load() == 2; }));

  // A re-armed step C runs once more, and only it.
  OutputStepState = 0;
  ASSERT_TRUE(Eventually([] { return OutputStepState.load() == 2; }));

  StopSimulationThread();
  EXPECT_FALSE(SimulationThreadRunning());
  EXPECT_EQ(EverySecondStepState.load(), 1);
  EXPECT_EQ(TickStepState.load(), 1);
  EXPECT_EQ(OutputStepState.load(), 1);
  // Joined: nothing can have run after the stop returned.
  std::vector<std::string> expected = kFullPass;
  expected.push_back("Outputs");
  EXPECT_EQ(g_log, expected);

  StopSimulationThread();  // a second stop is harmless
  EXPECT_FALSE(SimulationThreadRunning());
}

TEST_F(SimulationThread, InitCallbackStartsTheThreadForTheChosenUnitAndFreeCallbackJoinsIt) {
  const std::uint16_t savedType = LocomotiveType;
  LocomotiveType = 523;
  SelectLocoUnit(0);
  // The smallest route the start-up accepts: two straight segments, no objects, no signals.
  orvtest::TempDir dir;
  const std::string track = "0,0,0,50,0,0,-1,2,0,25,0,\r\n50,0,0,100,0,0,1,-2,0,25,50,\r\n";
  dir.Write("routes/tiny/route1.trk", track);
  dir.Write("routes/tiny/route2.trk", track);
  for (const char* name : {"route1.map", "objects.ref", "svetofor1.dat", "svetofor2.dat"}) {
    dir.Write(std::string("routes/tiny/") + name, "");
  }
  orvtest::ScopedCwd cwd(dir.Path());
  orv::ForgetResolvedFolders();
  const std::string savedPath = RoutePath;
  const std::int32_t savedRoute = Route;
  RoutePath = "tiny";
  Route = 1;
  EngineInitProc();
  EXPECT_TRUE(SimulationThreadRunning());
  LocomotiveType = 524;  // named later by a scenario: the run keeps its unit
  ASSERT_TRUE(Eventually([] { return OutputStepState.load() == 2; }));
  EngineFreeProc();
  EXPECT_FALSE(SimulationThreadRunning());
  EXPECT_EQ(OutputStepState.load(), 1);
  EXPECT_EQ(CurrentLocoUnit().TypeCode, 523);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Outputs"), 1);
  LocomotiveType = savedType;
  RoutePath = savedPath;
  Route = savedRoute;
  orv::ForgetResolvedFolders();
}

}  // namespace
