// Kestrun with the 2TE10U on the demo world: every file the unit names is there (both circuit
// descriptions, the diagram, models, textures, pages and sounds), so neither the program's
// errors.log nor the engine's log names a missing one, and the program runs until its window is
// closed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The lines of the engine's log that report a file it could not read.
std::string FileComplaints(const std::string& log) {
  std::istringstream lines(log);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.find("not found") != std::string::npos || line.find("loaded with errors") != std::string::npos ||
        line.find("cannot") != std::string::npos)
      found += line + "\n";
  return found;
}

TEST(Te10uE2E, RunsFromTheDemoWorldWithEveryFileItNames) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "21014"}, {"LocNum", "001"}, {"Professional", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const auto r = orvtest::RunKestrunAfterStart(dir.Path(), 4s, fs::path(::testing::TempDir()) / "te10u_run.png");
  const std::string engineLog = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << engineLog << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(engineLog.find("Engine Closed."), std::string::npos) << engineLog;
  EXPECT_EQ(FileComplaints(engineLog), "");

  ASSERT_TRUE(fs::exists(dir.Path() / "errors.log"));
  const std::string errors = orvtest::ReadFileBytes(dir.Path() / "errors.log");
  EXPECT_EQ(errors, "") << orv::Cp1251ToUtf8(errors);
}

}  // namespace
