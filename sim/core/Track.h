#pragma once
// The route's two main tracks as chains of straight segments, the driven track's speed limits,
// and the track walker through which everything in the simulator is placed on the track.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/include/vextrel_exports.h"
#include "sim/core/Stations.h"

// One straight piece of track.
struct TTrackSegment {
  float X1 = 0.0f, Y1 = 0.0f, Z1 = 0.0f;  // start point, metres (Z is the height)
  float X2 = 0.0f, Y2 = 0.0f, Z2 = 0.0f;  // end point
  std::int32_t NextLink = 0;              // following segment, -2 = end of track
  std::int32_t PrevLink = 0;              // preceding segment, -1 = start of track
  std::uint16_t SpeedLimit = 0;           // km/h from the speed file, 0 = none given
  std::string Code;                       // at most 5 characters: signed curve radius, "b", crossovers
  std::uint8_t Electrification = 0;       // 1 or 25 = AC 27.5 kV, 3 = DC 3.3 kV, other = none
  std::int32_t Coordinate = 0;            // route coordinate, metres
  float Heading = 0.0f;                   // degrees from +x toward +y, 0 up to below 360
  float Length2D = 0.0f;                  // horizontal length
  float Length3D = 0.0f;                  // spatial length
  float SideShift = 0.0f;                 // sideways shift of a side track, metres
  std::uint8_t SignalHere = 0;
  std::uint8_t PlatformNear = 0;
  std::uint8_t CrossingNear = 0;
  std::uint8_t BrakeSignNear = 0;
};

inline constexpr std::size_t TrackCodeMaxLength = 5;
inline constexpr int DrivenTrackCopy = 3;  // track number of the driven track as it was read

// Indexed by track number: 1 = route1.trk, 2 = route2.trk, 3 = the driven track as read (no speed
// limits, no shifts). Each holds element 0 (all zero, never used) and segments 1..lines of its file;
// index 0 of the array is unused. TrackSegments[Route] is the driven track.
extern std::array<std::vector<TTrackSegment>, 4> TrackSegments;
// Number of segments of each main track; bounds segment numbers everywhere.
extern std::int32_t TrackSegmentCount;
// The segment under the locomotive on the driven track.
extern std::int32_t CurrentSegment;
// The locomotive carries the integrated safety device (set by the start-up before LoadTrack):
// speed limits are read 3 km/h higher.
extern std::uint8_t KlubInstalled;
// The 3D outline font of the run (created by the start-up); the debug view writes with it.
extern TFont3DHandle Font3D;

// Reads RouteFolder\route1.trk, RouteFolder\route2.trk and RouteFolder\speeds<Route>.dat into the
// tables above. On bad data it returns false with Error naming the file, the line and the fault;
// the tables are then left empty (TrackSegmentCount 0) and the run cannot go on.
[[nodiscard]] bool LoadTrack(std::string_view RouteFolder, std::string& Error);

// How far the route reaches, for checking the coordinates and offsets that route and scenario files
// give before anything is added to the world coordinates: Extent is the longer of the diagonal of
// the box around both main tracks and the longer main track's length (metres).
struct TRouteBounds {
  double MinX = 0, MinY = 0, MinZ = 0, MaxX = 0, MaxY = 0, MaxZ = 0;
  double Extent = 0;
  // A finite shift, distance or length no longer than the route's extent.
  bool OffsetFits(double v) const;
  // A finite world position within the box around the tracks grown by the extent on every side.
  bool PositionFits(double x, double y, double z) const;
};
// The bounds of the main tracks as they are now (all zero without a track). Readers take them once
// per file: they walk every segment.
TRouteBounds RouteBounds();

// Heading of the segment's start-to-end direction in degrees, 0 up to below 360.
float CalcSegmentHeading(const TTrackSegment& Segment);

// What one walk along the track did.
struct TTrackWalk {
  std::int32_t SegmentSteps = 0;  // joints crossed (links followed)
  bool Stopped = false;           // given up after the bound below, short of its distance
};

// Moves the point (X, Y, Z) lying on segment Segment of TrackSegments[Track] by Distance metres
// along the linked segments (positive toward NextLink). Returns the heading (degrees) and pitch
// (radians) of the segment where the walk ends; on track 2 the heading is turned by 180 and the
// pitch negated. At a track end the point stays where it is. A crossing jumps to the next
// segment's start (or the previous one's end), whatever gap lies between them. A walk crosses at
// most twice as many joints as the track has segments: one that would go on (links that lead
// round, coordinates that bring the rest back) stops on the segment it reached, says so in its
// result and is noted for TakeWalkStopReport. Allocates nothing; safe to call from both threads.
TTrackWalk MoveAlongTrack(double& X, double& Y, double& Z, double Distance, double& Heading, double& Pitch,
                          std::int32_t& Segment, std::int8_t Track);
// The message for errors.log about the first walk that was stopped since the last call (naming
// its track file and segment), or empty when none was.
std::string TakeWalkStopReport();

// A smoothed horizontal position and heading for a point (X, Y) on segment Segment of the driven
// track, bending across the joint to the neighbouring segment (camera and drawing).
void SmoothTrackPosition(std::int32_t Segment, double& OutX, double& OutY, double X, double Y, double& OutHeading);

// Debug view of both main tracks around (X, Y): segment lines, end cubes and, near
// CurrentSegment, segment numbers. Draws through the engine binding, inside the world drawing.
void DrawTrackDebug(double X, double Y);
// A small cube (half-size 0.2 m) at (X, Y, Z) in its own 3D object block.
void DrawTrackCube(TEngineColor Colour, double X, double Y, double Z);
