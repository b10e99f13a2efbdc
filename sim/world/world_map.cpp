#include "sim/world/world_map.h"

#include <cmath>
#include <optional>
#include <utility>

#include "common/numtext.h"
#include "common/paths.h"
#include "common/textlines.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"
#include "sim/core/stop_request.h"
#include "sim/world/ref_files.h"
#include "sim/world/text_lines.h"
#include "sim/world/world_object.h"

namespace {

bool StartsWithSig(const std::string& name) {
  return name.size() >= 3 && name.compare(0, 3, "sig") == 0;
}

// Reads the object lines; false with Error naming the file and the line on a bad number.
bool ReadMapObjects(const std::string& file, std::string_view text, std::string& Error) {
  static constexpr const char* kFieldName[6] = {"X", "Y", "Z", "AngleX", "AngleY", "AngleZ"};
  std::vector<std::string_view> lines = orv::SplitLines(text);
  // Blank lines closing the file hold no object (an empty map saved with a line end).
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  WorldObjects.reserve(lines.size() / 2 + 1);
  const TRouteBounds bounds = RouteBounds();
  for (std::size_t n = 0; n < lines.size(); n += 2) {
    if (StopRequested()) {
      Error = file + ": the reading was ended by a signal to stop the program.";
      return false;
    }
    const std::string_view first = lines[n];
    const std::string_view tag = n + 1 < lines.size() ? lines[n + 1] : std::string_view{};
    std::int32_t index = 1;
    const std::string name = NextFieldEither(first, ',', ';', index);
    double values[6];
    for (int f = 0; f < 6; ++f) {
      const std::string field = NextFieldEither(first, ',', ';', index);
      const std::optional<double> v = orv::ParseDouble(field);
      if (!v || !std::isfinite(*v)) {
        Error = file + ", line " + std::to_string(n + 1) + ": field " + std::to_string(f + 2) + " (" + kFieldName[f] +
                ") is " + orv::QuotedForMessage(field) + ", not a number.";
        return false;
      }
      values[f] = *v;
    }
    // Positions are world coordinates: a number far beyond the route would carry everything drawn
    // near the object (and the camera that follows it) out of range.
    if (!bounds.PositionFits(values[0], values[1], values[2])) {
      Error = file + ", line " + std::to_string(n + 1) + ": the position " + orv::FormatDouble(values[0]) + ", " +
              orv::FormatDouble(values[1]) + ", " + orv::FormatDouble(values[2]) + " is beyond the route's extent of " +
              std::to_string(static_cast<long long>(bounds.Extent)) + " m around its track.";
      return false;
    }
    TWorldObject o;
    o.Name = std::string(world_text::Cut(name, WorldObjectNameMaxLength));
    o.X = values[0];
    o.Y = values[1];
    o.Z = values[2];
    o.AngleX = values[3];
    o.AngleY = values[4];
    o.AngleZ = values[5];
    o.Tag = std::string(world_text::Cut(tag, WorldObjectTagMaxLength));
    WorldObjects.push_back(std::move(o));
  }
  WorldObjectCount = static_cast<std::int32_t>(WorldObjects.size());
  return true;
}

// Each "sig" object is exchanged with the first non-"sig" object behind it, so the others keep
// their order and the "sig" objects end up last.
void MoveSignalObjectsToEnd() {
  const std::size_t n = WorldObjects.size();
  std::size_t searchFrom = 0;  // no non-"sig" object lies before this index beyond i
  for (std::size_t i = 0; i < n; ++i) {
    if (!StartsWithSig(WorldObjects[i].Name)) continue;
    // Objects between i and the last exchange partner are all "sig" objects, so the search may
    // start behind that partner; this keeps a long map linear.
    std::size_t j = std::max(i + 1, searchFrom);
    while (j < n && StartsWithSig(WorldObjects[j].Name)) ++j;
    if (j >= n) break;  // no other object behind: all the rest are "sig" objects
    std::swap(WorldObjects[i], WorldObjects[j]);
    searchFrom = j + 1;
  }
}

void SetSegmentFlags() {
  if (Route < 1 || Route > 2) return;
  std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(Route)];
  const std::int32_t count = std::min<std::int32_t>(TrackSegmentCount, static_cast<std::int32_t>(segs.size()) - 1);
  for (const TWorldObject& o : WorldObjects) {
    const bool platform = o.Name.find("platform") != std::string::npos;
    const bool crossing = o.Name.find("road_cross") != std::string::npos;
    const bool brakeSign = o.Name.find("znak_probaT") != std::string::npos;
    if (!platform && !crossing && !brakeSign) continue;
    for (std::int32_t j = 1; j <= count; ++j) {
      TTrackSegment& s = segs[static_cast<std::size_t>(j)];
      const double dx = std::fabs(double(s.X1) - o.X);
      const double dy = std::fabs(double(s.Y1) - o.Y);
      if (platform && dx < 100 && dy < 100) s.PlatformNear = 1;
      if (crossing && dx < 50 && dy < 50) s.CrossingNear = 1;
      if (brakeSign && dx < 50 && dy < 50) s.BrakeSignNear = 1;
    }
  }
}

}  // namespace

bool LoadWorldMap(std::string_view routeFolder, std::string& Error) {
  Error.clear();
  ClearWorldObjects();
  const std::string file = std::string(routeFolder) + "\\route1.map";
  const std::optional<std::string> data = orv::ReadWholeFile(file);
  if (!data) {
    Error = file + ": the object map cannot be opened.";
    return false;
  }
  if (!ReadMapObjects(file, *data, Error) || !LoadRefFile(routeFolder, "objects.ref", Error)) {
    // A half-read world is never used.
    ClearWorldObjects();
    return false;
  }
  MoveSignalObjectsToEnd();
  SetSegmentFlags();
  return true;
}
