// The exports as a whole, and the settings, queries and timers that need no window.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Variables.h"
#include "engine/include/vextrel.h"

using namespace vx;

TEST(ExportList, HasAll230UniqueNames) {
  std::set<std::string> names;
  int count = 0;
// The list macro applies this to each entry, so a name listed twice raises count but not the size
// of the set; hence both are checked.
#define VX_COUNT(ret, name, params) \
  ++count;                          \
  names.insert(#name);
  VEXTREL_EXPORT_LIST(VX_COUNT)
#undef VX_COUNT
  EXPECT_EQ(count, VEXTREL_EXPORT_COUNT);
  EXPECT_EQ(names.size(), 230u);
}

TEST(ExportList, RecordLayouts) {
  EXPECT_EQ(sizeof(TModelMaterial), 396u);
  EXPECT_EQ(offsetof(TModelMaterial, Alpha), 8u);
  EXPECT_EQ(offsetof(TModelMaterial, Texture1), 9u);
  EXPECT_EQ(sizeof(TShortText128), 129u);
  EXPECT_EQ(offsetof(TPolygon3DVertex, S), 20u);
}

TEST(FrameExports, VersionAndProcedures) {
  uint8_t buf[256] = {};
  EngineVersion(buf);
  // The first byte holds the length and the text follows it, so the string below is built from
  // that count and needs no terminator.
  EXPECT_EQ(buf[0], 25);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf) + 1, buf[0]), "v1.1 RC2,30.04.2008,21:12");
  EXPECT_EQ(DLL_ver(), 2);
  static int called = 0;
  RegProcedure(pkProcess, [] { called = 1; });
  RegProcedure(pkProcess, [] { called = 2; });
  RegProcedure(4, [] { called = 4; });
  vx::Engine.Procs[pkProcess]();
  EXPECT_EQ(called, 2);
  // The table outlives this test, so its pointers to the lambdas are cleared.
  for (auto& p : vx::Engine.Procs) p = nullptr;
}

TEST(FrameExports, ApplicationNameKeepsItsOwnCopy) {
  {
    std::string name = "Client";
    ApplicationName(name.c_str());
    // Overwrites the caller's buffer, which is then freed at the end of the block; a caption that
    // only kept the pointer would not read Client afterwards.
    name.assign(100, 'x');
  }
  EXPECT_EQ(Settings.Caption, "Client");
  Settings = EngineSettings{};
}

TEST(SettingsExports, StoreAndReport) {
  Settings = EngineSettings{};
  EXPECT_EQ(EngineProcessInterval(), 20);
  // Of the last four flags only the second is 1, so a VSync taken from a neighbouring position
  // would fail.
  SetEngineInitParametrs(1024, 768, 16, 75, 0, 1, 0, 0);
  EXPECT_EQ(GetScreenResX(), 1024);
  EXPECT_EQ(GetScreenResY(), 768);
  EXPECT_EQ(Settings.PixelDepth, 16);
  EXPECT_EQ(Settings.DisplayFrequency, 75);
  EXPECT_FALSE(Settings.Fullscreen);
  EXPECT_TRUE(Settings.VSync);
  EXPECT_FALSE(Settings.UseIni);
  EXPECT_FALSE(Settings.Log);
  // The argument is stored inverted: 0 sets the Off flag.
  SceneUseMaterial(0);
  EXPECT_TRUE(Settings.SceneMaterialsOff);
  SetGameProcessInterval(25);
  EXPECT_EQ(EngineProcessInterval(), 25);
  EXPECT_EQ(MaxMultiTexturingLayers(), 1);  // no context: no multitexturing found
  Settings = EngineSettings{};
}

TEST(TimerExports, IndexesAndBounds) {
  // Indexes are positions in this global list, so it must start empty for the first AddTimer to
  // return 0.
  Timers.clear();
  EXPECT_EQ(AddTimer(nullptr, 100), 0);
  EXPECT_EQ(AddTimer(nullptr, 50), 1);
  DisableTimer(1);
  EXPECT_FALSE(Timers[1].Enabled);
  EnableTimer(1);
  EXPECT_TRUE(Timers[1].Enabled);
  SetTimerInterval(0, 30);
  EXPECT_EQ(Timers[0].Interval, 30);
  // Indexes outside the list are ignored.
  DisableTimer(2);
  EnableTimer(-1);
  SetTimerInterval(100000, 5);
  EXPECT_EQ(Timers.size(), 2u);
  Timers.clear();
}
