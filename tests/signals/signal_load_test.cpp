#include <cmath>

#include "tests/signals/signal_fixture.h"

using sigtest::Line;

namespace {

std::vector<int> Approach(int k) {
  const TSvetofor& s = Signals[static_cast<std::size_t>(k)];
  return {s.ApproachSegments.begin() + 1, s.ApproachSegments.begin() + 1 + s.ApproachCount};
}

}  // namespace

TEST_F(Line, ApproachSectionsRunFromThePreviousSignalToTheSegmentBeforeTheOwn) {
  sigtest::BuildStraightLine(20);
  ASSERT_TRUE(Load("; comment\n\n4\tab_line\t9\tN\r\n7\tab_exit\tCh1\tY\n7\tab_entr\tN\tI\n", ""));
  ASSERT_EQ(SignalCount, 3);
  EXPECT_EQ(Track1SignalCount, 3);
  EXPECT_EQ(Approach(1), (std::vector<int>{0, 1, 2}));  // segments 1..3, stored minus one
  EXPECT_EQ(Approach(2), (std::vector<int>{3, 4, 5}));  // segments 4..6
  EXPECT_TRUE(Approach(3).empty());                     // same segment as the signal before
  const TSvetofor& s = Signals[2];
  EXPECT_EQ(s.Title, "Ch1");
  EXPECT_EQ(s.Kind, "ab_exit");
  EXPECT_EQ(s.RouteFlag, "Y");
  EXPECT_EQ(s.Aspect, 1);
  EXPECT_EQ(s.CabCode, 1);
  EXPECT_EQ(s.SignalSegment, 7);
  EXPECT_EQ(s.Name, "signal_exit");
  EXPECT_EQ(Signals[1].Name, "signal_line");
  EXPECT_EQ(Signals[3].Name, "signal_enter");
  EXPECT_EQ(TrackSegments[1][7].SignalHere, 1);
  EXPECT_EQ(SignalIndicatorRefName, "sig_ukaz");
  EXPECT_EQ(PlateRefName, "plate");
}

TEST_F(Line, MastStandsTwoAndAHalfMetresRightOfTheDirectionOfTravel) {
  sigtest::BuildStraightLine(20);
  ASSERT_TRUE(Load("5\tab_line\t3\tN\n", "15\tab_line\t4\tN\n"));
  ASSERT_EQ(SignalCount, 2);
  // Track 1 runs east (heading 0): the mast is on the south side.
  const TSvetofor& a = Signals[1];
  EXPECT_NEAR(a.X, 45.0, 1e-6);  // the 5 m steps end 5 m into segment 5
  EXPECT_NEAR(a.Y, -2.5, 1e-6);
  EXPECT_NEAR(a.AngleZ, 90.0, 1e-9);
  // Track 2 runs west: the mast is on its north side.
  const TSvetofor& b = Signals[2];
  EXPECT_NEAR(b.Y, 4.0 + 2.5, 1e-6);
  EXPECT_EQ(Signals[2].ApproachSegments[1], 19);  // the walk starts on the last segment
  EXPECT_EQ(TrackSegments[2][15].SignalHere, 1);
}

TEST_F(Line, KindAndTitleChooseTheMastModel) {
  struct Case {
    const char* kind;
    const char* title;
    const char* model;
  } cases[] = {{"ab_line", "1", "signal_pred"},
               {"ab_line", "2", "signal_pred"},
               {"ab_line", "12", "signal_line"},
               {"ab_entr", "N", "signal_enter"},
               {"ab_exit", "C", "signal_exit"},
               {"ab_rout", "M", "signal_exit"},
               {"abc", "1", ""},
               {"", "", ""}};
  std::string file;
  for (const Case& c : cases) file += std::string("3\t") + c.kind + "\t" + c.title + "\tN\n";
  sigtest::BuildStraightLine(10);
  ASSERT_TRUE(Load(file, ""));
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(Signals[static_cast<std::size_t>(i + 1)].Name, cases[i].model) << cases[i].kind << " " << cases[i].title;
}

TEST_F(Line, MissingSignalFileStopsTheLoadWithItsName) {
  sigtest::BuildStraightLine(10);
  dir_.Write("routes/t/svetofor1.dat", "3\tab_line\t1\tN\n");
  std::string error;
  EXPECT_FALSE(LoadSignals("routes\\t", error));
  EXPECT_NE(error.find("svetofor2.dat"), std::string::npos) << error;
}

TEST_F(Line, SegmentOutsideTheTrackIsSkippedWithALine) {
  sigtest::BuildStraightLine(10);
  ASSERT_TRUE(Load("3\tab_line\t1\tN\n11\tab_line\t2\tN\n-4\tab_line\t3\tN\n", ""));
  EXPECT_EQ(SignalCount, 1);
  EXPECT_TRUE(sigtest::ErrorListHas("svetofor1.dat line 2"));
  EXPECT_TRUE(sigtest::ErrorListHas("svetofor1.dat line 3"));
}

TEST_F(Line, WalkEndsAtADeadEndAndOnASegmentZeroLineOfTrackTwo) {
  sigtest::BuildStraightLine(20);
  TrackSegments[1][6].NextLink = -2;  // the line ends early on track 1
  ASSERT_TRUE(Load("12\tab_line\t1\tN\n", "x\tab_line\t2\tN\n"));
  ASSERT_EQ(SignalCount, 2);
  EXPECT_EQ(Signals[1].ApproachCount, 6);  // segments 1..6, then the walk could not move
  // No digits: segment 0; track 2 is walked to its start, then the walk stands still.
  EXPECT_EQ(Signals[2].SignalSegment, 0);
  EXPECT_EQ(Signals[2].ApproachCount, 20);
}

TEST_F(Line, WalkInACycleOfLinksIsBounded) {
  sigtest::BuildStraightLine(10);
  TrackSegments[1][4].NextLink = 2;  // 2 -> 3 -> 4 -> 2 ...
  ASSERT_TRUE(Load("9\tab_line\t1\tN\n", ""));
  EXPECT_EQ(SignalCount, 1);
  // The walk is cut off after twice the steps a walk over the whole track takes: 2 x 10 x (10 m /
  // 5 m + 1) = 60 steps, a change of segment every second one, each recorded.
  EXPECT_EQ(Signals[1].ApproachCount, 30);
  EXPECT_TRUE(sigtest::ErrorListHas("does not reach segment 9: it stops at segment "));
  EXPECT_TRUE(sigtest::ErrorListHas("having gone farther than the whole track is long"));
}

TEST_F(Line, TableKeepsFiveHundredSignalsAndReportsTheRestOnce) {
  sigtest::BuildStraightLine(10);
  std::string many;
  for (int i = 0; i < 300; ++i) many += "5\tab_line\t1\tN\n";
  ASSERT_TRUE(Load(many, many));
  EXPECT_EQ(SignalCount, 500);
  EXPECT_EQ(Track1SignalCount, 300);
  int lines = 0;
  for (int i = 1; i <= MissingFileCount; ++i)
    if (MissingFiles[static_cast<std::size_t>(i)].find("more than 500") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(Line, LongApproachKeepsItsFirst499EntriesAndTheLastSegment) {
  sigtest::BuildStraightLine(600);
  ASSERT_TRUE(Load("560\tab_line\t1\tN\n", ""));
  const TSvetofor& s = Signals[1];
  EXPECT_EQ(s.ApproachCount, 500);
  EXPECT_EQ(s.ApproachSegments[499], 498);
  EXPECT_EQ(s.ApproachSegments[500], 558);
}
