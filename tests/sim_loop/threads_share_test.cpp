// The window thread's process ticks beside the simulation thread's steps, as in a run: the clock,
// the train's motion, the signals' codes and the panel page's scrolling on one side, the safety
// device, the breaker clicks, the score and the sounds on the other. Under ThreadSanitizer (the
// "tsan" label) every value the two share must be passed whole; here it is a run that goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/paths.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/klub_state.h"
#include "sim/core/loco_units.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/main/callbacks.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/sim_thread.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace {

constexpr std::uint32_t kBreaker = 4101;
constexpr std::uint16_t kUnitCode = 523;
std::atomic<int> g_equipmentPasses{0};
std::atomic<int> g_outputPasses{0};
TAirVolume g_supply{};
float g_gaugeValue = 5.0f;
std::atomic<double> g_needleSeen{0.0};

void UnitLoad() {
  RegisterCabPage(0, 0, 0, 10, 10, "", "page");
  RegisterCircuitElement(kBreaker, 0, 1, 1, 0, 0, 0, 0);
  RegisterBreaker(kBreaker, 20, 20, 1, 1, 0, 1.0f);
  g_supply.Volume = 100;
  g_supply.Pressure = 8.0f;
  // A gauge whose needle the process tick moves while the unit's outputs read it (the ChS8 does).
  RegisterGauge(&g_gaugeValue, 1, 0, 0, 0, 1.0f, 10.0f);
}

// Step B of a unit with the integrated safety device, as the units call it.
void UnitEquipment() {
  UpdateKlubDevice(1, 1, 1, static_cast<float>(orv::Shared(SpeedKmh)), 0, 0, LocoSections[1].Brake.BrakePipe, g_supply,
                   1, 1);
  g_equipmentPasses.fetch_add(1);
}

// Step C of a unit that reads a gauge's needle, as the ChS8's arcing check does.
void UnitOutputs() {
  if (GaugeCount >= 1) g_needleSeen = orv::Shared(Gauges[1].Needle);
  g_outputPasses.fetch_add(1);
}

class ThreadsShare : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUnits_ = LocoUnits();
    LocoUnits()[4] = TLocoUnit{.TypeCode = kUnitCode, .Folder = "chs4"};
    ASSERT_TRUE(RegisterLocoUnit(
        {.TypeCode = kUnitCode, .Load = &UnitLoad, .StepEquipment = &UnitEquipment, .StepOutputs = &UnitOutputs}));
    SelectLocoUnit(0);
    savedType_ = LocomotiveType;
    LocomotiveType = kUnitCode;
    g_equipmentPasses = 0;
    g_outputPasses = 0;
    g_needleSeen = 0.0;
  }
  void TearDown() override {
    StopSimulationThread();
    LocoUnits() = savedUnits_;
    SelectLocoUnit(0);
    LocomotiveType = savedType_;
  }
  std::array<TLocoUnit, LocoUnitCount> savedUnits_;
  std::uint16_t savedType_ = 0;
};

TEST_F(ThreadsShare, ProcessTicksBesideTheSimulationSteps) {
  // A straight line of ten 100 m segments with two signals on each track.
  orvtest::TempDir dir;
  std::string track;
  for (int i = 1; i <= 10; ++i)
    track += std::to_string((i - 1) * 100) + ",0,0," + std::to_string(i * 100) + ",0,0," +
             std::to_string(i == 1 ? -1 : i - 1) + "," + std::to_string(i == 10 ? -2 : i + 1) + ",0,25," +
             std::to_string((i - 1) * 100) + ",\r\n";
  dir.Write("routes/line/route1.trk", track);
  dir.Write("routes/line/route2.trk", track);
  dir.Write("routes/line/speeds1.dat", "1\t9\t60\r\n");
  dir.Write("routes/line/svetofor1.dat", "4\tab_line\t1\tN\r\n8\tab_line\t2\tN\r\n");
  dir.Write("routes/line/svetofor2.dat", "6\tab_line\t3\tN\r\n2\tab_line\t4\tN\r\n");
  for (const char* name : {"route1.map", "objects.ref"}) dir.Write(std::string("routes/line/") + name, "");
  orvtest::ScopedCwd cwd(dir.Path());
  orv::ForgetResolvedFolders();

  orvtest::FakeEngine engine;
  // The pointer rests at the screen's top left with the button held: the page scrolls on the
  // window thread while the breaker clicks read its origin on the simulation thread.
  engine.SetResult("GetMousePos", TScreenPoint{2, 2});
  engine.SetResult("IsLeftMouseButtonPressed", std::uint8_t{1});
  const std::string savedPath = RoutePath;
  const std::int32_t savedRoute = Route;
  RoutePath = "line";
  Route = 1;
  EngineInitProc();
  ASSERT_TRUE(SimulationThreadRunning());
  orv::SetShared(CurrentPage, std::int32_t{1});
  CabPages[1].OriginX = -2000;
  CabPages[1].OriginY = -2000;
  ConsoleSpeed = 40;  // a moving train: the motion, the walker and the signals' search all work

  // Six seconds of ticks (the once-a-second block runs six times, the five-second one once), each
  // a little apart so the simulation thread answers between them.
  for (int tick = 0; tick < 240; ++tick) {
    EngineProcessProc();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((g_equipmentPasses.load() < 3 || g_needleSeen.load() <= 0.0) && std::chrono::steady_clock::now() < deadline) {
    EngineProcessProc();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EngineFreeProc();
  EXPECT_FALSE(SimulationThreadRunning());
  EXPECT_GE(g_equipmentPasses.load(), 3);
  EXPECT_GT(g_outputPasses.load(), 0);
  EXPECT_GT(g_needleSeen.load(), 0.0) << "the outputs saw the needle the ticks moved";
  EXPECT_GT(LocoSections[1].X, 0.0);
  EXPECT_GT(orv::Shared(CabPages[1].OriginX), -2000);
  RoutePath = savedPath;
  Route = savedRoute;
  orv::ForgetResolvedFolders();
}

}  // namespace
