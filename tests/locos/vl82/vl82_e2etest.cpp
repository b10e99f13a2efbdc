// Kestrun with the VL82M on the demo world, with and without the electro-pneumatic brake: it
// starts, loads its circuits, draws, ends when closed, and misses no file of the unit.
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

class Vl82E2E : public ::testing::TestWithParam<const char*> {};

TEST_P(Vl82E2E, LoadsOnTheDemoWorldWithoutAMissingFile) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "882"}, {"LocNum", GetParam()}, {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  // Running with its window for three seconds after the engine is up.
  const auto r = orvtest::RunKestrunAfterStart(
      dir.Path(), 3s, fs::path(::testing::TempDir()) / (std::string("vl82_") + GetParam() + ".png"));
  const std::string text = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << "engine log:\n" << text << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The circuit description and pins replayed without a complaint.
  EXPECT_EQ(r.err.find("Circuit description"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("vl82_pins"), std::string::npos) << r.err;
  // errors.log names no file the unit loads.
  const std::string errors = orv::Cp1251ToLower(orvtest::ReadFileBytes(dir.Path() / "errors.log"));
  for (const char* name : {"vl82", "chs8\\koleso", "ak11b", "perestuk", "brake_scr"})
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
}

INSTANTIATE_TEST_SUITE_P(Numbers, Vl82E2E, ::testing::Values("001", "042"));

}  // namespace
