// The built launcher opens its form on the demo world and, ended from outside, leaves
// Settings.ini alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

TEST(LauncherE2E, OpensTheFormOnTheDemoWorld) {
  orvtest::TempDir shots;
  const std::string before = orvtest::ReadFileBytes(orvtest::DistDir() / "Settings.ini");
  ASSERT_FALSE(before.empty());
  orvtest::RunOptions o;
  o.program = "Orvantis";
  o.screenshot = shots / "launcher.png";
  o.timeout = std::chrono::milliseconds(20000);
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
