/*
 * Feeds scenario texts to LoadScenario and checks the global settings and tables it fills. A text
 * holds a header line, a second data line and then bracketed sections. Run writes it to a file
 * under the test route and loads it, and the test reads the globals. Tests that check signal names
 * call Load before Run, because the branch section writes into signals that are already loaded.
 */
#include <cmath>

#include "common/cp1251.h"
#include "sim/core/circuits.h"
#include "tests/signals/signal_fixture.h"

namespace {

class Scenario : public sigtest::Line {
 protected:
  // The base SetUp clears the track, so the line is built after it. The settings get known values
  // that differ from those in the header test, so a kept value can be told from an overridden one.
  // X 195 is the middle of segment 20, which runs from 190 to 200.
  void SetUp() override {
    Line::SetUp();
    sigtest::BuildStraightLine(40);
    RoutePath = "t";
    LocomotiveType = 0;
    WagonsAmount = 10;
    StartMeter = 20;
    Hour = 10;
    Minute = 30;
    SimClock = 0;
    CurrentSegment = 20;
    LocoSections[1].X = 195.0;
    ClearFaults();
  }
  void TearDown() override {
    ClearFaults();
    RoutePath.clear();
    Line::TearDown();
  }
  // Rewrites the same file on each call, so a loop can run many texts in turn. The error text is
  // copied out on success too, when a pointer is given.
  bool Run(const std::string& text, std::string* error = nullptr) {
    dir_.Write("routes/t/scenaries/x.sc1", text);
    std::string e;
    const bool ok = LoadScenario("x.sc1", e);
    if (error) *error = e;
    return ok;
  }
  // A star leaves its setting as it was.
  static constexpr const char* kStars = "*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n";
  // Departure at 11:05, then the ten event values 1 to 10, then a last field of 3, after which
  // ScenarioFaultLock is 1.
  static constexpr const char* kSecond = "11\t5\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t3\n";
};

}  // namespace

// The comment and blank line before the header and the lone ";" after it are skipped, so neither
// is taken for a data line.
TEST_F(Scenario, HeaderOverridesTheSettingsAndTheSecondLineTheDeparture) {
  ASSERT_TRUE(
      Run("; comment\n\n621\t30\t4\t55\t0.3\tabc\t1100\t2\t15\t4.8\t0.25\t257\t9\t45\t*\t*\t0\t0\t0\n"
          ";\n" +
          std::string(kSecond)));
  EXPECT_EQ(LocomotiveType, 621);
  EXPECT_EQ(WagonsAmount, 30);
  EXPECT_EQ(WagonsWithCondition, 4);
  EXPECT_EQ(BrakePressureOn100, 55);
  EXPECT_DOUBLE_EQ(Adhesion, 0.3);
  EXPECT_DOUBLE_EQ(CompoundPercent, 0.0);  // not a number reads as 0
  EXPECT_EQ(WheelDiametr, 1100);
  EXPECT_EQ(SpeedometerWearFactor, 2);
  EXPECT_EQ(StartMeter, 15);
  EXPECT_FLOAT_EQ(ChargingPressure, 4.8f);
  EXPECT_FLOAT_EQ(TMdensity, 0.25f);
  EXPECT_EQ(NoAir, 1);  // low 8 bits of 257
  EXPECT_EQ(Hour, 9);
  EXPECT_EQ(Minute, 45);
  // The header's 9:45 becomes 35100 seconds since midnight, and the departure at 11:05 becomes
  // 39900.
  EXPECT_DOUBLE_EQ(SimClock, 9 * 3600.0 + 45 * 60.0);
  EXPECT_DOUBLE_EQ(ScenarioDepartureTime, 11 * 3600.0 + 5 * 60.0);
  // Event 58 closes the section behind an "ab_exit" signal, so the exit is shut once the scenario
  // is loaded.
  EXPECT_EQ(TriggerEventActive(58), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ScenarioEventValues[static_cast<std::size_t>(i)], i + 1);
  EXPECT_EQ(ScenarioFaultLock, 1);
}

TEST_F(Scenario, StarHeaderKeepsTheSettingsButResetsTheClock) {
  ASSERT_TRUE(Run(std::string(kStars) + kSecond));
  EXPECT_EQ(WagonsAmount, 10);
  EXPECT_EQ(StartMeter, 20);
  // SetUp left the clock at 0. Without a time in the header it is set from the kept Hour and
  // Minute, 10:30, which is 37800 seconds.
  EXPECT_DOUBLE_EQ(SimClock, 10 * 3600.0 + 30 * 60.0);
}

