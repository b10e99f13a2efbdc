// Kestrun with the VL82M (number 001) on the demo world, seen from its cab and from outside;
// errors.log names no file of the unit.
#include <gtest/gtest.h>

#include "tests/support/kestrun_views.h"

namespace {

TEST(Vl82Kestrun, CabAndOutsideViews) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "882"}, {"LocNum", "001"}, {"MultiPlayer", "0"}},
                                    "vl82_kestrun",
                                    {"vl82", "chs8\\koleso", "ak11b", "perestuk", "brake_scr", "loc_light", "font"});
}

}  // namespace
