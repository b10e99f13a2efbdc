#include "sim/core/random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace {

std::mutex g_randomMutex;
std::mt19937 g_generator;  // default seed until Randomize

}  // namespace

std::int32_t Random(std::int32_t n) {
  if (n <= 0) return 0;
  std::lock_guard lock(g_randomMutex);
  // Scaling a 32-bit draw keeps every n in range without a modulo bias worth noticing.
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(g_generator()) * static_cast<std::uint64_t>(n)) >> 32);
}

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                   std::chrono::system_clock::now().time_since_epoch().count();
  std::lock_guard lock(g_randomMutex);
  g_generator.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

void SetRandomSeed(std::uint32_t seed) {
  std::lock_guard lock(g_randomMutex);
  g_generator.seed(seed);
}
