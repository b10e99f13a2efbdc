// The track walker on the demo line: one position driven along the line, and a train of cars
// placed one behind the other as the train placement does every tick.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"
#include "tools/demoworld/route_layout.h"

namespace {

// Writes the demo line into a temporary folder and loads it once for all benchmarks.
bool LoadDemoLine() {
  static const bool loaded = [] {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("orv-track-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "routes" / "demo");
    auto write = [&](const char* name, const std::string& text) {
      std::ofstream(root / "routes" / "demo" / name, std::ios::binary) << text;
    };
    namespace r = demoworld::route;
    write("route1.trk", r::TrackFileText(1));
    write("route2.trk", r::TrackFileText(2));
    write("speeds1.dat", r::SpeedFileText(1));
    Route = 1;
    std::string error;
    const bool ok = LoadTrack((root / "routes" / "demo").string(), error);
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    std::error_code ec;
    fs::remove_all(root, ec);
    return ok;
  }();
  return loaded;
}

struct Position {
  double x, y, z;
  std::int32_t seg;
};

Position StartOf(std::int8_t track, std::int32_t seg) {
  const TTrackSegment& s = TrackSegments[track][seg];
  return {s.X1, s.Y1, s.Z1, seg};
}

// A locomotive driven along track 1 at the distance of one process tick (about 140 km/h).
void BM_DriveAlongDemoLine(benchmark::State& state) {
  if (!LoadDemoLine()) return state.SkipWithError("demo line did not load");
  const double step = state.range(0) / 1000.0;
  Position p = StartOf(1, 1);
  double heading = 0, pitch = 0;
  for (auto _ : state) {
    MoveAlongTrack(p.x, p.y, p.z, step, heading, pitch, p.seg, 1);
    if (p.seg == TrackSegmentCount) p = StartOf(1, 1);  // round again
    benchmark::DoNotOptimize(heading);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DriveAlongDemoLine)->Arg(1000)->Arg(25000)->Arg(250000);

// Placing a 60-car train behind the locomotive: each car one car length behind the previous.
void BM_PlaceTrainBehindLocomotive(benchmark::State& state) {
  if (!LoadDemoLine()) return state.SkipWithError("demo line did not load");
  const int cars = static_cast<int>(state.range(0));
  const Position loco = StartOf(2, 200);
  double heading = 0, pitch = 0;
  for (auto _ : state) {
    Position p = loco;
    for (int i = 0; i < cars; ++i) {
      MoveAlongTrack(p.x, p.y, p.z, 14.0, heading, pitch, p.seg, 2);
      benchmark::DoNotOptimize(p.x);
    }
  }
  state.SetItemsProcessed(state.iterations() * cars);
}
BENCHMARK(BM_PlaceTrainBehindLocomotive)->Arg(60);

}  // namespace
