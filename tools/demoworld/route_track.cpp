// The demo line's track files, speed limits and station list (routes/demo).
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/route_layout.h"

DEMOWORLD_STEP(10, RouteTrack) {
  namespace r = demoworld::route;
  out.Text("routes/demo/route1.trk", r::TrackFileText(1));
  out.Text("routes/demo/route2.trk", r::TrackFileText(2));
  out.Text("routes/demo/speeds1.dat", r::SpeedFileText(1));
  out.Text("routes/demo/speeds2.dat", r::SpeedFileText(2));
  out.Text("routes/demo/start_kilometers.dat", r::StationFileText());
}
