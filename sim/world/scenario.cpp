/*
 * Loads one scenario file of the current route and applies it to the shared simulation state: two
 * header lines first, then bracketed sections line by line. LoadScenario empties the previous
 * scenario's tables, then hands each line to a helper or a section branch, and fields pass through
 * a Reader whose first error ends the load. Values are written as they are read, so a failed load
 * leaves the earlier lines applied. The track, Route and RouteDirection must be set beforehand,
 * because segment numbers are checked against the track and some sections edit it. Last, the
 * traffic train and the locomotive are put on the finished track.
 */
#include "sim/world/scenario.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "common/textlines.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/object_placing.h"
#include "sim/world/ref_files.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_object.h"

namespace {

constexpr int EventExitSignal = 58;
constexpr int kMaxTrainSpeedKmh = 400;

// Returns a view into the same characters, so the result is valid only as long as the text behind
// it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A malformed number ends the load; the reader carries the place for the message.
struct Reader {
  std::string file;
  std::size_t line = 0;
  std::string error;
  // Taken once when the Reader is made, before any line of the file has been applied.
  TRouteBounds bounds = RouteBounds();

  std::string Where() const { return file + " line " + std::to_string(line); }
  // Keeps the first message only and returns false, so a caller can write "return Fail(...)" and
  // pass the failure up unchanged.
  bool Fail(const std::string& what) {
    if (error.empty()) error = Where() + ": " + what;
    return false;
  }
  // A missing field fails just like a malformed one and is quoted as an empty text. On failure out
  // keeps its old value.
  bool Int(const std::vector<std::string>& f, std::size_t i, std::int64_t& out, const char* what) {
    const std::optional<std::int64_t> v = i < f.size() ? orv::ParseInt(Trim(f[i])) : std::nullopt;
    if (!v) return Fail(std::string(what) + " \"" + (i < f.size() ? f[i] : std::string{}) + "\" is not a whole number");
    out = *v;
    return true;
  }
  bool Real(const std::vector<std::string>& f, std::size_t i, double& out, const char* what) {
    const std::optional<double> v = i < f.size() ? orv::ParseDouble(Trim(f[i])) : std::nullopt;
    if (!v) return Fail(std::string(what) + " \"" + (i < f.size() ? f[i] : std::string{}) + "\" is not a number");
    out = *v;
    return true;
  }
  // A shift, distance or length in metres, added to world coordinates: a finite number no longer
  // than the route reaches.
  bool Offset(const std::vector<std::string>& f, std::size_t i, double& out, const char* what) {
    // Real has already stored the number when the range test fails, so out must not be used after
    // a false result.
    if (!Real(f, i, out, what)) return false;
    if (bounds.OffsetFits(out)) return true;
    return Fail(std::string(what) + " \"" + std::string(Trim(f[i])) + "\" is beyond the route's extent of " +
                std::to_string(static_cast<long long>(bounds.Extent)) + " m");
  }
  // A train's speed in km/h: no faster than any line allows.
  bool Speed(const std::vector<std::string>& f, std::size_t i, double& out, const char* what) {
    if (!Real(f, i, out, what)) return false;
    // Testing for "within" rather than "beyond" makes a NaN fail too, since it compares false.
    if (std::fabs(out) <= kMaxTrainSpeedKmh) return true;
    return Fail(std::string(what) + " \"" + std::string(Trim(f[i])) + "\" km/h is outside -" +
                std::to_string(kMaxTrainSpeedKmh) + ".." + std::to_string(kMaxTrainSpeedKmh));
  }
  // A time of day written "hours.minutes", as a date-time value (days).
  bool TimeOfDay(const std::vector<std::string>& f, std::size_t i, double& out, const char* what) {
    // The part after the dot is whole minutes, not a fraction: "8.30" gives 30600 s / 86400 =
    // 0.3542 days, and "8.5" is five past eight. Without a dot substr takes the whole text as the
    // hour and the minutes are 0.
    const std::string_view t = i < f.size() ? Trim(f[i]) : std::string_view{};
    const std::size_t dot = t.find('.');
    const std::optional<std::int64_t> h = orv::ParseInt(t.substr(0, dot));
    const std::optional<std::int64_t> m =
        dot == std::string_view::npos ? std::optional<std::int64_t>(0) : orv::ParseInt(t.substr(dot + 1));
    if (!h || !m) return Fail(std::string(what) + " \"" + std::string(t) + "\" is not a time of day");
    out = (double(*h) * 3600.0 + double(*m) * 60.0) / 86400.0;
    return true;
  }
};

// Takes the 64-bit number as read, so callers can reject a bad segment before narrowing it.
// Segments count from 1.
bool SegmentOnTrack(std::int64_t s) {
  return s >= 1 && s <= TrackSegmentCount;
}

// Null unless Route is 1 or 2 and the track holds TrackSegmentCount + 1 elements. With a non-null
// result, every segment that passes SegmentOnTrack is therefore a valid index. The max keeps a
// negative count from turning into a huge unsigned size.
std::vector<TTrackSegment>* DrivenTrack() {
  if (Route < 1 || Route > 2) return nullptr;
  auto& t = TrackSegments[static_cast<std::size_t>(Route)];
  return t.size() > static_cast<std::size_t>(std::max(TrackSegmentCount, 0)) ? &t : nullptr;
}

// Once-per-load messages for the tables that are full.
struct Refusals {
  bool restrictions = false, briefing = false, troubles = false, oncoming = false, removal = false;
};

// Fills the start settings from 14 tab-separated fields in fixed order. A "*" keeps the setting's
// present value, while a missing field is an error in all but field 5. Fields before a bad one
// have already been stored.
bool ApplyHeader(Reader& r, const std::vector<std::string>& f) {
  const auto star = [&f](std::size_t i) { return i < f.size() && Trim(f[i]) == "*"; };
  std::int64_t iv = 0;
  double dv = 0;
  for (std::size_t i = 0; i < 14; ++i) {
    if (!star(i)) {
      switch (i) {
        case 0:
          if (!r.Int(f, i, iv, "locomotive type")) return false;
          LocomotiveType = static_cast<std::uint16_t>(iv);
          break;
        case 1:
          if (!r.Int(f, i, iv, "wagon count")) return false;
          WagonsAmount = static_cast<std::int32_t>(iv);
          break;
        case 2:
          if (!r.Int(f, i, iv, "wagons with condition")) return false;
          WagonsWithCondition = static_cast<std::int32_t>(iv);
          break;
        case 3:
          if (!r.Int(f, i, iv, "brake pressure")) return false;
          BrakePressureOn100 = static_cast<std::int32_t>(iv);
          break;
        case 4:
          if (!r.Real(f, i, dv, "adhesion")) return false;
          Adhesion = dv;
          break;
        case 5:
          // The one lenient field: a missing value becomes 0 instead of ending the load.
          CompoundPercent = i < f.size() ? orv::FloatOrZero(Trim(f[i])) : 0.0;
          break;
        case 6:
          if (!r.Int(f, i, iv, "wheel diameter")) return false;
          WheelDiametr = static_cast<std::int32_t>(iv);
          break;
        case 7:
          if (!r.Int(f, i, iv, "speedometer wear")) return false;
          SpeedometerWearFactor = static_cast<std::int32_t>(iv);
          break;
        case 8:
          if (!r.Int(f, i, iv, "start segment")) return false;
          StartMeter = static_cast<std::int32_t>(iv);
          break;
        case 9:
          if (!r.Real(f, i, dv, "charging pressure")) return false;
          ChargingPressure = static_cast<float>(dv);
          break;
        case 10:
          if (!r.Real(f, i, dv, "brake-pipe density")) return false;
          TMdensity = static_cast<float>(dv);
          break;
        case 11:
          if (!r.Int(f, i, iv, "no-air flag")) return false;
          NoAir = static_cast<std::uint8_t>(iv & 0xFF);
          break;
        case 12:
          if (!r.Int(f, i, iv, "hour")) return false;
          Hour = static_cast<std::int32_t>(iv);
          break;
        case 13:
          if (!r.Int(f, i, iv, "minute")) return false;
          Minute = static_cast<std::int32_t>(iv);
          break;
      }
    }
    // These steps stand outside the "*" test, so they also run for a kept value: the wagon count
    // is limited and the clock is set from the present Hour and Minute. Field 12 assigns the clock
    // and field 13 adds to it, so 8 and 30 give 28800 + 1800 = 30600 s.
    if (i == 1) LimitWagonsAmount();
    if (i == 12) SimClock = double(Hour) * 3600.0;
    if (i == 13) SimClock += double(Minute) * 60.0;
  }
  return true;
}

// Unlike the header, this line knows no "*": each field read here must be a whole number.
bool ApplySecondLine(Reader& r, const std::vector<std::string>& f) {
  std::int64_t h = 0, m = 0, v = 0;
  if (!r.Int(f, 0, h, "departure hour") || !r.Int(f, 1, m, "departure minute")) return false;
  // In seconds since midnight, whereas TimeOfDay gives the timetable's times in days.
  ScenarioDepartureTime = double(h) * 3600.0 + double(m) * 60.0;
  SetTriggerEventActive(EventExitSignal, 1);
  // The values start at field 2 and the fault lock is read from the fixed field 12, so there is
  // room for ten between them; a longer array would take the lock for a value.
  for (std::size_t i = 0; i < ScenarioEventValues.size(); ++i) {
    if (!r.Int(f, 2 + i, v, "event value")) return false;
    ScenarioEventValues[i] = static_cast<std::int32_t>(v);
  }
  if (!r.Int(f, 12, v, "fault lock")) return false;
  ScenarioFaultLock = v != 0 ? 1 : 0;
  return true;
}

// Writes a segment's coordinate as the kilometre, counted from 1, and the rounded tenth within it:
// 12345 m gives 12.345, so "13.3". The segment must be on the track, as only the track pointer is
// checked here.
std::string KmPicket(std::int32_t segment) {
  const auto* t = DrivenTrack();
  const double q = t ? (*t)[static_cast<std::size_t>(segment)].Coordinate / 1000.0 : 0.0;
  const double whole = std::trunc(q);
  return std::to_string(static_cast<long>(whole) + 1) + "." +
         std::to_string(static_cast<long>(std::nearbyint((q - whole) * 10.0)));
}

// Handles two kinds of line. One starting with ":" is stored as ready text for the list; any other
// holds first segment, speed and last segment, which set limits on the track, place boards and
// produce a list line. A full list returns true, because surplus lines are reported but do not end
// the load.
bool Restriction(Reader& r, std::string_view line, Refusals& refused) {
  if (!line.empty() && line[0] == ':') {
    if (RestrictionCount >= MaxRestrictionTexts) {
      if (!refused.restrictions) AddMissingFile(r.Where() + ": more than 20 restriction lines, the rest skipped");
      refused.restrictions = true;
      return true;
    }
    // Counted up before use, so the texts occupy elements 1 to RestrictionCount.
    ++RestrictionCount;
    RestrictionTexts[static_cast<std::size_t>(RestrictionCount)] =
        std::string(line.substr(0, RestrictionTextMaxLength));
    return true;
  }
  const std::vector<std::string> f = orv::SplitFields(line, "\t");
  std::int64_t first = 0, speed = 0, last = 0;
  if (!r.Int(f, 0, first, "first segment") || !r.Int(f, 1, speed, "speed limit") || !r.Int(f, 2, last, "last segment"))
    return false;
  auto* track = DrivenTrack();
  if (track == nullptr || TrackSegmentCount < 1) return true;
  if (!SegmentOnTrack(first) || !SegmentOnTrack(last)) {
    AddMissingFile(r.Where() + ": restriction segments outside 1.." + std::to_string(TrackSegmentCount) +
                   ", range clamped");
    // Clamped while still 64 bits wide, so the conversions below cannot overflow: with 500
    // segments, 450 to 900 becomes 450 to 500.
    first = std::clamp<std::int64_t>(first, 1, TrackSegmentCount);
    last = std::clamp<std::int64_t>(last, 1, TrackSegmentCount);
  }
  // The last segment may have the lower number, so the loop runs from the smaller to the larger.
  // Where restrictions overlap, the later line wins.
  for (std::int64_t s = std::min(first, last); s <= std::max(first, last); ++s)
    (*track)[static_cast<std::size_t>(s)].SpeedLimit =
        static_cast<std::uint16_t>(std::clamp<std::int64_t>(speed, 0, 65535));
  const std::int32_t f32 = static_cast<std::int32_t>(first), l32 = static_cast<std::int32_t>(last);
  // The boards are left out at random. The first one stands 15 segments ahead of the restriction
  // as the train meets it: for first segment 100 that is 85 when RouteDirection is 1 and 115 when
  // it is -1. The order of first and last in the file thus decides which end gets which board.
  if (Random(5) != 0) PlaceObjectAtSegment("yellow_board", f32 - 15 * RouteDirection, 3.0);
  if (Random(10) != 0) {
    PlaceObjectAtSegment("nachalo_board", f32 - RouteDirection, 3.0);
    PlaceObjectAtSegment("konec_board", l32, 3.0);
  }
  if (RestrictionCount >= MaxRestrictionTexts) {
    // The limit above still holds on the track; only its line in the list is refused.
    if (!refused.restrictions) AddMissingFile(r.Where() + ": more than 20 restriction lines, the rest not listed");
    refused.restrictions = true;
    return true;
  }
  ++RestrictionCount;
  RestrictionTexts[static_cast<std::size_t>(RestrictionCount)] =
      ": " + KmPicket(f32) + " - " + KmPicket(l32) + "         :  " + std::to_string(speed);
  return true;
}

// The vehicle pairs (name, length) from field index `from` on.
bool ReadVehicles(Reader& r, const std::vector<std::string>& f, std::size_t from, TSceneryTraffic& t,
                  bool& lengthGiven) {
  // A pair is counted and its length checked even when it no longer fits, so a bad length far
  // along the line still ends the load. The list stops at the first empty name. lengthGiven is
  // only ever set to true, so the caller must start it at false.
  int pairs = 0;
  for (std::size_t i = from; i < f.size() && !f[i].empty(); i += 2) {
    ++pairs;
    if (pairs <= MaxTrafficVehicles) t.Vehicles[static_cast<std::size_t>(pairs)] = f[i];
    if (i + 1 < f.size() && !Trim(f[i + 1]).empty()) {
      double len = 0;
      if (!r.Offset(f, i + 1, len, "vehicle length")) return false;
      if (pairs <= MaxTrafficVehicles) t.VehicleLengths[static_cast<std::size_t>(pairs)] = static_cast<float>(len);
      lengthGiven = true;
    }
  }
  t.VehicleCount = static_cast<std::uint8_t>(std::min(pairs, MaxTrafficVehicles - 1));
  return true;
}

// Gives the name to each signal strictly inside the radius, not just the nearest, and replaces a
// name set by an earlier line.
void NameSignalsNear(double x, double y, double radius, const std::string& name) {
  for (int i = 1; i <= SignalCount && i <= MaxSignals; ++i) {
    TSvetofor& s = Signals[static_cast<std::size_t>(i)];
    if (std::hypot(s.X - x, s.Y - y) < radius) s.RouteName = name;
  }
}

// The last accepted branch line; segment 0 means there has been none yet. A skipped line leaves it
// unchanged.
struct BranchState {
  std::int32_t segment = 0;
  double shift = 0;
};

// Works on pairs of lines: a line's shift is applied only when the next one arrives, to the
// segments after the earlier line's up to and including the new one. On track 1, "100 5" followed
// by "120 0" moves segments 101 to 120 by 5 m. The last line's own shift therefore moves nothing.
bool BranchTrack(Reader& r, std::string_view line, BranchState& prev) {
  // Spaces separate fields here as well as tabs, so two spaces in a row produce an empty field.
  const std::vector<std::string> f = orv::SplitFields(line, "\t ");
  std::int64_t seg = 0;
  double shift = 0;
  if (!r.Int(f, 0, seg, "branch segment") || !r.Offset(f, 1, shift, "side shift")) return false;
  auto* track = DrivenTrack();
  if (track == nullptr) return true;
  if (!SegmentOnTrack(seg)) {
    AddMissingFile(r.Where() + ": branch segment " + std::to_string(seg) + " is not on the track, line skipped");
    return true;
  }
  const std::int32_t s32 = static_cast<std::int32_t>(seg);
  if (prev.segment >= 1 && std::fabs(prev.shift) > 0.2) {
    // Runs by the driven track's number, not by RouteDirection: upwards on track 1, downwards on
    // track 2. If the new segment lies the other way, the loop does not run.
    const int dir = Route == 1 ? 1 : -1;
    for (std::int32_t n = prev.segment + dir; dir > 0 ? n <= s32 : n >= s32; n += dir) {
      if (!SegmentOnTrack(n)) continue;
      TTrackSegment& t = (*track)[static_cast<std::size_t>(n)];
      // The move is at right angles to the heading, which is in degrees. On track 1 a shift of 5
      // gives (0, -5) at heading 0 and (5, 0) at heading 90; on track 2 dir reverses it. Both end
      // points move alike, so the segment keeps its length and heading.
      const double h = t.Heading * std::numbers::pi / 180.0;
      const double dx = std::sin(h) * prev.shift * dir, dy = -std::cos(h) * prev.shift * dir;
      t.X1 = static_cast<float>(t.X1 + dx);
      t.X2 = static_cast<float>(t.X2 + dx);
      t.Y1 = static_cast<float>(t.Y1 + dy);
      t.Y2 = static_cast<float>(t.Y2 + dy);
      t.SideShift = static_cast<float>(prev.shift);
    }
  }
  // Both ends of the stretch lose their curve code, and RouteProfileColour then draws them like
  // any code without a number.
  if (prev.segment >= 1) (*track)[static_cast<std::size_t>(prev.segment)].Code = "b";
  (*track)[static_cast<std::size_t>(s32)].Code = "b";
  const std::string signal = f.size() > 2 ? f[2] : std::string{};
  if (!signal.empty()) {
    // A plain text renames the signals within 500 m of the segment's start, measured after the
    // shift above. A leading "-" means a segment number instead, so "-350" places an exit signal
    // at segment 350.
    if (signal[0] != '-') {
      const TTrackSegment& t = (*track)[static_cast<std::size_t>(s32)];
      NameSignalsNear(t.X1, t.Y1, 500.0, signal);
    } else {
      const std::int64_t at = std::llabs(orv::LeadingInt(signal));
      if (!SegmentOnTrack(at)) {
        AddMissingFile(r.Where() + ": exit-signal segment " + std::to_string(at) + " is not on the track, skipped");
      } else {
        // Placing may add no object; comparing the sizes keeps the tag from landing on an older
        // one.
        const std::size_t before = WorldObjects.size();
        PlaceObjectAtSegment("signal_exit", static_cast<std::int32_t>(at), 2.5);
        const std::string code = f.size() > 3 && !f[3].empty() ? f[3] : ORV_CP1251("НЧ3");
        if (WorldObjects.size() > before) WorldObjects.back().Tag = code.substr(0, WorldObjectTagMaxLength);
        // Measured from LastPlacedX and LastPlacedY rather than from the segment, so no other
        // placement may come in between.
        NameSignalsNear(LastPlacedX, LastPlacedY, 300.0, code);
      }
    }
  }
  prev.segment = s32;
  prev.shift = shift;
  return true;
}

}  // namespace

