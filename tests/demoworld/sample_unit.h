#pragma once
// A sample locomotive unit's demo files, built with the unit kit the way a unit's own demo step
// builds them (step "SampleUnit", series folder "sample", number "001"). The tests draw and
// check what it writes; the places below are where a unit's drawing would draw its parts.
#include <vector>

#include "tools/demoworld/unit_kit.h"

namespace sample_unit {

using demoworld::kit::Pose;

inline const Pose kController{{0.699f, 7.651f, 2.722f}, -23};    // turned by RotateZ
inline const Pose kReverser{{0.616f, 7.633f, 2.727f}, -23};      // turned by RotateZ
inline const Pose kFuelPump{{0.914f, 7.531f, 2.675f}, -23};      // turned by RotateX on top
inline const Pose kBrakeGauge{{0.624f, 7.829f, 2.836f}, 20.5f};  // needle turned by RotateY
inline const Pose kPipeGauge{{0.767f, 7.834f, 2.852f}, 20.5f};
inline const Pose kAlarmLamp{{0.845f, 7.814f, 2.799f}, 20.5f};
inline constexpr float kEyeX = 0.675f, kEyeY = 6.71f, kEyeZ = 3.35f;

// The needle's RotateY angle for a pressure, as the sample's dials are marked.
inline float GaugeAngle(float value) {
  return 46 - 26.7f * value;
}

// The terminal pins of its panel page (page 2).
std::vector<demoworld::kit::PagePin> PanelPins();

}  // namespace sample_unit
