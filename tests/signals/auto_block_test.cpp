#include <cmath>
#include <cstdint>
#include <vector>

#include "common/cp1251.h"
#include "tests/signals/signal_fixture.h"

namespace {

// Four signals on track 1 at segments 10, 20, 30 and 40 of a 40-segment line; their sections
// hold segments 1-9, 10-19, 20-29 and 30-39.
class Block : public sigtest::Line {
 protected:
  void SetUp() override {
    Line::SetUp();
    sigtest::BuildStraightLine(40);
  }
  void LoadFour(const char* kind2 = "ab_line", const char* flag2 = "N") {
    ASSERT_TRUE(Load(
        std::string("10\tab_line\t1\tN\n20\t") + kind2 + "\t2\t" + flag2 + "\n30\tab_line\t3\tN\n40\tab_line\t4\tN\n",
        ""));
    ASSERT_EQ(SignalCount, 4);
  }
  static int A(int k) { return Signals[static_cast<std::size_t>(k)].Aspect; }
  static int C(int k) { return Signals[static_cast<std::size_t>(k)].CabCode; }
};

}  // namespace

TEST_F(Block, AspectsStepUpBackwardFromTheLastSignalAndTheOwnTrainHoldsRedBehindIt) {
  LoadFour();
  CurrentSegment = 15;  // in the section of signal 2
  UpdateSignalAspects();
  EXPECT_EQ(A(4), 1);
  EXPECT_EQ(A(3), 2);
  EXPECT_EQ(A(2), 3);
  EXPECT_EQ(A(1), 1);  // the train is in the section behind signal 1
  EXPECT_EQ(C(3), 2);
  EXPECT_EQ(C(2), 3);
  EXPECT_EQ(C(1), 3);  // the own train changes the aspect, not the code
}

TEST_F(Block, ThreeFreeBlocksAheadGiveFourAndCodeThree) {
  ASSERT_TRUE(
      Load("5\tab_line\t0\tN\n10\tab_line\t1\tN\n20\tab_line\t2\tN\n30\tab_line\t3\tN\n40\tab_line\t4\tN\n", ""));
  UpdateSignalAspects();
  EXPECT_EQ(A(1), 4);
  EXPECT_EQ(C(1), 3);
}

TEST_F(Block, TrafficTrainOnTheMainTrackOccupiesItsSectionAndTakesTheCodeAway) {
  LoadFour();
  TrafficTrain.Segment = 25;  // in the section of signal 3
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 1);
  EXPECT_EQ(C(2), 1);
  EXPECT_EQ(C(3), 0);
  EXPECT_EQ(A(1), 2);
  EXPECT_EQ(C(1), 2);

  TrackSegments[1][24].SideShift = 3.0f;  // the same train on a side track
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 3);
  EXPECT_EQ(C(3), 2);
}

TEST_F(Block, ObstacleOccupiesItsSection) {
  LoadFour();
  ObstacleSegment = 35;
  UpdateSignalAspects();
  EXPECT_EQ(A(3), 1);
  EXPECT_EQ(C(4), 0);
  EXPECT_EQ(A(2), 2);
}

TEST_F(Block, RouteFlagYGivesTheDivergingAspects) {
  LoadFour("ab_line", "Y");
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 21);  // two free blocks ahead
  EXPECT_EQ(C(2), 2);
  EXPECT_EQ(A(1), 22);  // behind a diverging aspect
  EXPECT_EQ(C(1), 3);
}

TEST_F(Block, SideTrackSwitchInASectionSetsTheRouteFlag) {
  LoadFour();
  TrackSegments[1][26].Code = "b";  // in signal 3's section (entry 26 names segment 27), not shifted
  UpdateSignalAspects();
  EXPECT_EQ(Signals[2].RouteFlag, "Y");
  EXPECT_EQ(A(2), 21);
}

