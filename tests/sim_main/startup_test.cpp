// The program's start-up against the recording fake engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/net_client.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/stop_request.h"
#include "sim/core/tape.h"
#include "sim/core/widgets.h"
#include "sim/main/Kestrun.h"
#include "sim/main/callbacks.h"
#include "sim/main/process_tick.h"
#include "sim/main/sim_thread.h"
#include "sim/world/ref_files.h"
#include "sim/world/vehicles.h"
#include "tests/net/loopback.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace {

// The smallest route the start-up accepts: two straight segments, no objects, no signals.
void WriteTinyRoute(const orvtest::TempDir& dir) {
  const std::string track = "0,0,0,50,0,0,-1,2,0,25,0,\r\n50,0,0,100,0,0,1,-2,0,25,50,\r\n";
  dir.Write("routes/tiny/route1.trk", track);
  dir.Write("routes/tiny/route2.trk", track);
  for (const char* name : {"route1.map", "objects.ref", "svetofor1.dat", "svetofor2.dat"}) {
    dir.Write(std::string("routes/tiny/") + name, "");
  }
}

// Settings of a run on that route.
constexpr const char* kTinyRun = "Route=1\r\nRoutePath=tiny\r\n";

std::string g_loadedName;
bool g_loadResult = true;
int g_loadCalls = 0;

bool FakeLoader(std::string_view name) {
  g_loadedName = std::string(name);
  ++g_loadCalls;
  return g_loadResult;
}

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    g_loadedName.clear();
    g_loadResult = true;
    g_loadCalls = 0;
    IsWriteStrip = 0;
    ResetWidgets();
    MirrorTexture = 0;
    DriverEyeX = DriverEyeY = DriverEyeZ = 0;
    ViewAngle = ViewAngleTarget = 0;
    TicksPerSecond = 0;
    // A working engine calls the init procedure from StartEngine, and the free procedure when
    // its loop ends.
    engine_.OnCall("StartEngine", [this] {
      engine_.Procedure(pkInit)();
      engine_.Procedure(pkFree)();
    });
  }
  void TearDown() override {
    orv::ForgetResolvedFolders();
    NoteStopSignal(0);
  }

  int Run(const std::string& settings) {
    WriteTinyRoute(dir_);
    dir_.Write("Settings.ini", "Lang=t.lng\r\n" + settings);
    dir_.Write("lang/t.lng", "1.one\r\n");
    orv::ForgetResolvedFolders();
    orvtest::ScopedCwd cwd(dir_.Path());
    ::testing::internal::CaptureStderr();
    const int code = RunStartUp(&FakeLoader);
    stderr_ = ::testing::internal::GetCapturedStderr();
    return code;
  }

  orvtest::TempDir dir_;
  orvtest::FakeEngine engine_;
  std::string stderr_;
};

TEST_F(StartUp, ConfiguresTheEngineInOrderAndRunsIt) {
  EXPECT_EQ(
      Run(std::string(kTinyRun) + "ScreenWidth=1024\r\nScreenHeight=768\r\nScreenDepth=32\r\nScreenFrequency=60\r\n"),
      0);
  EXPECT_EQ(g_loadedName, "libVextrel.so");
  // The calls up to StartEngine configure the engine; the init callback's own follow it.
  std::vector<std::string> names = engine_.CallNames();
  const auto start = std::find(names.begin(), names.end(), "StartEngine");
  ASSERT_NE(start, names.end());
  names.erase(start + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PleaseNoLogo", "SetViewAngle", "SetCutingPlanes",
                                             "SetGameProcessInterval", "RegProcedure", "RegProcedure", "RegProcedure",
                                             "RegProcedure", "SetEngineInitParametrs", "StartEngine"}));
  EXPECT_EQ(engine_.Calls("SetViewAngle")[0].args, (std::vector<std::string>{"60"}));
  EXPECT_EQ(engine_.Calls("SetCutingPlanes")[0].args, (std::vector<std::string>{"0.1", "1500"}));
  EXPECT_EQ(engine_.Calls("SetGameProcessInterval")[0].args, (std::vector<std::string>{"25"}));
  const auto procs = engine_.Calls("RegProcedure");
  const TEngineProc expected[] = {&EngineDrawProc, &EngineProcessProc, &EngineInitProc, &EngineFreeProc};
  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(procs[kind].Value<TEngineProcKind>(0), kind);
    EXPECT_EQ(procs[kind].Value<TEngineProc>(1), expected[kind]) << kind;
  }
  EXPECT_EQ(engine_.Calls("SetEngineInitParametrs")[0].args,
            (std::vector<std::string>{"1024", "768", "32", "60", "0", "0", "0", "1"}));
  EXPECT_EQ(TicksPerSecond, 40.0);
  EXPECT_EQ(ViewAngle, 60.0);
  EXPECT_EQ(ViewAngleTarget, 60.0);
  EXPECT_EQ(DecimalSeparator, '.');
  EXPECT_EQ(TimeSeparator, '.');
}

