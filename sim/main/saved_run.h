#pragma once
// Saved runs: the pause menu writes the state of a run into "saved.sc1" or "saved.sc2" in the
// route's scenario folder; a later start reads it in place of a plain scenario. The file names
// the base scenario in its first line, then carries the clock, the train's position, the traffic
// train, a few controls and values and the countdowns of the scenario's troubles.
#include <cstdint>
#include <string>
#include <vector>

// Speed in km/h to restore (0 = nothing); the train motion of the process tick takes it once.
inline std::int16_t RestoredSpeedKmh = 0;

// The pause menu's save item: writes the file whole (a failed save leaves the previous one in
// place), posts the confirmation or the failure in the middle of the screen, and closes the menu
// when the run was saved.
void SaveScenario();

// At start-up, in place of the plain scenario reader, for a scenario name that is a saved run.
// A file that cannot be read, names no plain scenario file of the route or holds values out of
// range is refused with a message, and the run starts without the saved state. It runs before
// the simulation thread starts (whose start publishes what it wrote), so it writes the shared
// values plainly.
void LoadSavedScenario();

// The file name of the route's saved run: "routes\<RoutePath>\scenaries\saved.sc<Route>".
std::string SavedRunFileName();

// The contents of a saved run as written and read.
struct TSavedRun {
  std::string BaseScenario;
  std::int32_t Hour = 0, Minute = 0, Second = 0;
  std::int32_t CurrentSegment = 0;
  std::int32_t NextStationIndex = 0;
  std::int32_t TrafficSegment = 0;
  std::int32_t TrafficPathIndex = 0;
  std::int32_t PathCoordinate = 0;  // whole metres as read back
  std::int32_t IndependentValvePosition = 0;
  std::int32_t SpeedKmh = 0;  // signed, whole km/h as read back
  std::int32_t Score = 0;
  std::vector<std::uint32_t> ControlsAtZero;                       // line 10
  std::vector<std::pair<std::uint32_t, std::int32_t>> ControlsAt;  // line 11
  std::vector<std::string> TroubleLines;                           // lines 12 onward, as read
};

// The text SaveScenario writes for the current state (CR LF lines, Windows-1251).
std::string FormatSavedRun();
// Parses the text; false with a message in error when it is truncated or malformed. Ranges that
// depend on the loaded route and scenario are checked by the two checks below.
bool ParseSavedRun(const std::string& text, TSavedRun& run, std::string& error);
// The segments against the loaded track and the control positions against the cab controls.
bool CheckSavedRunOnTrack(const TSavedRun& run, std::string& error);
// The next station, the oncoming train and the event lines against the loaded base scenario.
bool CheckSavedRunAgainstScenario(const TSavedRun& run, std::string& error);
// The start-up reads a scenario name holding "saved" as a saved run, never as a scenario.
bool NamesSavedRun(const std::string& name);
// A plain file name (no folder part, no "." or ".."), as the launcher accepts it.
bool IsPlainScenarioName(const std::string& name);
