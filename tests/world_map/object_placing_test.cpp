// Objects placed along the driven track, ahead of the train and at a segment, and the objects
// and wire sway of the instructor events.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/world/event_table.h"
#include "sim/world/object_placing.h"
#include "sim/world/vehicles.h"
#include "tests/support/fake_engine.h"
#include "tests/world_map/world_fixture.h"

namespace {

// Places objects relative to a locomotive on a synthetic two-track route and checks the exact
// coordinates. SetUp writes and loads the tracks, fills the event table and puts the train at x =
// 1240 in segment 13. A test then either calls the placing functions directly or activates event
// rows and lets ClassifyWorldObjects act on them. Train, events, view and obstacle are global
// state, so SetUp and TearDown both reset them. Track 1 runs along y = 0, which lets the expected
// positions be worked out by hand.
class ObjectPlacing : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // 100 segments of 100 m along +x; track 2 4.1 m to the left. Segment 60 is curved.
    std::string track1;
    for (int i = 1; i <= 100; ++i) {
      // Segment i runs from (i - 1) * 100 to i * 100, so x = 1240 falls in segment 13. The two
      // numbers after the end point are the neighbours, with -1 before the first segment and -2
      // after the last. The final text is the curve code, which the test for the neighbouring
      // track depends on.
      track1 += Line((i - 1) * 100.0, 0, 0, i * 100.0, 0, 0, i == 1 ? -1 : i - 1, i == 100 ? -2 : i + 1,
                     i == 60   ? "-800"
                     : i == 61 ? ""
                               : "0");
    }
    Write("route1.trk", track1);
    Write("route2.trk", Straight(100, 100.0, 4.1));
    // Both track files have to be written before this call reads them.
    Load();
    ResetCabTables();
    FillEventTable();
    // Two wagons add 2 * 25 = 50 m to most event distances, see D below.
    WagonsAmount = 2;
    RouteDirection = 1;
    LocoSectionCount = 1;
    LocoSections = {};
    PutLocoAt(1240.0, 13);
    // These globals would otherwise carry an obstacle or kink over from the previous test.
    ObstacleX = ObstacleY = KinkX = KinkY = 0;
    ObstacleSegment = 0;
  }
  void TearDown() override {
    ResetCabTables();
    LocoSections = {};
    LocoSectionCount = 0;
    WagonsAmount = 0;
    RouteDirection = 1;
    ViewHeading = 0;
    PathCoordinate = 0;
    WorldFixture::TearDown();
  }
  void PutLocoAt(double x, int segment) {
    // Reads the global Route, so a test that switches track must set Route before calling this.
    // The position across the track comes from the segment's start, and on route 2 the train faces
    // the other way, 180 degrees.
    const TTrackSegment& s = TrackSegments[static_cast<std::size_t>(Route)][static_cast<std::size_t>(segment)];
    LocoSections[1].X = x;
    LocoSections[1].Y = s.Y1;
    LocoSections[1].Z = 0;
    LocoSections[1].Heading = Route == 1 ? 0 : 180;
    CurrentSegment = segment;
  }
  static void ExpectObject(std::size_t i, const std::string& name, double x, double y, double z, double angleZ) {
    // Stops this helper before the vector is read past its end. The calling test itself carries on
    // after the failure.
    ASSERT_LT(i, WorldObjects.size());
    const TWorldObject& o = WorldObjects[i];
    EXPECT_EQ(o.Name, name);
    EXPECT_NEAR(o.X, x, 1e-6) << name;
    EXPECT_NEAR(o.Y, y, 1e-6) << name;
    EXPECT_NEAR(o.Z, z, 1e-6) << name;
    EXPECT_EQ(o.AngleX, 0);
    EXPECT_NEAR(o.AngleZ, angleZ, 1e-9) << name;
  }
};