TEST_F(Block, PointsEventAndRouteFlagIOnStationSignals) {
  LoadFour("ab_entr", "I");
  UpdateSignalAspects();  // "strelka" not active: a flag "I" signal shows the diverging aspect
  EXPECT_EQ(A(2), 21);
  SetTriggerEventActive(1, 1);
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 3);

  LoadFour("ab_exit", "N");
  UpdateSignalAspects();  // "strelka" active: an exit signal shows red with no code
  EXPECT_EQ(A(2), 1);
  EXPECT_EQ(C(2), 0);
}

TEST_F(Block, EnterAndExitEventsCloseTheSectionBehindTheSignal) {
  LoadFour("ab_entr", "N");
  SetTriggerEventActive(57, 1);
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 1);
  EXPECT_EQ(C(2), 1);
  EXPECT_EQ(A(1), 2);
}

TEST_F(Block, InstructorOverridesWinAndWhiteOnlyOnEntryAndRouteKinds) {
  struct Case {
    int row;
    int aspect, code;
  } cases[] = {{16, 0, 0}, {17, 1, 1}, {18, 2, 2}, {19, 3, 3}};
  for (const Case& c : cases) {
    LoadFour();
    ResetCabTables();
    FillEventTable();
    SetTriggerEventActive(c.row, 1);
    UpdateSignalAspects();
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(A(k), c.aspect) << "row " << c.row << " signal " << k;
      EXPECT_EQ(C(k), c.code) << "row " << c.row << " signal " << k;
    }
  }
  ResetCabTables();
  FillEventTable();
  ASSERT_TRUE(Load("10\tab_entr\t1\tN\n20\tab_rout\t2\tN\n30\tab_exit\t3\tN\n40\tab_line\t4\tN\n", ""));
  SetTriggerEventActive(51, 1);
  UpdateSignalAspects();
  EXPECT_EQ(A(1), 11);
  EXPECT_EQ(A(2), 11);
  EXPECT_EQ(A(3), 11);  // "ab_exit": its fourth character is "e" too
  EXPECT_EQ(A(4), 1);   // "ab_line" is not lit white
}

TEST_F(Block, LastSignalShowsRedAfterEveryUpdate) {
  LoadFour();
  Signals[4].Aspect = 3;
  UpdateSignalAspects();
  EXPECT_EQ(A(4), 1);
}

TEST_F(Block, RailJointFeatureOnTheSecondEntryOfASection) {
  LoadFour();
  CurrentSegment = 10;  // entry 2 of signal 2's section holds 10
  UpdateSignalAspects();
  EXPECT_EQ(RailJointsOn, 2);
}

// The joints clatter when the train stands on the second entry of a section's list on track 1,
// and on its last entry on track 2 (whose lists run against the segment numbers); only the
// driven track's sections count.
TEST_F(Block, RailJointFeatureByTheDrivenTrack) {
  ASSERT_TRUE(Load("10\tab_line\t1\tN\n20\tab_line\t2\tN\n30\tab_line\t3\tN\n40\tab_line\t4\tN\n",
                   "30\tab_line\t5\tN\n10\tab_line\t6\tN\n"));
  ASSERT_EQ(Track1SignalCount, 4);
  ASSERT_EQ(SignalCount, 6);
  // Each signal's section, in the order its list holds it.
  const std::vector<std::vector<std::int32_t>> sections = {{},           {1, 2, 3},    {12, 13, 14}, {22, 23, 24},
                                                           {35, 36, 37}, {32, 31, 30}, {20}};
  for (int k = 1; k <= 6; ++k) {
    TSvetofor& sig = Signals[static_cast<std::size_t>(k)];
    sig.ApproachCount = static_cast<std::int32_t>(sections[static_cast<std::size_t>(k)].size());
    for (std::size_t i = 0; i < sections[static_cast<std::size_t>(k)].size(); ++i)
      sig.ApproachSegments[i + 1] = sections[static_cast<std::size_t>(k)][i];
  }
  struct Case {
    std::int8_t route;
    std::int32_t segment;
    bool joints;
  };
  for (const Case c : {Case{1, 13, true},
                       {1, 23, true},
                       {1, 36, true},
                       {1, 12, false},
                       {1, 14, false},
                       {1, 2, false},   // signal 1 is no section's end on the range
                       {1, 31, false},  // track 2's list
                       {1, 20, false},
                       {2, 30, true},
                       {2, 20, true},  // a list of one: its last entry
                       {2, 31, false},
                       {2, 32, false},
                       {2, 13, false},  // track 1's list
                       {2, 36, false}}) {
    Route = c.route;
    CurrentSegment = c.segment;
    RailJointsOn = 0;
    UpdateSignalAspects();
    EXPECT_EQ(RailJointsOn, c.joints ? 2 : 0) << "route " << int(c.route) << ", segment " << c.segment;
  }
}

