// The simulator as the driver leaves it: the window gets the focus (an unfocused window is
// paused), Esc opens the pause menu and Enter quits; the program ends by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TEST(MenuQuitE2E, EscThenEnterQuitsTheSimulator) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is missing (scripts/setup)";
  const fs::path dist = orvtest::DistDir();
  const fs::path log = dist / "Vextrel_Log.txt";
  std::error_code ec;
  fs::remove(log, ec);

  orvtest::RunOptions o;
  o.program = dist / "Kestrun";
  o.workdir = dist;
  o.timeout = 180s;
  o.terminate = false;  // it must end by itself
  auto next = std::chrono::steady_clock::now();
  int attempts = 0;
  // The input reads held keys once per process tick, and a slow frame lets several ticks pass on
  // one key state. So Esc stays down while Enter is pressed: whichever tick first sees the menu
  // open (Esc toggles it every ten ticks while held) also sees Enter and quits. Until the run is
  // loaded no tick reads the keys, so the keys are sent again until the program ends.
  o.until = [&] {
    if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    if (std::chrono::steady_clock::now() < next) return false;
    ++attempts;
    std::system(
        "xdotool search --onlyvisible --name Vextrel windowfocus --sync "
        "keydown Escape sleep 0.15 keydown Return sleep 0.6 keyup Return keyup Escape "
        ">/dev/null 2>&1");
    next = std::chrono::steady_clock::now() + 2s;
    return false;
  };
  const auto r = orvtest::RunProgram(o);
  const std::string text = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.exited) << "engine log:\n" << text << "\nstderr:\n" << r.err;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GE(attempts, 1);
  EXPECT_NE(text.find("Engine Closed."), std::string::npos) << text;
}

}  // namespace
