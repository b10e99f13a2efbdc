/*
 * Places the signals of both tracks by walking the track from one signal to the next, and later
 * works out what they show. Loading records for each signal the segments leading up to it; the
 * updates compare these records with the positions of train, traffic and obstacle to find occupied
 * sections and the signal ahead. LoadSignals has to run first, since the updates work on the range
 * of Signals it fills. One update derives aspects from occupancy, another derives codes from
 * aspects already in the table, and the last looks up the signal ahead without changing the table.
 */
#include "sim/world/signals.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "common/textlines.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/stop_request.h"
#include "sim/world/object_placing.h"
#include "sim/world/vehicles.h"

namespace {

// Instructor-event rows the automatic block reads.
constexpr int EventStrelka = 1;
constexpr int EventNoSignal = 16;
constexpr int EventSignalRed = 17;
constexpr int EventSignalYellow = 18;
constexpr int EventSignalGreen = 19;
constexpr int EventSignalWhite = 51;
constexpr int EventEnterSignal = 57;
constexpr int EventExitSignal = 58;
constexpr int EventRoutSignal = 76;

// The walk to a file's signals goes in fixed steps and ends at each signal's segment. Whatever the
// walker gives back, it takes at most twice the steps that walking every segment of the track once
// would take (links that lead round end there), and never more than a walk of this length, far
// beyond any line (coordinates that make the track absurdly long would keep the start-up walking).
constexpr double kMaxSignalWalkMetres = 1.0e9;

// The extra 1 per segment allows for a partly used step: a 12 m segment walked at 5 m counts 3.4.
// The length limit comes to 2e8 steps on track 1 and 1e8 on track 2, and is applied before the
// conversion, so a huge sum cannot overflow the integer.
std::int64_t SignalWalkBudget(int track, double step) {
  double steps = 0.0;
  const std::vector<TTrackSegment>& segs = TrackSegments[static_cast<std::size_t>(track)];
  for (std::size_t i = 1; i < segs.size(); ++i) steps += segs[i].Length2D / std::fabs(step) + 1.0;
  return static_cast<std::int64_t>(std::min(2.0 * steps, kMaxSignalWalkMetres / std::fabs(step)));
}

bool Active(int row) {
  return TriggerEventActive(row) == 1;
}

// Character n (1-based) of a text, 0 when the text is shorter.
char CharAt(const std::string& s, std::size_t n) {
  return n >= 1 && n <= s.size() ? s[n - 1] : '\0';
}

// Aspects are read and written as relaxed atomics, so a reader going through these helpers cannot
// see a half-written value. Nothing orders them against plain fields such as CabCode.
std::int32_t LoadAspect(const TSvetofor& s) {
  return std::atomic_ref<const std::int32_t>(s.Aspect).load(std::memory_order_relaxed);
}
void StoreAspect(TSvetofor& s, std::int32_t v) {
  std::atomic_ref<std::int32_t>(s.Aspect).store(v, std::memory_order_relaxed);
}

// Kinds are told apart by their 4th and 5th characters: "ab_entr" gives signal_enter, while
// "ab_exit" and "ab_rout" share signal_exit. A kind matching no test gets an empty name.
std::string ModelNameForKind(const std::string& kind, const std::string& title) {
  if (CharAt(kind, 4) == 'l') return (title == "1" || title == "2") ? "signal_pred" : "signal_line";
  if (CharAt(kind, 5) == 'n') return "signal_enter";
  if (CharAt(kind, 5) == 'x' || CharAt(kind, 5) == 'o') return "signal_exit";
  return {};
}

// The code a free section gets from its signal's aspect.
std::int32_t CodeForAspect(const TSvetofor& s, std::int32_t aspect) {
  // A kind starting with p sends code 0 whatever the signal shows.
  if (!s.Kind.empty() && s.Kind[0] == 'p') return 0;
  switch (aspect) {
    case 4:
      return 3;
    case 20:
    case 21:
      return 2;
    case 22:
      return 3;
    default:
      return aspect;
  }
}

// The walker's state, carried from line to line and from the first file into the second.
struct Walker {
  // Heading is in degrees but Pitch in radians, as the mast placing in ReadSignalFile shows by
  // converting only the latter.
  double X = 0, Y = 0, Z = 0, Heading = 0, Pitch = 0;
  std::int32_t Segment = 1;
};

// Adds one table entry for each accepted line. The lines must follow the direction of the walk,
// because the walker never turns back: a signal whose segment is already behind it is placed where
// the walker stands, with an empty approach section.
bool ReadSignalFile(const std::string& path, int track, Walker& w, std::string& Error) {
  const std::optional<std::string> data = orv::ReadWholeFile(path);
  if (!data) {
    Error = path + ": the signal file cannot be read.";
    return false;
  }
  const std::string fileName = track == 1 ? "svetofor1.dat" : "svetofor2.dat";
  const std::vector<std::string_view> lines = orv::SplitLines(*data);
  const double step = track == 1 ? 5.0 : -10.0;
  // Track 2 is walked from the highest segment downwards, starting from the position and heading
  // that the first file's walk ended with.
  if (track == 2) w.Segment = TrackSegmentCount;
  std::int32_t lastRecorded = -1;  // none yet in this file
  bool overflowReported = false;
  // The budget and the step counter belong to the whole file, not to one signal.
  const std::int64_t budget = SignalWalkBudget(track, step);
  std::int64_t steps = 0;
  bool walkEnded = false;  // stopped for good: the rest of the file stands where it stopped
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty() || line[0] == ';') continue;
    const std::vector<std::string> f = orv::SplitFields(line, "\t");
    const std::int32_t segment = orv::LeadingInt(f[0]);
    const std::string where = fileName + " line " + std::to_string(n + 1);
    if (segment < 0 || segment > TrackSegmentCount) {
      AddMissingFile(where + ": segment " + std::to_string(segment) + " is not on the track, signal skipped");
      continue;
    }
    if (SignalCount >= MaxSignals) {
      if (!overflowReported)
        AddMissingFile(where + ": more than " + std::to_string(MaxSignals) + " signals, the rest skipped");
      overflowReported = true;
      continue;
    }
    ++SignalCount;
    TSvetofor& s = Signals[static_cast<std::size_t>(SignalCount)];
    s = TSvetofor{};
    // Walk to the signal's segment, recording the segments of its approach section.
    while (!walkEnded) {
      // The walk stops on reaching the signal's segment, so that segment is not in its own
      // approach section; the next signal's walk records it.
      const bool go =
          track == 1 ? (w.Segment < TrackSegmentCount && w.Segment < segment) : (w.Segment > 0 && w.Segment > segment);
      if (!go) break;
      // A long walk must not keep a signal to end waiting.
      if (StopRequested()) {
        Error = path + ": the signal placement was ended by a signal to stop the program.";
        return false;
      }
      const auto stuck = [&](const char* why) {
        AddMissingFile(where + ": the track walk does not reach segment " + std::to_string(segment) +
                       ": it stops at segment " + std::to_string(w.Segment) + why);
      };
      if (steps >= budget) {
        stuck(", having gone farther than the whole track is long");
        walkEnded = true;
        break;
      }
      ++steps;
      if (w.Segment != lastRecorded) {
        // Segments are stored less one. From segment 1, signals at 5 and 8 get 0 to 3 and 4 to 6.
        // Once the section is full, further segments overwrite its last place.
        if (s.ApproachCount < MaxApproachSegments) ++s.ApproachCount;
        s.ApproachSegments[static_cast<std::size_t>(s.ApproachCount)] = w.Segment - 1;
        lastRecorded = w.Segment;
      }
      const Walker before = w;
      const TTrackWalk walk =
          MoveAlongTrack(w.X, w.Y, w.Z, step, w.Heading, w.Pitch, w.Segment, static_cast<std::int8_t>(track));
      if (walk.Stopped) {
        stuck(", where the track's links or coordinates lead round without end");
        walkEnded = true;
        break;
      }
      // Nothing moved: a dead end, the track ends short of the signal; every further step would
      // be the same.
      if (w.Segment == before.Segment && w.X == before.X && w.Y == before.Y && w.Z == before.Z) {
        // This stop adds no line to the error list, unlike the two above.
        walkEnded = true;
        break;
      }
    }
    // 90 and -270 degrees are a full turn apart, so the mast offset follows the same rule on both
    // tracks: with heading 0 the mast stands 2.5 m towards negative Y. Only the stored AngleZ
    // differs.
    const double a = (track == 1 ? 90.0 : -270.0) - w.Heading;
    const double ar = a * std::numbers::pi / 180.0;
    s.X = w.X + std::cos(ar) * 2.5;
    s.Y = w.Y - std::sin(ar) * 2.5;
    s.Z = w.Z;
    s.AngleX = -w.Pitch * 180.0 / std::numbers::pi;
    s.AngleY = 0;
    s.AngleZ = a;
    s.Kind = f.size() > 1 ? f[1] : std::string{};
    s.Title = f.size() > 2 ? f[2] : std::string{};
    s.RouteFlag = f.size() > 3 ? f[3] : std::string{};
    s.Aspect = 1;
    s.CabCode = 1;
    s.SignalSegment = segment;
    s.Name = ModelNameForKind(s.Kind, s.Title);
    // Segment 0 is accepted for a signal but has no track segment to mark.
    if (segment >= 1) TrackSegments[static_cast<std::size_t>(track)][static_cast<std::size_t>(segment)].SignalHere = 1;
  }
  return true;
}

