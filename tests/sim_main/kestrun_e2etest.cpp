// Kestrun as a user runs it: in a folder without its files, without the engine, and in dist/
// with the demo world until its window is closed.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/settings.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

orvtest::RunResult RunKestrunIn(const fs::path& dir, std::chrono::milliseconds timeout) {
  orvtest::RunOptions o;
  o.program = orvtest::DistDir() / "Kestrun";
  o.workdir = dir;
  o.timeout = timeout;
  o.terminate = false;
  return orvtest::RunProgram(o);
}

TEST(KestrunE2E, EmptyFolderEndsWithAClearMessage) {
  orvtest::TempDir dir;
  const auto r = RunKestrunIn(dir.Path(), 120s);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("Settings.ini"), std::string::npos) << r.err;
}

TEST(KestrunE2E, FolderWithoutTheEngineEndsWithAClearMessage) {
  orvtest::TempDir dir;
  dir.Write("Settings.ini", "ScreenWidth=640\r\nScreenHeight=480\r\nLang=English.lng\r\n");
  dir.Write("lang/English.lng", "1.One\r\n");
  const auto r = RunKestrunIn(dir.Path(), 120s);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("Vextrel DLL (\"libVextrel.so\") not found!"), std::string::npos) << r.err;
  EXPECT_TRUE(r.writtenFiles.empty());
}

TEST(KestrunE2E, WeakComputerWantsItsOwnLibrary) {
  orvtest::TempDir dir;
  dir.Write("Settings.ini", "WeakComputer=1\r\nLang=English.lng\r\n");
  dir.Write("lang/English.lng", "1.One\r\n");
  fs::copy_file(orvtest::DistDir() / "libVextrel.so", dir / "libVextrel.so");
  const auto r = RunKestrunIn(dir.Path(), 120s);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("Vextrel DLL (\"libVextrel_comp.so\") not found!"), std::string::npos) << r.err;
}

TEST(KestrunE2E, DemoSettingsAndLanguageFileStartTheProgram) {
  orvtest::ScopedCwd cwd(orvtest::DistDir());
  orv::ForgetResolvedFolders();
  ASSERT_NO_THROW(LoadSettings());
  EXPECT_GT(ScreenWidth, 0);
  EXPECT_GT(ScreenHeight, 0);
  EXPECT_NE(FullScreen, 1);  // the tests run it in a window
  EXPECT_EQ(LangTextCount, 200);
  EXPECT_FALSE(WeakComputer);
  orv::ForgetResolvedFolders();
}

TEST(KestrunE2E, RunsTheDemoWorldUntilClosed) {
  const fs::path dist = orvtest::DistDir();
  const fs::path log = dist / "Vextrel_Log.txt";
  std::error_code ec;
  fs::remove(log, ec);
  orvtest::RunOptions o;
  o.program = dist / "Kestrun";
  o.workdir = dist;
  o.timeout = 120s;
  // Started, then still running two seconds later: the window stays until it is closed.
  std::chrono::steady_clock::time_point createdAt{};
  bool closedByItself = false;
  o.until = [&] {
    const std::string text = orvtest::ReadFileBytes(log);
    if (text.find("Engine created.") == std::string::npos) return false;
    const auto now = std::chrono::steady_clock::now();
    if (createdAt == std::chrono::steady_clock::time_point{}) createdAt = now;
    if (now - createdAt < 2s) return false;
    closedByItself = text.find("Engine Closed.") != std::string::npos;
    return true;
  };
  o.screenshot = fs::path(::testing::TempDir()) / "kestrun_start.png";
  const auto r = orvtest::RunProgram(o);
  const std::string text = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << "engine log:\n" << text << "\nstderr:\n" << r.err;
  EXPECT_FALSE(closedByItself) << text;
  EXPECT_TRUE(r.exited) << r.err;  // SIGTERM closes the window like the close button
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(text.find("Vextrel Version 1.1 RC2 Started..."), std::string::npos) << text;
  EXPECT_NE(text.find("Engine Closed."), std::string::npos) << text;
}