TEST_F(StartUp, FullScreenVsyncAndTapeSettings) {
  struct Case {
    const char* settings;
    const char* fullscreen;
    const char* vsync;
    int tape;
  } const cases[] = {
      {"FullScreen=1\r\n", "1", "0", 0},   {"FullScreen=2\r\n", "0", "0", 0},  // only exactly 1 is full screen
      {"Vsync=-1\r\n", "0", "1", 0},                                           // any non-zero value
      {"Vsync=0\r\n", "0", "0", 0},        {"IsWriteStrip=1\r\n", "0", "0", 1},
      {"IsWriteStrip=2\r\n", "0", "0", 0}, {"IsWriteStrip=on\r\n", "0", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    IsWriteStrip = 0;
    engine_.ClearCalls();
    ASSERT_EQ(Run(std::string(kTinyRun) + c.settings), 0);
    const auto params = engine_.Calls("SetEngineInitParametrs");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].args[4], c.fullscreen);
    EXPECT_EQ(params[0].args[5], c.vsync);
    EXPECT_EQ(IsWriteStrip, c.tape);
  }
}

TEST_F(StartUp, RouteWithoutTrackStopsWithTheLoadersMessage) {
  EXPECT_NE(Run("Route=1\r\nRoutePath=nowhere\r\n"), 0);
  EXPECT_NE(stderr_.find("The run cannot start"), std::string::npos) << stderr_;
  // The track loader names the file it could not read; the engine is asked to end its loop
  // and no simulation thread was started.
  EXPECT_NE(stderr_.find("route1.trk"), std::string::npos) << stderr_;
  EXPECT_EQ(engine_.Count("QuitEngine"), 1);
  EXPECT_FALSE(SimulationThreadRunning());
  // The free callback still rewrote errors.log (it held nothing before).
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "errors.log"));
}

std::vector<std::filesystem::path> TapeFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder / "strips", ec)) files.push_back(e.path());
  return files;
}

TEST_F(StartUp, CompleteRunWithoutAUnitWritesItsTapeAndEndsInOrder) {
  WriteTinyRoute(dir_);
  dir_.Write("strips/.keep", "");
  // What has happened by the time the first shared texture is released.
  int freedTextures = 0;
  bool threadJoined = false, errorsLogWritten = false;
  engine_.OnCall("FreeTexture", [&] {
    if (freedTextures++ > 0) return;
    threadJoined = !SimulationThreadRunning() && TickStepState.load() == 1;
    errorsLogWritten = std::filesystem::exists(dir_.Path() / "errors.log");
  });
  Run("Route=1\r\nRoutePath=tiny\r\nIsWriteStrip=1\r\nLocomotiveType=0\r\n");
  EXPECT_EQ(engine_.Count("QuitEngine"), 0) << stderr_;
  ASSERT_GT(freedTextures, 0);
  EXPECT_TRUE(threadJoined);
  EXPECT_TRUE(errorsLogWritten);
  EXPECT_FALSE(SimulationThreadRunning());
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "errors.log"));
  // The two elements every circuit may refer to are there even without a unit.
  EXPECT_GT(ElementIndexOf(100), 0);
  EXPECT_GT(ElementIndexOf(999), 0);
  std::vector<std::filesystem::path> tapes;
  for (const auto& p : TapeFiles(dir_.Path())) {
    if (p.extension() == ".dat") tapes.push_back(p);
  }
  ASSERT_EQ(tapes.size(), 1u);
  const std::string tape = orvtest::ReadFileBytes(tapes[0]);
  EXPECT_NE(tape.find("\r\n_______\r\n"), std::string::npos) << tape;  // no unit
  EXPECT_FALSE(tape.ends_with("\r\n")) << tape;                        // the tape was closed
}

