#pragma once
// For fixtures that load a unit outside the bench: the program's generator at a fixed seed, with
// the loads' clock re-seeds ignored, so every case draws the same start states whether it runs
// alone or after others in one process. SetRandomStub({}) (or a stub of the test's own) ends it.
#include <cstdint>

#include "sim/core/random.h"

namespace orvtest {

inline void RepeatableDraws(std::uint32_t seed = 1) {
  SetRandomSeed(seed);
  SetRandomStub({.Draw = {}, .Reseed = [] {}});
}

}  // namespace orvtest
