// Kestrun with the ChS4T (number 001) on the demo world, seen as the driver sees it: the engine's
// own screenshots (Print) from the cab, from the orbit around the locomotive (Num /), of the
// high-voltage chamber's page with the drum and of the wall behind cab 1 with its lamps (opened
// from the plan by the mouse), and of the diagram viewer on sheet 1 with the controller and drum
// bars (F3); the views differ from each other, and errors.log names no file of the unit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/kestrun_views.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The share of pixels that differ clearly between two screenshots of one size (the engine's 32-bit
// BMPs), and whether the first holds anything but black; share -1 when they cannot be compared.
struct Comparison {
  double share = -1;
  bool drawn = false;
};
Comparison Compare(const fs::path& a, const fs::path& b) {
  const std::string x = orvtest::ReadFileBytes(a), y = orvtest::ReadFileBytes(b);
  Comparison c;
  constexpr std::size_t kHeader = 54;
  if (x.size() != y.size() || x.size() <= kHeader || (x.size() - kHeader) % 4 != 0) return c;
  std::size_t differing = 0, pixels = (x.size() - kHeader) / 4;
  for (std::size_t i = kHeader; i + 3 < x.size(); i += 4) {
    int d = 0;
    for (int k = 0; k < 3; ++k) {
      const int p = static_cast<unsigned char>(x[i + k]), q = static_cast<unsigned char>(y[i + k]);
      d += std::abs(p - q);
      c.drawn = c.drawn || p > 8;
    }
    differing += d > 60 ? 1 : 0;
  }
  c.share = static_cast<double>(differing) / static_cast<double>(pixels);
  return c;
}

