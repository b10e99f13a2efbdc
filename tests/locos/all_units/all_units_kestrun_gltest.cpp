// Every locomotive unit, run by Kestrun from dist/ on the demo world, draws its cab: the lower
// third of the driver's view (the desk, the handles, the instruments) changes when the cab is
// hidden (Ctrl+F6). A unit whose row names no cab drawing, or whose cab lies away from the eye,
// leaves the lower third to the track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kestrun_views.h"

namespace {

struct Unit {
  const char* TypeCode;
  const char* Name;
};

class AllUnitsKestrun : public ::testing::TestWithParam<Unit> {};

TEST_P(AllUnitsKestrun, TheCabFillsTheLowerThirdOfTheDriversView) {
  const Unit unit = GetParam();
  std::string errors;
  const std::vector<std::string> shots = orvtest::TakeKestrunShots(
      {{"LocomotiveType", unit.TypeCode}, {"LocNum", "001"}, {"MultiPlayer", "0"}}, std::string("cab_") + unit.Name,
      {{"cab", "", 1000}, orvtest::CabHiddenShot("hidden")}, errors);
  ASSERT_EQ(shots.size(), 2u);
  const orvtest::ScreenshotComparison lower = orvtest::CompareShots(shots[0], shots[1], 0, 2.0 / 3, 1, 1);
  ASSERT_GE(lower.Share, 0) << "the two window pictures cannot be compared (" << shots[0] << ")";
  EXPECT_TRUE(lower.Drawn) << shots[0];
  EXPECT_GT(lower.Share, 0.25) << "the cab view looks like the view with the cab hidden (" << shots[0] << ")";
}

INSTANTIATE_TEST_SUITE_P(Units, AllUnitsKestrun,
                         ::testing::Values(Unit{"523", "Chs4"}, Unit{"524", "Chs4kvr"}, Unit{"621", "Chs4t"},
                                           Unit{"812", "Chs8"}, Unit{"822", "Chs7"}, Unit{"343", "Chs2k"},
                                           Unit{"880", "Vl80t"}, Unit{"882", "Vl82m"}, Unit{"811", "Vl11m"},
                                           Unit{"31714", "Ep1m"}, Unit{"23152", "Es5k"}, Unit{"1462", "M62"},
                                           Unit{"21014", "Te10u"}, Unit{"2070", "Tep70"}, Unit{"3154", "Ed4m"},
                                           Unit{"3159", "Ed9m"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