// Occupies section S: S is not free, and the signal P before it shows red with code 1.
void Occupy(TSvetofor& s, TSvetofor& p) {
  s.BlockFree = 0;
  StoreAspect(p, 1);
  p.CabCode = 1;
}

// Gives null for a route other than 1 or 2 and for numbers outside the list. Index 0 counts as
// outside, so callers may pass a segment number less one unchecked.
const TTrackSegment* DrivenSegment(std::int32_t n) {
  if (Route < 1 || Route > 2) return nullptr;
  const auto& segs = TrackSegments[static_cast<std::size_t>(Route)];
  if (n < 1 || static_cast<std::size_t>(n) >= segs.size()) return nullptr;
  return &segs[static_cast<std::size_t>(n)];
}

}  // namespace

bool LoadSignals(std::string_view RouteFolder, std::string& Error) {
  SignalCount = 0;
  Track1SignalCount = 0;
  Walker w;
  if (!TrackSegments[1].empty()) w.Segment = 1;
  const std::string folder(RouteFolder);
  if (!ReadSignalFile(folder + "\\svetofor1.dat", 1, w, Error)) return false;
  // Taken between the two reads, this count is the border that DrivenSignalRange splits the table
  // by.
  Track1SignalCount = SignalCount;
  if (!ReadSignalFile(folder + "\\svetofor2.dat", 2, w, Error)) return false;
  SignalIndicatorRefName = "sig_ukaz";
  PlateRefName = "plate";
  return true;
}

