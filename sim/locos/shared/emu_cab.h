#pragma once
// Where the multiple units' desk lamps stand in their cab: one table, read by the cab drawing
// (the second layout lights a sphere at each place) and by the demo world's cab builder (the
// first layout's lamp models carry these places, the lamp board is built through them), so lamp
// and board cannot drift apart. Metres in the cab frame (x across, y forward, z up).
#include <array>

#include "sim/locos/shared/cab_pose.h"

using EmuLampPlace = CabPose;  // a place only: the lamps are drawn unturned
// In the drawing's order: EPT supply, lap, brake; brake cylinders of the head car and of the tail;
// no line voltage; traction; electric braking; main switch off; line contactor; doors closed.
inline constexpr std::array<EmuLampPlace, 11> EmuLampPlaces{{
    {0.23, 10.009, 2.859},
    {0.248, 10.041, 2.861},
    {0.264, 10.073, 2.863},
    {0.282, 10.103, 2.865},
    {0.299, 10.138, 2.867},
    {0.332, 10.202, 2.87},
    {0.349, 10.235, 2.871},
    {0.349, 10.214, 2.821},
    {0.33, 10.179, 2.817},
    {0.315, 10.143, 2.816},
    {0.232, 9.983, 2.808},
}};
