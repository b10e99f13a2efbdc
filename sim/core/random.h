#pragma once
// The program's one random generator. Both the window thread and the simulation thread draw
// from it, so every call is guarded.
#include <cstdint>
#include <functional>

// 0 .. n-1; 0 for any n of 0 or less.
std::int32_t Random(std::int32_t n);
// Re-seeds from the clock, so runs do not repeat a sequence.
void Randomize();
// A fixed seed, for tests that need a repeatable sequence.
void SetRandomSeed(std::uint32_t seed);

// Tests: while a stub is set, every Random(n) with n > 0 returns Draw(n) (kept within 0..n-1) and
// every Randomize calls Reseed (when given) instead of touching the generator; the loads' draws
// and reseeds can then be chosen and followed one by one. An empty Draw takes the generator back.
// A stub with a Reseed but no Draw keeps the generator's draws and only replaces its re-seeds, so
// a sequence from SetRandomSeed goes on across loads. The stub runs under the generator's lock: it
// must not call Random or Randomize itself.
struct RandomStub {
  std::function<std::int32_t(std::int32_t n)> Draw;
  std::function<void()> Reseed;
};
void SetRandomStub(RandomStub stub);
// Whether a stub with a Draw is set.
bool RandomStubSet();