TEST_F(Block, NextSignalAheadGivesCodeTitleAndDistance) {
  LoadFour();
  CurrentSegment = 15;
  UpdateSignalAspects();
  LocoSections[1].X = 150.0;
  LocoSections[1].Y = 0.0;
  FindNextSignal();
  EXPECT_EQ(CabSignalCode, 3);
  EXPECT_EQ(NextSignalTitle, "2");
  EXPECT_EQ(NextTargetText, ORV_CP1251("СВЕТОФОР"));
  const double expected = std::hypot(Signals[2].X - 150.0, Signals[2].Y);
  EXPECT_EQ(NextSignalDistance, static_cast<int>(std::nearbyint(expected)));
  EXPECT_EQ(NextSignalAspect, 3);

  CurrentSegment = 40;  // beyond every section: only the code changes
  NextSignalTitle = "keep";
  FindNextSignal();
  EXPECT_EQ(CabSignalCode, 0);
  EXPECT_EQ(NextSignalTitle, "keep");
}

TEST_F(Block, MultiplayerCodesFollowTheReceivedAspects) {
  LoadFour();
  Signals[1].Aspect = 4;
  Signals[2].Aspect = 20;
  Signals[3].Aspect = 22;
  Signals[4].Aspect = 3;
  Signals[2].RouteName = "2P";
  CurrentSegment = 15;
  UpdateSignalIndications();
  EXPECT_EQ(A(4), 1);
  EXPECT_EQ(C(1), 3);
  EXPECT_EQ(C(2), 2);
  EXPECT_EQ(C(3), 3);
  EXPECT_EQ(CabSignalCode, 2);
  EXPECT_EQ(NextSignalAspect, 20);
  EXPECT_EQ(NextSignalName, "2P");
}

