#include "tools/demoworld/route_layout.h"

#include <cmath>
#include <numbers>

#include "common/numtext.h"

namespace demoworld::route {

int SegmentCount() {
  int n = 0;
  for (const Stretch& s : kStretches) n += s.segments;
  return n;
}

std::vector<Segment> BuildMainTrack(int track) {
  // The centre line of track 1 as chords of its curves; each chord points half a turn step
  // ahead, so the chords lie evenly on the arc.
  std::vector<Segment> segs(1);
  std::vector<double> dirs(1);
  Point p{0.0, 0.0, kStartHeight};
  double heading = 0.0;
  int number = 0;
  for (int k = 0; k < static_cast<int>(std::size(kStretches)); ++k) {
    const Stretch& st = kStretches[k];
    const double turn = st.radius != 0 ? kSegmentLength / st.radius : 0.0;
    for (int i = 0; i < st.segments; ++i) {
      const double dir = heading + turn / 2;
      Segment s;
      s.start = p;
      p.x += kSegmentLength * std::cos(dir);
      p.y += kSegmentLength * std::sin(dir);
      p.z += kSegmentLength * st.grade / 1000.0;
      s.end = p;
      s.radius = st.radius;
      s.electrification = st.electrification;
      s.coordinate = kStartCoordinate + number * static_cast<int>(kSegmentLength);
      s.speedLimit = st.speedLimit;
      s.stretch = k;
      segs.push_back(s);
      dirs.push_back(dir);
      heading += turn;
      ++number;
    }
  }
  if (track != 2) return segs;

  // Track 2: every joint moves to the left along the bisector of its two chords, far enough that
  // both chords keep the spacing.
  const int n = static_cast<int>(segs.size()) - 1;
  auto offset = [&](const Point& q, double before, double after) {
    const double mid = (before + after) / 2;
    const double d = kTrackSpacing / std::cos((after - before) / 2);
    return Point{q.x - d * std::sin(mid), q.y + d * std::cos(mid), q.z};
  };
  std::vector<Segment> out = segs;
  for (int i = 1; i <= n; ++i) {
    out[i].start = offset(segs[i].start, i > 1 ? dirs[i - 1] : dirs[i], dirs[i]);
    out[i].end = offset(segs[i].end, dirs[i], i < n ? dirs[i + 1] : dirs[i]);
  }
  return out;
}

std::string TrackFileText(int track) {
  const std::vector<Segment> segs = BuildMainTrack(track);
  const int n = static_cast<int>(segs.size()) - 1;
  auto num = [](double v) { return orv::FormatFixed(v, 3); };
  std::string text;
  for (int i = 1; i <= n; ++i) {
    const Segment& s = segs[i];
    text += num(s.start.x) + "," + num(s.start.y) + "," + num(s.start.z) + "," + num(s.end.x) + "," + num(s.end.y) +
            "," + num(s.end.z) + "," + std::to_string(i == 1 ? -1 : i - 1) + "," + std::to_string(i == n ? -2 : i + 1) +
            "," + std::to_string(s.radius) + "," + std::to_string(s.electrification) + "," +
            std::to_string(s.coordinate) + ",;\n";
  }
  return text;
}

std::string SpeedFileText(int track) {
  // Route 1 meets the stretches upward, route 2 downward: each file lists them in the order its
  // train meets them. Track 1 lists its curves from their far end, so each file holds ranges
  // written both ways.
  std::string text = "; Demo line, track " + std::to_string(track) +
                     ": first segment, last segment, limit in km/h, note (TAB-separated)\n";
  text += "1\t" + std::to_string(SegmentCount()) + "\t" + std::to_string(kLineSpeed) + "\tline speed\n";
  struct Range {
    int first, last, limit;
    bool curve;
    const char* note;
  };
  std::vector<Range> ranges;
  int first = 1;
  for (const Stretch& st : kStretches) {
    const int last = first + st.segments - 1;
    if (st.speedLimit < kLineSpeed) ranges.push_back({first, last, st.speedLimit, st.radius != 0, st.note});
    first = last + 1;
  }
  auto line = [](int a, int b, int limit, const char* note) {
    return std::to_string(a) + "\t" + std::to_string(b) + "\t" + std::to_string(limit) + "\t" + note + "\n";
  };
  if (track == 1) {
    for (const Range& r : ranges) {
      text += r.curve ? line(r.last, r.first, r.limit, r.note) : line(r.first, r.last, r.limit, r.note);
    }
  } else {
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) text += line(it->last, it->first, it->limit, it->note);
  }
  return text;
}

std::string StationFileText() {
  // Station lines only: the launcher lists every line of the file as a station.
  std::string text;
  for (const Station& s : kStations) {
    text += std::string(s.name) + " " + std::to_string(StopSegment(s, 1)) + " " + std::to_string(StopSegment(s, 2)) +
            " " + s.otherName + "\n";
  }
  return text;
}

}  // namespace demoworld::route
