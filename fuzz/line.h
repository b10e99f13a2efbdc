#pragma once
// A small route for the targets whose files lie on a track (signals, world map, scenario): forty
// segments of 25 m on each main track with curves, grades and an electrification change, loaded
// through the track reader itself; RestoreLine() puts it back as read before each input, since a
// scenario's branch tracks and restrictions change it.
#include <array>
#include <string>
#include <vector>

#include "common/paths.h"
#include "fuzz/support.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"

namespace orvfuzz {

inline std::array<std::vector<TTrackSegment>, 4>& PristineLine() {
  static std::array<std::vector<TTrackSegment>, 4> line;
  return line;
}

inline void LoadLine() {
  UseWorkFolder();
  std::string track;
  double x = 0, y = 0, z = 0;
  for (int i = 1; i <= 40; ++i) {
    const double nx = x + 25.0, ny = y + (i > 20 ? 2.0 : 0.0), nz = z + (i % 7 == 0 ? 0.3 : 0.0);
    track += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "," + std::to_string(nx) + "," +
             std::to_string(ny) + "," + std::to_string(nz) + "," + std::to_string(i == 1 ? -1 : i - 1) + "," +
             std::to_string(i == 40 ? -2 : i + 1) + "," + (i % 9 == 0 ? "-750" : "0") + "," + (i < 25 ? "25" : "3") +
             "," + std::to_string(1000 + 25 * (i - 1)) + ",;\r\n";
    x = nx, y = ny, z = nz;
  }
  WriteFile("routes/f/route1.trk", track);
  WriteFile("routes/f/route2.trk", track);
  WriteFile("routes/f/speeds1.dat", "1\t39\t80\r\n");
  Route = 1;
  RoutePath = "f";
  std::string error;
  if (!LoadTrack("routes\\f", error)) __builtin_trap();  // the fixture itself must load
  PristineLine() = TrackSegments;
}

inline void RestoreLine() {
  TrackSegments = PristineLine();
  TrackSegmentCount = static_cast<std::int32_t>(TrackSegments[1].size()) - 1;
  CurrentSegment = 5;
}

}  // namespace orvfuzz
