#pragma once
// The demo line: one double-track line of about 12 km, described as a table of stretches from
// which both main tracks, their speed limits and the station list are built. Signals, stations,
// lineside objects and scenarios of the demo world place themselves on this same geometry.
//
// Track 1 runs from segment 1 to the last segment (route 1); track 2 lies 4.1 m to its left and
// is numbered the same way, segment n beside segment n, and route 2 drives it toward lower numbers.
#include <string>
#include <vector>

namespace demoworld::route {

inline constexpr double kSegmentLength = 25.0;  // horizontal length of a segment, metres
inline constexpr double kTrackSpacing = 4.1;    // track 2 lies this far left of track 1
inline constexpr double kStartHeight = 140.0;   // height of the line's first point, metres
inline constexpr int kStartCoordinate = 35000;  // route coordinate of segment 1, metres
inline constexpr int kLineSpeed = 120;          // km/h where no stretch sets less

// Electrification codes of the track files.
inline constexpr int kAc = 25;  // 27.5 kV AC
inline constexpr int kDc = 3;   // 3.3 kV DC
inline constexpr int kNone = 0;

struct Stretch {
  int segments;         // number of segments
  int radius;           // signed curve radius in metres (+ turns left along track 1), 0 straight
  double grade;         // per mille, + rising along track 1
  int electrification;  // kAc, kDc or kNone
  int speedLimit;       // km/h on both tracks
  const char* note;     // why the limit (written into the speed files), may be empty
};

// In the order of track 1.
inline constexpr Stretch kStretches[] = {
    {36, 0, 0.0, kAc, 80, "Olkhovka station"},
    {20, 0, 4.0, kAc, 100, "station throat"},
    {24, 1000, 6.0, kAc, 100, "curve R 1000 on the climb"},
    {40, 0, 6.0, kAc, kLineSpeed, ""},
    {16, 0, 0.0, kAc, kLineSpeed, ""},
    {28, -750, -5.0, kAc, 90, "curve R 750"},
    {36, 0, -8.0, kAc, kLineSpeed, ""},
    {40, 0, 0.0, kAc, 60, "Kamenka station, supply changes AC to DC"},
    {8, 0, 0.0, kNone, 60, "neutral section"},
    {24, 2000, 0.0, kDc, 100, "curve R 2000"},
    {24, -500, 5.0, kDc, 60, "curve R 500"},
    {30, 0, 5.0, kDc, 100, "climb after the curve"},
    {36, 0, 0.0, kDc, 80, "Ozernaya halt"},
    {26, 1000, -4.0, kDc, 100, "curve R 1000"},
    {30, 0, -4.0, kDc, kLineSpeed, ""},
    {16, -2000, 0.0, kDc, kLineSpeed, ""},
    {20, 0, 0.0, kNone, 80, "end of the catenary"},
    {30, 0, 0.0, kNone, 40, "Zarechye terminus"},
};

struct Station {
  const char* name;       // Russian name, UTF-8, no blanks
  const char* otherName;  // English name, no blanks
  int firstSegment;       // platform from this segment ...
  int lastSegment;        // ... to this one (numbers shared by both tracks)
};

inline constexpr Station kStations[] = {
    {"Ольховка", "Olkhovka", 12, 22},
    {"Каменка", "Kamenka", 214, 224},
    {"Озёрная", "Ozernaya", 340, 348},
    {"Заречье", "Zarechye", 466, 476},
};

// Where a train stops at a station: near the platform's far end in its direction of travel.
inline int StopSegment(const Station& s, int track) {
  return track == 1 ? s.lastSegment - 1 : s.firstSegment + 1;
}

struct Point {
  double x = 0, y = 0, z = 0;
};

struct Segment {
  Point start, end;
  int radius = 0;  // code of the segment
  int electrification = 0;
  int coordinate = 0;  // route coordinate, metres
  int speedLimit = 0;
  int stretch = 0;  // index into kStretches
};

// Number of segments of each main track.
int SegmentCount();
// Segments 1..SegmentCount() of main track 1 or 2 (element 0 unused, all zero).
std::vector<Segment> BuildMainTrack(int track);

// File texts, UTF-8 with "\n" line ends (the generator writes Windows-1251 with CR LF).
std::string TrackFileText(int track);  // route1.trk / route2.trk
std::string SpeedFileText(int track);  // speeds1.dat / speeds2.dat
// start_kilometers.dat: one line per station, "name segment-on-track-1 segment-on-track-2 English-name".
std::string StationFileText();

}  // namespace demoworld::route
