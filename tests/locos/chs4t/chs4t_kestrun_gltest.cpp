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
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"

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
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is missing (scripts/setup)";
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "621"}, {"LocNum", "001"}, {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const char* names[5] = {"cab", "outside", "page9", "page3", "sheet1"};
  const auto shot = [&](int k) { return dir.Path() / ("ScreenShot" + std::to_string(k) + ".bmp"); };
  const auto xdo = [](const std::string& what) {
    // A focused window runs its process ticks, which read the keys and the mouse.
    std::system(
        ("xdotool search --onlyvisible --name Vextrel windowfocus --sync " + what + " >/dev/null 2>&1").c_str());
  };
  // The actions before each screenshot: the orbit view; back to the cab and the plan by a right
  // click, the chamber's hot spot; back to the plan, the wall's hot spot; the viewer's sheet 1.
  const std::string before[5] = {
      "",
      "keydown KP_Divide sleep 0.3 keyup KP_Divide",
      "keydown KP_Divide sleep 0.3 keyup KP_Divide sleep 1 keydown KP_Divide sleep 0.3 keyup KP_Divide sleep 1 "
      "mousemove --window %1 500 300 click 3 sleep 1 mousemove --window %1 608 309 click 1",
      "mousemove --window %1 500 300 click 3 sleep 1 mousemove --window %1 179 309 click 1",
      "key F3",
  };

  orvtest::RunOptions o;
  o.program = orvtest::DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = 200s;
  std::chrono::steady_clock::time_point since{};
  int next = 0;
  bool acted = false;
  o.until = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (since == std::chrono::steady_clock::time_point{}) {
      if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
      since = now;
    }
    if (next >= 5) return true;
    if (!acted && now - since > (next == 0 ? 5s : 1s)) {
      if (!before[next].empty()) xdo(before[next]);
      acted = true;
      since = now;
    } else if (acted && now - since > 3s && !fs::exists(shot(next))) {
      xdo("key Print");
      since = now;
    }
    if (acted && fs::exists(shot(next))) {
      ++next;
      acted = false;
      since = now;
    }
    return false;
  };
  const auto r = orvtest::RunProgram(o);
  const std::string engineLog = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << "screenshots taken: " << next << "\nengine log:\n"
                              << engineLog << "\nstderr:\n"
                              << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  const fs::path keep = fs::path(::testing::TempDir()) / ("chs4t_kestrun_" + std::to_string(::getpid()));
  fs::create_directories(keep);
  for (int k = 0; k < 5; ++k)
    fs::copy_file(shot(k), keep / (std::string(names[k]) + ".bmp"), fs::copy_options::overwrite_existing);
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
