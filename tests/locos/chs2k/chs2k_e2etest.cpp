// Kestrun with the ChS2K on the demo world's DC stretch, numbers 001 and 002, and 001 on a weak
// computer (the monitors' fixed pictures instead of their renders): every file the unit names is
// there, so neither the program's errors.log nor the engine's log names a missing one, and the
// program runs until its window is closed.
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

TEST(Chs2kE2E, RunsFromTheDemoWorldWithEveryFileItNames) {
  struct Run {
    const char* number;
    const char* weak;
  };
  for (const Run run : {Run{"001", "0"}, {"002", "0"}, {"001", "1"}}) {
    const std::string number = run.number + std::string(run.weak[0] == '1' ? " (weak computer)" : "");
    orvtest::TempDir dir;
    orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "343"},
                                        {"LocNum", run.number},
                                        {"Professional", "0"},
                                        {"Route", "1"},
                                        {"StartMeter", "335"},
                                        {"WagonsAmount", "5"},
                                        {"Freight", "0"},
                                        {"WeakComputer", run.weak}});
    const fs::path log = dir.Path() / "Vextrel_Log.txt";
    const auto r =
        orvtest::RunKestrunAfterStart(dir.Path(), 4s,
                                      fs::path(::testing::TempDir()) / ("chs2k_" + std::string(run.number) +
                                                                        (run.weak[0] == '1' ? "_weak" : "") + ".png"));
    const std::string engineLog = orvtest::ReadFileBytes(log);
    ASSERT_TRUE(r.conditionMet) << number << "\n" << engineLog << "\nstderr:\n" << r.err;
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(orvtest::EngineLogFileComplaints(engineLog), "") << number;
    ASSERT_TRUE(fs::exists(dir.Path() / "errors.log"));
    const std::string errors = orvtest::ReadFileBytes(dir.Path() / "errors.log");
    EXPECT_EQ(errors, "") << number << ": " << orv::Cp1251ToUtf8(errors);
  }
}

}  // namespace