void DrivenSignalRange(int& First, int& Last) {
  // Route 2's range begins with the last signal of track 1; at least signal 1, never signal 0.
  First = Route == 2 ? Track1SignalCount : 1;
  Last = Route == 2 ? SignalCount : Track1SignalCount;
  if (First < 1) First = 1;
  if (Last > SignalCount) Last = SignalCount;
}

// Works in three passes: forwards to mark occupied sections, backwards to pass aspects from each
// signal to the one before it, then forwards again for the instructor's overrides. In each pair, s
// ends the section and p stands at its entrance. BlockFree and CabCode of a signal belong to the
// section leading up to it.
void UpdateSignalAspects() {
  int first = 0, last = 0;
  DrivenSignalRange(first, last);
  if (first > last) return;
  const auto at = [](int k) -> TSvetofor& { return Signals[static_cast<std::size_t>(k)]; };
  StoreAspect(at(last), 1);
  at(last).CabCode = 1;
  for (int k = first; k <= last; ++k) at(k).BlockFree = 1;

  std::int32_t trafficSegment = 0;
  {
    // Only the segment number is copied under the lock, so the passes below do not hold up the
    // traffic trains.
    std::lock_guard lock(TrafficTrainsMutex);
    trafficSegment = TrafficTrain.Segment;
  }
  const TTrackSegment* trafficSeg = DrivenSegment(trafficSegment - 1);
  // A traffic train on a segment shifted 3 or more to the side does not occupy the main track's
  // sections.
  const bool trafficOnMain = trafficSeg != nullptr && std::fabs(trafficSeg->SideShift) < 3.0f;
  const std::int32_t obstacleSegment = ObstacleSegment.load(std::memory_order_relaxed);

  for (int k = first + 1; k <= last; ++k) {
    TSvetofor& s = at(k);
    TSvetofor& p = at(k - 1);
    if (CharAt(p.Kind, 5) == 'n' && Active(EventEnterSignal)) Occupy(s, p);
    if (CharAt(p.Kind, 5) == 'x' && Active(EventExitSignal)) Occupy(s, p);
    if (CharAt(p.Kind, 4) == 'r' && CharAt(p.Kind, 5) == 'o' && Active(EventRoutSignal)) Occupy(s, p);
    for (int i = 1; i <= s.ApproachCount; ++i) {
      const std::int32_t v = s.ApproachSegments[static_cast<std::size_t>(i)];
      if ((v == trafficSegment - 1 && trafficOnMain) || v == obstacleSegment - 1) {
        Occupy(s, p);
        s.CabCode = 0;
      }
    }
    if (s.ApproachCount >= 1) {
      // The comparison is with the unreduced segment number. For segments 5, 6, 7 stored as 4, 5,
      // 6 it matches at 5, the section's first segment; on route 2, segments 9, 8, 7 stored as 8,
      // 7, 6 match at 6, just past the section.
      if (Route == 1 && s.ApproachCount >= 2 && CurrentSegment == s.ApproachSegments[2]) RailJointsOn = 2;
      if (Route == 2 && CurrentSegment == s.ApproachSegments[static_cast<std::size_t>(s.ApproachCount)])
        RailJointsOn = 2;
    }
    for (int i = 1; i <= s.ApproachCount; ++i) {
      const std::int32_t v = s.ApproachSegments[static_cast<std::size_t>(i)];
      if (v == obstacleSegment - 1) {
        Occupy(s, p);
        s.CabCode = 0;
      }
      const TTrackSegment* seg = DrivenSegment(v);
      // The flag replaces what the file gave and is not cleared by later updates; it lasts until
      // the signals are loaded again.
      if (seg != nullptr && seg->Code == "b" && seg->SideShift == 0.0f) p.RouteFlag = "Y";
    }
  }

  const bool strelka = TriggerEventActive(EventStrelka) == 1;
  // The order must run downwards, since each step reads the aspect stored by the one before. With
  // free sections and no flags, the last signal's 1 gives 2, 3, 4 and then 4 going back; a 20 or
  // 21 gives 22, then 4.
  for (int k = last; k >= first + 1; --k) {
    TSvetofor& s = at(k);
    TSvetofor& p = at(k - 1);
    std::int32_t pa = LoadAspect(p);
    if (s.BlockFree == 1) {
      switch (LoadAspect(s)) {
        case 1:
          pa = 2;
          break;
        case 2:
          pa = 3;
          break;
        case 3:
        case 4:
          pa = 4;
          break;
        case 20:
        case 21:
          pa = 22;
          break;
        case 22:
          pa = 4;
          break;
        default:
          break;
      }
    }
    if (p.RouteFlag == "Y") {
      if (pa == 2)
        pa = 20;
      else if (pa > 2)
        pa = 21;
    }
    // Flag "I" reverses the test: such a signal changes to 20 or 21 while the event is off, others
    // while it is on.
    const int i = p.RouteFlag == "I" ? 1 : 0;
    if (TriggerEventActive(EventStrelka) == 1 - i &&
        (p.Kind == "ab_entr" || p.Kind == "ab_rout" || p.Kind == "ab_exit")) {
      if (pa == 2)
        pa = 20;
      else if (pa > 2)
        pa = 21;
    }
    // The code is set before the train turns this signal red below, so it still follows the
    // earlier aspect. An occupied section keeps the code from the first pass.
    if (p.BlockFree == 1) p.CabCode = CodeForAspect(p, pa);
    // The train stands between p and s, so p goes red behind it and the next step back starts from
    // 1.
    for (int j = 1; j <= s.ApproachCount; ++j)
      if (s.ApproachSegments[static_cast<std::size_t>(j)] == CurrentSegment - 1) pa = 1;
    if ((CharAt(p.Kind, 5) == 'x' || CharAt(p.Kind, 4) == 'r') && strelka) {
      pa = 1;
      p.CabCode = 0;
    }
    StoreAspect(p, pa);
  }

  for (int k = first; k <= last; ++k) {
    TSvetofor& s = at(k);
    // The first active event wins, in the order none, red, yellow, green. White is tested
    // separately and replaces even these, but only for kinds with e or r as 4th character.
    if (Active(EventNoSignal)) {
      StoreAspect(s, 0);
      s.CabCode = 0;
    } else if (Active(EventSignalRed)) {
      StoreAspect(s, 1);
      s.CabCode = 1;
    } else if (Active(EventSignalYellow)) {
      StoreAspect(s, 2);
      s.CabCode = 2;
    } else if (Active(EventSignalGreen)) {
      StoreAspect(s, 3);
      s.CabCode = 3;
    }
    if (Active(EventSignalWhite) && (CharAt(s.Kind, 4) == 'e' || CharAt(s.Kind, 4) == 'r')) {
      StoreAspect(s, 11);
      s.CabCode = 1;
    }
  }
}

