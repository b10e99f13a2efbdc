#pragma once
// Cab sway: roll and yaw oscillating with the distance run, a lean into curves and a pitch
// whose strength depends on the locomotive type. The angles are computed apart from the
// engine's rotate calls so they can be checked without a window.
#include <cstdint>
#include <string_view>

inline double CabSwayState = 0;  // current curve lean, moved toward its target on every call

struct TCabSwayRotation {
  char Axis;     // 'X', 'Y' or 'Z'
  double Angle;  // degrees
};

struct TCabSwayAngles {
  TCabSwayRotation Rotations[4];
  int Count = 0;
};

// Advances CabSwayState and returns the rotations to apply, in order.
TCabSwayAngles ComputeCabSway(std::uint16_t locomotiveType, std::uint8_t damped, double distance, double speed,
                              std::string_view segmentCode, bool onTrack2);

// Applies the sway of the current segment to the current matrix.
void ApplyCabSway(std::uint16_t locomotiveType, std::uint8_t damped, double distance, double speed);
