#include "sim/core/Track.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <tuple>

#include "common/numtext.h"
#include "common/paths.h"
#include "common/textlines.h"
#include "sim/core/settings.h"
#include "sim/core/stop_request.h"

std::array<std::vector<TTrackSegment>, 4> TrackSegments;
std::int32_t TrackSegmentCount = 0;
std::int32_t CurrentSegment = 1;  // 1 at process start, before the start position is set
std::uint8_t KlubInstalled = 0;

namespace {

// The first walk that was stopped: track in the high half, segment in the low half; 0 while none
// was. One atomic, so both threads' walks may note it without a lock and without allocating.
std::atomic<std::uint64_t> FirstWalkStop{0};

void NoteWalkStopped(std::int8_t track, std::int32_t segment) {
  const std::uint64_t note = (std::uint64_t(std::uint8_t(track)) << 32) | std::uint32_t(segment);
  std::uint64_t none = 0;
  FirstWalkStop.compare_exchange_strong(none, note, std::memory_order_relaxed);
}

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;
// No line is faster than this; a limit beyond it is a damaged file, not a limit.
constexpr std::int32_t kMaxSpeedLimitKmh = 400;
// A walk's rest at or below this is dropped after a crossing.
constexpr double kWalkerRestEpsilon = 0.0001;

// Heading of a direction in degrees, 0 up to below 360, measured from +x toward +y.
double DirectionHeading(double dx, double dy) {
  const double l = std::sqrt(dx * dx + dy * dy);
  if (!(l > 0.0)) return 0.0;  // a point has no direction
  const double a = std::acos(std::min(1.0, std::fabs(dx) / l)) * kRadToDeg;
  if (dx >= 0.0 && dy >= 0.0) return a;
  if (dx < 0.0 && dy >= 0.0) return 180.0 - a;
  if (dx < 0.0) return 180.0 + a;
  return 360.0 - a;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const auto v = orv::ParseInt(TrimBlanks(text));
  if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*v);
}

// A coordinate must be a finite number that fits a 32-bit float.
std::optional<float> ParseCoordinate(std::string_view text) {
  const auto v = orv::ParseDouble(text);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > FLT_MAX) return std::nullopt;
  return static_cast<float>(*v);
}

std::string At(std::string_view file, std::size_t line) {
  return std::string(file) + ", line " + std::to_string(line) + ": ";
}

void ComputeDerived(TTrackSegment& s) {
  const double dx = double(s.X2) - s.X1, dy = double(s.Y2) - s.Y1, dz = double(s.Z2) - s.Z1;
  const double l2 = std::sqrt(dx * dx + dy * dy);
  // Between coordinates near the ends of the float range a length may exceed it: it is infinite then.
  const auto length = [](double l) {
    return l > FLT_MAX ? std::numeric_limits<float>::infinity() : static_cast<float>(l);
  };
  s.Length2D = length(l2);
  s.Length3D = length(std::sqrt(l2 * l2 + dz * dz));
  s.Heading = CalcSegmentHeading(s);
}

