// Kestrun with each multiple unit from the demo world, five cars of which two are motor cars:
// the ED4M on the DC stretch with numbers 001 (first cab layout) and 200 (second), the ED9M on
// the AC stretch. Every file the units name is there, so neither errors.log nor the engine's log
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

TEST(EmuE2E, RunsFromTheDemoWorldWithEveryFileItNames) {
  struct Case {
    const char* type;
    const char* number;
    const char* startMeter;
  };
  for (const Case c : {Case{"3154", "001", "335"}, {"3154", "200", "335"}, {"3159", "001", "8"}}) {
    const std::string name = std::string(c.type) + "_" + c.number;
    orvtest::TempDir dir;
    orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", c.type},
                                        {"LocNum", c.number},
                                        {"Professional", "0"},
                                        {"Route", "1"},
                                        {"StartMeter", c.startMeter},
                                        {"WagonsAmount", "5"},
                                        {"WagonsWithCondition", "2"},
                                        {"Freight", "0"}});
    const fs::path log = dir.Path() / "Vextrel_Log.txt";
    const auto r =
        orvtest::RunKestrunAfterStart(dir.Path(), 4s, fs::path(::testing::TempDir()) / ("emu_" + name + ".png"));
    const std::string engineLog = orvtest::ReadFileBytes(log);
    ASSERT_TRUE(r.conditionMet) << name << "\n" << engineLog << "\nstderr:\n" << r.err;
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(orvtest::EngineLogFileComplaints(engineLog), "") << name;
    ASSERT_TRUE(fs::exists(dir.Path() / "errors.log"));
    const std::string errors = orvtest::ReadFileBytes(dir.Path() / "errors.log");
    EXPECT_EQ(errors, "") << name << ": " << orv::Cp1251ToUtf8(errors);
  }
}

}  // namespace