TEST_F(ObjectPlacing, AheadOfTheLocomotiveToTheRightOfTravel) {
  PlaceObjectAhead("board", 500, 3.0, 1.5f);
  // 1240 + 500 = 1740. The train faces +x, so its right is -y and the offset of 3.0 gives y = -3.
  // The fourth argument is the height.
  ExpectObject(0, "board", 1740, -3.0, 1.5, 90);
  EXPECT_EQ(LastPlacedSegment, 18);
  EXPECT_NEAR(LastPlacedX, 1740, 1e-6);
  // The remembered point is on the track axis: y is 0 here although the board itself stands at -3.
  EXPECT_NEAR(LastPlacedY, 0, 1e-6);
  PlaceObjectAhead("behind", -300, -2.0, 0.0f);
  // 1240 - 300 = 940, in segment 10. A negative offset means left of travel, so y becomes +2.
  ExpectObject(1, "behind", 940, 2.0, 0, 90);
  EXPECT_EQ(LastPlacedSegment, 10);
  EXPECT_EQ(CurrentSegment, 13);  // the train stays where it is
}

TEST_F(ObjectPlacing, OnRouteTwoRightIsTheOtherSide) {
  Route = 2;
  PutLocoAt(1240.0, 13);
  // Route 2 drives toward lower numbers: its callers give distances ahead as negative.
  PlaceObjectAhead("board", -500, 3.0, 0.0f);
  // 1240 - 500 = 740, in segment 8. Facing -x, right is +y, so 3.0 is added to the track's own
  // 4.1, and the board is turned the opposite way from route 1.
  ExpectObject(0, "board", 740, 4.1 + 3.0, 0, -90);
  EXPECT_EQ(LastPlacedSegment, 8);
}

TEST_F(ObjectPlacing, AtASegmentClampedToTheTrack) {
  const struct {
    int segment;
    double x;
    int reached;
  } cases[] = {{5, 401, 5}, {0, 1, 1}, {-7, 1, 1}, {100, 9901, 100}, {250, 9901, 100}};
  for (const auto& c : cases) {
    ClearWorldObjects();
    PlaceObjectAtSegment("signal_exit", c.segment, 2.5);
    ExpectObject(0, "signal_exit", c.x, -2.5, 0, 90);
    EXPECT_EQ(LastPlacedSegment, c.reached) << c.segment;
  }
}

TEST_F(ObjectPlacing, NothingIsPlacedWithoutATrack) {
  TrackSegmentCount = 0;
  PlaceObjectAhead("board", 10, 0, 0);
  PlaceObjectAtSegment("board", 1, 0);
  EXPECT_EQ(WorldObjectCount, 0);
  // Reads the track again, so the zeroed count doesn't outlast the check.
  Load();
}

// D(n) = wagons x 25 + n metres ahead of the locomotive at x = 1240.
double D(double n) {
  // D(750) = 2040 lies in segment 21, D(1000) = 2290 in segment 23 and D(1500) = 2790 in segment
  // 28.
  return 1240 + 2 * 25 + n;
}

