// Kestrun with the M62 on the demo world, as the demo's default run starts it: every file the
// unit names is there, so neither the program's errors.log nor the engine's log names a missing
// one, and the program runs until its window is closed.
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

TEST(M62E2E, RunsFromTheDemoWorldWithEveryFileItNames) {
  orvtest::TempDir dir;
  // The demo's own settings name the M62; they are stated here all the same.
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "1462"}, {"LocNum", "001"}, {"Professional", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  // Some seconds of the run: the unit's steps and frames.
  const auto r = orvtest::RunKestrunAfterStart(dir.Path(), 4s, fs::path(::testing::TempDir()) / "m62_run.png");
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

}  // namespace
