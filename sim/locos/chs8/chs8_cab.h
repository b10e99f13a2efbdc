#pragma once
// Where the ChS8's cab drawing draws its gauges, the instrument panel's rotary switches and the
// controller-position figures: one table, read by the cab drawing and by the demo world's cab
// builder, so that every dial face and the panel they stand on lie where the drawing turns the
// needles. Cab frame (0.3 m above the section's), metres and degrees.
#include "sim/locos/shared/cab_pose.h"

// The five manometers: each needle is drawn in a block moved to the dial's centre and turned by
// its RZ, the needle tilted by Chs8ManometerTilt about X inside it.
inline constexpr CabPose Chs8Manometers[5] = {{0.96, 7.35, 3.186, 0, 0, 15},
                                              {1.122, 7.302, 3.186, 0, 0, 15},
                                              {0.87, 7.315, 3.096, 0, 0, 15},
                                              {1.029, 7.267, 3.096, 0, 0, 15},
                                              {1.19, 7.219, 3.096, 0, 0, 15}};
inline constexpr double Chs8ManometerTilt = 32.5;

// The instrument row on the panel leaning back by 32 degrees: the needles' pivots at
// (x, Chs8InstrumentY, Chs8InstrumentZ), in the drawing's order; the last two needles are drawn
// 1.25 times larger.
inline constexpr int Chs8InstrumentCount = 13;
inline constexpr double Chs8InstrumentX[Chs8InstrumentCount] = {0.589,  0.51,   0.224,  0.145,  0.068,  -0.01, -0.091,
                                                                -0.169, -0.287, -0.366, -0.444, -0.586, -0.692};
inline constexpr double Chs8InstrumentY = 7.367, Chs8InstrumentZ = 3.158, Chs8InstrumentTilt = 32;
inline constexpr int Chs8LargeInstrumentsFrom = 11;
inline constexpr double Chs8LargeInstrumentScale = 1.25;

// Parts the drawing lays on the same panel (a part facing +z turned by -58 about X): the two
// rotary switches on its left and the controller-position figures of both sections.
inline constexpr CabPose Chs8PanelRotaries[2] = {{-0.818, 7.364, 3.161, -58}, {-0.962, 7.364, 3.161, -58}};
inline constexpr CabPose Chs8Figures[2] = {{0.346, 7.364, 3.159, -58}, {0.405, 7.364, 3.159, -58}};
inline constexpr double Chs8FigureScale = 0.018;

// The safety device's housing and display of the fitted numbers, turned 45 about Z toward the
// driver; its mounting is drawn with the housing's picture.
inline constexpr CabPose Chs8KlubUnit{1.175, 7.09, 3.36, 0, 0, 45};
// Its cab-signal lamps (tilted 32), and without it the separate cab-signal box (tilted 31).
inline constexpr CabPose Chs8KlubSignalLamps{0.002, 7.467, 3.572, 32};
inline constexpr CabPose Chs8CabSignalLamps{0.005, 7.664, 3.55, 31};
