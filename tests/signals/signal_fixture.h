/*
 * Keeps the program's global track, signal and scenario tables under the control of the tests.
 * Line resets them around each test, a derived fixture then builds the track, and Load reads
 * signal files from a temporary folder. The track has to exist before Load or a scenario is run.
 */
#pragma once
// A small straight double-track line for the signal, scenario and origin tests: segments of
// 10 m along +x (track 2 four metres to the left), and a clean state around each test.
#include <gtest/gtest.h>

#include <string>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/event_table.h"
#include "sim/world/object_placing.h"
#include "sim/world/ref_files.h"
#include "sim/world/scenario.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_object.h"
#include "tests/support/tempdir.h"

namespace sigtest {

// The coordinate step in BuildStraightLine is a separate 10 and has to change along with this.
inline constexpr double kSegLen = 10.0;

// Lists are counted from 1, so each has count + 1 entries and entry 0 stays default. List 3 gets
// the same geometry as track 1. Links of -1 and -2 mark the two ends of the line.
inline void BuildStraightLine(int count, double x0 = 0.0) {
  TrackSegmentCount = count;
  for (int t = 1; t <= 3; ++t) {
    auto& v = TrackSegments[static_cast<std::size_t>(t)];
    v.assign(static_cast<std::size_t>(count) + 1, TTrackSegment{});
    const double y = t == 2 ? 4.0 : 0.0;
    for (int i = 1; i <= count; ++i) {
      TTrackSegment& s = v[static_cast<std::size_t>(i)];
      s.X1 = static_cast<float>(x0 + (i - 1) * kSegLen);
      s.X2 = static_cast<float>(x0 + i * kSegLen);
      s.Y1 = s.Y2 = static_cast<float>(y);
      s.NextLink = i == count ? -2 : i + 1;
      s.PrevLink = i == 1 ? -1 : i - 1;
      s.Length2D = s.Length3D = static_cast<float>(kSegLen);
      // Computed from the end points, so these must be set first.
      s.Heading = CalcSegmentHeading(s);
      // Segment 30 gets 1000 + 29 * 10 = 1290.
      s.Coordinate = 1000 + (i - 1) * 10;
    }
  }
}

// Empties the track too, so a line must be built after this call.
inline void ResetAll() {
  for (auto& t : TrackSegments) t.clear();
  TrackSegmentCount = 0;
  SignalCount = 0;
  Track1SignalCount = 0;
  for (auto& s : Signals) s = TSvetofor{};
  ResetCabTables();
  FillEventTable();
  MissingFileCount = 0;
  for (auto& m : MissingFiles) m.clear();
  Route = 1;
  RouteDirection = 1;
  CurrentSegment = 0;
  ObstacleSegment = 0;
  ObstacleX = ObstacleY = 0;
  ClearWorldObjects();
  ClearRefTables();
  CabSignalCode = 0;
  RailJointsOn = 0;
  TrafficTrain = TTrainConsist{};
  SecondTrain = TTrainConsist{};
  LocoSections[1] = TLocoSection{};
  ClearScenario();
  Stations.clear();
  StationCount = 0;
}

inline bool ErrorListHas(std::string_view part) {
  for (int i = 1; i <= MissingFileCount; ++i)
    if (MissingFiles[static_cast<std::size_t>(i)].find(part) != std::string::npos) return true;
  return false;
}

class Line : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  // Writes routes\t\svetofor1.dat and svetofor2.dat and loads them.
  bool Load(const std::string& file1, const std::string& file2, std::string* error = nullptr) {
    dir_.Write("routes/t/svetofor1.dat", file1);
    dir_.Write("routes/t/svetofor2.dat", file2);
    std::string e;
    const bool ok = LoadSignals("routes\\t", e);
    if (error) *error = e;
    return ok;
  }

  // Must be declared before cwd_, which is built from its path and destroyed ahead of it.
  orvtest::TempDir dir_;
  orvtest::ScopedCwd cwd_{dir_.Path()};
};

}  // namespace sigtest
