// The route's station list (start_kilometers.dat) as the simulator reads it for either direction.
#include "sim/core/Stations.h"
#include "fuzz/support.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvfuzz::WriteFile("routes/f/start_kilometers.dat", orvfuzz::Text(data, size));
  for (const int route : {1, 2}) {
    Route = route;
    CurrentSegment = 50;
    LoadStationList("routes\\f\\start_kilometers.dat");
  }
  Route = 1;
  return 0;
}
