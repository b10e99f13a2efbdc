// Kestrun as a user runs it: in a folder without its files, without the engine, and in dist/
// with the demo world until its window is closed.
#include <gtest/gtest.h>

#include <dlfcn.h>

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

// True when the library exports what the start-up needs (until the engine frame lands it does not).
bool EngineExportsStart(const fs::path& lib) {
  void* h = dlopen(lib.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!h) return false;
  const bool ok = dlsym(h, "DLL_ver") && dlsym(h, "StartEngine");
  dlclose(h);
  return ok;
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
  if (!EngineExportsStart(dist / "libVextrel.so")) GTEST_SKIP() << "the engine in dist/ cannot start a window yet";
  const fs::path log = dist / "Vextrel_Log.txt";
  std::error_code ec;
  fs::remove(log, ec);
  orvtest::RunOptions o;
  o.program = dist / "Kestrun";
  o.workdir = dist;
  o.timeout = 60s;
  o.until = [&] {
    return orvtest::ReadFileBytes(log).find("Started...") != std::string::npos &&
           orvtest::ReadFileBytes(log).find("Engine created.") != std::string::npos;
  };
  o.screenshot = fs::path(::testing::TempDir()) / "kestrun_start.png";
  const auto r = orvtest::RunProgram(o);
  const std::string text = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << "engine log:\n" << text << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(text.find("Vextrel Version 1.1 RC2 Started..."), std::string::npos) << text;
  EXPECT_NE(text.find("Engine Closed."), std::string::npos) << text;
}

}  // namespace
