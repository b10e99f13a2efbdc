// Plugins: loading by file name, the six entry points at the frame's places, freeing and the name rules.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/paths.h"
#include "engine/EngineCore_plugins.h"
#include "engine/EngineHooks.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"
#include "tests/engine_e5/plugin_counts.h"
#include "tests/support/tempdir.h"

using namespace vx;

namespace {

// Runs the engine's plugin calls against a real shared library, copied as water.so into a
// temporary working folder. The test opens the library first and keeps a pointer to its count
// record; the engine's later load of the same file shares that instance, so each call the engine
// makes shows up in the counts. Results are also read from the engine's log. TearDown lets the
// engine free its plugins before the test gives up its own hold, since the counts live inside the
// library.
class Plugin : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "plugins");
    std::filesystem::copy_file(VX_TEST_PLUGIN, dir / "plugins" / "water.so");
    // Our own hold on the library keeps it (and its counts) in memory after the engine unloads it.
    hold = dlopen((dir / "plugins" / "water.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(hold, nullptr);
    auto get = reinterpret_cast<const void* (*)()>(dlsym(hold, "PluginCounts"));
    ASSERT_NE(get, nullptr);
    counts = static_cast<const e5test::PluginCounts*>(get());
  }
  void TearDown() override {
    PluginsFreeAll();
    if (hold) dlclose(hold);
  }
  std::string Log() const { return orvtest::ReadFileBytes(dir / "Vextrel_Log.txt"); }
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd{dir.Path()};
  void* hold = nullptr;
  const e5test::PluginCounts* counts = nullptr;
};

TEST_F(Plugin, LoadsByFileNameAndCallsEveryEntry) {
  // 25 differs from the 20 set again below, so the InitInterval check shows that the plugin
  // receives the setting as it stands at load time.
  Settings.ProcessInterval = 25;
  EXPECT_STREQ(LoadPlugin("plugins\\water.so", 7), "water");
  EXPECT_EQ(counts->Inits, 1);
  EXPECT_EQ(counts->InitParam, 7);
  EXPECT_EQ(counts->InitWindow, Engine.WindowHandle);
  EXPECT_EQ(counts->InitInterval, 25);
  Settings.ProcessInterval = 20;

  PluginsDrawPre();
  PluginsDrawPost();
  PluginsDrawPost();
  PluginsProcess();
  PluginsProcess();
  PluginsProcess();
  const TEngineMessage msg{0, VX_MSG_KEYDOWN, 65, 0};
  PluginsOnMessage(msg);
  EXPECT_EQ(counts->DrawPres, 1);
  EXPECT_EQ(counts->DrawPosts, 2);
  EXPECT_EQ(counts->Processes, 3);
  EXPECT_EQ(counts->Messages, 1);
  EXPECT_EQ(counts->LastMessage, static_cast<uint32_t>(VX_MSG_KEYDOWN));

  // IsPluginLoaded ignores case, unlike FreePlugin below.
  EXPECT_TRUE(IsPluginLoaded("WATER"));
  void* handle = GetPluginHandle("water");
  EXPECT_NE(handle, nullptr);
  FreePlugin("WATER");  // names are exact here
  EXPECT_EQ(counts->Frees, 0);
  EXPECT_NE(Log().find("Plugin \"WATER\" is not loaded!"), std::string::npos);
  FreePlugin("water");
  EXPECT_EQ(counts->Frees, 1);
  EXPECT_NE(Log().find("Plugin \"water\" has been freed properly."), std::string::npos);
  EXPECT_FALSE(IsPluginLoaded("water"));
  EXPECT_EQ(GetPluginHandle("water"), handle);  // the entry stays, with its old handle

  // A freed plugin is not called any more.
  PluginsProcess();
  EXPECT_EQ(counts->Processes, 3);
}

// FreePlugin leaves its entry and handle in the list, but PluginsFreeAll removes the entries too,
// so the handle lookup gives null afterwards.
TEST_F(Plugin, ShutdownFreesEveryLoadedPluginAndEmptiesTheList) {
  ASSERT_STREQ(LoadPlugin("plugins/water.so", 1), "water");
  PluginsFreeAll();
  EXPECT_EQ(counts->Frees, 1);
  EXPECT_TRUE(Plugins().empty());
  EXPECT_EQ(GetPluginHandle("water"), nullptr);
}

TEST_F(Plugin, MissingAndBrokenFilesGiveAnEmptyName) {
  EXPECT_STREQ(LoadPlugin("plugins\\fire.so", 1), "");
  EXPECT_NE(Log().find("File \"plugins\\fire.so\" not found!"), std::string::npos);
  orvtest::TempDir other;
  // This file exists but is no shared library, so it gets past the file check and fails in the
  // load itself, with a different log message.
  other.Write("junk.so", "not a library");
  orv::ForgetResolvedFolders();
  const std::string junk = (other / "junk.so").string();
  EXPECT_STREQ(LoadPlugin(junk.c_str(), 1), "");
  EXPECT_NE(Log().find("Error loading plugin \"junk\"!"), std::string::npos);
  EXPECT_TRUE(Plugins().empty());
}

TEST(PluginName, NoFolderNoExtension) {
  EXPECT_EQ(PluginNameOf("plugins\\water.so"), "water");
  // Only the last extension is cut off.
  EXPECT_EQ(PluginNameOf("a/b/sky.dome.so"), "sky.dome");
  EXPECT_EQ(PluginNameOf("plain"), "plain");
  // The dot belongs to the folder here and must not be taken for the start of an extension.
  EXPECT_EQ(PluginNameOf("dir.v2/plain"), "plain");
}

}  // namespace
