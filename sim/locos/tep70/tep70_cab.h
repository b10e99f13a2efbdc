#pragma once
// Where the TEP70's cab drawing turns its needles and draws its handles: one table, read by the
// cab drawing and by the demo world's cab builder, so that every dial face and mounting stands
// where the drawing moves its part. Cab frame (0.3 m above the section's), metres and degrees.
#include "sim/locos/shared/cab_pose.h"

inline constexpr CabPose Tep70Controller{0.685, 9.861, 2.722};  // turned about Z
inline constexpr CabPose Tep70Reverser{0.685, 9.861, 2.737};
inline constexpr CabPose Tep70FuelPumpSwitch{0.419, 9.868, 2.682};  // turned about X
inline constexpr CabPose Tep70TractionSwitch{0.352, 9.868, 2.682};

// The large dials on the panel leaning back by 20 degrees; the brake pipe's red needle turns on
// the main reservoir's dial, 1 mm in front of its black needle.
inline constexpr CabPose Tep70CylinderGauge{0.745, 10.111, 2.844, 20};
inline constexpr CabPose Tep70ReservoirGauge{0.868, 10.111, 2.844, 20};
inline constexpr CabPose Tep70BrakePipeNeedle{0.868, 10.11, 2.844, 20};
inline constexpr CabPose Tep70EqualisingGauge{0.993, 10.111, 2.844, 20};
inline constexpr CabPose Tep70Ammeters[3] = {
    {0.379, 10.108, 2.845, 20}, {0.504, 10.108, 2.845, 20}, {0.624, 10.108, 2.845, 20}};
// The small dials on the strip below, tilted 57: two thermometers and two oil manometers.
inline constexpr CabPose Tep70Thermometers[2] = {{0.373, 10.031, 2.724, 57}, {0.442, 10.031, 2.724, 57}};
inline constexpr CabPose Tep70OilGauges[2] = {{0.522, 10.02, 2.718, 57}, {0.59, 10.02, 2.718, 57}};

// The safety device of the fitted numbers: its housing and display turned 25 about Z, its
// cab-signal lamps tilted 8; without it the speed recorder and the separate cab-signal box.
inline constexpr CabPose Tep70KlubUnit{1.245, 9.984, 2.866, 0, 0, 25};
inline constexpr CabPose Tep70KlubSignalLamps{-0.009, 10.175, 3.135, 8};
inline constexpr CabPose Tep70SpeedRecorder{1.245, 9.982, 2.924, 0, 0, 25};
inline constexpr CabPose Tep70CabSignalLamps{0, 10.298, 3.07};
