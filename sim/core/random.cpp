/*
 * Draws integers from one mutex-guarded generator, or from a stub when one is set. Draws and
 * reseeds check the stub under the same lock that replaces it, so a swap cannot fall inside a
 * call.
 */
#include "sim/core/random.h"

#include <chrono>
#include <mutex>
#include <random>
#include <utility>

namespace {

std::mutex g_randomMutex;
std::mt19937 g_generator;  // default seed until Randomize
RandomStub g_stub;         // tests only

}  // namespace

// For n = 10, a raw draw of 2147483648, half of the 32-bit range, gives 5.
std::int32_t Random(std::int32_t n) {
  if (n <= 0) return 0;
  std::lock_guard lock(g_randomMutex);
  if (g_stub.Draw) {
    const std::int32_t v = g_stub.Draw(n);
    return v < 0 ? 0 : v >= n ? n - 1 : v;
  }
  // Scaling a 32-bit draw keeps every n in range without a modulo bias worth noticing.
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(g_generator()) * static_cast<std::uint64_t>(n)) >> 32);
}

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                   std::chrono::system_clock::now().time_since_epoch().count();
  std::lock_guard lock(g_randomMutex);
  // A stub with only a Draw also returns here, leaving the generator's state unchanged.
  if (g_stub.Draw || g_stub.Reseed) {
    if (g_stub.Reseed) g_stub.Reseed();
    return;
  }
  // Folds the high half into the low 32 bits, which the cast keeps.
  g_generator.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

void SetRandomSeed(std::uint32_t seed) {
  std::lock_guard lock(g_randomMutex);
  g_generator.seed(seed);
}

void SetRandomStub(RandomStub stub) {
  std::lock_guard lock(g_randomMutex);
  g_stub = std::move(stub);
}

bool RandomStubSet() {
  std::lock_guard lock(g_randomMutex);
  return static_cast<bool>(g_stub.Draw);
}
