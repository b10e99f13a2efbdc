// Saved runs written and read back on a small straight line, and damaged files refused.
#include "sim/main/saved_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/score.h"
#include "sim/main/process_tick.h"
#include "tests/signals/signal_fixture.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SavedRun : public sigtest::Line {
 protected:
  void SetUp() override {
    Line::SetUp();
    sigtest::BuildStraightLine(40);
    RoutePath = "t";
    Route = 1;
    RouteDirection = 1;
    LocomotiveType = 0;
    WagonsAmount = 0;
    SceneryName = "x.sc1";
    dir_.Write("routes/t/scenaries/x.sc1",
               "*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n"
               "11\t5\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t3\n"
               "[timetable]\n10\tA\t10.00\t10.05\n20\tB\t10.20\t10.25\n"
               "[troubles]\n5\t20\t1\t10\tmsg\n7\t61\t1\t4\t\n9\t33\t1\t6\t\n");
    std::string error;
    ASSERT_TRUE(LoadScenario("x.sc1", error)) << error;
    RegisterCabControl(31, 0, 0, 4, 1, 0, 0, 1);
    RegisterCabControl(32, 2, 0, 5, 1, 0, 0, 1);
    RegisterCabControl(33, -1, 0, -3, 1, 0, 0, 1);
    MenuState.store(1);
    MessageText.Clear();
    MessageTimer = 0;
    LangText[84] = "Saved";
  }
  void TearDown() override {
    RestoredSpeedKmh = 0;
    Score = 0;
    MenuState.store(0);
    SceneryName.clear();
    Line::TearDown();
  }
  // A state to save: 10:05:07 on segment 25, moving backwards.
  void SetState() {
    SimClock = 10 * 3600 + 5 * 60 + 7;
    UpdateClockRecord();
    CurrentSegment = 25;
    NextStationIndex = 2;
    TrafficTrain.Segment = 30;
    TrafficPathIndex = 0;
    PathCoordinate = 234.56;
    IndependentValvePosition = 2.6f;
    TrainSpeedKmhSigned = -12.5;
    Score = -3;
    SceneryTroubles[1].Delay = 7;
    SceneryTroubles[2].Delay = 100;
    SceneryTroubles[3].Delay = 0;
  }
  std::filesystem::path SavedPath() const { return dir_ / "routes/t/scenaries/saved.sc1"; }
};

TEST_F(SavedRun, WritesTheFileLineByLine) {
  SetState();
  SaveScenario();
  EXPECT_EQ(ReadFile(SavedPath()),
            "x.sc1\r\n10\t5\t7\r\n25\r\n2\r\n30\r\n0\t234.56\r\n3\r\n-12.50\r\n-3\r\n31,\r\n32,2,33,-1,\r\n"
            "7\r\n100\r\n0\r\n");
  EXPECT_EQ(MessageText.Get(), "Saved t\\scenaries\\saved.sc1");
  EXPECT_EQ(MessageTimer, 227);
  EXPECT_EQ(MenuState.load(), 0);
}

TEST_F(SavedRun, ReadsBackTheSavedState) {
  SetState();
  SaveScenario();
  // Something else happens before the next start.
  SimClock = 0;
  CurrentSegment = 3;
  NextStationIndex = 0;
  TrafficTrain.Segment = 1;
  Score = 50;
  CabControls[ControlIndexOf(31)].Position = 3;
  CabControls[ControlIndexOf(32)].Position = 0;
  EpkChamberPressure = 1;
  LocoSectionCount = 1;
  SceneryName = "saved.sc1";
  LoadSavedScenario();

  EXPECT_EQ(SceneryName, "x.sc1");  // saving again names the base scenario
  EXPECT_DOUBLE_EQ(SimClock, 36307.0);
  EXPECT_EQ(Hour, 10);
  EXPECT_EQ(Minute, 5);
  EXPECT_EQ(NextStationIndex, 2);
  EXPECT_EQ(TrafficTrain.Segment, 30);
  EXPECT_FLOAT_EQ(TrafficTrain.Vehicles[1].Object.X, 290.0);
  EXPECT_DOUBLE_EQ(PathCoordinate, 234.0);
  EXPECT_FLOAT_EQ(IndependentValvePosition, 3.0f);
  EXPECT_EQ(RestoredSpeedKmh, -12);
  EXPECT_EQ(Score, -3);
  EXPECT_EQ(CabControls[ControlIndexOf(31)].Position, 0);
  EXPECT_EQ(CabControls[ControlIndexOf(32)].Position, 2);
  EXPECT_EQ(CabControls[ControlIndexOf(33)].Position, -1);
  // Codes 33, 34, 61 and 62 get their row number added.
  EXPECT_EQ(SceneryTroubles[1].Delay, 7);
  EXPECT_EQ(SceneryTroubles[2].Delay, 102);
  EXPECT_EQ(SceneryTroubles[3].Delay, 3);
  // 10 m ahead of the start of segment 25.
  EXPECT_NEAR(LocoSections[1].X, 250.0, 1e-6);
  EXPECT_TRUE(CurrentSegment == 25 || CurrentSegment == 26) << CurrentSegment;
  EXPECT_DOUBLE_EQ(LocoSections[1].PantographSymbols[0].Raised, 1.0);
  EXPECT_DOUBLE_EQ(EpkChamberPressure, 20.0);
  EXPECT_EQ(AcceptedCabSignalCode, 3);
  EXPECT_EQ(TriggerEventActive(58), 0);
}

