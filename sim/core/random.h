#pragma once
// The program's one random generator. Both the window thread and the simulation thread draw
// from it, so every call is guarded.
#include <cstdint>

// 0 .. n-1; 0 for any n of 0 or less.
std::int32_t Random(std::int32_t n);
// Re-seeds from the clock, so runs do not repeat a sequence.
void Randomize();
// A fixed seed, for tests that need a repeatable sequence.
void SetRandomSeed(std::uint32_t seed);