// Too large a count is cut to 100 and noted in the error list, but the load still succeeds.
TEST_F(Scenario, WagonCountFromTheHeaderIsLimitedToTheTable) {
  ASSERT_TRUE(Run("*\t250\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n" + std::string(kSecond)));
  EXPECT_EQ(WagonsAmount, 100);
  EXPECT_TRUE(sigtest::ErrorListHas("WagonsAmount 250"));
}

// Each of these texts makes the load return false. The expected strings are only parts of the
// message, so the wording around them may change.
TEST_F(Scenario, FileEndingEarlyOrMissingOrMalformedStopsWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"", "before its header line"},
      {"; only a comment\n", "before its header line"},
      {kStars, "before its second data line"},
      {"*\tten\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n", "x.sc1 line 1"},
      {"*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n10\t30\t0\n", "x.sc1 line 2"},
      {"*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n10\t30\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n[restrictions]"
       "\n5\tfast\t9\n",
       "x.sc1 line 4"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Run(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  // Shifts, distances and lengths are added to world coordinates: a number that would make them
  // infinite, or carry them beyond the route (400 m of track here), is refused with its line.
  const std::string head = std::string(kStars) + kSecond;
  const Case far[] = {
      {"[branch_tracks]\n5\t1e300\n", "x.sc1 line 4: side shift \"1e300\" is beyond the route's extent of 400 m"},
      {"[branch_tracks]\n5\t4.5\n9\t-401\n", "x.sc1 line 5: side shift \"-401\""},
      {"[static]\ntree\t1e300\t0\n", "x.sc1 line 4: distance \"1e300\""},
      {"[static]\ntree\t10\t-5000\n", "x.sc1 line 4: lateral offset \"-5000\""},
      {"[static]\ntree\t10\t1\t1e20\n", "x.sc1 line 4: height offset \"1e20\""},
      {"[removal traffic]\n5\t1\tcar\t1e300\n", "x.sc1 line 4: vehicle length \"1e300\""},
      {"[oncoming traffic]\n1\t10\t0\t1e300\t100\tcar\t10\n", "x.sc1 line 4: speed \"1e300\" km/h is outside"},
      // File names of the scenario's REF lines stay inside the program folder.
      {"[ref]\nobj\tm.dmd\t..\\..\\..\\..\\etc\\passwd\n",
       "x.sc1 line 4: the file name \"..\\..\\..\\..\\etc\\passwd\" leads outside the program folder"},
      {"[ref]\nobj\t/dev/zero\tt.bmp\n", "x.sc1 line 4: the file name \"/dev/zero\""},
  };
  for (const Case& c : far) {
    std::string error;
    EXPECT_FALSE(Run(head + c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // Several rows name segment 5. A refused shift must not have reached its coordinates, which
    // also serve the cases that follow.
    EXPECT_TRUE(std::isfinite(TrackSegments[1][5].X1)) << c.text;
  }
  std::string error;
  EXPECT_FALSE(LoadScenario("none.sc1", error));
  EXPECT_NE(error.find("none.sc1"), std::string::npos) << error;
}

// One text runs through all the section kinds. The line before the first section and the rows of
// an unknown section are passed over without failing the load.
TEST_F(Scenario, EverySectionFillsItsTable) {
  const std::string text = std::string(kStars) + kSecond +
                           "ignored before any section\n"
                           "[timetable]\n"
                           "5\tA very long station name that goes on\t10.30\t10.32\n"
                           "\n"
                           "[restrictions]\n"
                           "30\t40\t25\n"
                           ": slow down\n"
                           "[briefing]\n"
                           "; not a comment here\n" +
                           std::string(300, 'x') + "\n" +
                           "[loc_troubles]\n"
                           "4711\t1\t90\n"
                           "[removal traffic]\n"
                           "12\t7\tplac_wagon\t24.5\tcup_wagon\t\n"
                           "[oncoming traffic]\n"
                           "3\t10\t40\t72\t900\n"
                           "[troubles]\n"
                           "15\t18\t1\t5\tYellow ahead\n"
                           "x\ty\n"
                           "[unknown]\n"
                           "whatever\n";
  ASSERT_TRUE(Run(text));
  ASSERT_EQ(StationCount, 1);
  EXPECT_EQ(Stations[1].Position, 5);
  // The 37 characters of the name are cut to 25.
  EXPECT_EQ(Stations[1].Name.size(), 25u);
  // Station times are fractions of a day, so 10:30 is 37800 / 86400 = 0.4375.
  EXPECT_NEAR(Stations[1].ArrivalTime, (10 * 3600.0 + 30 * 60.0) / 86400.0, 1e-12);
  EXPECT_NEAR(Stations[1].DepartureTime, (10 * 3600.0 + 32 * 60.0) / 86400.0, 1e-12);

  // The row gives the ends as 30 and 25, against the numbering. Both ends are included, and
  // segment 24 just outside keeps 0.
  for (int s = 25; s <= 30; ++s) EXPECT_EQ(TrackSegments[1][static_cast<std::size_t>(s)].SpeedLimit, 40) << s;
  EXPECT_EQ(TrackSegments[1][24].SpeedLimit, 0);
  // The range row and the text row starting with a colon each take an entry.
  ASSERT_EQ(RestrictionCount, 2);
  // Segment 30 is at coordinate 1290: kilometre 2, picket 3; segment 25 at 1240: 2.2.
  EXPECT_EQ(RestrictionTexts[1], ": 2.3 - 2.2         :  40");
  EXPECT_EQ(RestrictionTexts[2], ": slow down");

  ASSERT_EQ(BriefingLineCount, 2);
  EXPECT_EQ(BriefingLines[1], "; not a comment here");
  EXPECT_EQ(BriefingLines[2], "");  // too long: numbered but empty

  ASSERT_EQ(PendingFaultCount, 1);
  EXPECT_EQ(PendingFaults[1].ElementId, 4711u);
  EXPECT_EQ(PendingFaults[1].Kind, 1);
  EXPECT_EQ(PendingFaults[1].Delay, 90);

  ASSERT_EQ(RemovalTrafficCount, 1);
  EXPECT_EQ(RemovalTrafficState, 1);
  EXPECT_EQ(RemovalTrafficSegment[1], 12);
  EXPECT_EQ(RemovalTrafficParam[1], 7);
  // Vehicles come as pairs of name and length. The second pair has an empty length, which reads as
  // 0.
  EXPECT_EQ(RemovalTraffic[1].VehicleCount, 2);
  EXPECT_EQ(RemovalTraffic[1].Vehicles[2], "cup_wagon");
  EXPECT_FLOAT_EQ(RemovalTraffic[1].VehicleLengths[1], 24.5f);
  EXPECT_FLOAT_EQ(RemovalTraffic[1].VehicleLengths[2], 0.0f);
  // Loading also puts the traffic train on the row's segment. Its first vehicle stands at the
  // start of segment 12 in list 3, X = 110.
  EXPECT_EQ(TrafficTrain.Segment, 12);
  EXPECT_FLOAT_EQ(static_cast<float>(TrafficTrain.Vehicles[1].Object.X), TrackSegments[3][12].X1);

  ASSERT_EQ(OncomingTrafficCount, 1);
  EXPECT_EQ(TrafficPathIndex, 1);
  EXPECT_EQ(OncomingTraffic[1].FirstValue, 3);
  // Unlike the station times, this one is in seconds: 10:40 is 38400. The speed is turned from
  // km/h into m/s, 72 / 3.6 = 20.
  EXPECT_DOUBLE_EQ(OncomingTraffic[1].StartTime, 10 * 3600.0 + 40 * 60.0);
  EXPECT_FLOAT_EQ(OncomingTraffic[1].Speed, 20.0f);
  EXPECT_EQ(OncomingTraffic[1].Distance, 900);
  EXPECT_EQ(OncomingTraffic[1].VehicleCount, 0);

  // The row "x, y" still counts as an entry, while a word in place of a number in the restrictions
  // stops the load.
  ASSERT_EQ(SceneryTroubleCount, 2);
  EXPECT_EQ(SceneryTroubles[1].Segment, 15);
  EXPECT_EQ(SceneryTroubles[1].EventIndex, 18);
  EXPECT_EQ(SceneryTroubles[1].EventValue, 1);
  EXPECT_EQ(SceneryTroubles[1].Delay, 5);
  EXPECT_EQ(SceneryTroubles[1].Done, 0);
  EXPECT_EQ(SceneryTroubles[1].Message, "Yellow ahead");
  EXPECT_EQ(SceneryTroubles[2].Segment, 0);  // the numbers of this section read as far as they go
}

// Rows that point off the 40 segments do not fail the load. The restriction 35 to 90 is kept as 35
// to 40, while traffic rows on segments 0 and 99 are dropped, so the traffic state stays 0.
TEST_F(Scenario, RestrictionOutsideTheTrackIsClampedAndBadSegmentsAreSkipped) {
  ASSERT_TRUE(
      Run(std::string(kStars) + kSecond + "[restrictions]\n35\t50\t90\n[removal traffic]\n0\t1\tplac_wagon\n99\t1\n"));
  for (int s = 35; s <= 40; ++s) EXPECT_EQ(TrackSegments[1][static_cast<std::size_t>(s)].SpeedLimit, 50) << s;
  EXPECT_TRUE(sigtest::ErrorListHas("range clamped"));
  EXPECT_EQ(RemovalTrafficCount, 0);
  EXPECT_EQ(RemovalTrafficState, 0);
  EXPECT_TRUE(sigtest::ErrorListHas("traffic segment 0"));
  EXPECT_TRUE(sigtest::ErrorListHas("traffic segment 99"));
}

// The texts overrun the tables by 5, 3, 5 and 3 rows. The load succeeds, the extra rows are
// dropped and each full table is reported once, not once per row.
TEST_F(Scenario, FullTablesRefuseTheRestWithOneLineEach) {
  std::string text = std::string(kStars) + kSecond + "[restrictions]\n";
  for (int i = 0; i < 25; ++i) text += ": line\n";
  text += "[briefing]\n";
  for (int i = 0; i < 130; ++i) text += "text\n";
  text += "[troubles]\n";
  for (int i = 0; i < 260; ++i) text += "1\t2\t3\t4\tm\n";
  text += "[oncoming traffic]\n";
  for (int i = 0; i < 130; ++i) text += "1\t10\t0\t36\t0\n";
  ASSERT_TRUE(Run(text));
  EXPECT_EQ(RestrictionCount, 20);
  EXPECT_EQ(BriefingLineCount, 127);
  EXPECT_EQ(SceneryTroubleCount, 255);
  EXPECT_EQ(OncomingTrafficCount, 127);
  for (const char* what :
       {"more than 20 restriction", "more than 127 briefing", "more than 255 scenario", "more than 127 oncoming"}) {
    int n = 0;
    for (int i = 1; i <= MissingFileCount; ++i)
      if (MissingFiles[static_cast<std::size_t>(i)].find(what) != std::string::npos) ++n;
    EXPECT_EQ(n, 1) << what;
  }
}

// The shift given at segment 10 holds from the next segment up to and including 16, where the row
// with 0 ends it. Segments 10 and 17 therefore stay on the main line, and both named segments get
// the code "b". The empty name in the row for 16 does not wipe out "2P".
TEST_F(Scenario, BranchTracksShiftTheSideTrackAndNameTheSignals) {
  ASSERT_TRUE(Load("30\tab_exit\tC\tN\n", ""));
  // Taken before the scenario loads, to show that the shift moves the track but not the signal.
  const double signalY = Signals[1].Y;
  ASSERT_TRUE(Run(std::string(kStars) + kSecond + "[branch_tracks]\n10 5.0 2P\n16\t0\t\n50\t0\n"));
  // Segments 11..16 lie 5 m to the right (south) of track 1, which runs east.
  for (int s = 11; s <= 16; ++s) {
    EXPECT_NEAR(TrackSegments[1][static_cast<std::size_t>(s)].Y1, -5.0, 1e-5) << s;
    EXPECT_FLOAT_EQ(TrackSegments[1][static_cast<std::size_t>(s)].SideShift, 5.0f);
  }
  EXPECT_FLOAT_EQ(TrackSegments[1][10].Y1, 0.0f);
  EXPECT_FLOAT_EQ(TrackSegments[1][17].Y1, 0.0f);
  EXPECT_EQ(TrackSegments[1][10].Code, "b");
  EXPECT_EQ(TrackSegments[1][16].Code, "b");
  EXPECT_EQ(TrackSegments[3][12].Y1, 0.0f);  // the copy as read stays
  EXPECT_EQ(Signals[1].RouteName, "2P");     // within 500 m of segment 10
  EXPECT_DOUBLE_EQ(Signals[1].Y, signalY);
  EXPECT_TRUE(sigtest::ErrorListHas("branch segment 50"));
}

// A number in the third field places an exit signal object, where the test above has a name in
// that field. The shift is 0 in both rows, and each row appends one object in file order, so the
// indices count on from the old size.
TEST_F(Scenario, BranchExitSignalIsPlacedWithItsCodeAndNamesTheSignalsNearIt) {
  ASSERT_TRUE(Load("30\tab_exit\tC\tN\n", ""));
  const std::size_t before = WorldObjects.size();
  ASSERT_TRUE(Run(std::string(kStars) + kSecond + "[branch_tracks]\n10\t0\t-30\tXY\n12\t0\t-31\t\n"));
  ASSERT_EQ(WorldObjects.size(), before + 2);
  EXPECT_EQ(WorldObjects[before].Name, "signal_exit");
  EXPECT_EQ(WorldObjects[before].Tag, "XY");
  EXPECT_EQ(WorldObjects[before + 1].Tag, ORV_CP1251("НЧ3"));  // no code given
  EXPECT_EQ(Signals[1].RouteName, ORV_CP1251("НЧ3"));          // the later line wins
}
