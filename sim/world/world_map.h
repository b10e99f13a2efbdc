#pragma once
// The route's object map: route1.map read into WorldObjects, the route's objects.ref, signal
// objects moved behind the others, and the segment flags the map's platforms, crossings and
// brake-test signs give the driven track.
#include <string>
#include <string_view>

// Reads routeFolder + "\route1.map" (two lines per object) into WorldObjects, then
// routeFolder + "\objects.ref" into ObjRefs, moves the "sig" objects behind the others and sets
// PlatformNear, CrossingNear and BrakeSignNear on the driven track. Called once at start-up with
// "routes\" + RoutePath, after the track and the traffic REF files. A missing file or a map
// field that is not a number returns false with Error naming the file and the line; the
// start-up cannot go on then.
[[nodiscard]] bool LoadWorldMap(std::string_view routeFolder, std::string& Error);
