// A run saved from the pause menu of the running simulator and continued in a later start: the
// window gets the focus, Esc opens the menu, and a click on its second item writes the route's
// saved run beside its scenarios; the next start reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/Textures_fonts.h"
#include "tests/support/e2e.h"
#include "tests/support/kestrun_views.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(SavedRunE2E, SavedFromThePauseMenuAndContinuedLater) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1"), 0)
      << "xdotool or ImageMagick's import is missing (scripts/setup)";
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(),
                         {{"LocomotiveType", "0"},
                          {"scenery", "4"},
                          {"SceneryName", "demo_run.sc1"},
                          {"MultiPlayer", "0"},
                          {"ScreenWidth", "1024"},
                          {"ScreenHeight", "768"},
                          {"FullScreen", "0"}},
                         /*ownScenarios=*/true);
  // The menu is centred, eight items of one text line each: item 2 is the second row from its top.
  const auto font = vx::ParseFontFile(orvtest::ReadFileBytes(orvtest::DistDir() / "data" / "font.dft"), nullptr);
  ASSERT_TRUE(font.has_value());
  const int h = font->Glyphs['A' - vx::kFontFirstCode].Height;
  ASSERT_GT(h, 0);
  const int itemY = (768 - 8 * h) / 2 + h + h / 2;

  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const fs::path saved = dir.Path() / "routes" / "demo" / "scenaries" / "saved.sc1";
  orvtest::RunOptions o;
  o.program = orvtest::DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = 180s;
  // Every step waits for the effect of the one before, however few frames the machine draws: the
  // pointer rests where item 2 will be, Esc opens the menu (the picture shows the menu's row under
  // the pointer, drawn since, so the menu knows the item), then the button is held until the run is
  // saved (saving closes the menu, so the held button does nothing more). Esc toggles the menu, so
  // it is sent again only when a long wait showed no menu.
  const auto inItemRow = [&](const std::string& a, const std::string& b) {
    return orvtest::CompareShots(a, b, 0, (itemY - h / 3.0) / 768, 1, (itemY + h / 3.0) / 768).Share;
  };
  const std::string before = (dir.Path() / "before.png").string(), settled = (dir.Path() / "settled.png").string(),
                    menu = (dir.Path() / "menu.png").string();
  std::string failedStep;
  o.until = [&] {
    if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    const auto step = [&](bool ok, const char* name) {
      if (!ok && failedStep.empty()) failedStep = name;
      return ok;
    };
    const std::string onItem = "mousemove --window %1 512 " + std::to_string(itemY);
    // The pointer rests on item 2's place, and the run has settled: two pictures of the row alike.
    const bool settledRun = orvtest::WaitUntil(
        [&] {
          return orvtest::SendToWindow(onItem) && orvtest::CaptureWindow(dir.Path(), "before") &&
                 orvtest::CompareShots(before, before).Drawn && orvtest::CaptureWindow(dir.Path(), "settled") &&
                 inItemRow(before, settled) < 0.01;
        },
        150s);
    step(settledRun, "the first frames") &&
        step(orvtest::SendUntil(
                 {.press = "key Escape", .resendEvery = 40s, .deadline = 120s},
                 [&] { return orvtest::CaptureWindow(dir.Path(), "menu") && inItemRow(before, menu) > 0.05; }),
             "the menu") &&
        step(orvtest::SendUntil({.press = onItem + " mousedown 1", .release = "mouseup 1", .deadline = 60s},
                                [&] { return fs::exists(saved); }),
             "the save");
    return true;
  };
  const auto r = orvtest::RunProgram(o);
  if (!fs::exists(saved)) {
    const fs::path keep = fs::path(::testing::TempDir()) / ("saved_run_" + std::to_string(::getpid()));
    fs::create_directories(keep);
    for (const std::string& png : {before, settled, menu})
      if (fs::exists(png)) fs::copy_file(png, keep / fs::path(png).filename(), fs::copy_options::overwrite_existing);
    failedStep += " (the pictures are in " + keep.string() + ")";
  }
  ASSERT_TRUE(fs::exists(saved)) << "failed step: " << failedStep << "\nengine log:\n"
                                 << orvtest::ReadFileBytes(log) << "\nstderr:\n"
                                 << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The base scenario first, then the clock of a run that started at the scenario's time.
  const std::string text = orvtest::ReadFileBytes(saved);
  EXPECT_EQ(text.rfind("demo_run.sc1\r\n", 0), 0u) << text;
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 11) << text;

  // The next start continues it: read without complaint, running until it is closed.
  std::string settings = orvtest::ReadFileBytes(dir.Path() / "Settings.ini");
  const std::string from = "SceneryName=demo_run.sc1";
  ASSERT_NE(settings.find(from), std::string::npos);
  settings.replace(settings.find(from), from.size(), "SceneryName=saved.sc1");
  dir.Write("Settings.ini", settings);
  fs::remove(log);
  std::chrono::steady_clock::time_point createdAt{};
  orvtest::RunOptions again = o;
  again.until = [&] {
    if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    const auto now = std::chrono::steady_clock::now();
    if (createdAt == std::chrono::steady_clock::time_point{}) createdAt = now;
    return now - createdAt >= 2s;
  };
  const auto second = orvtest::RunProgram(again);
  ASSERT_TRUE(second.conditionMet) << orvtest::ReadFileBytes(log) << "\nstderr:\n" << second.err;
  EXPECT_TRUE(second.exited) << second.err;
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.err.find("is not used"), std::string::npos) << second.err;
}

}  // namespace
