#pragma once
// Where the EP1M's cab drawing draws its gauges and its safety device: one table, read by the cab
// drawing and by the demo world's cab builder, so that every dial face stands where the drawing
// turns its needle and the housing stands where the display writes. Cab frame (0.3 m above the
// section's; the desk near y 10), metres and degrees.
#include "sim/locos/shared/cab_pose.h"

// The two double manometers: each drawn in a block moved to the place and turned by its RZ, the
// needles tilted by Ep1mManometerTilt about X inside it.
inline constexpr CabPose Ep1mManometers[2] = {{1.221, 10.192, 2.83, 0, 0, 48}, {1.233, 10.261, 2.945, 0, 0, 48}};
inline constexpr double Ep1mManometerTilt = 23;

// The meters, needles tilted 30: motor current, line voltage (upper row), EPT current, battery
// current (lower row).
inline constexpr CabPose Ep1mMeters[4] = {
    {0.367, 10.354, 2.945, 30}, {0.498, 10.354, 2.945, 30}, {0.367, 10.277, 2.835, 30}, {0.498, 10.277, 2.835, 30}};

// The safety device's housing and display, tilted 34 about X.
inline constexpr CabPose Ep1mKlubUnit{0.685, 10.24, 2.785, 34};