TEST(Chs4tKestrun, CabOutsidePagesAndSheet) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1"), 0)
      << "xdotool or ImageMagick's import is missing (scripts/setup)";
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "621"}, {"LocNum", "001"}, {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const char* names[5] = {"cab", "outside", "page9", "page3", "sheet1"};
  const auto shot = [&](int k) { return dir.Path() / ("ScreenShot" + std::to_string(k) + ".bmp"); };
  // Each action is sent until the window shows its effect (a busy machine may draw three frames a
  // second, and a click shorter than a frame is not seen); then the engine's screenshot is taken.
  // The view keys and the clicks step through views, so they are sent again only after a long
  // wait. The view before each action is the window's picture `view<k>`.
  const auto view = [&](int k) { return (dir.Path() / ("view" + std::to_string(k) + ".png")).string(); };
  const auto differs = [&](int k) {
    return [&, k](const std::string& png) { return orvtest::CompareShots(view(k), png).Share > 0.05; };
  };
  const auto resembles = [&](int k) {
    return [&, k](const std::string& png) { return orvtest::CompareShots(view(k), png).Share <= 0.05; };
  };
  const auto send = [](const std::string& words) {
    return orvtest::SendUntilOptions{.press = words, .resendEvery = 20s};
  };
  // The plan opens when the right button comes up; a click that a slow frame takes whole (the
  // buttons are read held, once a tick) is lost, so it is held a second and sent again after ten.
  const orvtest::SendUntilOptions rightClick{.press = "mousemove --window %1 500 300 mousedown 3 sleep 1 mouseup 3",
                                             .resendEvery = 10s};
  const auto leftClickAt = [](const char* at) {
    return orvtest::SendUntilOptions{.press = std::string("mousemove --window %1 ") + at + " mousedown 1",
                                     .release = "mouseup 1"};
  };
  // The next screenshot, ScreenShot<k>.bmp, of the view the window shows as view<k>.
  const auto screenshot = [&](int k) {
    return orvtest::SendUntil({.press = "key Print"}, [&] { return fs::exists(shot(k)); });
  };
  std::string failedStep;
  const auto step = [&](bool ok, const std::string& name) {
    if (!ok && failedStep.empty()) failedStep = name;
    return ok;
  };

  // From view<from>, the plan by a right click, then the page of the hot spot at `at` as view<to>.
  const auto PlanThenPage = [&](int from, int to, const char* at) {
    const std::string plan = (dir.Path() / "plan.png").string();
    return orvtest::SendUntilWindowShows(dir.Path(), "plan", rightClick, differs(from)) &&
           orvtest::SendUntilWindowShows(
               dir.Path(), "view" + std::to_string(to), leftClickAt(at),
               [&](const std::string& png) { return orvtest::CompareShots(plan, png).Share > 0.05; });
  };

  orvtest::RunOptions o;
  o.program = orvtest::DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = 200s;
  o.until = [&] {
    if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    const fs::path d = dir.Path();
    // The cab, once drawn and standing still.
    step(orvtest::WaitUntil(
             [&] {
               return orvtest::CaptureWindow(d, "view0") && orvtest::CompareShots(view(0), view(0)).Drawn &&
                      orvtest::CaptureWindow(d, "settled") &&
                      orvtest::CompareShots(view(0), (d / "settled.png").string()).Share < 0.02;
             },
             150s),
         "the cab drawn") &&
        step(screenshot(0), "cab") &&
        // The orbit view.
        step(orvtest::SendUntilWindowShows(d, "view1", send("key KP_Divide"), differs(0)), "to the orbit") &&
        step(screenshot(1), "outside") &&
        // The view of the last car, back to the cab, the plan by a right click and the chamber.
        step(orvtest::SendUntilWindowShows(d, "last_car", send("key KP_Divide"), differs(1)), "to the last car") &&
        step(orvtest::SendUntilWindowShows(d, "cab_again", send("key KP_Divide"), resembles(0)), "to the cab") &&
        step(PlanThenPage(0, 2, "608 309"), "to page 9") && step(screenshot(2), "page9") &&
        // Back to the plan, the wall's hot spot.
        step(PlanThenPage(2, 3, "179 309"), "to page 3") && step(screenshot(3), "page3") &&
        // The viewer's sheet 1.
        step(orvtest::SendUntilWindowShows(d, "view4", send("key F3"), differs(3)), "to sheet 1") &&
        step(screenshot(4), "sheet1");
    return true;
  };
  const auto r = orvtest::RunProgram(o);
  const std::string engineLog = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(fs::exists(shot(4))) << "failed step: " << failedStep << "\nengine log:\n"
                                   << engineLog << "\nstderr:\n"
                                   << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  const fs::path keep = fs::path(::testing::TempDir()) / ("chs4t_kestrun_" + std::to_string(::getpid()));
  fs::create_directories(keep);
  for (int k = 0; k < 5; ++k) {
    fs::copy_file(shot(k), keep / (std::string(names[k]) + ".bmp"), fs::copy_options::overwrite_existing);
    // The window as the X server showed it, for a display whose screenshots read black.
    fs::copy_file(view(k), keep / (std::string(names[k]) + "_window.png"), fs::copy_options::overwrite_existing);
  }
  for (int k = 1; k < 5; ++k) {
    const Comparison c = Compare(shot(k - 1), shot(k));
    ASSERT_GE(c.share, 0) << "the screenshots differ in size";
    // A display that hands the engine no frame back (the front buffer of some virtual displays
    // reads black) shows nothing to compare; the screenshots are kept all the same.
    if (c.drawn)
      EXPECT_GT(c.share, 0.05) << names[k] << " looks like " << names[k - 1] << " (" << keep << ")";
    else
      std::printf("the display gave black screenshots: views not compared (%s)\n", keep.string().c_str());
  }

  const std::string errors = orv::Cp1251ToLower(orvtest::ReadFileBytes(dir.Path() / "errors.log"));
  for (const char* name : {"chs4t", "chs4\\", "loc\\", "sound\\chs4", "loc_light", "font"})
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
  std::istringstream lines(orv::Cp1251ToLower(engineLog));
  for (std::string line; std::getline(lines, line);) {
    const bool failed = line.find("not found") != std::string::npos || line.find("couldn't") != std::string::npos ||
                        line.find("not loaded") != std::string::npos || line.find("with errors") != std::string::npos;
    if (failed && line.find("chs4") != std::string::npos) ADD_FAILURE() << "the engine failed to load: " << line;
  }
}

}  // namespace
