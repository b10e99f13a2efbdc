// Kestrun with the VL11M on the demo world's DC stretch, numbers 001 and 002: every file the unit
// names is there, so neither the program's errors.log nor the engine's log names a missing one,
// and the program runs until its window is closed.
#include <gtest/gtest.h>

#include "tests/locos/shared/unit_e2e_run.h"

namespace {

TEST(Vl11mE2E, RunsFromTheDemoWorldWithEveryFileItNames) {
  orvtest::ExpectRunsFromTheDemoWorld("811", {"001", "002"}, "vl11m");
}

}  // namespace
