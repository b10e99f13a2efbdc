// Saved runs. The writer and the reader agree line by line; the reader checks every value before
// it changes anything, so a damaged file never leaves a half-restored run.
#include "sim/main/saved_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "common/msgbox.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "common/textlines.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/main/hud_format.h"
#include "sim/main/loco_dispatch.h"
#include "sim/main/panels_2d.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"

namespace {

constexpr int kExitSignalEvent = 58;
// Lines the writer puts out even when they are empty: base scenario, clock, segment, next station,
// traffic segment, oncoming train with path coordinate, brake position, speed, score and the two
// control lists. Trouble countdowns start at index 11, so a line added to the writer must move
// this number and the reader's indices together.
constexpr std::size_t kFixedLines = 11;

std::string ScenarioFolder() {
  return "routes\\" + RoutePath + "\\scenaries\\";
}

// Fields of a comma-terminated list; false when the last field lacks its comma (a cut file).
bool CommaFields(std::string_view line, std::vector<std::int32_t>& out) {
  out.clear();
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return false;
    out.push_back(orv::LeadingInt(line.substr(start, comma - start)));
    start = comma + 1;
  }
  return true;
}

// Positions a control can take: -2 .. its largest position (a push button 0 and 1), within the
// positions a contact keeps a flag for.
bool PositionFits(const TCabControl& c, std::int32_t position) {
  const std::int32_t top = c.MaxPosition == 0 ? 1 : std::abs(static_cast<std::int32_t>(c.MaxPosition));
  return position >= MinControlPosition && position <= std::min(top, MaxControlPosition);
}

// Only tells the user; the caller has to return itself, and what the run then holds depends on how
// far the load had come.
void Refuse(const std::string& file, const std::string& why) {
  orv::ShowMessageBox("Kestrun", "The saved run \"" + file + "\" is not used: " + why, orv::MessageKind::Warning);
}

}  // namespace

std::string SavedRunFileName() {
  return ScenarioFolder() + "saved.sc" + std::to_string(Route);
}

// Matches "saved" anywhere in the name and is case-sensitive, so a plain scenario must not carry
// these letters.
bool NamesSavedRun(const std::string& name) {
  return name.find("saved") != std::string::npos;
}

bool IsPlainScenarioName(const std::string& name) {
  return orv::IsPlainName(name);
}

// Takes most values straight from the globals and gives each a fixed line, because ParseSavedRun
// finds them by line index alone. Values that the simulation thread may change meanwhile are read
// atomically or under their mutex, each on its own, so they are not one common snapshot.
std::string FormatSavedRun() {
  const std::string nl = "\r\n";
  std::string t;
  // A run continued from a saved run without a base scenario has none to name either.
  t += (NamesSavedRun(SceneryName) ? std::string() : SceneryName) + nl;
  t += std::to_string(Hour) + "\t" + std::to_string(Minute) + "\t" + std::to_string(ClockSecond) + nl;
  t += std::to_string(CurrentSegment) + nl;
  // The next station and the oncoming train are moved on by the simulation thread.
  t += std::to_string(orv::Shared(NextStationIndex)) + nl;
  {
    std::lock_guard lock(TrafficTrainsMutex);
    t += std::to_string(TrafficTrain.Segment) + nl;
  }
  // Two decimals are written, but the reader keeps the whole part: 1234.56 comes back as 1234. The
  // speed line below behaves the same way.
  t += std::to_string(orv::Shared(TrafficPathIndex)) + "\t" + orv::FormatFixed(PathCoordinate, 2) + nl;
  t += std::to_string(hud::RoundEven(IndependentValvePosition)) + nl;
  // A speed that is not finite would be written as text that holds no number, so 0 is saved
  // instead.
  t += orv::FormatFixed(std::isfinite(TrainSpeedKmhSigned) ? TrainSpeedKmhSigned : 0.0, 2) + nl;
  t += std::to_string(std::atomic_ref<std::int32_t>(Score).load(std::memory_order_relaxed)) + nl;
  const std::int32_t controls = hud::UsableRows(CabControlCount, CabControls.size());
  for (std::int32_t i = 1; i <= controls; ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i)];
    // Controls at 0 are listed by id alone, the others as id and position pairs. Control 7 at 0
    // and control 9 at 2 give the lines "7," and "9,2,". Row 0 of the table is not used.
    if (c.Position == 0) t += std::to_string(c.Id) + ",";
  }
  t += nl;
  for (std::int32_t i = 1; i <= controls; ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i)];
    if (c.Position != 0) t += std::to_string(c.Id) + "," + std::to_string(c.Position) + ",";
  }
  t += nl;
  const int troubles = hud::UsableRows(SceneryTroubleCount, SceneryTroubles.size());
  // Countdowns carry no event code; they are matched to the base scenario's troubles by row order
  // alone.
  for (int n = 1; n <= troubles; ++n) {
    // The every-second step counts these down on the simulation thread.
    t += std::to_string(std::atomic_ref<std::int32_t>(SceneryTroubles[static_cast<std::size_t>(n)].Delay)
                            .load(std::memory_order_relaxed)) +
         nl;
  }
  return t;
}

