// The built launcher opens its form on the demo world and, ended from outside, leaves
// Settings.ini alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

TEST(LauncherE2E, OpensTheFormOnTheDemoWorld) {
  orvtest::TempDir shots;
  const std::string before = orvtest::ReadFileBytes(orvtest::DistDir() / "Settings.ini");
  ASSERT_FALSE(before.empty());
  orvtest::RunOptions o;
  o.program = "Orvantis";
  o.screenshot = shots / "launcher.png";
  o.timeout = std::chrono::seconds(90);
  o.until = [] { return std::system("xdotool search --name '^Orvantis52.005$' >/dev/null 2>&1") == 0; };
  o.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  orvtest::RunResult r = orvtest::RunProgram(o);
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(r.conditionMet) << r.err;
  EXPECT_TRUE(r.screenshotTaken);
  EXPECT_TRUE(r.exited || r.signal == SIGTERM) << r.exitCode << " " << r.signal;
  EXPECT_EQ(orvtest::ReadFileBytes(orvtest::DistDir() / "Settings.ini"), before);
  EXPECT_EQ(r.err.find("Cannot"), std::string::npos) << r.err;
}

TEST(LauncherE2E, StartButtonWritesSettingsAndStartsTheSimulator) {
  namespace fs = std::filesystem;
  orvtest::TempDir world;
  // A copy of the demo world with the launcher beside a stand-in simulator that notes where
  // it was started.
  const fs::path dist = orvtest::DistDir();
  for (const auto& e : fs::directory_iterator(dist)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name != "Kestrun" && name.rfind("libVextrel", 0) != 0) fs::copy(e.path(), world / name);
  }
  fs::copy(dist / "lang", world / "lang", fs::copy_options::recursive);
  // Of the data and route folders the launcher reads only the folder names, the station
  // lists and the scenarios.
  for (const char* top : {"data", "routes"}) {
    for (const auto& e : fs::recursive_directory_iterator(dist / top)) {
      // Lexically: dist may be a view whose folders are links into the build's dist/.
      const fs::path rel = e.path().lexically_relative(dist);
      const std::string s = rel.generic_string();
      if (e.is_directory()) {
        fs::create_directories(world / rel.string());
      } else if (s.ends_with("start_kilometers.dat") || s.find("/scenaries/") != std::string::npos) {
        fs::copy(e.path(), world / rel.string());
      }
    }
  }
  const std::string script = "#!/bin/sh\npwd > started.txt\n";
  world.Write("Kestrun", script);
  fs::permissions(world / "Kestrun", fs::perms::owner_all);
  const std::string before = orvtest::ReadFileBytes(world / "Settings.ini");

  int polls = 0;
  orvtest::RunOptions o;
  o.program = world / "Orvantis";
  o.workdir = world.Path();
  o.timeout = std::chrono::seconds(90);
  o.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  o.until = [&] {
    if (fs::exists(world / "started.txt")) return true;
    // The start button lies at the left of the bottom row of the fixed-size form; a click that
    // comes before the form takes input is simply repeated.
    if (polls++ % 10 == 0)
      (void)std::system(
          "w=$(xdotool search --name '^Orvantis52.005$' 2>/dev/null | head -1) && "
          "[ -n \"$w\" ] && xdotool mousemove --window \"$w\" 60 559 click 1");
    return false;
  };
  orvtest::RunResult r = orvtest::RunProgram(o);
  ASSERT_TRUE(r.started);
  ASSERT_TRUE(r.conditionMet) << r.err;
  std::string where = orvtest::ReadFileBytes(world / "started.txt");
  EXPECT_EQ(fs::path(where.substr(0, where.find('\n'))), fs::canonical(world.Path()));
  const std::string after = orvtest::ReadFileBytes(world / "Settings.ini");
  auto keys = [](const std::string& text) {
    std::vector<std::string> k;
    for (std::size_t pos = 0; pos < text.size();) {
      k.push_back(text.substr(pos, text.find('=', pos) - pos));
      pos = text.find("\r\n", pos) + 2;
    }
    return k;
  };
  EXPECT_EQ(keys(after), keys(before));
  EXPECT_NE(after.find("ChargingPressure=5\r\n"), std::string::npos);
  // The form opened on the demo's locomotive: the run it starts drives the M62, number 001.
  EXPECT_NE(after.find("LocomotiveType=1462\r\n"), std::string::npos);
  EXPECT_NE(after.find("LocNum=001\r\n"), std::string::npos);
}
