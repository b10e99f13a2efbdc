#pragma once
// Where the ChS2K's speedometer and the safety device's digits stand in its cab: one table, read
// by the cab drawing and by the demo world's cab builder, which lets dark windows into the
// speedometer's face exactly where the drawing writes its green digits. Metres in the cab frame
// (x across, the driver at +0.6; y forward, the desk near y 8.3; z up); each text is written from
// its place at its scale, standing in the board's plane.
#include "sim/locos/shared/cab_pose.h"

using Chs2kPoint = CabPose;  // a place only: no turn
struct Chs2kTextPlace {
  Chs2kPoint At;
  float Scale;
  int Characters;  // the most it writes ("045", "0.35")
};

inline constexpr Chs2kPoint Chs2kSpeedNeedle{0.346, 8.371, 2.696};
inline constexpr Chs2kPoint Chs2kSpeedDots{0.341, 8.37, 2.695};  // the centre of the safety device's dots
// On the speedometer's dial: the speed, the difference to the permitted speed, the braking and
// the driving acceleration.
inline constexpr Chs2kTextPlace Chs2kDialSpeed{{0.33, 8.348, 2.667}, 0.021f, 3};
inline constexpr Chs2kTextPlace Chs2kDialDifference{{0.332, 8.326, 2.651}, 0.0177f, 3};
inline constexpr Chs2kTextPlace Chs2kDialBraking{{0.29, 8.326, 2.651}, 0.016f, 4};
inline constexpr Chs2kTextPlace Chs2kDialDriving{{0.371, 8.326, 2.651}, 0.016f, 4};
// On the board: the safety device's copy of the speed and the permitted speed.
inline constexpr Chs2kTextPlace Chs2kKlubSpeed{{0.621, 8.304, 2.619}, 0.02f, 3};
inline constexpr Chs2kTextPlace Chs2kKlubPermitted{{0.575, 8.304, 2.619}, 0.02f, 3};
