#pragma once
// The stations of the route with their positions on the driven main track.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TStation {
  std::int32_t Position = 0;     // segment number on the driven main track
  double ArrivalTime = 0.0;      // timetable arrival (scenario timetables only), date-time
  double ActualArrival = 0.0;    // written during the run, shown beside ArrivalTime
  double DepartureTime = 0.0;    // timetable departure (scenario timetables only), date-time
  double ActualDeparture = 0.0;  // written during the run, shown beside DepartureTime
  std::string Name;              // at most StationNameMaxLength characters (Windows-1251)
};

inline constexpr std::size_t StationNameMaxLength = 25;

// 1-based in the direction of travel; element 0 stays empty.
extern std::vector<TStation> Stations;
extern std::int32_t StationCount;
// The first station ahead of CurrentSegment, or the last one when the train is past them all.
extern std::int32_t NextStationIndex;

// Reads a station list ("name segment-on-track-1 segment-on-track-2 [other-language-name]" per
// line, single blanks) into Stations and sets NextStationIndex. A file that cannot be opened
// changes nothing.
void LoadStationList(std::string_view path);
