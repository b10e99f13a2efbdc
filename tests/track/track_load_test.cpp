/*
 * Exercises the route loader with small track files written to a temporary folder. LoadTrack reads
 * both track files, works out headings and lengths, copies the driven track and applies the speed
 * file of the current route; the tests check each of these results in the global segment tables.
 * Refused routes must name the file and the place and leave the tables empty. The last test goes
 * on to walk oddly shaped routes and place signals on them, because loading alone does not show
 * that a walk ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "sim/core/resources.h"
#include "sim/world/signals.h"
#include "tests/track/track_fixture.h"

using TrackLoad = TrackFixture;

TEST_F(TrackLoad, ExampleLineGivesItsSegment) {
  // The first line is spelled out by hand, so the format is checked apart from the Line helper. A
  // PrevLink of -1 marks the start of the line and a NextLink of -2 its end.
  Write("route1.trk", "0,0,0,100,0,0,-1,2,0,25,1000,;\r\n" + Line(100, 0, 0, 200, 0, 0, 1, -2, "-750", 3, ""));
  // Both track files need the same number of lines, so even tests about track 1 write a matching
  // track 2.
  Write("route2.trk", Straight(2, 100, 4.1));
  Load();
  ASSERT_EQ(TrackSegmentCount, 2);
  const TTrackSegment& s = TrackSegments[1][1];
  EXPECT_FLOAT_EQ(s.Heading, 0.0f);
  EXPECT_FLOAT_EQ(s.Length2D, 100.0f);
  EXPECT_FLOAT_EQ(s.Length3D, 100.0f);
  EXPECT_EQ(s.Code, "0");
  EXPECT_EQ(s.Electrification, 25);
  EXPECT_EQ(s.Coordinate, 1000);
  EXPECT_EQ(s.PrevLink, -1);
  EXPECT_EQ(s.NextLink, 2);
  const TTrackSegment& e = TrackSegments[1][2];
  EXPECT_EQ(e.Coordinate, 0) << "an empty field 11 leaves the coordinate 0";
  EXPECT_EQ(e.Code, "-750");
  EXPECT_EQ(e.Electrification, 3);
}

TEST_F(TrackLoad, FieldsEndAtCommaOrSemicolonAndCodeKeepsFiveCharacters) {
  Write("route1.trk", "0;0;0,30,40,10;-1,-2;1000000;1;77;\n");  // LF only, mixed ends
  Write("route2.trk", Straight(1));
  Load();
  const TTrackSegment& s = TrackSegments[1][1];
  EXPECT_EQ(s.Code, "10000");
  // The segment runs from the origin to (30, 40, 10): 50 m on the plan, and the root of 900 + 1600
  // + 100 in space.
  EXPECT_FLOAT_EQ(s.Length2D, 50.0f);
  EXPECT_NEAR(s.Length3D, std::sqrt(2600.0), 1e-4);
  EXPECT_EQ(s.Coordinate, 77);
}

TEST_F(TrackLoad, ThreeLinesGiveSegmentsOneToThreeAndAZeroElement) {
  Write("route1.trk", Straight(3));
  Write("route2.trk", Straight(3, 100, 4.1));
  Load();
  EXPECT_EQ(TrackSegmentCount, 3);
  for (int t = 1; t <= 3; ++t) {
    // Three segments and the zero element make four. Segments are numbered from 1, as in the
    // links, so index 0 stays blank.
    ASSERT_EQ(TrackSegments[t].size(), 4u) << "track " << t;
    const TTrackSegment& z = TrackSegments[t][0];
    EXPECT_EQ(z.X2, 0.0f);
    EXPECT_EQ(z.NextLink, 0);
    EXPECT_EQ(z.Length2D, 0.0f);
  }
  EXPECT_FLOAT_EQ(TrackSegments[2][3].Y1, 4.1f);
  EXPECT_FLOAT_EQ(TrackSegments[DrivenTrackCopy][3].Y1, 0.0f) << "route 1: the copy is track 1";
}

TEST_F(TrackLoad, CopyFollowsRouteTwo) {
  // Tracks 1 and 2 differ only in Y, which shows which of them was copied.
  Route = 2;
  Write("route1.trk", Straight(3));
  Write("route2.trk", Straight(3, 100, 4.1));
  Load();
  EXPECT_FLOAT_EQ(TrackSegments[DrivenTrackCopy][2].Y1, 4.1f);
}

TEST_F(TrackLoad, HeadingsByQuadrant) {
  struct {
    float x2, y2, heading;
  } cases[] = {
      {10, 0, 0},    {10, 10, 45},    {0, 10, 90},   {-10, 10, 135},
      {-10, 0, 180}, {-10, -10, 225}, {0, -10, 270}, {10, -10, 315},
  };
  // Each segment starts at the origin. Headings are degrees from +x towards +y in the range 0 to
  // 360, so the direction (-10, -10) is 225, where a bare atan2 would give -135.
  for (const auto& c : cases) {
    TTrackSegment s;
    s.X2 = c.x2;
    s.Y2 = c.y2;
    EXPECT_NEAR(CalcSegmentHeading(s), c.heading, 1e-4) << c.x2 << "," << c.y2;
  }
}

// One speed file and the limits it should give on a line of six segments.
struct SpeedCase {
  const char* name;
  std::string speeds;
  int route;
  bool klub;
  std::vector<int> expect;  // limits of segments 1..6 of the driven track
};

TEST_F(TrackLoad, SpeedLimitTable) {
  // A line holds two segment numbers in either order, the limit and a note. Lines apply in file
  // order, so segment 3 in "later lines win" goes from 100 to 60 to 50. "9 5 20" covers 5 to 9, is
  // cut to 5 and 6, and then only 5 keeps the limit because the last segment never has one. With
  // the safety device 400 becomes 403, and a limit of 0 becomes 3.
  const SpeedCase cases[] = {
      {"downward range", "5\t3\t40\tstation\r\n", 1, false, {0, 0, 40, 40, 40, 0}},
      {"safety device adds 3", "5\t3\t40\tstation\r\n", 1, true, {0, 0, 43, 43, 43, 0}},
      {"comments and empty lines skipped", "; limits\r\n\r\n1\t2\t80\r\n", 1, false, {80, 80, 0, 0, 0, 0}},
      {"later lines win", "1\t6\t100\tline\r\n2\t3\t60\tcurve\r\n3\t3\t50\t\r\n", 1, false, {100, 60, 50, 100, 100, 0}},
      {"last segment never limited", "4\t6\t70\r\n", 1, false, {0, 0, 0, 70, 70, 0}},
      {"numbers outside the track ignored", "-5\t2\t30\r\n9\t5\t20\r\n", 1, false, {30, 30, 0, 0, 20, 0}},
      {"route 2 limits track 2", "2\t1\t90\r\n", 2, false, {90, 90, 0, 0, 0, 0}},
      {"0 and 400 are the bounds", "1\t2\t400\r\n3\t3\t0\r\n", 1, true, {403, 403, 3, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Route = c.route;
    KlubInstalled = c.klub ? 1 : 0;
    Write("route1.trk", Straight(6));
    Write("route2.trk", Straight(6, 100, 4.1));
    // The speed file of the route not driven limits the whole line to 11, so reading the wrong
    // file would show at once.
    Write("speeds1.dat", c.route == 1 ? c.speeds : "1\t6\t11\r\n");
    Write("speeds2.dat", c.route == 2 ? c.speeds : "1\t6\t11\r\n");
    Load();
    const int other = c.route == 1 ? 2 : 1;
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(TrackSegments[c.route][i].SpeedLimit, c.expect[i - 1]) << "segment " << i;
      EXPECT_EQ(TrackSegments[other][i].SpeedLimit, 0) << "the other track gets no limit";
      // The copy of the driven track has the same geometry but carries no limits; code that needs
      // a limit has to read the track itself.
      EXPECT_EQ(TrackSegments[DrivenTrackCopy][i].SpeedLimit, 0) << "the copy gets no limit";
    }
  }
}

// Unlike a missing track file, a missing speed file is no error: the load succeeds with limits of
// 0.
TEST_F(TrackLoad, MissingSpeedFileLeavesNoLimits) {
  Write("route1.trk", Straight(3));
  Write("route2.trk", Straight(3, 100, 4.1));
  Load();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(TrackSegments[1][i].SpeedLimit, 0);
}

TEST_F(TrackLoad, HugeSpeedRangeIsClampedToTheTrack) {
  Write("route1.trk", Straight(4));
  Write("route2.trk", Straight(4, 100, 4.1));
  // The range runs downwards over four billion numbers, more than a 32-bit integer can count, so
  // it has to be cut to the track before anything loops over it.
  Write("speeds1.dat", "2000000000\t-2000000000\t60\tall\r\n");
  const auto t0 = std::chrono::steady_clock::now();
  Load();
  // Not a speed goal: a loop over the whole range would take many seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_EQ(TrackSegments[1][1].SpeedLimit, 60);
  EXPECT_EQ(TrackSegments[1][3].SpeedLimit, 60);
  EXPECT_EQ(TrackSegments[1][4].SpeedLimit, 0);
}

// One faulty set of route files and the parts its error message must contain.
struct RejectCase {
  const char* name;
  std::string route1, route2, speeds1;
  const char* file;   // file named in the message
  const char* where;  // further text the message must hold
};

TEST_F(TrackLoad, BadRoutesAreRejectedWithFileAndLine) {
  const std::string good3 = Straight(3);
  const RejectCase cases[] = {
      {"line counts differ", good3, Straight(4), "", "route2.trk", "same number"},
      {"PrevLink 0", Line(0, 0, 0, 100, 0, 0, 0, 2) + Straight(2).substr(0), good3, "", "route1.trk", "line 1"},
      {"PrevLink past the count", good3,
       Line(0, 0, 0, 100, 0, 0, -1, 2) + Line(100, 0, 0, 200, 0, 0, 4, 3) + Line(200, 0, 0, 300, 0, 0, 2, -2), "",
       "route2.trk", "line 2"},
      {"NextLink -1",
       good3.substr(0, good3.find('\n') + 1) + Line(100, 0, 0, 200, 0, 0, 1, -1) + Line(200, 0, 0, 300, 0, 0, 2, -2),
       good3, "", "route1.trk", "line 2"},
      {"NextLink past the count", good3,
       Line(0, 0, 0, 100, 0, 0, -1, 2) + Line(100, 0, 0, 200, 0, 0, 1, 3) + Line(200, 0, 0, 300, 0, 0, 2, 4), "",
       "route2.trk", "line 3"},
      {"zero-length segment",
       Line(0, 0, 0, 100, 0, 0, -1, 2) + Line(100, 0, 0, 100, 0, 5, 1, 3) + Line(100, 0, 0, 200, 0, 0, 2, -2), good3,
       "", "route1.trk", "line 2"},
      {"missing route2.trk", good3, "", "", "route2.trk", "cannot be opened"},
      {"empty line", good3.substr(0, good3.find('\n') + 1) + "\r\n" + good3, good3, "", "route1.trk", "line 2"},
      {"field not a number", good3, "0,0,0,1OO,0,0,-1,2,0,25,,;\r\n" + good3, "", "route2.trk", "line 1"},
      {"short line", "0,0,0,100,0,0,-1\r\n" + good3, good3, "", "route1.trk", "field 8"},
      {"fractional link", "0,0,0,100,0,0,-1,2.0,0,25,,;\r\n" + good3, good3, "", "route1.trk", "field 8"},
      {"number beyond a float", "1e60,0,0,100,0,0,-1,2,0,25,,;\r\n" + good3, good3, "", "route1.trk", "field 1"},
      {"nan coordinate", "nan,0,0,100,0,0,-1,2,0,25,,;\r\n" + good3, good3, "", "route1.trk", "field 1"},
      {"empty track file", "", good3, "", "route1.trk", "no segments"},
      {"speed line not numbers", good3, good3, "; ok\r\n1\t2\t60\r\n1\tlast\t60\r\n", "speeds1.dat", "line 3"},
      {"speed line too short", good3, good3, "1\t2\r\n", "speeds1.dat", "line 1"},
      // Limits outside 0..400 km/h: near the top of the integer range the safety device's 3 km/h
      // would overflow, and anything beyond 65535 or below 0 would wrap into another limit.
      {"limit at the top of the integer range", good3, good3, "1\t2\t60\r\n1\t2\t2147483647\r\n", "speeds1.dat",
       "line 2: the speed limit is \"2147483647\"; it must be a whole number from 0 to 400 km/h."},
      {"limit -1", good3, good3, "2\t2\t-1\r\n", "speeds1.dat", "line 1"},
      {"limit 65536", good3, good3, "; x\r\n2\t2\t65536\r\n", "speeds1.dat", "line 2"},
      {"limit 401", good3, good3, "2\t2\t401\r\n", "speeds1.dat", "line 1"},
  };
  // With the safety device every limit read gets 3 km/h more.
  KlubInstalled = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files from the case before must not remain, or the missing route2.trk would be found after
    // all.
    std::filesystem::remove_all(dir_.Path() / "routes");
    // An empty route1 is still written, to test an empty file; an empty route2 or speeds1 means
    // that the file does not exist.
    Write("route1.trk", c.route1);
    if (!c.route2.empty()) Write("route2.trk", c.route2);
    if (!c.speeds1.empty()) Write("speeds1.dat", c.speeds1);
    std::string error;
    EXPECT_FALSE(LoadTrack("routes\\t", error));
    EXPECT_NE(error.find(std::string("routes\\t\\") + c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    // Refusal is all or nothing: even when the fault is in the speed file, read for a good track,
    // no segments stay loaded. Size 1 is the zero element alone.
    EXPECT_EQ(TrackSegmentCount, 0);
    EXPECT_EQ(TrackSegments[1].size(), 1u) << "a rejected route leaves no segments behind";
  }
}

TEST_F(TrackLoad, RouteOutsideOneAndTwoIsRejected) {
  Write("route1.trk", Straight(2));
  Write("route2.trk", Straight(2));
  // The files are good, so only the route number can cause the refusal. It is changed here because
  // the fixture starts every test with route 1.
  Route = 0;
  std::string error;
  EXPECT_FALSE(LoadTrack("routes\\t", error));
  EXPECT_NE(error.find("Route"), std::string::npos) << error;
}

// Files the reader accepts although their geometry is odd: each loads, every walk along it ends,
// and the signal placement's walk (from the origin in 5 m and 10 m steps) ends with a line in the
// error list naming the segment where it stopped.
TEST_F(TrackLoad, OddRoutesLoadAndTheirWalksAndSignalPlacementEnd) {
  // In the second case segment 3 links on to 2 instead of 4, so a walk circles and never gets to
  // 5. In the third the links are sound, but the differences, up to 6e38, exceed what a float can
  // hold.
  struct {
    const char* name;
    std::string route1;
    const char* message;  // in the error list after the signal placement; empty: none
  } cases[] = {
      // The start-up's hang: the demo route with one line changed so that segment 3 starts 1000 m
      // above the end of segment 2 (the walk swung between segments 3 and 4 for ever).
      {"segment starting 1000 m above the one it links from",
       Line(0, 0, 0, 25, 0, 0, -1, 2) + Line(25, 0, 0, 50, 0, 0, 1, 3) + Line(50, 0, 1000, 75, 0, 0, 2, 4) +
           Line(75, 0, 0, 100, 0, 0, 3, 5) + Line(100, 0, 0, 125, 0, 0, 4, -2),
       "svetofor1.dat line 1: the track walk does not reach segment 5: it stops at segment "},
      {"links that lead round",
       Line(0, 0, 0, 25, 0, 0, -1, 2) + Line(25, 0, 0, 50, 0, 0, 1, 3) + Line(50, 0, 0, 75, 0, 0, 2, 2) +
           Line(75, 0, 0, 100, 0, 0, 3, 5) + Line(100, 0, 0, 125, 0, 0, 4, -2),
       "svetofor1.dat line 1: the track walk does not reach segment 5: it stops at segment "},
      {"segments at the ends of the float range",
       Line(-3e38, 0, 0, 3e38, 0, 0, -1, 2) + Line(3e38, 0, 0, 3e38, 3e38, -3e38, 1, 3) +
           Line(3e38, 3e38, -3e38, -3e38, -3e38, 3e38, 2, 4) + Line(-3e38, -3e38, 3e38, 0, 0, 0, 3, 5) +
           Line(0, 0, 0, 25, 0, 0, 4, -2),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.Path() / "routes");
    Write("route1.trk", c.route1);
    Write("route2.trk", Straight(5, 25.0, 4.0));
    // The signal for track 1 stands at segment 5, the last one, so placing it needs a walk over
    // every odd segment.
    Write("svetofor1.dat", "5\tab_line\t1\tN\r\n");
    Write("svetofor2.dat", "1\tab_line\t2\tN\r\n");
    Load();
    for (std::int32_t from = 1; from <= TrackSegmentCount; ++from) {
      // 500 m is four times the length of an ordinary five-segment line here, so a walk in either
      // direction has more than enough distance to run off the end or go round in circles.
      for (const double d : {500.0, -500.0}) {
        const TTrackSegment& s = TrackSegments[1][static_cast<std::size_t>(from)];
        double x = s.X1, y = s.Y1, z = s.Z1, heading = 0, pitch = 0;
        std::int32_t seg = from;
        // The walk may change segment at most ten times on these five segments. The bound is what
        // proves that it ends, wherever it stops.
        EXPECT_LE(MoveAlongTrack(x, y, z, d, heading, pitch, seg, 1).SegmentSteps, 2 * TrackSegmentCount);
      }
    }
    // Empties the error list by its count, so that what is listed afterwards comes from the signal
    // placement alone.
    MissingFileCount = 0;
    std::string error;
    // A walk that stops short does not fail the load: the signals still count as loaded, and the
    // reason goes to the error list instead of into error.
    ASSERT_TRUE(LoadSignals("routes\\t", error)) << error;
    EXPECT_EQ(SignalCount, 2);
    std::string listed;
    for (int i = 1; i <= MissingFileCount; ++i) listed += MissingFiles[static_cast<std::size_t>(i)] + "\n";
    if (*c.message == '\0') {
      EXPECT_EQ(MissingFileCount, 0) << listed;
    } else {
      // The expected text breaks off before the final segment number, so the test does not fix
      // where the walk stops.
      EXPECT_NE(listed.find(c.message), std::string::npos) << listed;
    }
    (void)TakeWalkStopReport();
  }
  // The fixture does not reset the error list or the signal counts, so they are cleared here for
  // later tests.
  MissingFileCount = 0;
  SignalCount = 0;
  Track1SignalCount = 0;
}