TEST_F(StartUp, RunWithoutAUnitGetsItsValuesMenuConsoleAndCarGroups) {
  dir_.Write("strips/.keep", "");
  CouplerSlack = 0.4f;  // left over from an earlier run
  ASSERT_EQ(Run(std::string(kTinyRun) + "LocomotiveType=0\r\nWagonsAmount=12\r\nTMPressure=5.0\r\n"), 0) << stderr_;
  EXPECT_EQ(CouplerSlack, 0.0f);
  EXPECT_FLOAT_EQ(CouplerSlackMax, 13 * 0.05f);
  EXPECT_EQ(VersionText, "52.005  t");
  EXPECT_EQ(MenuItemCount, 8);
  EXPECT_EQ(MenuItems[5].Caption, "CULL FACE");
  EXPECT_EQ(MenuItems[8].State, 2);
  // The ChS4's eye point, since no unit's Load sets one.
  EXPECT_FLOAT_EQ(DriverEyeX, 0.6f);
  EXPECT_FLOAT_EQ(DriverEyeY, 7.8f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.6f);
  EXPECT_EQ(TrainMass, 720);
  EXPECT_EQ(WagonCount, 2);
  EXPECT_EQ(FogDistance, 4500.0);
  // The console: "quit" and the values in their order, each bound to its variable with its range.
  ASSERT_EQ(engine_.Count("CreateConsole"), 1);
  EXPECT_EQ(engine_.Calls("RegisterCommandProcedure")[0].args[0], "quit");
  const auto values = engine_.Calls("RegisterCommandValue");
  ASSERT_EQ(values.size(), 18u);
  EXPECT_EQ(values[0].args[0], "elem");
  EXPECT_EQ(values[0].Value<std::int32_t*>(1), &InspectElementId);
  EXPECT_EQ(values[0].args[2], "9900000");
  EXPECT_EQ(values[1].args[0], "speed");
  EXPECT_EQ(values[1].args[3], "-2000");
  EXPECT_EQ(values[14].args[0], "weight");
  EXPECT_EQ(values[14].Value<std::int32_t*>(1), &TrainMass);
  EXPECT_EQ(values[17].args[0], "bshift");
  EXPECT_EQ(engine_.Count("CreateTextureToRenderIn"), 0);  // "Mirrors" not set
  // No tape without "IsWriteStrip"; errors.log is written all the same.
  EXPECT_EQ(TapeFiles(dir_.Path()).size(), 1u);  // only .keep
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "errors.log"));
}

TEST_F(StartUp, MirrorsGetTheirRenderTarget) {
  engine_.SetResult("CreateTextureToRenderIn", TTextureHandle{42});
  ASSERT_EQ(Run(std::string(kTinyRun) + "Mirrors=1\r\n"), 0) << stderr_;
  const auto calls = engine_.Calls("CreateTextureToRenderIn");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"196", "196"}));
  EXPECT_EQ(MirrorTexture, 42u);
}

// Ten straight segments of 50 m along x on both tracks, with a station list.
void WriteLongRoute(const orvtest::TempDir& dir) {
  std::string track;
  for (int i = 0; i < 10; ++i) {
    const int x = i * 50;
    track += std::to_string(x) + ",0,0," + std::to_string(x + 50) + ",0,0," + std::to_string(i == 0 ? -1 : i) + "," +
             std::to_string(i == 9 ? -2 : i + 2) + ",0,25," + std::to_string(x) + ",\r\n";
  }
  dir.Write("routes/long/route1.trk", track);
  dir.Write("routes/long/route2.trk", track);
  for (const char* name : {"route1.map", "objects.ref", "svetofor1.dat", "svetofor2.dat"}) {
    dir.Write(std::string("routes/long/") + name, "");
  }
  dir.Write("routes/long/start_kilometers.dat", "[stations]\r\nA 3 3 A\r\nB 8 8 B\r\n");
}

TEST_F(StartUp, ShuntingStartStandsApartAheadAndDrivesFromTheSecondCab) {
  WriteLongRoute(dir_);
  struct Case {
    int shunting;
    int coupled, cab, segment;
  } const cases[] = {
      {7, 0, 1, 6},  // five segments ahead: the lead section stands 10 m back, in segment 6
      {1, 1, 0, 1},  // behind the start on route 1: no effect
      {0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shunting);
    TrainCoupled = 1;
    ActiveCab = 0;
    ASSERT_EQ(Run("Route=1\r\nRoutePath=long\r\nStartMeter=2\r\nShunting=" + std::to_string(c.shunting) + "\r\n"), 0)
        << stderr_;
    EXPECT_EQ(TrainCoupled, c.coupled);
    EXPECT_EQ(ActiveCab, c.cab);
    EXPECT_EQ(CurrentSegment, c.segment);
    EXPECT_EQ(LocoSections[1].DrawX, LocoSections[1].X);
  }
  TrainCoupled = 1;
  ActiveCab = 0;
}