void UpdateSignalIndications() {
  int first = 0, last = 0;
  DrivenSignalRange(first, last);
  if (first > last) return;
  TSvetofor& l = Signals[static_cast<std::size_t>(last)];
  StoreAspect(l, 1);
  l.CabCode = 1;
  for (int k = first; k <= last; ++k) {
    TSvetofor& s = Signals[static_cast<std::size_t>(k)];
    // Aspects are only read here, apart from the last signal, which is set to 1 first so that its
    // code follows from it.
    s.CabCode = CodeForAspect(s, LoadAspect(s));
  }
  for (int k = first; k <= last; ++k) {
    const TSvetofor& s = Signals[static_cast<std::size_t>(k)];
    for (int j = 1; j <= s.ApproachCount; ++j) {
      if (s.ApproachSegments[static_cast<std::size_t>(j)] != CurrentSegment - 1) continue;
      // Without a match the published values stay as they were; with several, the last one wins.
      orv::SetShared(CabSignalCode, s.CabCode);
      NextSignalAspect = LoadAspect(s);
      NextSignalName = s.RouteName;
    }
  }
}

void FindNextSignal() {
  // Clearing the code before the range check means that an empty range or a train in no approach
  // section leaves 0, while the title and distance keep their last values.
  orv::SetShared(CabSignalCode, std::int32_t{0});
  int first = 0, last = 0;
  DrivenSignalRange(first, last);
  if (first > last) return;
  const TLocoSection& loco = LocoSections[1];
  for (int k = first; k <= last; ++k) {
    const TSvetofor& s = Signals[static_cast<std::size_t>(k)];
    for (int j = 1; j <= s.ApproachCount; ++j) {
      if (s.ApproachSegments[static_cast<std::size_t>(j)] != CurrentSegment - 1) continue;
      orv::SetShared(CabSignalCode, s.CabCode);
      NextTargetText = ORV_CP1251("СВЕТОФОР");
      NextSignalTitle = s.Title;
      // This is the straight line in plan from the first loco section to the mast, not the way
      // along the track: offsets of 30 and 40 give 50.
      NextSignalDistance = static_cast<std::int32_t>(std::nearbyint(std::hypot(loco.X - s.X, loco.Y - s.Y)));
      NextSignalAspect = s.CabCode;
      NextSignalName = s.RouteName;
    }
  }
}
