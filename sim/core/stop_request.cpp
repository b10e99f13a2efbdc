/*
 * Passes a stop signal from the handler to ordinary code through one atomic number that callers
 * poll; a later signal overwrites an earlier one.
 */
#include "sim/core/stop_request.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> NotedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

void OnStopSignal(int signal) {
  NotedSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes go on; the handler is reset after the first signal.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal() {
  // Relaxed order is enough because the number stands alone: no other data is published with it.
  return NotedSignal.load(std::memory_order_relaxed);
}

void NoteStopSignal(int signal) {
  NotedSignal.store(signal, std::memory_order_relaxed);
}
