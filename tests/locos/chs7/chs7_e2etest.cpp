// Kestrun with the ChS7 on the demo world's DC stretch, numbers 001 (with the integrated safety
// device) and 120 (with the speed recorder and lamp box): every file the unit names is there, so
// neither the program's errors.log nor the engine's log names a missing one, and the program runs
// until its window is closed.
#include <gtest/gtest.h>

#include "tests/locos/shared/unit_e2e_run.h"

namespace {

TEST(Chs7E2E, RunsFromTheDemoWorldWithEveryFileItNames) {
  orvtest::ExpectRunsFromTheDemoWorld("822", {"001", "120"}, "chs7");
}

}  // namespace