// Fills run as it goes, so after a false return run is partly filled and must be thrown away.
// Touches no global state, which lets LoadSavedScenario refuse a bad file before anything has
// changed.
bool ParseSavedRun(const std::string& text, TSavedRun& run, std::string& error) {
  run = {};
  const std::vector<std::string_view> lines = orv::SplitLines(text);
  if (lines.size() < kFixedLines) {
    error = "it ends after line " + std::to_string(lines.size()) + " of " + std::to_string(kFixedLines) + ".";
    return false;
  }
  run.BaseScenario = std::string(lines[0]);
  if (!run.BaseScenario.empty() && !IsPlainScenarioName(run.BaseScenario)) {
    error = "its first line names no scenario file of the route.";
    return false;
  }
  // A saved run based on another saved run is refused, since LoadSavedScenario hands this name to
  // the plain scenario reader.
  if (NamesSavedRun(run.BaseScenario)) {
    error = "its first line names a saved run, not a scenario.";
    return false;
  }
  std::vector<std::string> clock = orv::SplitFields(lines[1], "\t ");
  // Two separators in a row leave empty fields, which would shift minute and second; they are
  // dropped before counting.
  clock.erase(std::remove(clock.begin(), clock.end(), std::string()), clock.end());
  if (clock.size() < 3) {
    error = "line 2 holds no time of day.";
    return false;
  }
  run.Hour = orv::LeadingInt(clock[0]);
  run.Minute = orv::LeadingInt(clock[1]);
  run.Second = orv::LeadingInt(clock[2]);
  // Hour 24 is accepted, so 24:00:00 becomes 86400 seconds in SimClock.
  if (run.Hour < 0 || run.Hour > 24 || run.Minute < 0 || run.Minute > 59 || run.Second < 0 || run.Second > 59) {
    error = "line 2 holds no time of day.";
    return false;
  }
  run.CurrentSegment = orv::LeadingInt(lines[2]);
  run.NextStationIndex = orv::LeadingInt(lines[3]);
  run.TrafficSegment = orv::LeadingInt(lines[4]);
  const std::vector<std::string> path = orv::SplitFields(lines[5], "\t ");
  run.TrafficPathIndex = orv::LeadingInt(path.empty() ? std::string_view() : path[0]);
  // A missing coordinate counts as 0 and does not make the file invalid.
  run.PathCoordinate = path.size() > 1 ? orv::LeadingInt(path[1]) : 0;
  run.IndependentValvePosition = orv::LeadingInt(lines[6]);
  run.SpeedKmh = orv::LeadingInt(lines[7]);
  run.Score = orv::LeadingInt(lines[8]);
  if (run.IndependentValvePosition < -1 || run.IndependentValvePosition > 4) {
    error = "the independent brake position " + std::to_string(run.IndependentValvePosition) + " is outside -1..4.";
    return false;
  }
  // RestoredSpeedKmh is a 16-bit value; a larger number would change when LoadSavedScenario
  // narrows it.
  if (run.SpeedKmh < INT16_MIN || run.SpeedKmh > INT16_MAX) {
    error = "the speed " + std::to_string(run.SpeedKmh) + " km/h is out of range.";
    return false;
  }
  std::vector<std::int32_t> fields;
  if (!CommaFields(lines[9], fields)) {
    error = "line 10 (controls in position 0) is cut off.";
    return false;
  }
  for (std::int32_t id : fields) run.ControlsAtZero.push_back(static_cast<std::uint32_t>(id));
  // An odd number of fields means that the last control has an id but no position, so the line was
  // cut even though it ends in a comma.
  if (!CommaFields(lines[10], fields) || fields.size() % 2 != 0) {
    error = "line 11 (control positions) is cut off.";
    return false;
  }
  for (std::size_t i = 0; i < fields.size(); i += 2)
    run.ControlsAt.emplace_back(static_cast<std::uint32_t>(fields[i]), fields[i + 1]);
  for (std::size_t i = kFixedLines; i < lines.size(); ++i) run.TroubleLines.emplace_back(lines[i]);
  return true;
}

