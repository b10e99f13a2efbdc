#pragma once
// What the units' end-to-end runs share: Kestrun from dist/ with the unit of the given type on the
// demo world's DC stretch, once for each number, each in a folder of its own; every file the unit
// names is there, so neither the program's errors.log nor the engine's log names a missing one, and
// the program runs until its window is closed. The screenshots go to <prefix>_<number>.png in the
// test's temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace orvtest {

inline void ExpectRunsFromTheDemoWorld(const char* typeCode, std::initializer_list<const char*> numbers,
                                       const std::string& prefix) {
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  for (const char* number : numbers) {
    TempDir dir;
    LinkDemoWorld(dir.Path(), {{"LocomotiveType", typeCode},
                               {"LocNum", number},
                               {"Professional", "0"},
                               {"Route", "1"},
                               {"StartMeter", "335"},
                               {"WagonsAmount", "5"},
                               {"Freight", "0"}});
    const fs::path log = dir.Path() / "Vextrel_Log.txt";
    const auto r =
        RunKestrunAfterStart(dir.Path(), 4s, fs::path(::testing::TempDir()) / (prefix + "_" + number + ".png"));
    const std::string engineLog = ReadFileBytes(log);
    ASSERT_TRUE(r.conditionMet) << number << "\n" << engineLog << "\nstderr:\n" << r.err;
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(EngineLogFileComplaints(engineLog), "") << number;
    ASSERT_TRUE(fs::exists(dir.Path() / "errors.log"));
    const std::string errors = ReadFileBytes(dir.Path() / "errors.log");
    EXPECT_EQ(errors, "") << number << ": " << orv::Cp1251ToUtf8(errors);
  }
}

}  // namespace orvtest
