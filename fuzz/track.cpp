// The route's track files and the driven track's speed limits. Parts: route1.trk, route2.trk
// (the first again when missing), speeds1.dat.
#include "sim/core/Track.h"
#include "fuzz/support.h"
#include "sim/core/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  return 0;
}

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
  // Everything is placed through the walker: a walk either way from the middle of the route.
  double x = TrackSegments[1][1].X1, y = TrackSegments[1][1].Y1, z = TrackSegments[1][1].Z1, h = 0, p = 0;
  std::int32_t segment = 1;
  MoveAlongTrack(x, y, z, 500.0, h, p, segment, 1);
  MoveAlongTrack(x, y, z, -800.0, h, p, segment, 2);
  (void)RouteBounds();
  return 0;
}