TEST_F(ObjectPlacing, EventObjectsArePlacedOnceAndTheirRowsCleared) {
  struct Placed {
    std::string name;
    double x, y;
  };
  // Each case lists the event rows to activate and the objects expected, in the order they are
  // added. Row 9 leaves out the wagon length: its first object stands at 1240 + 1000 = 2240 and
  // the second 5 m further on.
  const struct {
    std::vector<int> rows;
    std::vector<Placed> placed;
  } cases[] = {
      {{3}, {{"bad_track", D(1500), 0}}},
      {{4}, {{"bad_track", D(750), 0}}},
      {{55}, {{"bad_track2", D(1000), 0}, {"opk_curvedR", D(1000), 0}}},
      {{65}, {{"opk_curvedR", D(1000), 0}}},
      {{56}, {{"bad_track2", D(1000), 5.0}}},
      {{12}, {{"yellow_board", D(1000), -3}}},
      {{13}, {{"nachalo_board", D(1000), -3}}},
      {{14}, {{"konec_board", D(1000), -3}}},
      {{67}, {{"s_board1", D(1000), -3}}},
      {{8}, {{"puteec", D(1000), 0}}},
      {{9}, {{"puteec", 2240, -3}, {"puteec", 2245, -3}}},
      {{10}, {{"prep_wagon", D(1500), 0}}},
      {{11}, {{"prep_wagon", D(750), 0}}},
      {{44}, {{"prepTPdown", D(1000), 2.5}, {"TPdown", D(1300), 2.5}, {"TPup", D(1500), 2.5}}},
      {{45}, {{"TPdown", D(1000), 2.5}}},
      {{46}, {{"TPup", D(1000), 2.5}}},
      {{48}, {{"signalistY", D(1000), -2}}},
      {{49}, {{"signalistR", D(1000), -2}}},
      {{50}, {{"signalistStop", D(1000), 3}}},
      // Chains: only the first active row acts in one call.
      {{3, 4}, {{"bad_track", D(1500), 0}}},
      {{9, 11}, {{"puteec", 2240, -3}, {"puteec", 2245, -3}}},
      {{45, 46}, {{"TPdown", D(1000), 2.5}}},
      {{49, 50}, {{"signalistR", D(1000), -2}}},
      // Rows of different chains all act.
      {{3, 12, 8}, {{"bad_track", D(1500), 0}, {"yellow_board", D(1000), -3}, {"puteec", D(1000), 0}}},
  };
  for (const auto& c : cases) {
    ClearWorldObjects();
    // ClassifyWorldObjects does nothing for an element that doesn't exist, so one plain object has
    // to be there for element 0. Placed objects therefore start at index 1.
    AddWorldObject("tree", 0, 0, 0, 0, 0);
    for (int row : c.rows) SetTriggerEventActive(row, 1);
    ClassifyWorldObjects(0);
    // The size must match before the loop below indexes the placed objects.
    ASSERT_EQ(WorldObjects.size(), c.placed.size() + 1) << c.rows.front();
    for (std::size_t i = 0; i < c.placed.size(); ++i) {
      const TWorldObject& o = WorldObjects[i + 1];
      EXPECT_EQ(o.Name, c.placed[i].name) << c.rows.front();
      EXPECT_NEAR(o.X, c.placed[i].x, 1e-6) << o.Name;
      EXPECT_NEAR(o.Y, c.placed[i].y, 1e-6) << o.Name;
    }
    EXPECT_EQ(TriggerEventActive(c.rows.front()), 0);
    // A chain's later row waits for the next call.
    for (std::size_t k = 1; k < c.rows.size(); ++k) {
      // Relies on how the table is written: its two-row cases each use rows of one chain, and its
      // three-row case uses three separate chains. A new case that breaks this pattern needs
      // another test here.
      const bool sameChain = c.rows.size() == 2;
      EXPECT_EQ(TriggerEventActive(c.rows[k]), sameChain ? 1 : 0) << c.rows[k];
      // Clears the row still waiting in its chain, which would otherwise act in the next case.
      SetTriggerEventActive(c.rows[k], 0);
    }
  }
  EXPECT_EQ(TriggerEventActive(3) + TriggerEventActive(4), 0);
}

TEST_F(ObjectPlacing, ChainedRowActsInTheNextCall) {
  AddWorldObject("tree", 0, 0, 0, 0, 0);
  SetTriggerEventActive(3, 1);
  SetTriggerEventActive(4, 1);
  ClassifyWorldObjects(0);
  ClassifyWorldObjects(0);
  // The third call finds no active row left. The count stays at 3: the tree and the two obstacles.
  ClassifyWorldObjects(0);
  ASSERT_EQ(WorldObjectCount, 3);
  EXPECT_NEAR(WorldObjects[1].X, D(1500), 1e-6);
  EXPECT_NEAR(WorldObjects[2].X, D(750), 1e-6);
  // The obstacle is the last one placed.
  EXPECT_NEAR(ObstacleX, D(750), 1e-6);
  EXPECT_EQ(ObstacleSegment, 21);
}

TEST_F(ObjectPlacing, ObstacleAndKinkPoints) {
  AddWorldObject("tree", 0, 0, 0, 0, 0);
  SetTriggerEventActive(10, 1);
  ClassifyWorldObjects(0);
  EXPECT_NEAR(ObstacleX, D(1500), 1e-6);
  EXPECT_NEAR(ObstacleY, 0, 1e-6);
  // D(1500) = 2790, and segment 28 covers 2700 to 2800.
  EXPECT_EQ(ObstacleSegment, 28);
  SetTriggerEventActive(55, 1);
  ClassifyWorldObjects(0);
  EXPECT_NEAR(KinkX, D(1000), 1e-6);
  EXPECT_NEAR(KinkY, 0, 1e-6);
  EXPECT_EQ(ObstacleSegment, 28);  // the kink is no obstacle
}