TEST_F(StartUp, SavedRunIsLoadedInsteadOfTheStationList) {
  WriteLongRoute(dir_);
  ASSERT_EQ(Run("Route=1\r\nRoutePath=long\r\nscenery=0\r\n"), 0) << stderr_;
  EXPECT_EQ(StationCount, 2);
  EXPECT_EQ(BriefingMode, 0);
  StationCount = 0;
  ASSERT_EQ(Run("Route=1\r\nRoutePath=long\r\nscenery=2\r\nSceneryName=run_saved_1\r\n"), 0) << stderr_;
  EXPECT_EQ(StationCount, 0);
}

TEST_F(StartUp, MultiplayerRunConnectsLastAndSaysGoodbyeAtTheEnd) {
  WriteLongRoute(dir_);
  nettest::Listener server;
  const std::uint16_t port = NetServerPort;
  NetServerPort = server.Port();
  StationCount = 0;
  BriefingMode = 0;
  {
    std::lock_guard lock(TrafficTrainsMutex);
    TrafficTrain.VehicleCount = 0;
  }
  // The server plays its part: takes the hello, answers, and waits for the goodbye.
  std::atomic<bool> threadRanAtHello{false};
  auto serving = std::async(std::launch::async, [&] {
    const int fd = server.Accept(10000);
    const nettest::Bytes hello = nettest::Read(fd, 13, 5000);
    threadRanAtHello = SimulationThreadRunning();
    nettest::Write(fd, {200, 7, 5});
    const nettest::Bytes bye = nettest::Read(fd, 3, 10000);
    nettest::Close(fd);
    return std::pair{hello, bye};
  });
  const int code =
      Run("Route=1\r\nRoutePath=long\r\nMultiPlayer=1\r\nIP=127.0.0.1\r\nscenery=5\r\nSceneryName=any.sc1\r\n");
  const auto [hello, bye] = serving.get();
  NetServerPort = port;
  ASSERT_EQ(code, 0) << stderr_;
  ASSERT_EQ(hello.size(), 13u);
  EXPECT_EQ(hello[0], 1);
  EXPECT_TRUE(threadRanAtHello);  // the connection is the last step, after the simulation thread
  ASSERT_EQ(bye.size(), 3u);
  EXPECT_EQ(bye[0], 2);
  // A multiplayer run reads no scenario: it starts from the station list, without traffic.
  EXPECT_EQ(StationCount, 2);
  EXPECT_EQ(BriefingMode, 0);
  EXPECT_EQ(TrafficTrain.VehicleCount, 0);
  StationCount = 0;
}

TEST_F(StartUp, SavedRunRestoresItsStateAndADamagedOneIsRefused) {
  WriteLongRoute(dir_);
  // No base scenario: the clock, the position and the score of the saved run.
  dir_.Write("routes/long/scenaries/saved.sc1",
             "\r\n7\t8\t9\r\n5\r\n0\r\n0\r\n0\t12.00\r\n4\r\n0.00\r\n42\r\n\r\n\r\n");
  ASSERT_EQ(Run("Route=1\r\nRoutePath=long\r\nSceneryName=saved.sc1\r\n"), 0) << stderr_;
  EXPECT_EQ(stderr_.find("is not used"), std::string::npos) << stderr_;
  EXPECT_DOUBLE_EQ(SimClock, 7 * 3600 + 8 * 60 + 9);
  EXPECT_EQ(Score, 42);
  EXPECT_DOUBLE_EQ(PathCoordinate, 12.0);
  // A segment beyond the track: refused with a message, and the run starts all the same.
  dir_.Write("routes/long/scenaries/saved.sc1",
             "\r\n7\t8\t9\r\n500\r\n0\r\n0\r\n0\t12.00\r\n4\r\n0.00\r\n42\r\n\r\n\r\n");
  Score = 0;
  ASSERT_EQ(Run("Route=1\r\nRoutePath=long\r\nSceneryName=saved.sc1\r\n"), 0) << stderr_;
  EXPECT_NE(stderr_.find("is not used"), std::string::npos) << stderr_;
  EXPECT_EQ(Score, 0);
  PathCoordinate = 0;
}

