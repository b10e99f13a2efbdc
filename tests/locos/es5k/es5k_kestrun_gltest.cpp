// Kestrun with the 2ES5K on the demo world, seen from its cab and from outside, with the KLUB
// (number 001), with the second safety device (number 060) and on a weak computer; errors.log
// names no file of the unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The cab drawn from the driver's seat: the desk (the demo unit's desk colour, whatever the
// light: the lit desk's hue drifts a few hundredths from the paint's) covers at least a quarter of
// the lower third of the view, and the same view with the cab hidden (Ctrl+F6) shows next to
// none of it.
class Es5kKestrunDesk : public ::testing::TestWithParam<const char*> {};

TEST_P(Es5kKestrunDesk, TheDeskFillsTheLowerThirdOfTheCabView) {
  const std::string number = GetParam();
  std::string errors;
  const std::vector<std::string> shots = orvtest::TakeKestrunShots(
      {{"LocomotiveType", "23152"}, {"LocNum", number}, {"MultiPlayer", "0"}}, "es5k_kestrun_desk_" + number,
      {{"cab", "", 1000}, orvtest::CabHiddenShot("hidden")}, errors);
  ASSERT_EQ(shots.size(), 2u);
  for (const std::string& name : kUnitFiles)
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
  constexpr std::uint32_t kDesk = 0x4e5a6a;
  const double desk = orvtest::ShareNearColour(shots[0], kDesk, 0.05, 0, 2.0 / 3, 1, 1);
  const double hidden = orvtest::ShareNearColour(shots[1], kDesk, 0.05, 0, 2.0 / 3, 1, 1);
  ASSERT_GE(desk, 0) << "the shot cannot be read (" << shots[0] << ")";
  ASSERT_GE(hidden, 0) << "the shot cannot be read (" << shots[1] << ")";
  RecordProperty("DeskShare", std::to_string(desk));
  EXPECT_GE(desk, 0.25) << "the desk (" << shots[0] << ")";
  EXPECT_LT(hidden, 0.1) << "the world alone looks like the desk (" << shots[1] << ")";
}

INSTANTIATE_TEST_SUITE_P(Numbers, Es5kKestrunDesk, ::testing::Values("001", "060"));

}  // namespace
