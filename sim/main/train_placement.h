#pragma once
// Where the rest of the train stands: the simulation moves only the lead section; the second
// section and the cars are walked back from it along the driven track. And the driver's head
// tilt with the train's acceleration. Window thread only.

// Places section 2 (of a two-section locomotive) and, while coupled, cars 1..WagonsAmount behind
// section 1, sums WagonsGradeForce and sets TailSegment. With smooth the cars' headings follow
// their new values gradually (section 2's always do).
void PlaceTrainOnTrack(bool smooth);

// Sets HeadTiltTarget from the acceleration and the coupler slack and turns the view by the
// smoothed HeadTilt (the process tick moves HeadTilt toward the target).
void ApplyViewPitch();

// The tilt the head turns toward at acceleration a (m/s2) with the given slack (metres).
double HeadTiltFor(double acceleration, float slack, float slackMax);