bool CheckSavedRunOnTrack(const TSavedRun& run, std::string& error) {
  const std::int32_t segments =
      hud::UsableRows(TrackSegmentCount, TrackSegments[Route >= 1 && Route <= 2 ? Route : 1].size());
  if (Route < 1 || Route > 2 || run.CurrentSegment < 1 || run.CurrentSegment > segments) {
    error = "the train's segment " + std::to_string(run.CurrentSegment) + " is not on the track (1.." +
            std::to_string(segments) + ").";
    return false;
  }
  const std::int32_t copy = hud::UsableRows(TrackSegmentCount, TrackSegments[DrivenTrackCopy].size());
  // Unlike the train's own segment, 0 is allowed here and stands for no segment.
  if (run.TrafficSegment < 0 || run.TrafficSegment > copy) {
    error = "the traffic train's segment " + std::to_string(run.TrafficSegment) + " is not on the track.";
    return false;
  }
  for (const auto& [id, position] : run.ControlsAt) {
    const std::int32_t i = ControlIndexOf(id);
    // An id that this cab does not have passes the check, and the restore skips it too; a known
    // control in an impossible position refuses the whole file.
    if (i > 0 && !PositionFits(CabControls[static_cast<std::size_t>(i)], position)) {
      error = "control " + std::to_string(id) + " cannot take position " + std::to_string(position) + ".";
      return false;
    }
  }
  return true;
}

// Has to run after the base scenario is loaded, because both counts belong to it. 0 is accepted
// for either value.
bool CheckSavedRunAgainstScenario(const TSavedRun& run, std::string& error) {
  if (run.NextStationIndex < 0 || run.NextStationIndex > StationCount) {
    error = "the next station " + std::to_string(run.NextStationIndex) + " is not one of the " +
            std::to_string(StationCount) + " stations.";
    return false;
  }
  if (run.TrafficPathIndex < 0 || run.TrafficPathIndex > OncomingTrafficCount) {
    error = "the oncoming train " + std::to_string(run.TrafficPathIndex) + " is not one of the " +
            std::to_string(OncomingTrafficCount) + " of the scenario.";
    return false;
  }
  // Event lines beyond the scenario's events are not refused: the reader takes the lines it has
  // room for and ignores the rest (a base scenario may have lost events since the run was saved).
  return true;
}

void SaveScenario() {
  const std::string name = SavedRunFileName();
  const auto path = orv::ResolveForWrite(name);
  std::atomic_ref<std::int16_t> timer(MessageTimer);
  if (!path || !orv::WriteFileAtomically(*path, FormatSavedRun())) {
    // The run goes on and the previous saved run stays as it was; the menu stays open.
    MessageText.Set("Cannot save the run: " + name);
    timer.store(227, std::memory_order_relaxed);
    return;
  }
  MessageText.Set(hud::Lang(84) + " " + RoutePath + "\\scenaries\\saved.sc" + std::to_string(Route));
  timer.store(227, std::memory_order_relaxed);
  // Besides closing the menu, 0 lets the simulation thread resume the every-second and equipment
  // steps, which stand while MenuState is not 0.
  MenuState.store(0);
}