// Reads one track file into `segs` (element 0 plus one element per line). Field meanings:
// 1-3 start x, y, z; 4-6 end x, y, z; 7 PrevLink; 8 NextLink; 9 code; 10 electrification;
// 11 route coordinate (may be empty); 12 unused. Fields end at "," or ";".
bool ReadTrackFile(const std::string& file, std::vector<TTrackSegment>& segs, std::string& error) {
  segs.assign(1, TTrackSegment{});
  const std::optional<std::string> data = orv::ReadWholeFile(file);
  if (!data) {
    error = file + ": the track file cannot be opened.";
    return false;
  }
  const std::vector<std::string_view> lines = orv::SplitLines(*data);
  if (lines.empty()) {
    error = file + ": the track file holds no segments.";
    return false;
  }
  segs.reserve(lines.size() + 1);
  static constexpr const char* kCoordName[6] = {"start x", "start y", "start z", "end x", "end y", "end z"};
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    if (StopRequested()) {
      error = file + ": the reading was ended by a signal to stop the program.";
      return false;
    }
    const std::string_view line = lines[n - 1];
    if (TrimBlanks(line).empty()) {
      error = At(file, n) + "the line is empty; every line must describe one segment.";
      return false;
    }
    std::string f[12];
    std::int32_t index = 1;
    for (auto& field : f) field = NextFieldEither(line, ',', ';', index);

    TTrackSegment s;
    float* coords[6] = {&s.X1, &s.Y1, &s.Z1, &s.X2, &s.Y2, &s.Z2};
    for (int i = 0; i < 6; ++i) {
      const auto v = ParseCoordinate(f[i]);
      if (!v) {
        error = At(file, n) + "field " + std::to_string(i + 1) + " (" + kCoordName[i] + ") is " +
                orv::QuotedForMessage(f[i]) + ", not a number.";
        return false;
      }
      *coords[i] = *v;
    }
    const auto prev = ParseInt32(f[6]);
    const auto next = ParseInt32(f[7]);
    const auto electr = ParseInt32(f[9]);
    if (!prev || !next || !electr) {
      const int bad = !prev ? 7 : !next ? 8 : 10;
      error = At(file, n) + "field " + std::to_string(bad) + " is " + orv::QuotedForMessage(f[bad - 1]) +
              ", not a whole number.";
      return false;
    }
    s.PrevLink = *prev;
    s.NextLink = *next;
    s.Code = f[8].substr(0, TrackCodeMaxLength);
    // Only the listed codes mean a supply; anything outside a byte means none rather than a wrapped value.
    s.Electrification = (*electr >= 0 && *electr <= 255) ? static_cast<std::uint8_t>(*electr) : 0;
    if (!f[10].empty()) s.Coordinate = StrToIntVal(f[10]);
    ComputeDerived(s);
    if (!(s.Length2D > 0.0f)) {
      error = At(file, n) + "the segment has no horizontal length (its start and end points coincide in x and y).";
      return false;
    }
    segs.push_back(std::move(s));
  }
  // Links are checked once the count is known: the walker follows them without further checks.
  const auto count = static_cast<std::int32_t>(segs.size() - 1);
  for (std::int32_t n = 1; n <= count; ++n) {
    const TTrackSegment& s = segs[n];
    if (s.PrevLink != -1 && (s.PrevLink < 1 || s.PrevLink > count)) {
      error = At(file, n) + "field 7 (preceding segment) is " + std::to_string(s.PrevLink) +
              "; it must be -1 (none) or a segment number from 1 to " + std::to_string(count) + ".";
      return false;
    }
    if (s.NextLink != -2 && (s.NextLink < 1 || s.NextLink > count)) {
      error = At(file, n) + "field 8 (following segment) is " + std::to_string(s.NextLink) +
              "; it must be -2 (none) or a segment number from 1 to " + std::to_string(count) + ".";
      return false;
    }
  }
  return true;
}