TEST_F(StartUp, TapeThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
  WriteTinyRoute(dir_);  // no strips folder
  Run("Route=1\r\nRoutePath=tiny\r\nIsWriteStrip=1\r\n");
  EXPECT_NE(stderr_.find("speed-recorder tape"), std::string::npos) << stderr_;
  EXPECT_EQ(engine_.Count("QuitEngine"), 0);
  EXPECT_TRUE(TapeFiles(dir_.Path()).empty());
}

TEST_F(StartUp, StartUpThatStopsAfterItsTapeWasBegunLeavesNoTape) {
  WriteTinyRoute(dir_);
  dir_.Write("strips/.keep", "");
  // The tape is begun before the scenario is read; the scenario is not there.
  EXPECT_NE(Run("Route=1\r\nRoutePath=tiny\r\nIsWriteStrip=1\r\nscenery=4\r\nSceneryName=no_such.sc1\r\n"), 0);
  EXPECT_NE(stderr_.find("no_such.sc1"), std::string::npos) << stderr_;
  EXPECT_EQ(engine_.Count("QuitEngine"), 1);
  for (const auto& p : TapeFiles(dir_.Path())) EXPECT_NE(p.extension(), ".dat") << p;
  EXPECT_EQ(::TapeFile, nullptr);
}

// A real signal in the middle of the start-up (the handlers are RunStartUp's): the start-up stops
// at its next step without a message box, the engine ends its loop, a tape begun is removed, and
// the exit code says which signal ended it.
TEST_F(StartUp, SignalDuringTheStartUpStopsItAtTheNextStep) {
  struct {
    const char* name;
    const char* during;  // the engine call in whose course the signal comes
    int signal;
  } cases[] = {
      {"SIGTERM before the signals are placed", "CreateConsole", SIGTERM},
      {"SIGINT after the tape was begun", "CreateTextureToRenderIn", SIGINT},
  };
  std::string during;
  int signal = 0;
  for (const char* name : {"CreateConsole", "CreateTextureToRenderIn"}) {
    engine_.OnCall(name, [&during, &signal, name] {
      if (during == name) std::raise(signal);
    });
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    during = c.during;
    signal = c.signal;
    engine_.ClearCalls();
    WriteTinyRoute(dir_);
    dir_.Write("strips/.keep", "");
    EXPECT_EQ(Run("Route=1\r\nRoutePath=tiny\r\nIsWriteStrip=1\r\nMirrors=1\r\n"), 128 + c.signal);
    EXPECT_NE(stderr_.find(c.signal == SIGINT ? "SIGINT during the start-up" : "SIGTERM during the start-up"),
              std::string::npos)
        << stderr_;
    EXPECT_EQ(stderr_.find("The run cannot start"), std::string::npos) << stderr_;
    EXPECT_EQ(engine_.Count("QuitEngine"), 1);
    EXPECT_FALSE(SimulationThreadRunning());
    for (const auto& p : TapeFiles(dir_.Path())) EXPECT_NE(p.extension(), ".dat") << p;
    EXPECT_EQ(::TapeFile, nullptr);
    NoteStopSignal(0);
  }
}

// Once the loop runs, a signal to end is the engine's ordinary quit, asked for by the next frame.
TEST_F(StartUp, SignalOnceTheLoopRunsIsTheEnginesQuit) {
  engine_.OnCall("StartEngine", [this] {
    engine_.Procedure(pkInit)();
    NoteStopSignal(SIGTERM);
    engine_.Procedure(pkDraw)();
    engine_.Procedure(pkFree)();
  });
  EXPECT_EQ(Run(kTinyRun), 0) << stderr_;
  EXPECT_EQ(engine_.Count("QuitEngine"), 1);
}

TEST_F(StartUp, TrafficRefFilesWithCyrillicNamesAreReadAndFoldersPassedOver) {
  dir_.Write("data/traffic/Грузовые.REF", "cyr_traffic_wagon\tw.dmd\tw.tga\r\n");
  std::filesystem::create_directories(dir_.Path() / "data/traffic/folder.ref");
  ASSERT_EQ(Run(kTinyRun), 0) << stderr_;
  EXPECT_EQ(engine_.Count("QuitEngine"), 0);
  const auto found = std::find_if(ObjRefs.begin(), ObjRefs.end(),
                                  [](const TObjRef& r) { return r.Name == "cyr_traffic_wagon"; });
  ASSERT_NE(found, ObjRefs.end());
  EXPECT_EQ(orv::Cp1251ToLower(found->ModelPath), "data\\traffic\\w.dmd");
}