// Works in stages: read and parse, check against track and cab, load the base scenario, check
// against that scenario, and only then write the saved values. A new check belongs before the
// first write to SimClock, or a refused file would leave a mixed state.
void LoadSavedScenario() {
  if (!IsPlainScenarioName(SceneryName)) {
    Refuse(SceneryName, "it is no file of the route's scenario folder.");
    return;
  }
  const std::string file = ScenarioFolder() + SceneryName;
  const std::optional<std::string> text = orv::ReadWholeFile(file);
  if (!text) {
    Refuse(file, "it cannot be read.");
    return;
  }
  TSavedRun run;
  std::string error;
  if (!ParseSavedRun(*text, run, error)) {
    Refuse(file, error);
    return;
  }
  // What the route and the cab decide is checked before the base scenario changes anything.
  if (!CheckSavedRunOnTrack(run, error)) {
    Refuse(file, error);
    return;
  }
  if (!run.BaseScenario.empty()) {
    if (!LoadScenario(run.BaseScenario, error)) {
      // Nothing of a scenario that stopped half-way is kept.
      ClearScenario();
      Refuse(file, error);
      return;
    }
    // From here on the run goes by its base scenario, so a later save names that one. Without a
    // base the saved run's name stays, and FormatSavedRun writes an empty first line for it.
    SceneryName = run.BaseScenario;
  }
  // A refusal at this point leaves the base scenario loaded and untouched, hence the extra
  // sentence in the message.
  if (!CheckSavedRunAgainstScenario(run, error)) {
    Refuse(file, error + (run.BaseScenario.empty() ? "" : " The scenario starts from its beginning."));
    return;
  }

  // Seconds since midnight: 7:05:30 gives 25200 + 300 + 30 = 25530.
  SimClock = run.Hour * 3600.0 + run.Minute * 60.0 + run.Second;
  UpdateClockRecord();
  CurrentSegment = run.CurrentSegment;
  NextStationIndex = run.NextStationIndex;
  TrafficPathIndex = static_cast<std::int8_t>(run.TrafficPathIndex);
  PathCoordinate = run.PathCoordinate;
  IndependentValvePosition = static_cast<float>(run.IndependentValvePosition);
  RestoredSpeedKmh = static_cast<std::int16_t>(run.SpeedKmh);
  std::atomic_ref<std::int32_t>(Score).store(run.Score, std::memory_order_relaxed);

  const int troubles = hud::UsableRows(SceneryTroubleCount, SceneryTroubles.size());
  int n = 1;
  for (const std::string& line : run.TroubleLines) {
    // Surplus lines are ignored, and troubles without a line keep the base scenario's countdown.
    if (n > troubles) break;
    TSceneryTrouble& t = SceneryTroubles[static_cast<std::size_t>(n)];
    // An empty line keeps the base scenario's countdown; these four codes get their row number
    // added either way. A countdown at or below 0 fires when due; a huge one stays the largest.
    std::int64_t delay = line.empty() ? t.Delay : orv::LeadingInt(line);
    // A saved 30 in row 3 becomes 33. The sum is 64 bits wide so that a countdown near INT32_MAX
    // cannot overflow before it is capped.
    if (t.EventIndex == 33 || t.EventIndex == 34 || t.EventIndex == 61 || t.EventIndex == 62) delay += n;
    t.Delay = static_cast<std::int32_t>(std::min<std::int64_t>(delay, INT32_MAX));
    ++n;
  }

  // Comes before the cocks, controls and pantographs are set below, so the values written there
  // are the ones that remain.
  MakeLocoReady();
  SetTriggerEventActive(kExitSignalEvent, 0);

  TLocoSection& lead = LocoSections[1];
  // The index is valid because CheckSavedRunOnTrack has held CurrentSegment to 1 and up within
  // this route's table.
  const TTrackSegment& start = TrackSegments[Route][static_cast<std::size_t>(CurrentSegment)];
  lead.X = start.X1;
  lead.Y = start.Y1;
  lead.Z = start.Z1;
  // The train starts 10 units from the segment's first point in the route's direction, not at the
  // exact place where it was saved; PathCoordinate plays no part here.
  MoveAlongTrack(lead.X, lead.Y, lead.Z, RouteDirection * 10.0, lead.Heading, lead.Pitch, CurrentSegment,
                 static_cast<std::int8_t>(Route));
  // View and drawing positions are copied after the move, so they start from the final place of
  // the section.
  ViewHeading = lead.Heading;
  lead.DrawX = lead.X;
  lead.DrawY = lead.Y;

  {
    // Restored as saved, 0 (no segment) included: the base scenario's segment must not stay.
    std::lock_guard lock(TrafficTrainsMutex);
    PutLeadAtSegmentStart(TrafficTrain, run.TrafficSegment, DrivenTrackCopy);
  }

  auto openCock = [](std::int32_t id) {
    const std::int32_t i = AirCockIndexOf(id);
    if (i > 0) AirCocks[static_cast<std::size_t>(i)].Open = 1;
  };
  // The product is above 0 only with wagons present and the train coupled; otherwise the end cock
  // is left as it is.
  if (WagonsAmount * TrainCoupled > 0 && EndCockId > 0) openCock(EndCockId);
  if (KeyCockId > 0) openCock(KeyCockId);

  // Zero positions are restored explicitly, because the control may stand elsewhere by now. Should
  // an id be in both lists, the position from the second list wins.
  for (std::uint32_t id : run.ControlsAtZero) {
    const std::int32_t i = ControlIndexOf(id);
    if (i > 0) CabControls[static_cast<std::size_t>(i)].Position = 0;
  }
  for (const auto& [id, position] : run.ControlsAt) {
    const std::int32_t i = ControlIndexOf(id);
    if (i > 0) CabControls[static_cast<std::size_t>(i)].Position = static_cast<std::int8_t>(position);
  }

  // Pantographs, the pressure and the signal values below are not in the file, so every restored
  // run starts with these same settings.
  for (int s = 1; s <= std::min<int>(LocoSectionCount, MaxLocoSections); ++s) {
    LocoSections[static_cast<std::size_t>(s)].PantographSymbols[0].Raised = 1.0;
    LocoSections[static_cast<std::size_t>(s)].PantographSymbols[1].Raised = 1.0;
  }
  EpkChamberPressure = 20.0;
  AcceptedCabSignalCode = 3;
  VigilanceAlarm = 0;
}