// Speed file: TAB-separated first segment, last segment, limit in km/h, comment. Applied to the
// driven track only, to segments 1 .. TrackSegmentCount - 1; later lines override earlier ones.
bool ReadSpeedFile(const std::string& file, std::vector<TTrackSegment>& driven, std::string& error) {
  if (!CanOpenFile(file)) return true;  // optional: no limits at all
  const std::optional<std::string> data = orv::ReadWholeFile(file);
  if (!data) {
    error = file + ": the speed file cannot be read.";
    return false;
  }
  struct SpeedRange {
    std::int64_t lo, hi;
    std::uint16_t value;
  };
  std::vector<SpeedRange> ranges;
  const std::vector<std::string_view> lines = orv::SplitLines(*data);
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    const std::string_view line = lines[n - 1];
    if (line.empty() || line.front() == ';') continue;
    std::int32_t index = 1;
    const std::string first = NextField(line, '\t', index);
    const std::string last = NextField(line, '\t', index);
    const std::string limit = NextField(line, '\t', index);
    const auto a = ParseInt32(first), b = ParseInt32(last), v = ParseInt32(limit);
    if (!a || !b || !v) {
      const char* what = !a ? "first segment" : !b ? "last segment" : "speed limit";
      const std::string& text = !a ? first : !b ? last : limit;
      error = At(file, n) + "the " + what + " is " + orv::QuotedForMessage(text) +
              ", not a whole number (a line holds first segment, last segment and limit, separated by TABs).";
      return false;
    }
    if (*v < 0 || *v > kMaxSpeedLimitKmh) {
      error = At(file, n) + "the speed limit is " + orv::QuotedForMessage(limit) +
              "; it must be a whole number from 0 to " + std::to_string(kMaxSpeedLimitKmh) + " km/h.";
      return false;
    }
    const auto value = static_cast<std::uint16_t>(*v + (KlubInstalled ? 3 : 0));
    // The range may run either way; every number in it gets the same value, so walking it
    // upward over the part inside the track gives the same result without visiting huge ranges.
    const std::int64_t lo = std::max<std::int64_t>(std::min(*a, *b), 1);
    const std::int64_t hi = std::min<std::int64_t>(std::max(*a, *b), std::int64_t{TrackSegmentCount} - 1);
    if (lo <= hi) ranges.push_back({lo, hi, value});
  }
  // Applied once the whole file is known to be good: a bad line loads none of it.
  for (const SpeedRange& r : ranges)
    for (std::int64_t i = r.lo; i <= r.hi; ++i) driven[static_cast<std::size_t>(i)].SpeedLimit = r.value;
  return true;
}

void ClearTrack() {
  for (auto& t : TrackSegments) t.assign(1, TTrackSegment{});
  TrackSegments[0].clear();
  TrackSegmentCount = 0;
}

}  // namespace

bool TRouteBounds::OffsetFits(double v) const {
  return std::isfinite(v) && std::fabs(v) <= Extent;
}

bool TRouteBounds::PositionFits(double x, double y, double z) const {
  const auto within = [this](double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo - Extent && v <= hi + Extent;
  };
  return within(x, MinX, MaxX) && within(y, MinY, MaxY) && within(z, MinZ, MaxZ);
}

TRouteBounds RouteBounds() {
  TRouteBounds b;
  bool any = false;
  double longest = 0;
  for (int track = 1; track <= 2; ++track) {
    const std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(track)];
    const std::size_t count = std::min<std::size_t>(segs.size(), std::size_t(std::max(TrackSegmentCount, 0)) + 1);
    double length = 0;
    for (std::size_t i = 1; i < count; ++i) {
      const TTrackSegment& s = segs[i];
      for (const auto& [x, y, z] : {std::tuple{s.X1, s.Y1, s.Z1}, std::tuple{s.X2, s.Y2, s.Z2}}) {
        if (!any) {
          b.MinX = b.MaxX = x, b.MinY = b.MaxY = y, b.MinZ = b.MaxZ = z;
          any = true;
        }
        b.MinX = std::min<double>(b.MinX, x), b.MaxX = std::max<double>(b.MaxX, x);
        b.MinY = std::min<double>(b.MinY, y), b.MaxY = std::max<double>(b.MaxY, y);
        b.MinZ = std::min<double>(b.MinZ, z), b.MaxZ = std::max<double>(b.MaxZ, z);
      }
      length += s.Length3D;
    }
    longest = std::max(longest, length);
  }
  const double dx = b.MaxX - b.MinX, dy = b.MaxY - b.MinY, dz = b.MaxZ - b.MinZ;
  b.Extent = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), longest);
  return b;
}

float CalcSegmentHeading(const TTrackSegment& Segment) {
  return static_cast<float>(DirectionHeading(double(Segment.X2) - Segment.X1, double(Segment.Y2) - Segment.Y1));
}