TEST_F(StartUp, StepThatThrowsStopsTheStartUpWithItsMessage) {
  engine_.OnCall("CreateConsole", [] { throw std::runtime_error("console font broken"); });
  EXPECT_NE(Run(kTinyRun), 0);
  EXPECT_NE(stderr_.find("The run cannot start: console font broken"), std::string::npos) << stderr_;
  EXPECT_EQ(engine_.Count("QuitEngine"), 1);
  EXPECT_FALSE(SimulationThreadRunning());
  // The shared resources it had made are released; the sounds it had not yet made are not.
  EXPECT_GT(engine_.Count("FreeTexture"), 0);
}

TEST_F(StartUp, FreeWithoutInitTouchesNothingItDidNotMake) {
  orvtest::ScopedCwd cwd(dir_.Path());
  EngineFreeProc();
  EngineFreeProc();
  EXPECT_TRUE(engine_.Calls().empty());
  EXPECT_FALSE(SimulationThreadRunning());
}

TEST_F(StartUp, ErrorsLogHoldsTheCollectedTextsOnceEach) {
  MissingFileCount = 0;
  AddMissingFile("Res model file not found a.dmd");
  AddMissingFile("Res model file not found a.dmd");
  AddMissingFile(ORV_CP1251("Нет файла b.tga"));
  {
    orvtest::ScopedCwd cwd(dir_.Path());
    dir_.Write("errors.log", "old text\r\n");
    orv::ForgetResolvedFolders();
    EngineFreeProc();
  }
  EXPECT_EQ(orvtest::ReadFileBytes(dir_.Path() / "errors.log"),
            std::string("Res model file not found a.dmd\r\n") + ORV_CP1251("Нет файла b.tga") + "\r\n");
  MissingFileCount = 0;
  {
    orvtest::ScopedCwd cwd(dir_.Path());
    EngineFreeProc();
  }
  EXPECT_EQ(orvtest::ReadFileBytes(dir_.Path() / "errors.log"), "");
}

TEST_F(StartUp, WeakComputerLoadsTheSecondLibraryName) {
  EXPECT_EQ(Run(std::string(kTinyRun) + "WeakComputer=1\r\n"), 0);
  EXPECT_EQ(g_loadedName, "libVextrel_comp.so");
  EXPECT_EQ(EngineLibraryFile, "libVextrel_comp.so");
}

TEST_F(StartUp, RefusedLibraryEndsWithoutEngineCallsAndFailureCode) {
  g_loadResult = false;
  EXPECT_NE(Run(""), 0);
  EXPECT_TRUE(engine_.Calls().empty());
}

TEST_F(StartUp, EngineThatNeverStartedGivesFailureCode) {
  engine_.OnCall("StartEngine", [] {});  // returns at once, as after a failed window creation
  EXPECT_NE(Run(""), 0);
  EXPECT_EQ(engine_.Count("StartEngine"), 1);
}

TEST_F(StartUp, LibraryWithoutTheStartExportsIsRefused) {
  // QuitEngine too: a start-up that fails could not end the loop without it.
  const VextrelApi bound = Vx;
  Vx.StartEngine = nullptr;
  EXPECT_NE(Run(""), 0);
  EXPECT_NE(stderr_.find("Corrupted Vextrel DLL!"), std::string::npos);
  Vx = bound;
  Vx.QuitEngine = nullptr;
  EXPECT_NE(Run(""), 0);
  EXPECT_NE(stderr_.find("Corrupted Vextrel DLL!"), std::string::npos);
  EXPECT_TRUE(engine_.Calls().empty());
}

TEST_F(StartUp, MissingSettingsFileStopsBeforeTheLibrary) {
  orvtest::TempDir empty;
  orvtest::ScopedCwd cwd(empty.Path());
  ::testing::internal::CaptureStderr();
  EXPECT_NE(RunStartUp(&FakeLoader), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Settings.ini"), std::string::npos);
  EXPECT_EQ(g_loadCalls, 0);
  EXPECT_TRUE(engine_.Calls().empty());
}

}  // namespace