TEST_F(Block, EmptyDrivenRangeTouchesNoSignal) {
  // Route 1 without signals on track 1.
  ASSERT_TRUE(Load("", "30\tab_line\t1\tN\n10\tab_line\t2\tN\n"));
  Signals[0].Aspect = 77;
  Signals[0].CabCode = 77;
  CabSignalCode = 5;
  UpdateSignalAspects();
  UpdateSignalIndications();
  FindNextSignal();
  EXPECT_EQ(Signals[0].Aspect, 77);
  EXPECT_EQ(Signals[0].CabCode, 77);
  EXPECT_EQ(CabSignalCode, 0);
  // Route 2 when track 1 has none: the range starts at signal 1, not 0.
  Route = 2;
  int first = 0, last = 0;
  DrivenSignalRange(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  UpdateSignalAspects();
  EXPECT_EQ(Signals[0].Aspect, 77);
  EXPECT_EQ(Signals[2].Aspect, 1);
  EXPECT_EQ(Signals[1].Aspect, 2);
}

TEST_F(Block, EnterExitAndRouteEventsCloseOnlyTheSectionsOfTheirKinds) {
  // Signal 2's kind and one event: a closing pair shuts signal 3's section (red with code 1 at
  // signal 2, yellow at signal 1); any other pair leaves the line clear.
  struct Case {
    const char* kind;
    int event;
    bool closes;
  } cases[] = {
      {"ab_entr", 57, true},  {"ab_exit", 58, true},  {"ab_rout", 76, true},  {"ab_entr", 58, false},
      {"ab_exit", 57, false}, {"ab_rout", 58, false}, {"ab_line", 57, false}, {"ab_line", 58, false},
      {"ab_line", 76, false}, {"ab_ro", 76, true},    {"ab_r", 76, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << ", event " << c.event);
    ResetCabTables();
    FillEventTable();
    LoadFour(c.kind, "N");
    SetTriggerEventActive(c.event, 1);
    UpdateSignalAspects();
    EXPECT_EQ(A(2), c.closes ? 1 : 3);
    EXPECT_EQ(C(2), c.closes ? 1 : 3);
    EXPECT_EQ(A(1), c.closes ? 2 : 4);
    EXPECT_EQ(Signals[3].BlockFree, c.closes ? 0 : 1);
  }
}

TEST_F(Block, AspectsAndCodesAlongADivergingRoute) {
  // Five signals; the route flag "Y" on one of them gives 20 or 21 there, 22 behind it and 4
  // behind that. Codes: 4 and 22 give 3, 20 and 21 give 2.
  struct Case {
    int flagged;  // signal with route flag "Y" (0: none)
    int aspects[6], codes[6];
  } cases[] = {
      {0, {0, 4, 4, 3, 2, 1}, {0, 3, 3, 3, 2, 1}},
      {4, {0, 4, 4, 22, 20, 1}, {0, 3, 3, 3, 2, 1}},
      {3, {0, 4, 22, 21, 2, 1}, {0, 3, 3, 2, 2, 1}},
      {2, {0, 22, 21, 3, 2, 1}, {0, 3, 2, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "route flag on signal " << c.flagged);
    std::string file;
    for (int k = 1; k <= 5; ++k)
      file += std::to_string(8 * k) + "\tab_line\t" + std::to_string(k) + "\t" + (k == c.flagged ? "Y" : "N") + "\n";
    ASSERT_TRUE(Load(file, ""));
    CurrentSegment = 41;  // beyond every section
    UpdateSignalAspects();
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(A(k), c.aspects[k]) << "signal " << k;
      EXPECT_EQ(C(k), c.codes[k]) << "signal " << k;
    }
  }
}

TEST_F(Block, KindsBeginningWithPCarryNoCode) {
  LoadFour("p_block", "N");
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 3);
  EXPECT_EQ(C(2), 0);
  EXPECT_EQ(C(1), 3);
  EXPECT_EQ(C(3), 2);

  // The multiplayer codes take the same rule from the received aspects.
  const struct {
    int aspect, code;
  } codes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {11, 11}, {20, 2}, {21, 2}, {22, 3}};
  for (const auto& c : codes) {
    for (int k = 1; k <= 3; ++k) Signals[static_cast<std::size_t>(k)].Aspect = c.aspect;
    UpdateSignalIndications();
    EXPECT_EQ(C(1), c.code) << "aspect " << c.aspect;
    EXPECT_EQ(C(2), 0) << "aspect " << c.aspect;
    EXPECT_EQ(C(3), c.code) << "aspect " << c.aspect;
  }
}

TEST_F(Block, PointsRuleOnStationSignals) {
  // A station signal with the route flag "I" shows the diverging aspects while "strelka" is not
  // active: one free block ahead gives 20 (code 2), and the signal behind it 22 (code 3).
  ASSERT_TRUE(
      Load("8\tab_line\t1\tN\n16\tab_line\t2\tN\n24\tab_line\t3\tN\n32\tab_entr\t4\tI\n40\tab_line\t5\tN\n", ""));
  UpdateSignalAspects();
  EXPECT_EQ(A(4), 20);
  EXPECT_EQ(C(4), 2);
  EXPECT_EQ(A(3), 22);
  EXPECT_EQ(C(3), 3);
  // With "strelka" active a kind whose fourth character is "r" shows red with no code.
  ResetCabTables();
  FillEventTable();
  LoadFour("ab_rout", "N");
  SetTriggerEventActive(1, 1);
  UpdateSignalAspects();
  EXPECT_EQ(A(2), 1);
  EXPECT_EQ(C(2), 0);
}
