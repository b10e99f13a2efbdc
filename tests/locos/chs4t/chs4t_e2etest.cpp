// Kestrun with the ChS4T on the demo world, below and from locomotive number 396: it starts,
// loads its circuits and pins, draws, ends when closed, and misses no file of the unit.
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

// Each parameter is a locomotive number that goes into the settings of a temporary demo world,
// where the program is run once. The test then judges the run by three records: the exit state
// with stderr, errors.log, and the engine's log read line by line. A new directory for each number
// keeps one run's logs from being read as the next one's.
class Chs4tE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(Chs4tE2E, LoadsOnTheDemoWorldWithoutAMissingFile) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "621"}, {"LocNum", GetParam()}, {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const auto r = orvtest::RunKestrunAfterStart(
      dir.Path(), 3s, fs::path(::testing::TempDir()) / (std::string("chs4t_") + GetParam() + ".png"));
  const std::string text = orvtest::ReadFileBytes(log);
  // Stops the test here, since the checks below look for text that must be absent and would also
  // pass on the empty logs of a run that never started.
  ASSERT_TRUE(r.conditionMet) << "engine log:\n" << text << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Circuit description"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("chs4t_pins"), std::string::npos) << r.err;
  const std::string errors = orv::Cp1251ToLower(orvtest::ReadFileBytes(dir.Path() / "errors.log"));
  for (const char* name : {"chs4", "data\\loc", "perestuk", "brake_scr", "gvon", "gvoff"})
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
  std::istringstream lines(orv::Cp1251ToLower(text));
  for (std::string line; std::getline(lines, line);) {
    const bool failed = line.find("not found") != std::string::npos || line.find("couldn't") != std::string::npos ||
                        line.find("not loaded") != std::string::npos || line.find("with errors") != std::string::npos;
    const bool ours = line.find("chs4") != std::string::npos || line.find("loc\\") != std::string::npos ||
                      line.find("sound") != std::string::npos;
    // Both halves are needed: "data\loc\x.bmp not found" fails the test, while a missing file
    // under none of these names is left alone.
    if (failed && ours) ADD_FAILURE() << "the engine failed to load: " << line;
  }
}

// The numbers stay strings because the leading zeros count: "001" is written to the settings as it
// stands.
INSTANTIATE_TEST_SUITE_P(Numbers, Chs4tE2E, ::testing::Values("001", "478"));

}  // namespace
