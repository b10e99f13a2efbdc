#pragma once
// Models and pictures of the demo route's lineside objects. Every model stands on z = 0 at its
// origin; +y runs along the track in route 1's direction of travel and +x to its right, the way
// the world drawing turns an object placed with the heading 90 - track heading.
#include <string>
#include <vector>

#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/picture.h"

namespace demoworld::world {

// One object kind of the route: its REF name, model and pictures. Files go to
// routes/demo/models/<file>.dmd and routes/demo/textures/<file>.<ext>; the optional variants are
// <file>_lod3.dmd, <file>_snow.<ext> and a night picture <file>_night.<ext>.
struct ObjectKind {
  std::vector<std::string> refNames;  // REF names sharing this model and picture
  std::string file;                   // file stem
  bool smooth = false;                // the REF entry stands in a "[smooth]" section
  DmdModel model;
  std::vector<DmdModel> lod;  // zero or one low-detail model
  Picture day{1, 1};
  std::vector<Picture> snow;   // zero or one winter picture
  std::vector<Picture> night;  // zero or one night picture
  bool tga = false;            // pictures as TGA, else BMP
};

// The permanent way of one 25 m segment of both main tracks, ground included.
ObjectKind TrackBed();

// All kinds, in the order of the REF file.
std::vector<ObjectKind> ObjectKinds();

}  // namespace demoworld::world
