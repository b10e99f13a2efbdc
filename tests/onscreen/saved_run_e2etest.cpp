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

#include "engine/Textures_fonts.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(SavedRunE2E, SavedFromThePauseMenuAndContinuedLater) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is missing (scripts/setup)";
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
  std::chrono::steady_clock::time_point next{};
  int attempts = 0;
  o.until = [&] {
    if (fs::exists(saved)) return true;
    if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    const auto now = std::chrono::steady_clock::now();
    if (next == std::chrono::steady_clock::time_point{}) next = now + 2s;  // the run settles first
    if (now < next) return false;
    ++attempts;
    // Esc is held long enough for one tick to see it, then the pointer rests on the item until a
    // frame has marked it, then the button is held across a tick.
    const std::string cmd =
        "xdotool search --onlyvisible --name Vextrel windowfocus --sync "
        "keydown Escape sleep 0.15 keyup Escape sleep 0.5 mousemove --window %1 512 " +
        std::to_string(itemY) + " sleep 0.5 mousedown 1 sleep 0.3 mouseup 1 >/dev/null 2>&1";
    std::system(cmd.c_str());
    next = std::chrono::steady_clock::now() + 3s;
    return false;
  };
  const auto r = orvtest::RunProgram(o);
  ASSERT_TRUE(r.conditionMet) << "attempts: " << attempts << "\nengine log:\n"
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
