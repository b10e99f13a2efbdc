// Kestrun with the 2ES5K on the demo world, seen from its cab and from outside, with the KLUB
// (number 001), with the second safety device (number 060) and on a weak computer; errors.log
// names no file of the unit.
#include <gtest/gtest.h>

#include "tests/support/kestrun_views.h"

namespace {

const std::vector<std::string> kUnitFiles = {"2es5k", "perestuk", "brake_scr", "kolpara", "font"};

TEST(Es5kKestrun, CabAndOutsideViewsWithTheKlub) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "23152"}, {"LocNum", "001"}, {"MultiPlayer", "0"}},
                                    "es5k_kestrun_001", kUnitFiles);
}

TEST(Es5kKestrun, CabAndOutsideViewsWithTheSecondSafetyDevice) {
  orvtest::ExpectCabAndOutsideViews({{"LocomotiveType", "23152"}, {"LocNum", "060"}, {"MultiPlayer", "0"}},
                                    "es5k_kestrun_060", kUnitFiles);
}

TEST(Es5kKestrun, CabAndOutsideViewsOnAWeakComputer) {
  orvtest::ExpectCabAndOutsideViews(
      {{"LocomotiveType", "23152"}, {"LocNum", "001"}, {"WeakComputer", "1"}, {"MultiPlayer", "0"}},
      "es5k_kestrun_weak", kUnitFiles);
}

}  // namespace
