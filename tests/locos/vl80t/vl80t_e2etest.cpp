// Kestrun with the VL80T on the demo world, as a plain locomotive, as the one with the integrated
// safety device and as the equipped one: it starts, loads its circuits, draws, ends when closed,
// and misses no file of the unit.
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

class Vl80tE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(Vl80tE2E, LoadsOnTheDemoWorldWithoutAMissingFile) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "880"}, {"LocNum", GetParam()}, {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  // Running with its window for three seconds after the engine is up.
  const auto r = orvtest::RunKestrunAfterStart(
      dir.Path(), 3s, fs::path(::testing::TempDir()) / (std::string("vl80t_") + GetParam() + ".png"));
  const std::string text = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << "engine log:\n" << text << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The circuit description and pins replayed without a complaint.
  EXPECT_EQ(r.err.find("Circuit description"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("vl80t_pins"), std::string::npos) << r.err;
  // errors.log names no file the unit loads.
  const std::string errors = orv::Cp1251ToLower(orvtest::ReadFileBytes(dir.Path() / "errors.log"));
  for (const char* name : {"vl80t", "vl82", "ak11b", "perestuk", "brake_scr"})
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
  // Nor does the engine's log: every model, picture and sound of the unit loaded.
  std::istringstream lines(orv::Cp1251ToLower(text));
  for (std::string line; std::getline(lines, line);) {
    const bool failed = line.find("not found") != std::string::npos || line.find("couldn't") != std::string::npos ||
                        line.find("not loaded") != std::string::npos || line.find("with errors") != std::string::npos;
    const bool ours = line.find("vl80t") != std::string::npos || line.find("vl82") != std::string::npos ||
                      line.find("loc\\") != std::string::npos || line.find("sound") != std::string::npos;
    if (failed && ours) ADD_FAILURE() << "the engine failed to load: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Numbers, Vl80tE2E, ::testing::Values("001", "1155", "1422"));

}  // namespace
