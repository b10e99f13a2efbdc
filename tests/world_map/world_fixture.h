#pragma once
// A temporary route folder "routes\t" with a track, plus the world tables emptied before and
// after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/world/ref_files.h"
#include "sim/world/world_map.h"
#include "sim/world/world_object.h"
#include "tests/track/track_fixture.h"

class WorldFixture : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    ResetWorld();
  }
  void TearDown() override {
    ResetWorld();
    TrackFixture::TearDown();
  }
  static void ResetWorld() {
    ClearWorldObjects();
    ClearRefTables();
    ResetResourceLists();
    SettingsItems.assign(1, TSettingsItem{});
    SettingsItemCount = 0;
    Winter = 0;
  }
  static void SetSetting(const std::string& key, const std::string& value) {
    SettingsItems.push_back(TSettingsItem{key, value, StrToIntVal(value), 0.0});
    SettingsItemCount = static_cast<std::uint16_t>(SettingsItems.size() - 1);
  }
  // Any file under the temporary folder (folders made on the way).
  void File(const std::string& rel, const std::string& bytes = "x") {
    dir_.Write(rel, bytes);
    orv::ForgetResolvedFolders();
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> v;
    for (int i = 1; i <= MissingFileCount; ++i)
      v.push_back(orv::Cp1251ToUtf8(MissingFiles[static_cast<std::size_t>(i)]));
    return v;
  }
  static std::vector<std::string> ObjectNames() {
    std::vector<std::string> v;
    for (const auto& o : WorldObjects) v.push_back(o.Name);
    return v;
  }
  // Loads routes\t's map and REF file; fails the test on an error.
  void LoadMap() {
    std::string error;
    ASSERT_TRUE(LoadWorldMap("routes\\t", error)) << error;
  }
};