TEST_F(SavedRun, FewerTroubleLinesKeepTheScenarioValues) {
  dir_.Write("routes/t/scenaries/saved.sc1", "x.sc1\n10 5 7\n25\n1\n0\n0\t0\n4\n0\n0\n\n\n9\n");
  SceneryName = "saved.sc1";
  LoadSavedScenario();
  EXPECT_EQ(SceneryTroubles[1].Delay, 9);
  EXPECT_EQ(SceneryTroubles[2].Delay, 4);
  EXPECT_EQ(SceneryTroubles[3].Delay, 6);
  EXPECT_NEAR(LocoSections[1].X, 250.0, 1e-6);
}

TEST_F(SavedRun, EventLinesBeyondTheScenariosEventsAreIgnored) {
  // Three events in the scenario, five lines in the file: the first three are read.
  dir_.Write("routes/t/scenaries/saved.sc1", "x.sc1\n10 5 7\n25\n1\n30\n0\t0\n4\n5\n0\n\n\n1\n2\n3\n4\n5\n");
  SceneryName = "saved.sc1";
  testing::internal::CaptureStderr();
  LoadSavedScenario();
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("is not used"), std::string::npos);
  EXPECT_EQ(SceneryName, "x.sc1");
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(SceneryTroubles[1].Delay, 1);
  EXPECT_EQ(SceneryTroubles[2].Delay, 2 + 2);  // code 61 in row 2
  EXPECT_EQ(SceneryTroubles[3].Delay, 3 + 3);  // code 33 in row 3
  EXPECT_EQ(SceneryTroubleCount, 3);
  // A cut control line is still refused, whatever follows it.
  dir_.Write("routes/t/scenaries/saved.sc1", "x.sc1\n10 5 7\n25\n1\n30\n0\t0\n4\n5\n0\n31\n\n1\n2\n3\n4\n");
  SceneryName = "saved.sc1";
  testing::internal::CaptureStderr();
  LoadSavedScenario();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 10 (controls in position 0) is cut off"),
            std::string::npos);
}

TEST_F(SavedRun, TrafficSegmentZeroIsRestoredAsSaved) {
  // The base scenario's removal traffic puts the traffic train on segment 12; the run was saved
  // with none (0): the train is not put back on the base scenario's segment.
  dir_.Write("routes/t/scenaries/x.sc1",
             "*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n"
             "11\t5\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t3\n"
             "[removal traffic]\n12\t1\tcar\t20\n");
  dir_.Write("routes/t/scenaries/saved.sc1", "x.sc1\n10\t5\t7\n25\n0\n0\n0\t0\n4\n5\n0\n\n\n");
  SceneryName = "saved.sc1";
  TrafficTrain.Segment = 55;
  LoadSavedScenario();
  EXPECT_EQ(SceneryName, "x.sc1");
  EXPECT_EQ(CurrentSegment == 25 || CurrentSegment == 26, true) << CurrentSegment;
  EXPECT_EQ(TrafficTrain.Segment, 0);
}

TEST_F(SavedRun, AnEmptyEventLineKeepsTheScenarioCountdownAndStillAddsTheRow) {
  // Row 1 (code 20) and row 2 (code 61) have empty lines, row 3 (code 33) reads 8.
  dir_.Write("routes/t/scenaries/saved.sc1", "x.sc1\n10 5 7\n25\n1\n0\n0\t0\n4\n0\n0\n\n\n\n\n8\n");
  SceneryName = "saved.sc1";
  LoadSavedScenario();
  EXPECT_EQ(SceneryTroubles[1].Delay, 10);
  EXPECT_EQ(SceneryTroubles[2].Delay, 4 + 2);
  EXPECT_EQ(SceneryTroubles[3].Delay, 8 + 3);
}

TEST_F(SavedRun, EventCountdownsAreTakenAsGiven) {
  // At or below 0 an event fires when it is due, as a scenario may give it; a countdown that the
  // row number would carry past the largest count stays the largest count.
  dir_.Write("routes/t/scenaries/saved.sc1", "x.sc1\n10 5 7\n25\n1\n0\n0\t0\n4\n0\n0\n\n\n-3\n2147483647\n-5\n");
  SceneryName = "saved.sc1";
  testing::internal::CaptureStderr();
  LoadSavedScenario();
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("is not used"), std::string::npos);
  EXPECT_EQ(SceneryTroubles[1].Delay, -3);
  EXPECT_EQ(SceneryTroubles[2].Delay, INT32_MAX);  // code 61 in row 2
  EXPECT_EQ(SceneryTroubles[3].Delay, -2);         // code 33 in row 3
}

