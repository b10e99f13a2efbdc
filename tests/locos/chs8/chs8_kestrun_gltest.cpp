// Kestrun with the ChS8 on the demo world, seen from its cab (shell, desk, controller, needles,
// lamps) and from outside (both sections, pantographs, wheelsets), with the speed recorder (001)
// and with the integrated safety device (040); errors.log names no file of the unit.
#include <gtest/gtest.h>

#include "tests/support/kestrun_views.h"

namespace {

TEST(Chs8Kestrun, CabAndOutsideViews) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "812"}, {"LocNum", "001"}, {"MultiPlayer", "0"}},
                                    "chs8_kestrun_001", {"chs8", "chs4\\", "loc_light", "font"});
}

TEST(Chs8Kestrun, CabAndOutsideViewsWithTheSafetyDevice) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "812"}, {"LocNum", "040"}, {"MultiPlayer", "0"}},
                                    "chs8_kestrun_040", {"chs8", "chs4\\", "klub", "loc_light", "font"});
}

}  // namespace
