#pragma once
#include <cstdint>

// Pieces of the once-a-second and output steps that the two-section electric units (the VL80T
// and the VL82M) run alike: the random breaker trip of the professional driver and the arc of a
// pantograph that hangs near the contact wire while the other section's is down.

// Draws Random(oneIn) on every call; a draw of 13 in a professional run trips one breaker picked
// with equal chance among the first `candidates` of the table (0: all of them): a breaker that
// trips through its arming loses it, any other opens. The 2TE10U calls it too.
void TripRandomBreaker(std::int32_t oneIn = 1000, std::int32_t candidates = 0);

// Whether a first pantograph of either section sparks: its raise lies within 0.01 + current /
// 5000 of 0.7 (the current of the section's outer wheelset) while the other section's first
// pantograph is below 0.7.
bool PantographArcing();
// The same for two pantographs whose raises are given (one section with two pantographs): the
// first's arc is measured by wheelset 1's current, the second's by the last wheelset's.
bool PantographArcing(double raise1, double raise2);
