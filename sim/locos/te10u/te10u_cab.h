#pragma once
// Where the 2TE10U's cab drawing turns its needles and draws its lamps: one table, read by the
// cab drawing and by the demo world's cab builder, so that every dial face and lamp mounting
// stands where the drawing draws its needle or lamp. Cab frame (0.3 m above the section's),
// metres and degrees; every dial leans back by 30 degrees.
#include "sim/locos/shared/cab_pose.h"

// The manometers: equalising reservoir, main reservoir (its dial also carries the brake pipe's
// red needle) and brake cylinder.
inline constexpr CabPose Te10uEqualisingGauge{1.004, 7.412, 3.287, 30};
inline constexpr CabPose Te10uReservoirGauge{1.096, 7.363, 3.203, 30};
inline constexpr CabPose Te10uCylinderGauge{0.914, 7.363, 3.203, 30};
// The meters: battery voltmeter, generator voltmeter and ammeter (upper row), and two meters of
// the lower row whose needles stand at fixed angles.
inline constexpr CabPose Te10uMeters[5] = {{0.28, 7.396, 3.269, 30},
                                           {0.369, 7.396, 3.269, 30},
                                           {0.463, 7.396, 3.269, 30},
                                           {0.281, 7.353, 3.194, 30},
                                           {0.463, 7.353, 3.194, 30}};
// Oil and water thermometers of diesel 1 (upper row) and diesel 2 (lower row).
inline constexpr CabPose Te10uThermometers[4] = {
    {0.69, 7.384, 3.26, 30}, {0.783, 7.384, 3.26, 30}, {0.69, 7.346, 3.193, 30}, {0.783, 7.346, 3.193, 30}};
// The oil manometers of diesel 1 and 2.
inline constexpr CabPose Te10uOilGauges[2] = {{0.592, 7.38, 3.252, 30}, {0.592, 7.341, 3.185, 30}};
// The two lamps high on the right wall (lamps 1 and 2), facing the driver.
inline constexpr CabPose Te10uWallLamps[2] = {{1.349, 7.552, 4.086}, {1.349, 7.51, 4.086}};
// The cab-signal lamp box over the windscreen (tilted 11) and the vigilance lamp's glow (tilted
// 27; the lamp's model carries this place).
inline constexpr CabPose Te10uCabSignalLamps{0, 7.735, 3.653, 11};
inline constexpr CabPose Te10uVigilanceLamp{0.88, 7.427, 3.407, 27};
