// Kestrun as a user runs it: in a folder without its files, without the engine, and in dist/
// with the demo world until its window is closed.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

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
  const auto r = RunKestrunIn(dir.Path(), 20s);
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("Settings.ini"), std::string::npos) << r.err;
}

TEST(KestrunE2E, FolderWithoutTheEngineEndsWithAClearMessage) {
  orvtest::TempDir dir;
  dir.Write("Settings.ini", "ScreenWidth=640\r\nScreenHeight=480\r\nLang=English.lng\r\n");
  dir.Write("lang/English.lng", "1.One\r\n");
  const auto r = RunKestrunIn(dir.Path(), 20s);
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
  const auto r = RunKestrunIn(dir.Path(), 20s);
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
  o.timeout = 60s;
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

}  // namespace
