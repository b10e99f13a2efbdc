#pragma once
// Running values of the main program that the multiplayer client reads. They belong to the
// main program's state; they live here until that state has its own header.
#include <cstdint>

// The segment under the own train's last car (driven track).
extern std::int32_t TailSegment;
// Signed train speed in metres per second.
extern double TrainSpeed;
// Seconds of the simulated clock beside Hour and Minute (0..59), recomputed every process tick.
// The multiplayer receive thread reads it, so writers should store it through std::atomic_ref.
extern std::int32_t ClockSecond;
