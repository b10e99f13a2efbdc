// Kestrun with the 2TE10U on the demo world, seen from its cab (desk, handles, dials) and from
// outside (both sections); errors.log names no file of the unit.
#include <gtest/gtest.h>

#include "tests/support/kestrun_views.h"

namespace {

TEST(Te10uKestrun, CabAndOutsideViews) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "21014"}, {"LocNum", "001"}, {"MultiPlayer", "0"}},
                                    "te10u_kestrun",
                                    {"2te10u", "chs4t", "tep70", "perestuk", "motor.wav", "loc_light", "font"});
}

}  // namespace
