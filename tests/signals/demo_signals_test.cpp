// The demo route's signal files and scenarios as the generator writes them load cleanly and
// agree with the line they stand on.
#include <algorithm>
#include <cmath>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/world/vehicles.h"
#include "tests/signals/signal_fixture.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/route_layout.h"
#include "tools/demoworld/signals.h"

namespace {

class DemoSignals : public sigtest::Line, public ::testing::WithParamInterface<int> {
 protected:
  void LoadDemo(int route) {
    Route = route;
    RouteDirection = route == 1 ? 1 : -1;
    RoutePath = "demo";
    demoworld::Out out(dir_.Path());
    ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "RouteTrack", "RouteSignals", "RouteScenarios"}));
    orv::ForgetResolvedFolders();
    std::string error;
    ASSERT_TRUE(LoadTrack("routes\\demo", error)) << error;
    ASSERT_TRUE(LoadSignals("routes\\demo", error)) << error;
  }
  void TearDown() override {
    RoutePath.clear();
    Line::TearDown();
  }
};

}  // namespace

TEST_P(DemoSignals, SignalsStandBesideTheirSegmentsWithTheirSections) {
  LoadDemo(GetParam());
  const auto t1 = demoworld::signals::SignalTable(1), t2 = demoworld::signals::SignalTable(2);
  ASSERT_EQ(Track1SignalCount, static_cast<int>(t1.size()));
  ASSERT_EQ(SignalCount, static_cast<int>(t1.size() + t2.size()));
  EXPECT_EQ(MissingFileCount, 0);
  for (int k = 1; k <= SignalCount; ++k) {
    const TSvetofor& s = Signals[static_cast<std::size_t>(k)];
    const int track = k <= Track1SignalCount ? 1 : 2;
    const TTrackSegment& seg =
        TrackSegments[static_cast<std::size_t>(track)][static_cast<std::size_t>(s.SignalSegment)];
    // 2.5 m beside its own segment (the walk stops on it).
    const double dx = seg.X2 - seg.X1, dy = seg.Y2 - seg.Y1;
    const double u = std::clamp(((s.X - seg.X1) * dx + (s.Y - seg.Y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    EXPECT_NEAR(std::hypot(s.X - (seg.X1 + u * dx), s.Y - (seg.Y1 + u * dy)), 2.5, 0.3) << "signal " << k;
    EXPECT_FALSE(s.Name.empty()) << "signal " << k;
    EXPECT_GT(s.ApproachCount, 1) << "signal " << k;
    // Any flag but these is lettered on a route indicator above the lamps.
    EXPECT_TRUE(s.RouteFlag.empty() || s.RouteFlag == "Y" || s.RouteFlag == "I")
        << "signal " << k << " " << s.RouteFlag;
    // About every 1.5 km at most between two signals.
    EXPECT_LE(s.ApproachCount * demoworld::route::kSegmentLength, 1600.0) << "signal " << k;
  }
}

TEST_P(DemoSignals, ScenarioLoadsWithEverySectionAndTheBlockWorksOnIt) {
  const int route = GetParam();
  LoadDemo(route);
  CurrentSegment = route == 1 ? 20 : 460;
  const TTrackSegment& start = TrackSegments[static_cast<std::size_t>(route)][static_cast<std::size_t>(CurrentSegment)];
  LocoSections[1].X = start.X1;
  LocoSections[1].Y = start.Y1;
  std::string error;
  ASSERT_TRUE(LoadScenario(route == 1 ? "demo_run.sc1" : "demo_run.sc2", error)) << error;
  EXPECT_EQ(MissingFileCount, 0) << MissingFiles[1];
  EXPECT_EQ(StationCount, 4);
  EXPECT_EQ(RestrictionCount, 2);
  EXPECT_EQ(BriefingLineCount, 4);
  EXPECT_EQ(SceneryTroubleCount, 2);
  EXPECT_EQ(OncomingTrafficCount, 1);
  EXPECT_EQ(RemovalTrafficCount, 1);
  EXPECT_EQ(ScenarioFaultLock, 0);
  for (int v : ScenarioEventValues) EXPECT_EQ(v, 0);
  // Stations in the order of travel.
  for (int i = 2; i <= StationCount; ++i)
    EXPECT_EQ(Stations[static_cast<std::size_t>(i)].Position > Stations[static_cast<std::size_t>(i - 1)].Position,
              route == 1);
  // The side track at Kamenka lies beside the main track and a signal there took the route's name.
  int shifted = 0, named = 0;
  for (int i = 1; i <= TrackSegmentCount; ++i)
    if (TrackSegments[static_cast<std::size_t>(route)][static_cast<std::size_t>(i)].SideShift != 0) ++shifted;
  for (int k = 1; k <= SignalCount; ++k)
    if (!Signals[static_cast<std::size_t>(k)].RouteName.empty()) ++named;
  EXPECT_GT(shifted, 5);
  EXPECT_GT(named, 0);

  UpdateSignalAspects();
  FindNextSignal();
  EXPECT_GT(CabSignalCode, 0);
  EXPECT_EQ(NextTargetText, ORV_CP1251("СВЕТОФОР"));
  EXPECT_FALSE(NextSignalTitle.empty());
  EXPECT_GT(NextSignalDistance, 0);
  EXPECT_LT(NextSignalDistance, 1600);
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, DemoSignals, ::testing::Values(1, 2));

// The demo's start points (Olkhovka going out, Ozernaya coming back): a train standing there
// without a scenario sees a clear block ahead, a green cab signal; with the demo scenario its
// train ahead stands beyond the next two blocks (the exit signal is closed until departure).
TEST_P(DemoSignals, StartPointsBeginWithAClearBlockAhead) {
  const int route = GetParam();
  LoadDemo(route);
  const int start = route == 1 ? 20 : 335;
  CurrentSegment = start;
  const TTrackSegment& at = TrackSegments[static_cast<std::size_t>(route)][static_cast<std::size_t>(start)];
  LocoSections[1].X = at.X1;
  LocoSections[1].Y = at.Y1;
  // The start-up's traffic train: one car 1000 m ahead on the same track, moving away. The
  // blocks beyond the start must be short enough that it already stands past the next two.
  scenery = 0;
  SetupTrafficTrains();
  ASSERT_NEAR(TrafficTrain.Segment, start + (route == 1 ? 40 : -40), 2);
  UpdateSignalAspects();
  FindNextSignal();
  EXPECT_EQ(CabSignalCode, 3) << "at segment " << start << ", signal " << NextSignalTitle;

  std::string error;
  ASSERT_TRUE(LoadScenario(route == 1 ? "demo_run.sc1" : "demo_run.sc2", error)) << error;
  ASSERT_EQ(RemovalTrafficCount, 1);
  const std::int32_t ahead = RemovalTrafficSegment[1];
  int first = 0, last = 0;
  DrivenSignalRange(first, last);
  // The signal whose section holds the start, and the next one.
  int next = 0;
  for (int k = first; k <= last && next == 0; ++k)
    for (int j = 1; j <= Signals[static_cast<std::size_t>(k)].ApproachCount; ++j)
      if (Signals[static_cast<std::size_t>(k)].ApproachSegments[static_cast<std::size_t>(j)] == start - 1) next = k;
  ASSERT_GT(next, 0);
  for (int k = next; k <= std::min(next + 1, last); ++k) {
    const TSvetofor& s = Signals[static_cast<std::size_t>(k)];
    for (int j = 1; j <= s.ApproachCount; ++j)
      EXPECT_NE(s.ApproachSegments[static_cast<std::size_t>(j)], ahead - 1)
          << "the scenario's train ahead stands in the section of signal " << s.Title;
  }
}