// Empties the vectors completely, including the unused element 0, which LoadScenario puts back
// before filling them. Stations, placed objects and changes made to the track are not undone here.
void ClearScenario() {
  RemovalTraffic.clear();
  RemovalTrafficSegment.clear();
  RemovalTrafficParam.clear();
  RemovalTrafficCount = 0;
  RemovalTrafficState = 0;
  OncomingTraffic.clear();
  OncomingTrafficCount = 0;
  TrafficPathIndex = 0;
  SceneryTroubles.clear();
  SceneryTroubleCount = 0;
  RestrictionTexts.fill({});
  RestrictionCount = 0;
  BriefingLines.clear();
  BriefingLineCount = 0;
  ScenarioDepartureTime = 0;
  ScenarioEventValues.fill(0);
  ScenarioFaultLock = 0;
}

bool LoadScenario(std::string_view Name, std::string& Error) {
  // Runs before the file is read, so even an unreadable file leaves no earlier scenario in the
  // tables.
  ClearScenario();
  const std::string scenarioFolder = "routes\\" + RoutePath + "\\scenaries";
  const std::string folder = scenarioFolder + "\\";
  Reader r;
  r.file = folder + std::string(Name);
  const std::optional<std::string> data = orv::ReadWholeFile(r.file);
  if (!data) {
    Error = r.file + ": the scenario file cannot be read.";
    return false;
  }
  const std::vector<std::string_view> lines = orv::SplitLines(*data);
  std::size_t n = 0;
  // The two header lines: the first lines that are neither empty nor comments.
  for (int header = 0; header < 2; ++header) {
    while (n < lines.size() && (lines[n].empty() || lines[n][0] == ';')) ++n;
    if (n >= lines.size()) {
      Error = r.file + ": the file ends before its " + (header == 0 ? "header line" : "second data line") + ".";
      return false;
    }
    r.line = n + 1;
    const std::vector<std::string> f = orv::SplitFields(lines[n], "\t");
    if (!(header == 0 ? ApplyHeader(r, f) : ApplySecondLine(r, f))) {
      Error = r.error;
      return false;
    }
    ++n;
  }

  // Puts a filler in element 0, so the first real entry gets index 1 and each count equals the
  // size minus one.
  const auto ensureBase = [](auto& table) {
    if (table.empty()) table.emplace_back();
  };
  ensureBase(RemovalTraffic);
  ensureBase(RemovalTrafficSegment);
  ensureBase(RemovalTrafficParam);
  ensureBase(OncomingTraffic);
  ensureBase(SceneryTroubles);
  ensureBase(BriefingLines);
  // Added only when empty, because stations already in the table are kept and the timetable is
  // appended after them.
  if (Stations.empty()) Stations.emplace_back();

  std::string section;
  Refusals refused;
  BranchState branch;
  for (; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    r.line = n + 1;
    if (line.empty()) continue;
    // The name is kept with its brackets and compared exactly. Lines under an unknown name, or
    // before the first section, match no branch and are ignored.
    if (line[0] == '[') {
      section = std::string(line);
      continue;
    }
    bool ok = true;
    const std::vector<std::string> f = orv::SplitFields(line, "\t");
    if (section == "[timetable]") {
      std::int64_t seg = 0;
      TStation st;
      // The station is added only when all its fields have been read, so a bad time leaves no
      // half-filled entry.
      ok = r.Int(f, 0, seg, "station segment") && r.TimeOfDay(f, 2, st.ArrivalTime, "arrival") &&
           r.TimeOfDay(f, 3, st.DepartureTime, "departure");
      if (ok) {
        st.Position = static_cast<std::int32_t>(seg);
        st.Name = f.size() > 1 ? f[1].substr(0, StationNameMaxLength) : std::string{};
        Stations.push_back(st);
        StationCount = static_cast<std::int32_t>(Stations.size() - 1);
      }
    } else if (section == "[restrictions]") {
      // Gets the raw line, since a ":" text may itself contain tabs.
      ok = Restriction(r, line, refused);
    } else if (section == "[briefing]") {
      if (BriefingLineCount >= MaxBriefingLines) {
        if (!refused.briefing) AddMissingFile(r.Where() + ": more than 127 briefing lines, the rest skipped");
        refused.briefing = true;
      } else {
        ++BriefingLineCount;
        // A line of 255 characters or more is stored as an empty one, but still takes its place in
        // the count.
        BriefingLines.push_back(line.size() < 255 ? std::string(line) : std::string{});
      }
    } else if (section == "[loc_troubles]") {
      std::int64_t id = 0, kind = 0, delay = 0;
      ok = r.Int(f, 0, id, "element id") && r.Int(f, 1, kind, "fault kind") && r.Int(f, 2, delay, "fault delay");
      if (ok)
        ScheduleFault(static_cast<std::uint32_t>(id), static_cast<std::uint8_t>(kind),
                      static_cast<std::uint16_t>(delay));
    } else if (section == "[static]") {
      double dist = 0, lateral = 0, height = 0;
      // The height may be missing or blank and is then 0; if present it must be a valid offset
      // like the others.
      ok = r.Offset(f, 1, dist, "distance") && r.Offset(f, 2, lateral, "lateral offset") &&
           (f.size() < 4 || Trim(f[3]).empty() || r.Offset(f, 3, height, "height offset"));
      if (ok) PlaceObjectAhead(f[0], dist, lateral, static_cast<float>(height));
    } else if (section == "[removal traffic]") {
      std::int64_t seg = 0, param = 0;
      TSceneryTraffic t;
      bool lengthGiven = false;
      ok = r.Int(f, 0, seg, "traffic segment") && r.Int(f, 1, param, "traffic value") &&
           ReadVehicles(r, f, 2, t, lengthGiven);
      // A malformed line has already failed by now; a segment off the track or a full table only
      // costs this line.
      if (ok && !SegmentOnTrack(seg)) {
        AddMissingFile(r.Where() + ": traffic segment " + std::to_string(seg) + " is not on the track, line skipped");
      } else if (ok && RemovalTrafficCount >= MaxRemovalTraffic) {
        if (!refused.removal) AddMissingFile(r.Where() + ": too many removal-traffic lines, the rest skipped");
        refused.removal = true;
      } else if (ok) {
        // The three tables share one index, so they must always grow together.
        ++RemovalTrafficCount;
        RemovalTraffic.push_back(t);
        RemovalTrafficSegment.push_back(static_cast<std::int16_t>(seg));
        RemovalTrafficParam.push_back(static_cast<std::int16_t>(param));
        RemovalTrafficState = 1;
        if (lengthGiven) {
          // The traffic train is shared with other code under this mutex, so even the single write
          // takes the lock.
          std::lock_guard lock(TrafficTrainsMutex);
          TrafficTrain.VehicleCount = 0;
        }
      }
    } else if (section == "[oncoming traffic]") {
      std::int64_t first = 0, h = 0, m = 0, dist = 0;
      double kmh = 0;
      TSceneryTraffic t;
      bool lengthGiven = false;
      ok = r.Int(f, 0, first, "first value") && r.Int(f, 1, h, "start hour") && r.Int(f, 2, m, "start minute") &&
           r.Speed(f, 3, kmh, "speed") && r.Int(f, 4, dist, "distance") && ReadVehicles(r, f, 5, t, lengthGiven);
      if (ok && OncomingTrafficCount >= MaxOncomingTraffic) {
        if (!refused.oncoming) AddMissingFile(r.Where() + ": more than 127 oncoming-traffic lines, the rest skipped");
        refused.oncoming = true;
      } else if (ok) {
        t.FirstValue = static_cast<std::int16_t>(first);
        t.StartTime = double(h) * 3600.0 + double(m) * 60.0;
        // From km/h to m/s: 72 becomes 20.
        t.Speed = static_cast<float>(kmh / 3.6);
        t.Distance = static_cast<std::int32_t>(dist);
        ++OncomingTrafficCount;
        OncomingTraffic.push_back(t);
        TrafficPathIndex = 1;
      }
    } else if (section == "[ref]") {
      // The files lie in the scenario folder, as a REF file there would give them.
      const std::string model = f.size() > 1 ? f[1] : "", texture = f.size() > 2 ? f[2] : "",
                        night = f.size() > 3 ? f[3] : "";
      // Checked here first because a path leading outside must end the load with a message, while
      // AddObjRef would only return false.
      if (const std::string outside = RefFileNameOutside(scenarioFolder, model, texture, night); !outside.empty())
        ok = r.Fail("the file name \"" + outside + "\" leads outside the program folder");
      else
        AddObjRef(scenarioFolder, f[0], model, texture, night, 0, 0);
    } else if (section == "[troubles]") {
      if (SceneryTroubleCount >= MaxSceneryTroubles) {
        if (!refused.troubles) AddMissingFile(r.Where() + ": more than 255 scenario events, the rest skipped");
        refused.troubles = true;
      } else {
        TSceneryTrouble t;
        // Lenient, unlike the Reader: a missing field counts as 0 and nothing in this section ends
        // the load.
        const auto num = [&f](std::size_t i) { return i < f.size() ? orv::LeadingInt(Trim(f[i])) : 0; };
        t.Segment = static_cast<std::int16_t>(num(0));
        t.EventIndex = static_cast<std::uint8_t>(num(1));
        t.EventValue = static_cast<std::int8_t>(num(2));
        t.Delay = num(3);
        t.Message = f.size() > 4 ? f[4] : std::string{};
        ++SceneryTroubleCount;
        SceneryTroubles.push_back(t);
      }
    } else if (section == "[branch_tracks]") {
      ok = BranchTrack(r, line, branch);
    }
    if (!ok) {
      Error = r.error;
      return false;
    }
  }

  // Done after all sections, so the track already has its side shifts. Only the first accepted
  // removal line decides where the train's lead stands.
  if (RemovalTrafficState == 1 && RemovalTrafficCount >= 1) {
    std::lock_guard lock(TrafficTrainsMutex);
    PutLeadAtSegmentStart(TrafficTrain, RemovalTrafficSegment[1], DrivenTrackCopy);
  }

  // Settle the locomotive on the track after the side shifts.
  TLocoSection& loco = LocoSections[1];
  // Worked on as copies, so the locomotive and CurrentSegment take the new values only if a valid
  // segment comes back.
  double heading = loco.Heading, pitch = loco.Pitch;
  std::int32_t seg = CurrentSegment;
  const auto track = static_cast<std::int8_t>(Route);
  // Going 110 m back and 100 m forward makes the position be worked out anew on the shifted
  // segments; the net move is 10 m against the direction of travel.
  MoveAlongTrack(loco.X, loco.Y, loco.Z, -110.0 * RouteDirection, heading, pitch, seg, track);
  MoveAlongTrack(loco.X, loco.Y, loco.Z, 100.0 * RouteDirection, heading, pitch, seg, track);
  if (seg >= 1) {
    CurrentSegment = seg;
    loco.Heading = heading;
    loco.Pitch = pitch;
  }
  // The drawn position must follow the move, or the locomotive would still be shown at its old
  // place.
  loco.DrawX = loco.X;
  loco.DrawY = loco.Y;
  return true;
}