TEST(KestrunE2E, ScenarioRunWithoutAUnitLeavesItsTapeAndEndsInOrder) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "0"},
                                      {"scenery", "4"},
                                      {"SceneryName", "demo_run.sc1"},
                                      {"IsWriteStrip", "1"},
                                      {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const auto r = orvtest::RunKestrunAfterStart(dir.Path(), 4s);  // some seconds: ticks, steps, tape lines
  const std::string engineLog = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << engineLog << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(engineLog.find("Engine Closed."), std::string::npos) << engineLog;

  // errors.log was rewritten at the end, empty: the demo world has every file the run names.
  ASSERT_TRUE(fs::exists(dir.Path() / "errors.log"));
  const std::string errors = orvtest::ReadFileBytes(dir.Path() / "errors.log");
  EXPECT_EQ(errors, "") << orv::Cp1251ToUtf8(errors);

  // One tape: its header names no unit and the scenario, and the closing lines end it.
  std::vector<fs::path> tapes;
  for (const auto& e : fs::directory_iterator(dir.Path() / "strips")) tapes.push_back(e.path());
  ASSERT_EQ(tapes.size(), 1u);
  EXPECT_EQ(tapes[0].extension(), ".dat");
  const std::string tape = orvtest::ReadFileBytes(tapes[0]);
  EXPECT_NE(tape.find("\r\n_______\r\n"), std::string::npos) << orv::Cp1251ToUtf8(tape);
  EXPECT_NE(tape.find("demo_run.sc1\r\n"), std::string::npos) << orv::Cp1251ToUtf8(tape);
  EXPECT_FALSE(tape.ends_with("\n"));
  EXPECT_EQ(tape.substr(0, 19), tapes[0].stem().string().replace(10, 1, " "));
}

TEST(KestrunE2E, StartUpThatCannotReadItsScenarioEndsWithAFailureCode) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(
      dir.Path(), {{"LocomotiveType", "0"}, {"scenery", "4"}, {"SceneryName", "no_such.sc1"}, {"MultiPlayer", "0"}});
  const auto r = RunKestrunIn(dir.Path(), 120s);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("The run cannot start"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no_such.sc1"), std::string::npos) << r.err;
}

// A route whose one long segment the signal placement walks in 5 m steps for a long time (900,000
// km, 180 million steps: far longer than the deadline below on any machine): SIGTERM during that
// start-up ends the program within seconds, with no run started and no tape left behind.
TEST(KestrunE2E, SigtermDuringALongStartUpEndsItPromptly) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(
      dir.Path(),
      {{"RoutePath", "longwalk"}, {"Route", "1"}, {"scenery", "0"}, {"IsWriteStrip", "1"}, {"MultiPlayer", "0"}},
      /*ownScenarios=*/true);
  const fs::path route = dir.Path() / "routes" / "longwalk";
  fs::create_directories(route / "scenaries");
  // Float coordinates: 9e8 is a multiple of the float spacing there (64), so the joints meet exactly.
  const std::string track =
      "0,0,0,900000000,0,0,-1,2,0,25,0,;\r\n"
      "900000000,0,0,900000064,0,0,1,3,0,25,0,;\r\n"
      "900000064,0,0,900000128,0,0,2,-2,0,25,0,;\r\n";
  std::ofstream(route / "route1.trk", std::ios::binary) << track;
  std::ofstream(route / "route2.trk", std::ios::binary) << track;
  std::ofstream(route / "route1.map", std::ios::binary) << "";
  std::ofstream(route / "objects.ref", std::ios::binary) << "";
  std::ofstream(route / "svetofor1.dat", std::ios::binary) << "3\tab_line\t1\tN\r\n";
  std::ofstream(route / "svetofor2.dat", std::ios::binary) << "";
  std::ofstream(route / "start_kilometers.dat", std::ios::binary) << "";
  // SIGTERM as soon as the window is up and the start-up has begun.
  const auto r = orvtest::RunKestrunAfterStart(dir.Path(), 500ms, {}, /*duringStartUp=*/true);
  ASSERT_TRUE(r.conditionMet) << r.err;
  ASSERT_TRUE(r.exited) << "still running a minute after SIGTERM\n" << r.err;
  EXPECT_LT(r.endedAfterTerm, 15s) << r.err;
  EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.err;
  EXPECT_NE(r.err.find("SIGTERM during the start-up; the run was not started"), std::string::npos) << r.err;
  EXPECT_NE(orvtest::ReadFileBytes(dir.Path() / "Vextrel_Log.txt").find("Engine Closed."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.Path() / "strips"));
}

}  // namespace
