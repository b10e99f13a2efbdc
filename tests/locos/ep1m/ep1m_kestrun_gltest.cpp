// Kestrun with the EP1M on the demo world, seen as the driver sees it: the cab against the same
// view with the cab hidden (Ctrl+F6), the display dark on page 0 and, after Shift+Y, showing the
// rendered page 1, and the outside view (Num /) with the body, both pantographs and six wheelsets;
// errors.log names no file of the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kestrun_views.h"

namespace {

// The display on the desk, in fractions of the view from its top left: x0, y0, x1, y1.
constexpr double kDisplay[4] = {0.03, 0.58, 0.22, 0.69};

TEST(Ep1mKestrun, CabDisplayAndOutsideViews) {
  std::string errors;
  const std::vector<std::string> shots = orvtest::TakeKestrunShots(
      {{"LocomotiveType", "31714"},
       {"LocNum", "001"},
       {"MultiPlayer", "0"},
       {"Professional", "0"},
       {"Route", "1"},
       {"StartMeter", "8"},
       {"WagonsAmount", "5"},
       {"Freight", "0"}},
      "ep1m_kestrun",
      {{"cab", "", 0},
       orvtest::CabHiddenShot("cab_hidden"),
       // F6 shows the cab again, its display dark on page 0.
       {.Name = "display_dark",
        .Keys = "keydown F6",
        .Release = "keyup F6",
        .Shows =
            [](const std::string& png, const std::vector<std::string>& earlier) {
              return orvtest::CompareShots(earlier[1], png, 0, 2.0 / 3, 1, 1).Share > 0.25;
            }},
       // Shift+Y powers the display, which shows page 1.
       {.Name = "display_page1",
        .Keys = "keydown shift keydown y",
        .Release = "keyup y keyup shift",
        .Shows =
            [](const std::string& png, const std::vector<std::string>& earlier) {
              return orvtest::CompareShots(earlier[2], png, kDisplay[0], kDisplay[1], kDisplay[2], kDisplay[3]).Share >
                     0.6;
            }},
       // Both pantographs up, the orbit around the locomotive, turned to its side by a drag with the
       // right button (half a degree a pixel) and lowered toward the rails. Any outside view differs
       // from the cab, so a Num / that a busy machine seems to have lost is sent again.
       {.Name = "outside",
        .Keys = "keydown shift keydown i keydown o sleep 1 keyup o keyup i keyup shift key KP_Divide mousemove 640 "
                "500 mousedown 3 sleep 0.3 mousemove 580 520 sleep 0.3 mousemove 520 540 sleep 0.3 mousemove 460 560 "
                "sleep 0.5 mouseup 3",
        .Shows =
            [](const std::string& png, const std::vector<std::string>& earlier) {
              return orvtest::CompareShots(earlier[0], png).Share > 0.2;
            },
        .ResendMs = 20000}},
      errors);
  ASSERT_EQ(shots.size(), 5u);
  for (const char* name : {"ep1m", "2es5k", "loc_light", "font"})
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;

  // The cab against the same view with the cab hidden.
  const orvtest::ScreenshotComparison hidden = orvtest::CompareShots(shots[0], shots[1]);
  ASSERT_GE(hidden.Share, 0) << "the screenshots differ in size";
  EXPECT_TRUE(hidden.Drawn) << "a black screen (" << shots[0] << ")";
  EXPECT_GT(hidden.Share, 0.2) << "the cab (" << shots[0] << ")";

  // The display, on the desk in the lower left of the view: dark on page 0, page 1 after Shift+Y;
  // the windscreen above it stays as it was.
  EXPECT_GT(orvtest::CompareShots(shots[2], shots[3], kDisplay[0], kDisplay[1], kDisplay[2], kDisplay[3]).Share, 0.6)
      << "the display (" << shots[3] << ")";
  EXPECT_LT(orvtest::CompareShots(shots[2], shots[3], 0.38, 0.17, 0.62, 0.43).Share, 0.05)
      << "the windscreen (" << shots[3] << ")";

  // Outside: the locomotive from its side.
  EXPECT_GT(orvtest::CompareShots(shots[0], shots[4]).Share, 0.2) << "the outside view (" << shots[4] << ")";
}

}  // namespace