bool LoadTrack(std::string_view RouteFolder, std::string& Error) {
  ClearTrack();
  Error.clear();
  if (Route != 1 && Route != 2) {
    Error = "Settings.ini: Route is " + std::to_string(Route) + "; it must be 1 (route1.trk) or 2 (route2.trk).";
    return false;
  }
  const std::string folder(RouteFolder);
  const std::string file1 = folder + "\\route1.trk";
  const std::string file2 = folder + "\\route2.trk";
  std::vector<TTrackSegment> track1, track2;
  bool ok = ReadTrackFile(file1, track1, Error) && ReadTrackFile(file2, track2, Error);
  if (ok && track1.size() != track2.size()) {
    Error = file1 + " has " + std::to_string(track1.size() - 1) + " lines and " + file2 + " has " +
            std::to_string(track2.size() - 1) + ": both main tracks must have the same number of segments.";
    ok = false;
  }
  if (!ok) return false;

  TrackSegmentCount = static_cast<std::int32_t>(track2.size() - 1);
  // The copy keeps the driven track as read: before speed limits and sideways shifts.
  TrackSegments[DrivenTrackCopy] = Route == 1 ? track1 : track2;
  TrackSegments[1] = std::move(track1);
  TrackSegments[2] = std::move(track2);

  const std::string speeds = folder + "\\speeds" + std::to_string(Route) + ".dat";
  if (!ReadSpeedFile(speeds, TrackSegments[Route], Error)) {
    ClearTrack();
    return false;
  }
  return true;
}

TTrackWalk MoveAlongTrack(double& X, double& Y, double& Z, double Distance, double& Heading, double& Pitch,
                          std::int32_t& Segment, std::int8_t Track) {
  TTrackWalk walk;
  Heading = 0.0;
  Pitch = 0.0;
  if (Track < 1 || Track > 3) return walk;
  const std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(Track)];
  const auto valid = [&segs](std::int32_t s) { return s >= 1 && static_cast<std::size_t>(s) < segs.size(); };
  if (!valid(Segment)) return walk;
  // Every crossing measures its step in space but the stay-on-segment test looks at the plane, and
  // a crossing jumps to the next segment's start: with a gap or a steep segment the rest can come
  // back to the same value round after round. No true walk crosses more joints than this.
  const std::int64_t maxSteps = 2 * static_cast<std::int64_t>(segs.size() - 1);

  std::int32_t seg = Segment;
  double x = X, y = Y, z = Z;
  // A distance that is not finite would walk forever on a closed loop: treat it as no move.
  double rest = std::isfinite(Distance) ? Distance : 0.0;
  for (;;) {
    const TTrackSegment& s = segs[static_cast<std::size_t>(seg)];
    const double dx = double(s.X2) - s.X1, dy = double(s.Y2) - s.Y1, dz = double(s.Z2) - s.Z1;
    const double nx = x + rest * dx / s.Length2D;
    const double ny = y + rest * dy / s.Length2D;
    const bool inside = nx >= std::min<double>(s.X1, s.X2) && nx <= std::max<double>(s.X1, s.X2) &&
                        ny >= std::min<double>(s.Y1, s.Y2) && ny <= std::max<double>(s.Y1, s.Y2);
    if (inside) {
      x = nx;
      y = ny;
      z += rest * dz / s.Length3D;
      break;
    }
    const bool forward = rest > 0.0 && s.NextLink != -2 && valid(s.NextLink);
    const bool backward = !forward && rest < 0.0 && s.PrevLink != -1 && valid(s.PrevLink);
    if (!forward && !backward) break;  // end of track: this step moves nothing
    if (walk.SegmentSteps >= maxSteps) {
      walk.Stopped = true;
      NoteWalkStopped(Track, seg);
      break;
    }
    ++walk.SegmentSteps;
    if (forward) {
      const double step = std::sqrt((s.X2 - x) * (s.X2 - x) + (s.Y2 - y) * (s.Y2 - y) + (s.Z2 - z) * (s.Z2 - z));
      seg = s.NextLink;
      const TTrackSegment& n = segs[static_cast<std::size_t>(seg)];
      x = n.X1;
      y = n.Y1;
      z = n.Z1;
      rest -= step;
    } else {
      const double step = -std::sqrt((s.X1 - x) * (s.X1 - x) + (s.Y1 - y) * (s.Y1 - y) + (s.Z1 - z) * (s.Z1 - z));
      seg = s.PrevLink;
      const TTrackSegment& p = segs[static_cast<std::size_t>(seg)];
      x = p.X2;
      y = p.Y2;
      z = p.Z2;
      rest -= step;
    }
    if (std::fabs(rest) <= kWalkerRestEpsilon) break;
  }
  X = x;
  Y = y;
  Z = z;
  Segment = seg;

  const TTrackSegment& e = segs[static_cast<std::size_t>(seg)];
  Heading = e.Heading;
  // A segment of infinite length (coordinates at the ends of the float range) has no pitch.
  const double rise = (double(e.Z2) - e.Z1) / e.Length3D;
  Pitch = std::isfinite(rise) ? std::asin(std::clamp(rise, -1.0, 1.0)) : 0.0;
  if (Track == 2) {
    Heading += 180.0;
    Pitch = -Pitch;
  }
  return walk;
}

