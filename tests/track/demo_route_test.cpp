// The demo line as the generator writes it: it must load, and a train must be able to run it end
// to end on both tracks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "tests/track/track_fixture.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/route_layout.h"

namespace r = demoworld::route;

// Runs the demo-world generator inside the fixture's temporary working folder and loads the result
// through the normal track loader, so the tests see the files a user would get.
class DemoRoute : public TrackFixture {
 protected:
  // The route files exactly as the demo-world generator writes them.
  void LoadDemo(int route) {
    // Route has to be set before loading, because the loader picks the speed file and the driven
    // track by it.
    Route = route;
    demoworld::Out out(dir_.Path());
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "RouteTrack"}));
    orv::ForgetResolvedFolders();
    std::string error;
    ASSERT_TRUE(LoadTrack("routes\\demo", error)) << error;
  }
};

TEST_F(DemoRoute, LoadsAsALineWorthDriving) {
  LoadDemo(1);
  const int n = r::SegmentCount();
  ASSERT_EQ(TrackSegmentCount, n);
  EXPECT_NEAR(n * r::kSegmentLength, 12000.0, 500.0);

  std::set<std::string> codes;
  std::vector<int> supplies;
  float zMin = 1e9f, zMax = -1e9f;
  for (int i = 1; i <= n; ++i) {
    const TTrackSegment& a = TrackSegments[1][i];
    const TTrackSegment& b = TrackSegments[2][i];
    codes.insert(a.Code);
    // Only changes of supply are recorded, so a stretch of equal segments gives one entry and the
    // list shows the order along the line.
    if (supplies.empty() || supplies.back() != a.Electrification) supplies.push_back(a.Electrification);
    zMin = std::min(zMin, a.Z1);
    zMax = std::max(zMax, a.Z1);
    if (i > 1) {
      EXPECT_GT(a.Coordinate, TrackSegments[1][i - 1].Coordinate);
    }
    EXPECT_EQ(a.Coordinate, b.Coordinate);
    EXPECT_EQ(a.Electrification, b.Electrification);
    // Track 2 lies 4.1 m to the left of track 1 and runs the same way.
    const double ux = std::cos(a.Heading * std::numbers::pi / 180), uy = std::sin(a.Heading * std::numbers::pi / 180);
    // Projects the offset between the tracks onto the left-hand normal (-uy, ux). With heading 0
    // this is simply the difference in Y, so +4.1 means left.
    const double side = -(b.X1 - a.X1) * uy + (b.Y1 - a.Y1) * ux;
    EXPECT_NEAR(side, r::kTrackSpacing, 0.05) << "segment " << i;
    // Folds the difference into -180..180, so headings either side of 0 compare well: a raw 359.8
    // gives 899.8, then 179.8, then -0.2.
    EXPECT_NEAR(std::fmod(b.Heading - a.Heading + 540.0, 360.0) - 180.0, 0.0, 0.5) << "segment " << i;
  }
  for (const char* c : {"0", "1000", "-750", "2000", "-500", "-2000"}) EXPECT_TRUE(codes.count(c)) << c;
  EXPECT_EQ(supplies, (std::vector<int>{r::kAc, r::kNone, r::kDc, r::kNone}));
  EXPECT_GT(zMax - zMin, 5.0f) << "the line has grades";
}

TEST_F(DemoRoute, SpeedLimitsOfBothDirections) {
  for (int route : {1, 2}) {
    SCOPED_TRACE(route);
    LoadDemo(route);
    int first = 1;
    for (const r::Stretch& st : r::kStretches) {
      const int last = first + st.segments - 1;
      // The last segment is left out because it has no limit, as the check after the loop
      // confirms.
      for (int i = first; i <= last && i < TrackSegmentCount; ++i) {
        ASSERT_EQ(TrackSegments[route][i].SpeedLimit, st.speedLimit) << "segment " << i;
      }
      first = last + 1;
    }
    EXPECT_EQ(TrackSegments[route][TrackSegmentCount].SpeedLimit, 0);
  }
}

TEST_F(DemoRoute, RunsEndToEndOnBothTracks) {
  LoadDemo(1);
  struct {
    std::int8_t track;
    std::int32_t from, to;
    double step;
  } runs[] = {{1, 1, r::SegmentCount(), 7.3}, {2, r::SegmentCount(), 1, -7.3}};
  for (const auto& run : runs) {
    SCOPED_TRACE(int(run.track));
    const TTrackSegment& s = TrackSegments[run.track][run.from];
    // A backward run starts from the far end of its segment, so both runs have that whole segment
    // ahead of them.
    double x = run.step > 0 ? s.X1 : s.X2, y = run.step > 0 ? s.Y1 : s.Y2, z = run.step > 0 ? s.Z1 : s.Z2;
    std::int32_t seg = run.from;
    double heading = 0, pitch = 0, walked = 0;
    // The cap allows 36.5 km of walking, about three times the line, so a walk that gets stuck
    // fails the test instead of hanging it.
    for (int i = 0; i < 5000 && seg != run.to; ++i) {
      const std::int32_t before = seg;
      MoveAlongTrack(x, y, z, run.step, heading, pitch, seg, run.track);
      ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
      ASSERT_TRUE(run.step > 0 ? seg >= before : seg <= before);
      walked += std::fabs(run.step);
    }
    EXPECT_EQ(seg, run.to);
    // The loop stops on entering the last segment, which therefore does not count towards the
    // distance.
    EXPECT_NEAR(walked, (r::SegmentCount() - 1) * r::kSegmentLength, 50.0);
  }
}

TEST_F(DemoRoute, StationListReads) {
  LoadDemo(2);
  SettingsItems.assign(1, TSettingsItem{});
  // Settings are counted from 1; element 0 is only a filler.
  SettingsItems.push_back(TSettingsItem{"Lang", "English.lng", 0, 0.0});
  SettingsItemCount = 1;
  // On route 2 the list is reversed, so the last station of the table comes first, and a train
  // standing at it still has it as the next station.
  CurrentSegment = r::StopSegment(r::kStations[3], 2);
  LoadStationList("routes\\demo\\start_kilometers.dat");
  ASSERT_EQ(StationCount, 4);
  EXPECT_EQ(Stations[1].Name, "Zarechye");
  EXPECT_EQ(Stations[4].Name, "Olkhovka");
  EXPECT_EQ(Stations[1].Position, r::StopSegment(r::kStations[3], 2));
  EXPECT_EQ(NextStationIndex, 1);
  // The fixture does not reset the settings table, so the test clears it for those that follow.
  SettingsItems.assign(1, TSettingsItem{});
  SettingsItemCount = 0;
}
