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

// The handles (the controller and reverser turn about X, the speed setting about Z), the two rows
// of toggles (x of each, the row's y and z; turned about X), the vigilance buttons (two on the
// desk, one overhead; pushed in along their own z or y) and the automatic-control switch.
inline constexpr CabPose Ep1mController{0.493, 10.077, 2.759};
inline constexpr CabPose Ep1mReverserHandle{0.398, 10.1, 2.7};
inline constexpr CabPose Ep1mSpeedSetter{0.649, 10.178, 2.753};
inline constexpr double Ep1mToggleRow1X[6] = {0.738, 0.767, 0.794, 0.823, 0.852, 0.882};
inline constexpr double Ep1mToggleRow1Y = 10.153, Ep1mToggleRow1Z = 2.745;
inline constexpr double Ep1mToggleRow2X[6] = {0.738, 0.767, 0.795, 0.823, 0.852, 0.882};
inline constexpr double Ep1mToggleRow2Y = 10.01, Ep1mToggleRow2Z = 2.732;
inline constexpr CabPose Ep1mVigilanceButtons[3] = {
    {0.196, 9.895, 2.739, -5}, {-1.066, 10.024, 2.75, -5}, {1.34, 10.082, 3.612, -90}};
inline constexpr CabPose Ep1mAutoSwitch{1.099, 10.108, 2.755};