std::string TakeWalkStopReport() {
  const std::uint64_t note = FirstWalkStop.exchange(0, std::memory_order_relaxed);
  if (note == 0) return {};
  const auto track = static_cast<int>(note >> 32);
  const auto segment = static_cast<std::int32_t>(note & 0xFFFFFFFFu);
  const int file = track == DrivenTrackCopy ? Route : track;
  return "route" + std::to_string(file) + ".trk, segment " + std::to_string(segment) +
         ": a walk along the track was stopped there after twice as many joints as the track has segments "
         "(its links or its coordinates lead round without end)";
}

void SmoothTrackPosition(std::int32_t Segment, double& OutX, double& OutY, double X, double Y, double& OutHeading) {
  OutX = X;
  OutY = Y;
  OutHeading = 0.0;
  const int track = Route == 2 ? 2 : 1;
  const std::vector<TTrackSegment>& segs = TrackSegments[track];
  if (Segment < 1 || static_cast<std::size_t>(Segment) >= segs.size()) return;
  const TTrackSegment& s = segs[static_cast<std::size_t>(Segment)];
  const double h = s.Heading * kDegToRad;
  const double ux = std::cos(h), uy = std::sin(h);
  constexpr double kHandle = 35.0;
  double p0x, p0y, p3x, p3y, p1x, p1y, p2x, p2y;
  if (track == 1) {
    p0x = s.X1;
    p0y = s.Y1;
    // The next number; past the last segment its start is this segment's end.
    const auto next = static_cast<std::size_t>(Segment) + 1;
    p3x = next < segs.size() ? segs[next].X1 : s.X2;
    p3y = next < segs.size() ? segs[next].Y1 : s.Y2;
    p1x = p0x + kHandle * ux;
    p1y = p0y + kHandle * uy;
    p2x = p3x - kHandle * ux;
    p2y = p3y - kHandle * uy;
  } else {
    p0x = s.X2;
    p0y = s.Y2;
    // The previous number; before segment 1 its end is this segment's start.
    const std::int32_t prev = Segment - 1;
    p3x = prev >= 1 ? segs[static_cast<std::size_t>(prev)].X2 : s.X1;
    p3y = prev >= 1 ? segs[static_cast<std::size_t>(prev)].Y2 : s.Y1;
    p1x = p0x - kHandle * ux;
    p1y = p0y - kHandle * uy;
    p2x = p3x + kHandle * ux;
    p2y = p3y + kHandle * uy;
  }
  const double t = std::hypot(X - p0x, Y - p0y) / 100.0;
  const double u = 1.0 - t;
  const double b0 = u * u * u, b1 = 3.0 * t * u * u, b2 = 3.0 * t * t * u, b3 = t * t * t;
  OutX = b0 * p0x + b1 * p1x + b2 * p2x + b3 * p3x;
  OutY = b0 * p0y + b1 * p1y + b2 * p2y + b3 * p3y;
  if (t > 0.4 && t < 0.55) {
    OutHeading = DirectionHeading(p2x - p1x, p2y - p1y);
  } else if (t < 0.75) {
    OutHeading = DirectionHeading(p3x - p0x, p3y - p0y);
  } else {
    OutHeading = s.Heading + (track == 2 ? 180.0 : 0.0);
  }
}
