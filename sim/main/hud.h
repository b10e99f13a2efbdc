#pragma once
// The head-up display: the information panel (route strip, force table, mood face, gradient,
// speed, acceleration, position and clock, the train's brake-pressure chart), the frame-rate and
// energy line, and the learning mode's hint box. Reads the shared state only.
#include <cstdint>
#include <string>
#include <vector>

// One frame of the head-up display, first in the frame's 2D block, while HudCompact is 0.
void DrawHud();

// A text line of the information panel, drawn in white at half opacity.
struct HudTextLine {
  std::int32_t X = 0, Y = 0;
  std::string Text;  // Windows-1251
  double Scale = 1.0;
};
// The train's mass and wagon count beside the brake-pressure chart, top to bottom.
std::vector<HudTextLine> HudTrainLines();
// The gradient, the speed, the acceleration, and the coordinate with the track segment and the
// clock, top to bottom at the left edge.
std::vector<HudTextLine> HudReadingLines();

// Mood of the face from the train's jolts: 3 red, 2 yellow, 1 green; and its height.
std::int32_t HudMood(double smoothedAcceleration, float impactShock);
std::int32_t HudMoodY(double smoothedAcceleration);
// Height of a pressure (bar) on the brake-pressure chart: 0 bar at 80, 8 bar at 0.
std::int32_t BrakeChartY(double pressure);
