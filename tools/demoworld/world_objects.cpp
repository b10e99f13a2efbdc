// The demo route's lineside world: routes/demo/route1.map with the objects along the whole line,
// routes/demo/objects.ref naming their models and pictures, and those files (models/, textures/).
//
// Objects are placed by their distance along track 1 and their offset to its right (track 2 lies
// 4.1 m to the left). Stations get platforms on both outer sides, a building, lamps, a clock and a
// turnout; villages stand around them; the electrified stretches carry masts and a wire span per
// track between each pair; kilometre posts stand at every full kilometre; woods of pines, birches
// and bushes line the open stretches; a level crossing with its road crosses the line between
// Ozernaya and Zarechye; far hills stand beyond the woods.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/route_layout.h"
#include "tools/demoworld/world_models.h"

namespace demoworld::world {
namespace {

namespace r = demoworld::route;

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kPlatformEdge = 1.75;  // from the track centre to the platform edge
constexpr double kMastOffset = 3.3;     // from the track centre to a catenary mast
constexpr double kSpan = 50.0;          // between catenary masts

struct TrackPoint {
  double x, y, z;
  double heading;  // radians, from +x toward +y
  const r::Segment* segment;
};

class Line {
 public:
  Line() : segs_(r::BuildMainTrack(1)) {}
  double Length() const { return r::kSegmentLength * (static_cast<double>(segs_.size()) - 1); }
  // Segment number n starts at this distance.
  static double At(int segment) { return r::kSegmentLength * (segment - 1); }

  TrackPoint Point(double s) const {
    const int n = static_cast<int>(segs_.size()) - 1;
    int i = static_cast<int>(std::floor(s / r::kSegmentLength)) + 1;
    i = i < 1 ? 1 : i > n ? n : i;
    const r::Segment& g = segs_[static_cast<std::size_t>(i)];
    const double t = (s - At(i)) / r::kSegmentLength;
    return {g.start.x + t * (g.end.x - g.start.x), g.start.y + t * (g.end.y - g.start.y),
            g.start.z + t * (g.end.z - g.start.z), std::atan2(g.end.y - g.start.y, g.end.x - g.start.x), &g};
  }

 private:
  std::vector<r::Segment> segs_;
};

// A tiny deterministic generator: the same world on every build.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  double Uniform(double lo, double hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }
  int Below(int n) { return static_cast<int>(Uniform(0, n)) % n; }

 private:
  std::uint32_t state_;
};

class MapWriter {
 public:
  explicit MapWriter(const Line& line) : line_(line) {}

  // An object at distance s along track 1, `right` metres to its right, `up` above the track;
  // turned so its +y runs along the track and its +x points to the right (`mirror`: to the left),
  // plus `turn` degrees clockwise seen from above.
  void Place(const std::string& name, double s, double right, double up, bool mirror, const std::string& tag = "",
             double turn = 0) {
    const TrackPoint p = line_.Point(s);
    const double x = p.x + std::sin(p.heading) * right;
    const double y = p.y - std::cos(p.heading) * right;
    const double angle = 90.0 - p.heading * kRadToDeg + (mirror ? 180.0 : 0.0) + turn;
    Add(name, x, y, p.z + up, angle, tag);
  }
  // angleX tilts the object's +y up (negative) or down (positive), as the track's gradient.
  void Add(const std::string& name, double x, double y, double z, double angleZ, const std::string& tag = "",
           double angleX = 0) {
    auto n = [](double v) { return orv::FormatFixed(v, 2); };
    text_ += name + "," + n(x) + "," + n(y) + "," + n(z) + "," + n(angleX) + ",0," + n(std::remainder(angleZ, 360.0)) +
             "\n" + tag + "\n";
    ++count_;
  }
  const std::string& Text() const { return text_; }
  int Count() const { return count_; }

