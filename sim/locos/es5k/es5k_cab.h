#pragma once
// Where the 2ES5K's cab drawing draws its gauges, safety-device parts and indicator lamps: one
// table, read by the cab drawing and by the demo world's cab builder, so that every dial face,
// housing and lamp mounting stands where the drawing draws its needle, text or lamp. Cab frame of
// section 1 (x across, the driver at about +0.6; y forward; z up), metres and degrees.
#include "sim/locos/shared/cab_pose.h"

// The two double manometers: each is drawn in a block moved to Block and turned by its RZ, the
// needles tilted by Tilt about X inside it; the red needle stands 1 mm behind the black one.
struct Es5kManometerPlace {
  CabPose Block;
  double Tilt;
};
inline constexpr Es5kManometerPlace Es5kManometers[2] = {{{1.273, 7.732, 3.178, 0, 0, 45}, 30},
                                                         {{1.261, 7.667, 3.06, 0, 0, 45}, 29}};
inline constexpr double Es5kRedNeedleBehind = 0.001;

// The two ammeters (motor and field current) and the kilovoltmeter below the second, tilted 30.
inline constexpr CabPose Es5kMeters[3] = {
    {0.308, 7.839, 3.177, 30}, {0.442, 7.839, 3.177, 30}, {0.442, 7.766, 3.063, 30}};

// The housing and display of the safety device (the fitted variant), tilted 33 about X.
inline constexpr CabPose Es5kKlubUnit{0.665, 7.716, 3.018, 33};
// Its cab-signal lamps on the left, tilted -33.
inline constexpr CabPose Es5kKlubSignalLamps{-0.876, 7.74, 3.07, -33};

// The second variant (numbers 57 to 71): the lamp bar and the vigilance block, tilted 33, and
// its two texts (target speed above, actual speed below), written along +x from their places.
inline constexpr CabPose Es5kLampBar{0.714, 7.839, 3.185, 33};
inline constexpr CabPose Es5kLampBlock{0.66, 7.798, 3.135, 33};
inline constexpr double Es5kLampSpacing = 1.3;
inline constexpr CabPose Es5kTargetText{0.603, 7.817, 3.154};
inline constexpr CabPose Es5kSpeedText{0.603, 7.772, 3.085};
inline constexpr double Es5kTextScale = 0.025;

// The two rows of indicator lamps overhead, in front of the windscreen's top (facing -y): the x of
// each lamp, the row's y and z. The second row has no lamp at x 0.236.
inline constexpr double Es5kLampRow1X[10] = {-0.107, -0.069, -0.03, 0.009, 0.047, 0.122, 0.159, 0.198, 0.236, 0.274};
inline constexpr double Es5kLampRow2X[9] = {-0.107, -0.069, -0.03, 0.009, 0.047, 0.122, 0.159, 0.198, 0.274};
inline constexpr double Es5kLampRow1Y = 7.663, Es5kLampRow1Z = 4.137;
inline constexpr double Es5kLampRow2Y = 7.682, Es5kLampRow2Z = 4.105;
// The section-light lamps (two lamps each, 2 cm either side of the place) on the left console.
inline constexpr CabPose Es5kSectionLamps[2] = {{-0.031, 7.594, 3.202}, {-0.002, 7.625, 3.202}};

// The MSUD screen (its model carries its place): the centre of the picture, leaning back by RX
// on the panel right of the safety device, and the picture's size.
inline constexpr CabPose Es5kDisplayScreen{1.03, 7.79, 3.117, 30};
inline constexpr double Es5kDisplayScreenWidth = 0.28, Es5kDisplayScreenHeight = 0.2;

// The handles and switches on the shelf (their animated turn about X, the knob's about Z): the
// controller, the reverser, the speed-setting knob, the two rows of small toggles (x of each,
// the row's y and z), the three large toggles on the left and the two in blocks turned by RZ.
inline constexpr CabPose Es5kController{0.406, 7.558, 3.015};
inline constexpr CabPose Es5kReverserHandle{0.304, 7.567, 2.968};
inline constexpr CabPose Es5kSpeedKnob{0.583, 7.649, 3.012};
inline constexpr double Es5kToggleRow1X[5] = {0.696, 0.724, 0.754, 0.782, 0.812};
inline constexpr double Es5kToggleRow1Y = 7.636, Es5kToggleRow1Z = 2.979;
inline constexpr double Es5kToggleRow2X[8] = {0.696, 0.724, 0.754, 0.782, 0.812, 0.841, 0.87, 0.898};
inline constexpr double Es5kToggleRow2Y = 7.491, Es5kToggleRow2Z = 2.972;
inline constexpr CabPose Es5kLargeToggles[3] = {{-0.044, 7.304, 2.98}, {-0.004, 7.304, 2.98}, {0.076, 7.375, 2.98}};
inline constexpr CabPose Es5kTurnedToggles[2] = {{-0.012, 7.578, 3.14, 0, 0, -45}, {0.017, 7.611, 3.139, 0, 0, -45}};
