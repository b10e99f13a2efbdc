// Kestrun with the TEP70 on the demo world, with the speed recorder (001) and with the integrated
// safety device (034): every file the unit names is there, so neither the program's errors.log nor the engine's log
// names a missing one, and the program runs until its window is closed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

void RunsWithEveryFileItNames(const char* number) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "2070"}, {"LocNum", number}, {"Professional", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const auto r = orvtest::RunKestrunAfterStart(
      dir.Path(), 4s, fs::path(::testing::TempDir()) / ("tep70_" + std::string(number) + ".png"));
  const std::string engineLog = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << engineLog << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(engineLog.find("Engine Closed."), std::string::npos) << engineLog;
  EXPECT_EQ(orvtest::EngineLogFileComplaints(engineLog), "");

  ASSERT_TRUE(fs::exists(dir.Path() / "errors.log"));
  const std::string errors = orvtest::ReadFileBytes(dir.Path() / "errors.log");
  EXPECT_EQ(errors, "") << orv::Cp1251ToUtf8(errors);
}

TEST(Tep70E2E, RunsWithTheSpeedRecorder) {
  RunsWithEveryFileItNames("001");
}

TEST(Tep70E2E, RunsWithTheIntegratedSafetyDevice) {
  RunsWithEveryFileItNames("034");
}

}  // namespace