TEST_F(SavedRun, ARunWithoutBaseScenarioNamesNone) {
  // Continued from a saved run that named no scenario: saving again must not name the saved run
  // itself, which the scenario reader cannot read.
  SetState();
  SceneryName = "saved.sc1";
  SaveScenario();
  const std::string text = ReadFile(SavedPath());
  EXPECT_EQ(text.substr(0, 10), "\r\n10\t5\t7\r\n");
  SimClock = 0;
  LoadSavedScenario();
  EXPECT_EQ(SceneryName, "saved.sc1");
  EXPECT_DOUBLE_EQ(SimClock, 36307.0);
}

TEST_F(SavedRun, DamagedFilesAreRefusedAndChangeNothing) {
  // Damage found before the base scenario is read changes nothing at all; damage that only the
  // base scenario shows leaves the scenario at its beginning, without the saved state.
  struct Case {
    const char* what;
    std::string text;
    bool beforeBase;
  } cases[] = {
      {"truncated", "x.sc1\n10\t5\t7\n25\n1\n30\n", true},
      {"empty", "", true},
      {"segment beyond the track", "x.sc1\n10\t5\t7\n41\n1\n30\n0\t0\n4\n5\n0\n\n\n", true},
      {"segment 0", "x.sc1\n10\t5\t7\ngarbage\n1\n30\n0\t0\n4\n5\n0\n\n\n", true},
      {"traffic segment beyond the track", "x.sc1\n10\t5\t7\n25\n1\n99\n0\t0\n4\n5\n0\n\n\n", true},
      {"control position outside its range", "x.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n31,7,\n", true},
      {"control position outside -2..9", "x.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n33,-5,\n", true},
      {"cut control pair", "x.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n32,2,33\n", true},
      {"clock", "x.sc1\n99\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n\n", true},
      {"independent brake", "x.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n9\n5\n0\n\n\n", true},
      {"a path as base scenario", "../x.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n\n", true},
      {"a folder as base scenario", "sub\\x.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n\n", true},
      {"a saved run as base scenario", "saved.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n\n", true},
      {"next station above the count", "x.sc1\n10\t5\t7\n25\n3\n30\n0\t0\n4\n5\n0\n\n\n", false},
      {"oncoming index above the count", "x.sc1\n10\t5\t7\n25\n1\n30\n1\t0\n4\n5\n0\n\n\n", false},
      {"a missing base scenario", "y.sc1\n10\t5\t7\n25\n1\n30\n0\t0\n4\n5\n0\n\n\n", false},
  };
  for (const Case& c : cases) {
    dir_.Write("routes/t/scenaries/saved.sc1", c.text);
    SceneryName = "saved.sc1";
    // Each start reads its scenario once; the timetable of the last attempt goes first.
    Stations.clear();
    StationCount = 0;
    CurrentSegment = 3;
    Score = 11;
    RestoredSpeedKmh = 0;
    testing::internal::CaptureStderr();
    LoadSavedScenario();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is not used"), std::string::npos) << c.what;
    EXPECT_EQ(RestoredSpeedKmh, 0) << c.what;
    EXPECT_EQ(CabControls[ControlIndexOf(31)].Position, 0) << c.what;
    EXPECT_EQ(CabControls[ControlIndexOf(33)].Position, -1) << c.what;
    if (c.beforeBase) {
      EXPECT_EQ(CurrentSegment, 3) << c.what;
      EXPECT_EQ(Score, 11) << c.what;
      EXPECT_EQ(SceneryName, "saved.sc1") << c.what;
    }
  }
}

TEST_F(SavedRun, AnUnreadableFileIsRefused) {
  SceneryName = "saved.sc2";
  testing::internal::CaptureStderr();
  LoadSavedScenario();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
  SceneryName = "../../etc/passwd";
  testing::internal::CaptureStderr();
  LoadSavedScenario();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not used"), std::string::npos);
}

TEST_F(SavedRun, AFailedSaveKeepsThePreviousFileAndTheRun) {
  SetState();
  SaveScenario();
  const std::string before = ReadFile(SavedPath());
  // The new file cannot be written beside the old one: the old one stays whole.
  const std::filesystem::path blocker = SavedPath().string() + ".tmp" + std::to_string(::getpid());
  std::filesystem::create_directory(blocker);
  MenuState.store(1);
  CurrentSegment = 5;
  SaveScenario();
  std::filesystem::remove(blocker);
  EXPECT_NE(MessageText.Get().find("Cannot save the run"), std::string::npos);
  EXPECT_EQ(MenuState.load(), 1);
  EXPECT_EQ(ReadFile(SavedPath()), before);
  // The scenario folder is gone: nothing can be written.
  RoutePath = "gone";
  MenuState.store(1);
  CurrentSegment = 5;
  SaveScenario();
  EXPECT_NE(MessageText.Get().find("Cannot save the run"), std::string::npos);
  EXPECT_EQ(MenuState.load(), 1);
  EXPECT_EQ(ReadFile(SavedPath()), before);
}

}  // namespace
