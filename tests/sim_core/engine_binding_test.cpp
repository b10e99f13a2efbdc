// Loading and binding the engine library, with small stand-in libraries for each check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/paths.h"
#include "sim/core/engine_binding.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

class EngineBinding : public ::testing::Test {
 protected:
  void SetUp() override { orv::ForgetResolvedFolders(); }
  void TearDown() override {
    FreeEngineLibrary(false);
    orv::ForgetResolvedFolders();
  }

  // Puts a stand-in library into the working folder under the given name.
  void Install(const std::string& variant, const std::string& as) {
    fs::copy_file(fs::path(ORV_FAKEVX_DIR) / ("fakevx_" + variant + ".so"), dir_ / as);
    orv::ForgetResolvedFolders();
  }

  // Runs the loader in the folder and hands back what it reported.
  bool Load(const std::string& name, std::string& message) {
    orvtest::ScopedCwd cwd(dir_.Path());
    ::testing::internal::CaptureStderr();
    const bool ok = LoadEngineLibrary(name);
    message = ::testing::internal::GetCapturedStderr();
    return ok;
  }

  orvtest::TempDir dir_;
};

TEST_F(EngineBinding, RefusedLibrariesGiveTheirMessages) {
  struct Case {
    const char* variant;  // nullptr: no file; "text": a file that is no library
    const char* expected;
  } const cases[] = {
      {nullptr, "Vextrel header: Vextrel DLL (\"libVextrel.so\") not found!\n"},
      {"text", "Vextrel header: Couldn't load Vextrel DLL for unknown reason!\n"},
      {"nover", "Vextrel header: Corrupted Vextrel DLL!\n"},
      {"v1",
       "Vextrel header: Application was compiled for Vextrel version 1.1!\n"
       "Please, upgrade your Vextrel DLL.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant ? c.variant : "missing");
    std::error_code ec;
    fs::remove(dir_ / "libVextrel.so", ec);
    if (c.variant && std::string(c.variant) == "text") {
      dir_.Write("libVextrel.so", "this is not a library\n");
    } else if (c.variant) {
      Install(c.variant, "libVextrel.so");
    }
    Vx = VextrelApi{};
    std::string message;
    EXPECT_FALSE(Load("libVextrel.so", message));
    // The message comes first; the loader may add the system's reason on a line of its own.
    EXPECT_EQ(message.substr(0, std::string(c.expected).size()), c.expected);
    EXPECT_FALSE(EngineLibraryLoaded());
    EXPECT_EQ(Vx.StartEngine, nullptr);
  }
}

TEST_F(EngineBinding, WeakComputerNameHasNoFallback) {
  Install("full", "libVextrel.so");
  std::string message;
  EXPECT_FALSE(Load("libVextrel_comp.so", message));
  EXPECT_EQ(message, "Vextrel header: Vextrel DLL (\"libVextrel_comp.so\") not found!\n");
}

TEST_F(EngineBinding, AFolderOfThatNameIsNotALibrary) {
  fs::create_directory(dir_ / "libVextrel.so");
  std::string message;
  EXPECT_FALSE(Load("libVextrel.so", message));
  EXPECT_NE(message.find("not found!"), std::string::npos);
}

TEST_F(EngineBinding, CompleteLibraryBindsBothSets) {
  Install("full", "libVextrel.so");
  std::string message;
  ASSERT_TRUE(Load("libVextrel.so", message));
  EXPECT_EQ(message, "");
  EXPECT_TRUE(EngineLibraryLoaded());
  EXPECT_TRUE(MissingEngineExports().empty());
  ASSERT_NE(Vx.GetScreenResX, nullptr);
  EXPECT_EQ(Vx.GetScreenResX(), 1234);  // the call reaches the library
  EXPECT_NE(Vx.UseFBO, nullptr);        // last of the version-2 set
  // Exported but not bound: the version check, and three the simulator never calls.
  EXPECT_EQ(Vx.DLL_ver, nullptr);
  EXPECT_EQ(Vx.EngineProcessInterval, nullptr);
  EXPECT_EQ(Vx.EngineVersion, nullptr);
  EXPECT_EQ(Vx.SetClipPlane, nullptr);

  FreeEngineLibrary(false);
  EXPECT_FALSE(EngineLibraryLoaded());
  EXPECT_EQ(Vx.GetScreenResX, nullptr);  // no slot outlives the library
}

TEST_F(EngineBinding, ExportsTheLibraryLacksStayEmpty) {
  Install("some", "libVextrel.so");
  std::string message;
  ASSERT_TRUE(Load("libVextrel.so", message));
  EXPECT_EQ(Vx.GetScreenResX(), 1234);
  EXPECT_NE(Vx.UseFBO, nullptr);
  EXPECT_EQ(Vx.StartEngine, nullptr);
  const auto missing = MissingEngineExports();
  EXPECT_EQ(missing.size(), 226u - 2u);
  EXPECT_NE(std::find(missing.begin(), missing.end(), "StartEngine"), missing.end());
}

TEST_F(EngineBinding, FileNameIsMatchedWithoutRegardToCase) {
  Install("full", "LIBVEXTREL.SO");
  std::string message;
  EXPECT_TRUE(Load("libVextrel.so", message));
}

TEST(EngineBindingNames, TwoSetsInBindingOrder) {
  ASSERT_EQ(EngineExportNamesV1().size(), 199u);
  ASSERT_EQ(EngineExportNamesV2().size(), 27u);
  EXPECT_EQ(EngineExportNamesV1().front(), "Get3DPosFree");
  EXPECT_EQ(EngineExportNamesV1().back(), "IsTexCompressionSupported");
  EXPECT_EQ(EngineExportNamesV2().front(), "ModelMaterial");
  EXPECT_EQ(EngineExportNamesV2().back(), "UseFBO");
}

}  // namespace