 private:
  const Line& line_;
  std::string text_;
  int count_ = 0;
};

bool NearStation(double s, double margin) {
  for (const r::Station& st : r::kStations) {
    if (s > Line::At(st.firstSegment) - margin && s < Line::At(st.lastSegment + 1) + margin) return true;
  }
  return false;
}

// Distance along the line of the level crossing: on the straight after the R 1000 curve beyond
// Ozernaya, halfway between two masts and clear of the kilometre posts.
double CrossingDistance() {
  int segment = 1;
  for (int k = 0; k < 14; ++k) segment += r::kStretches[k].segments;
  double s = Line::At(segment + 14);
  if (std::fmod(s, kSpan) != 0) s += r::kSegmentLength;
  return s;
}

void Stations(MapWriter& map, Dice& dice) {
  int index = 0;
  for (const r::Station& st : r::kStations) {
    const double a = Line::At(st.firstSegment), b = Line::At(st.lastSegment + 1), mid = (a + b) / 2;
    for (int n = st.firstSegment; n <= st.lastSegment; ++n) {
      const double s = Line::At(n) + r::kSegmentLength / 2;
      map.Place("platform", s, kPlatformEdge, -0.05, false);
      map.Place("platform", s, -(r::kTrackSpacing + kPlatformEdge), -0.05, true);
    }
    for (double s = a + 10; s < b; s += 50) {
      map.Place("light", s, kPlatformEdge + 4.2, 1.05, false, "60");
      map.Place("light", s, -(r::kTrackSpacing + kPlatformEdge + 4.2), 1.05, true, "60");
    }
    map.Place("vokzal", mid, kPlatformEdge + 6.5, 0, false);
    if (index < 2) map.Place("time_platform", mid + 30, kPlatformEdge + 3.0, 1.05 + 3.2, false, "W07s");
    // The turnout to a short siding on the right before the platform; the halt has none.
    if (index != 2) map.Place("x100_r", a - 8 * r::kSegmentLength, 0, 0, false);
    // The village around the station: houses on both sides, set back from the line.
    for (int h = 0; h < 10; ++h) {
      const double s = mid + dice.Uniform(-320, 320);
      const bool left = h % 2 == 1;
      const double off = dice.Uniform(28, 75);
      const std::string kind = dice.Below(2) == 0 ? "house1" : "house2";
      map.Place(kind, s, left ? -(r::kTrackSpacing + off) : off, -0.2, left, "", dice.Uniform(-8, 8));
      if (dice.Below(2) == 0) map.Place("v_birch", s + dice.Uniform(8, 14), left ? -(off + 12) : off + 8, -0.2, false);
    }
    ++index;
  }
}

void Catenary(MapWriter& map, const Line& line) {
  auto electrified = [&](double s) {
    return s >= 0 && s <= line.Length() && line.Point(s).segment->electrification != 0;
  };
  for (double s = r::kSegmentLength; s + kSpan < line.Length(); s += kSpan) {
    if (!electrified(s)) continue;
    map.Place("opora", s, kMastOffset, -0.1, false);
    map.Place("opora", s, -(r::kTrackSpacing + kMastOffset), -0.1, true);
    if (!electrified(s + kSpan)) continue;
    // A span from this mast to the next, over each track along the chord between them.
    for (const double right : {0.0, -r::kTrackSpacing}) {
      const TrackPoint p = line.Point(s), q = line.Point(s + kSpan);
      const double px = p.x + std::sin(p.heading) * right, py = p.y - std::cos(p.heading) * right;
      const double qx = q.x + std::sin(q.heading) * right, qy = q.y - std::cos(q.heading) * right;
      const double heading = std::atan2(qy - py, qx - px) * kRadToDeg;
      map.Add(right == 0.0 ? "wire_r" : "wire_l", px, py, p.z, 90.0 - heading);
    }
  }
}

// One track-bed piece on every segment of track 1, pitched with the segment so the rails meet.
void TrackBeds(MapWriter& map, const Line& line) {
  for (double s = 0; s + 1 < line.Length(); s += r::kSegmentLength) {
    const TrackPoint p = line.Point(s + 0.5 * r::kSegmentLength);
    const r::Segment& g = *p.segment;
    const double rise = g.end.z - g.start.z;
    const double pitch = -std::atan2(rise, r::kSegmentLength) * kRadToDeg;
    map.Add("ptrac", g.start.x, g.start.y, g.start.z, 90.0 - p.heading * kRadToDeg, "", pitch);
  }
}

void KilometrePosts(MapWriter& map, const Line& line) {
  for (double s = 0; s <= line.Length(); s += r::kSegmentLength) {
    const int coordinate = r::kStartCoordinate + static_cast<int>(std::lround(s));
    if (coordinate % 1000 != 0) continue;
    map.Place("stolbik", s, 3.0, -0.1, false, std::to_string(coordinate / 1000));
  }
}

void LevelCrossing(MapWriter& map) {
  const double s = CrossingDistance();
  map.Place("road_cross", s, 0, -0.15, false);
  // The road leaves the crossing on both sides, square to the line.
  for (int k = 0; k < 4; ++k) {
    map.Place("doroga", s, 5.5 + 50.0 * k, -0.2, false, "", 90);
    map.Place("doroga", s, -9.5 - 50.0 * k, -0.2, false, "", -90);
  }
}

void Woods(MapWriter& map, const Line& line, Dice& dice) {
  const double crossing = CrossingDistance();
  for (double s = 30; s < line.Length() - 30; s += 40) {
    if (NearStation(s, 150) || std::fabs(s - crossing) < 70) continue;
    // Pine woods on the grades, birch groves and bushes on the level.
    const bool hilly = r::kStretches[line.Point(s).segment->stretch].grade != 0.0;
    for (const bool left : {false, true}) {
      if (dice.Uniform(0, 1) < 0.35) continue;  // open fields between the groves
      const int trees = 3 + dice.Below(6);
      const double centre = dice.Uniform(18, 55);
      for (int t = 0; t < trees; ++t) {
        const double off = centre + dice.Uniform(-6, 12);
        const double along = s + dice.Uniform(-18, 18);
        const int pick = dice.Below(10);
        const char* kind = hilly ? (pick < 7   ? "v_pine"
                                    : pick < 9 ? "v_birch"
                                               : "v_bush")
                                 : (pick < 3   ? "v_pine"
                                    : pick < 7 ? "v_birch"
                                               : "v_bush");
        map.Place(kind, along, left ? -(r::kTrackSpacing + off) : off, -0.4, false, "", dice.Uniform(0, 360));
      }
    }
  }
}

void Hills(MapWriter& map, const Line& line, Dice& dice) {
  bool left = false;
  for (double s = 400; s < line.Length(); s += dice.Uniform(1100, 1700)) {
    const double off = dice.Uniform(850, 1300);
    map.Place("big_hill", s, left ? -off : off, -12, false, "", dice.Uniform(0, 360));
    left = !left;
  }
}

// The fields behind the line's start and beyond its end, each reaching away from the track bed's
// last piece.
void FieldsPastTheEnds(MapWriter& map, const Line& line) {
  map.Place("big_field", 0, 0, 0, false);
  map.Place("big_field", line.Length(), 0, 0, true);
}

std::string RefFileText(const std::vector<ObjectKind>& kinds) {
  std::string text =
      "; Lineside objects of the demo route: name, model, day picture, night picture.\n"
      "; Trees and hills are mipmapped when the settings allow it.\n";
  bool smooth = false, mipmap = false;
  for (const ObjectKind& k : kinds) {
    const bool wantMipmap = k.file.rfind("v_", 0) == 0 || k.file.rfind("big_", 0) == 0;
    if (k.smooth != smooth) text += k.smooth ? "[smooth]\n" : "[not_smooth]\n";
    if (wantMipmap != mipmap) text += wantMipmap ? "[mipmap]\n" : "[not_mipmap]\n";
    smooth = k.smooth;
    mipmap = wantMipmap;
    const std::string ext = k.tga ? ".tga" : ".bmp";
    for (const std::string& name : k.refNames) {
      text += name + "\tmodels\\" + k.file + ".dmd\ttextures\\" + k.file + ext;
      if (!k.night.empty()) text += "\ttextures\\" + k.file + "_night" + ext;
      text += "\n";
    }
  }
  return text;
}

std::string PictureBytes(const Picture& p, bool tga) {
  return tga ? p.Tga() : p.Bmp();
}

}  // namespace
}  // namespace demoworld::world

