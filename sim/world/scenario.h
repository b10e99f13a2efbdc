#pragma once
// A scenario: a prepared run on a route. Its header overrides the launcher's settings, its second
// line gives the departure and the event values, and its sections fill the timetable, speed
// restrictions, briefing, faults, extra objects, traffic, extra REF entries, scheduled events and
// branch tracks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxTrafficVehicles = 50;

struct TSceneryTraffic {
  double StartTime = 0;  // seconds of the day when an oncoming train sets off
  double Elapsed = 0;    // seconds since StartTime
  float Speed = 0;       // m/s
  std::int32_t Distance = 0;
  std::array<std::string, MaxTrafficVehicles + 1> Vehicles{};  // model names 1..50; element 0 unused
  std::array<float, MaxTrafficVehicles + 1> VehicleLengths{};  // metres, 0 when not given
  std::uint8_t VehicleCount = 0;                               // pairs read, at most 49
  std::int16_t FirstValue = 0;
};

struct TSceneryTrouble {
  // Above 0 due once CurrentSegment reaches it; below 0 due while the wagons are uncoupled and
  // the locomotive stands on segment -Segment exactly; 0 never.
  std::int16_t Segment = 0;
  std::uint8_t EventIndex = 0;
  std::int8_t EventValue = 0;
  std::int32_t Delay = 0;  // seconds after becoming due
  std::uint8_t Done = 0;
  std::string Message;
};

// Table sizes; entries beyond them are refused with one line in the error list.
inline constexpr int MaxRestrictionTexts = 20;
inline constexpr std::size_t RestrictionTextMaxLength = 50;
inline constexpr int MaxBriefingLines = 127;
inline constexpr int MaxSceneryTroubles = 255;
inline constexpr int MaxOncomingTraffic = 127;
inline constexpr int MaxRemovalTraffic = 32767;

// All tables are 1-based with element 0 unused (element 0 exists once something was added).
inline std::vector<TSceneryTraffic> RemovalTraffic;
inline std::int16_t RemovalTrafficCount = 0;
inline std::vector<std::int16_t> RemovalTrafficSegment;
inline std::vector<std::int16_t> RemovalTrafficParam;
inline std::uint16_t RemovalTrafficState = 0;  // 1 when the scenario has removal traffic

inline std::vector<TSceneryTraffic> OncomingTraffic;
inline std::int16_t OncomingTrafficCount = 0;
inline std::int8_t TrafficPathIndex = 0;  // the next oncoming train to start

inline std::vector<TSceneryTrouble> SceneryTroubles;
inline std::uint8_t SceneryTroubleCount = 0;

inline std::array<std::string, MaxRestrictionTexts + 1> RestrictionTexts{};
inline std::int8_t RestrictionCount = 0;
inline std::vector<std::string> BriefingLines;
inline std::int8_t BriefingLineCount = 0;

inline double ScenarioDepartureTime = 0;  // seconds of the day
inline std::array<std::int32_t, 10> ScenarioEventValues{};
inline std::uint8_t ScenarioFaultLock = 0;

// Reads "routes\" + RoutePath + "\scenaries\" + Name, overriding settings and filling the tables
// above, the stations, the track's limits and side shifts, the signals' route names and the
// world objects. Needs the track, the signals and the event table. On a missing file, a file that
// ends before its two header lines, or a malformed number it returns false with Error naming the
// file and line; the run cannot start then.
[[nodiscard]] bool LoadScenario(std::string_view Name, std::string& Error);

// Empties the tables above (the next scenario starts from nothing).
void ClearScenario();
