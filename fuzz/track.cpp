// The route's track files and the driven track's speed limits, and the walks over them: the
// walker either way from each segment and the signal placement's walk from the origin to a signal
// at each track's far end. Parts: route1.trk, route2.trk (the first again when missing), speeds1.dat.
#include <algorithm>
#include <cmath>

#include "fuzz/support.h"
#include "sim/core/Track.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/world/signals.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  return 0;
}

namespace {

// Every joint the walker crosses was counted by it: a walk past its bound is a hang mended.
void Walk(double& x, double& y, double& z, double distance, std::int32_t& segment, std::int8_t track) {
  double heading = 0, pitch = 0;
  const TTrackWalk walk = MoveAlongTrack(x, y, z, distance, heading, pitch, segment, track);
  if (walk.SegmentSteps > 2 * TrackSegmentCount || segment < 1 || segment > TrackSegmentCount) __builtin_trap();
}

// The total horizontal length of a track. A walk in 5 m steps over a line far longer than any real
// one is slow, not wrong (the placement bounds it by the track's length), so the fuzzer spends no
// time on it.
double TrackLength(int track) {
  double length = 0;
  for (std::size_t i = 1; i < TrackSegments[track].size(); ++i) length += TrackSegments[track][i].Length2D;
  return length;
}
constexpr double kLongestPlacedTrack = 1.0e6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = orvfuzz::Parts(data, size, 3);
  orvfuzz::WriteFile("routes/f/route1.trk", parts[0]);
  orvfuzz::WriteFile("routes/f/route2.trk", parts.size() > 1 ? parts[1] : parts[0]);
  if (parts.size() > 2)
    orvfuzz::WriteFile("routes/f/speeds1.dat", parts[2]);
  else
    orvfuzz::RemoveFile("routes/f/speeds1.dat");
  Route = 1;
  KlubInstalled = 1;  // its 3 km/h on top of every limit read
  std::string error;
  if (!LoadTrack("routes\\f", error) || TrackSegmentCount < 1) return 0;
  // Everything is placed through the walker: walks either way from the first segments' starts,
  // with the distances the callers use (a car, a train, the safety device's look-ahead).
  const std::int32_t from = std::min<std::int32_t>(TrackSegmentCount, 32);
  for (std::int8_t track = 1; track <= 3; ++track) {
    for (std::int32_t s = 1; s <= from; ++s) {
      for (const double d : {5.0, -10.0, 500.0, -800.0}) {
        const TTrackSegment& g = TrackSegments[track][static_cast<std::size_t>(s)];
        double x = g.X1, y = g.Y1, z = g.Z1;
        std::int32_t segment = s;
        Walk(x, y, z, d, segment, track);
      }
    }
  }
  // The signal placement: from the origin on segment 1 toward a signal on the last segment of
  // track 1, then back along track 2 to its first segment.
  if (TrackLength(1) <= kLongestPlacedTrack && TrackLength(2) <= kLongestPlacedTrack) {
    orvfuzz::WriteFile("routes/f/svetofor1.dat", std::to_string(TrackSegmentCount) + "\tab_line\t1\tN\r\n");
    orvfuzz::WriteFile("routes/f/svetofor2.dat", "1\tab_line\t2\tN\r\n");
    MissingFileCount = 0;
    (void)LoadSignals("routes\\f", error);
  }
  (void)RouteBounds();
  (void)TakeWalkStopReport();
  return 0;
}
