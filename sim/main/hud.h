#pragma once
// The head-up display: the information panel (route strip, force table, mood face, gradient,
// speed, acceleration, position and clock, the train's brake-pressure chart), the frame-rate and
// energy line, and the learning mode's hint box. Reads the shared state only.
#include <cstdint>

// One frame of the head-up display, first in the frame's 2D block, while HudCompact is 0.
void DrawHud();

// Mood of the face from the train's jolts: 3 red, 2 yellow, 1 green; and its height.
std::int32_t HudMood(double smoothedAcceleration, float impactShock);
std::int32_t HudMoodY(double smoothedAcceleration);
// Height of a pressure (bar) on the brake-pressure chart: 0 bar at 80, 8 bar at 0.
std::int32_t BrakeChartY(double pressure);