TEST_F(ObjectPlacing, KinkOnTheNeighbouringTrackOnlyOnStraightTrack) {
  AddWorldObject("tree", 0, 0, 0, 0, 0);
  // D(1000) = 1050 m ahead: from x = 4900 the point lands on segment 60 (code "-800"), from 4980
  // on segment 61 (empty code), from 3870 on segment 50 (code "0").
  const struct {
    double x;
    int segment;
    bool kept;
  } places[] = {{4900, 50, false}, {4980, 50, true}, {3870, 39, true}};
  for (const auto& p : places) {
    while (WorldObjectCount > 1) RemoveLastWorldObject();
    // 4900 + 1050 = 5950 is in segment 60, 4980 + 1050 = 6030 in segment 61 and 3870 + 1050 = 4920
    // in segment 50. An empty curve code counts as straight, just like "0".
    PutLocoAt(p.x, p.segment);
    SetTriggerEventActive(56, 1);
    ClassifyWorldObjects(0);
    EXPECT_EQ(WorldObjectCount, p.kept ? 2 : 1) << p.x;
    // The row is used up even when the curve kept the object from being placed, so it doesn't wait
    // for straight track.
    EXPECT_EQ(TriggerEventActive(56), 0);
  }
}

TEST_F(ObjectPlacing, WiresSwayWhileTheirEventsAreActive) {
  orvtest::FakeEngine engine;
  // Elements 0 and 1 are the wires. The other two must stay still, and "w" shows that a name
  // merely starting like a wire isn't enough.
  for (const char* name : {"wire_r", "wire_l", "tree", "w"}) AddWorldObject(name, 0, 0, 0, 0, 0);
  ViewHeading = 90;
  PathCoordinate = 2.5;  // sin(pi * 2.5 / 15) = 0.5, sin(pi * 2.5 / 5) = 1
  auto swayOf = [&](int element) {
    // Dropping earlier calls makes the result belong to this one element. Formatting to three
    // decimals hides float rounding in the comparison.
    engine.ClearCalls();
    ClassifyWorldObjects(element);
    std::vector<std::string> moves;
    for (const auto& c : engine.Calls("Position3D")) {
      moves.push_back(orv::FormatFixed(c.Value<float>(0), 3) + " " + orv::FormatFixed(c.Value<float>(1), 3));
    }
    return moves;
  };
  EXPECT_TRUE(swayOf(0).empty());
  SetTriggerEventActive(2, 1);
  EXPECT_EQ(swayOf(0), (std::vector<std::string>{"-0.250 0.000"}));
  EXPECT_EQ(swayOf(1), (std::vector<std::string>{"-0.250 0.000"}));
  EXPECT_TRUE(swayOf(2).empty());
  EXPECT_TRUE(swayOf(3).empty());
  EXPECT_EQ(TriggerEventActive(2), 1);  // a state, not a one-off
  SetTriggerEventActive(2, 0);

  // A burnt wire sways under a raised pantograph: the right-hand wire on route 1.
  SetTriggerEventActive(63, 1);
  LocoSections[1].PantographSymbols[0].Raised = 0.95;
  EXPECT_EQ(swayOf(0), (std::vector<std::string>{"-0.250 0.000"}));
  EXPECT_TRUE(swayOf(1).empty());
  // 0.9 is not high enough, while 0.95 above was.
  LocoSections[1].PantographSymbols[0].Raised = 0.9;
  EXPECT_TRUE(swayOf(0).empty());
  SetTriggerEventActive(63, 0);
  // The second pantograph: section 1's second one, or with more sections the last one's first.
  SetTriggerEventActive(64, 1);
  LocoSections[1].PantographSymbols[1].Raised = 1;
  EXPECT_EQ(swayOf(0).size(), 1u);
  // With two sections, section 1's second pantograph no longer counts, although it is still
  // raised.
  LocoSectionCount = 2;
  EXPECT_TRUE(swayOf(0).empty());
  LocoSections[2].PantographSymbols[0].Raised = 1;
  EXPECT_EQ(swayOf(0).size(), 1u);
}

TEST_F(ObjectPlacing, OutOfRangeElementDoesNothing) {
  orvtest::FakeEngine engine;
  SetTriggerEventActive(12, 1);
  ClassifyWorldObjects(0);
  ClassifyWorldObjects(-1);
  // The world is empty, so 0 is as much out of range as -1. The active row is kept for a later
  // call with a valid element.
  EXPECT_EQ(WorldObjectCount, 0);
  EXPECT_EQ(TriggerEventActive(12), 1);
}

}  // namespace