DEMOWORLD_STEP(30, WorldObjects) {
  using namespace demoworld::world;
  const std::vector<ObjectKind> kinds = ObjectKinds();
  for (const ObjectKind& k : kinds) {
    const std::string ext = k.tga ? ".tga" : ".bmp";
    out.Text("routes/demo/models/" + k.file + ".dmd", demoworld::WriteDmd(k.model));
    for (const auto& lod : k.lod) out.Text("routes/demo/models/" + k.file + "_lod3.dmd", demoworld::WriteDmd(lod));
    out.Bytes("routes/demo/textures/" + k.file + ext, PictureBytes(k.day, k.tga));
    for (const auto& p : k.snow) out.Bytes("routes/demo/textures/" + k.file + "_snow" + ext, PictureBytes(p, k.tga));
    for (const auto& p : k.night) out.Bytes("routes/demo/textures/" + k.file + "_night" + ext, PictureBytes(p, k.tga));
  }
  out.Text("routes/demo/objects.ref", RefFileText(kinds));

  const Line line;
  Dice dice(20261217);
  MapWriter map(line);
  // The "sig" objects of the signals come from their own files; everything here is lineside.
  TrackBeds(map, line);
  Stations(map, dice);
  LevelCrossing(map);
  KilometrePosts(map, line);
  Catenary(map, line);
  Woods(map, line, dice);
  Hills(map, line, dice);
  FieldsPastTheEnds(map, line);
  out.Text("routes/demo/route1.map", map.Text());
}
