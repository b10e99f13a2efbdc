#pragma once
// Where the ChS7's instruments stand in its cab: one table, read by the cab drawing and by the
// demo world's cab builder, so every dial and board sits where the drawing turns its needle.
// Metres and degrees in the cab frame (x across, the driver at +0.6; y forward, the desk near
// y 7.3; z up).
#include <array>

#include "sim/locos/shared/cab_pose.h"

// The meters' row on the instrument panel: the needles tilted 32 about X.
inline constexpr double Chs7MeterY = 7.472, Chs7MeterZ = 3.161, Chs7MeterTurnX = 32;
inline constexpr std::array<double, 8> Chs7MeterX{-0.12, -0.046, 0.245, 0.32, 0.394, 0.468, 0.543, 0.617};

// The pressure gauges: each block moved to its point and turned 15 about Z, the needle tilted
// 32.5 about X; in the drawing's order (brake pipe, equalising reservoir, main reservoir, the
// distributor's and the locomotive's brake cylinders).
using Chs7GaugePoint = CabPose;  // a place only: the turns are the table's constants
inline constexpr double Chs7PressureBlockTurnZ = 15, Chs7PressureNeedleTurnX = 32.5;
inline constexpr std::array<Chs7GaugePoint, 5> Chs7PressureGauges{{
    {0.96, 7.456, 3.186},
    {1.122, 7.408, 3.186},
    {0.871, 7.42, 3.096},
    {1.029, 7.373, 3.096},
    {1.19, 7.325, 3.096},
}};

// The safety device's housing and display (turned 45 about Z) and its signal lamps (tilted 30).
inline constexpr Chs7GaugePoint Chs7KlubUnit{1.17, 7.18, 3.432};
inline constexpr double Chs7KlubTurnZ = 45;
inline constexpr Chs7GaugePoint Chs7KlubSignalLamps{0.002, 7.55, 3.57};
inline constexpr double Chs7KlubSignalLampsTurnX = 30;
