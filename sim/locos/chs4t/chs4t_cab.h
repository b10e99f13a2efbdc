#pragma once
// Where the ChS4T's instruments stand in its cab: one table, read by the cab drawing and by the
// demo world's cab builder, so every dial, panel and lamp model sits where the drawing turns its
// needle. Metres and degrees in the cab frame (x across, the driver at +0.5; y forward, the
// front wall at 9.3; z up); a part is moved to (X, Y, Z), then turned about X, Y and Z.
#include <array>

#include "sim/locos/shared/chs4_family_cab.h"  // Chs4CabPlace

// The pressure gauges: each block moved to its point and turned 13.4 about Z (toward the
// driver), the needle tilted 35.4 about X and turned about Y by Zero - PerBar x the gauge.
struct Chs4tPressureGauge {
  double X, Y, Z;
  double Zero, PerBar;
  int Gauge;
};
inline constexpr double Chs4tPressureBlockTurnZ = 13.4, Chs4tPressureNeedleTurnX = 35.4;
inline constexpr std::array<Chs4tPressureGauge, 5> Chs4tPressureGauges{{
    {0.911, 9.18, 3.29, 141, 27.15, 4},
    {1.051, 9.151, 3.297, 141, 27.15, 3},
    {0.991, 9.087, 3.187, 141, 27.15, 11},
    {0.912, 9.033, 3.081, 140, 16.77, 1},
    {1.05, 9.003, 3.087, 141, 27.15, 2},
}};

// The controller's position indicator and the eight meters, on the panel tilted 32.4 about X.
inline constexpr Chs4CabPlace Chs4tPositionIndicator{0.478, 9.112, 3.19, 32.4, 0, 0};
inline constexpr double Chs4tMeterY = 9.113, Chs4tMeterZ = 3.192, Chs4tMeterTurnX = 32.4;
inline constexpr std::array<double, 8> Chs4tMeterX{0.758, 0.662, 0.57, 0.38, 0.231, 0.136, 0.043, -0.052};

// The safety device's housing and display (turned 53 about Z), its signal lamps.
inline constexpr Chs4CabPlace Chs4tKlubUnit{1.145, 8.877, 3.243, 0, 0, 53};
inline constexpr Chs4CabPlace Chs4tKlubSignalLamps{-0.109, 9.19, 3.35, 0, 0, 0};

// The lamps the drawing draws at the cab origin (their models carry their place): the three EPT
// lamps, then the twelve signal lamps, in one row on the instrument panel above the meters,
// facing the driver as the meters do.
inline constexpr int Chs4tDeskLampCount = 15;
constexpr Chs4CabPlace Chs4tDeskLampAt(int k) {
  // Up the panel from the meters' row: 0.1 along its slope (tilted 32.4 back from upright).
  return {-0.30 + 0.048 * k, Chs4tMeterY + 0.1 * 0.5358, Chs4tMeterZ + 0.1 * 0.8443, Chs4tMeterTurnX, 0, 0};
}
