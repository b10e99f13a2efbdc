// Kestrun with the VL80T on the demo world, seen from its cab (desk, handles, needles) and from
// outside (both sections, pantographs); errors.log names no file of the unit.
#include <gtest/gtest.h>

#include "tests/support/kestrun_views.h"

namespace {

TEST(Vl80tKestrun, CabAndOutsideViews) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "880"}, {"LocNum", "001"}, {"MultiPlayer", "0"}},
                                    "vl80t_kestrun", {"vl80t", "ak11b", "perestuk", "brake_scr", "loc_light", "font"});
}

}  // namespace
