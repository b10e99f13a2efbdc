// The demo route's world: the map and REF file load, every object has its REF entry, every
// model and picture reads with the engine's own readers, and the stations and the crossing give
// the track their flags. The lazy loading then resolves every object in two passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/DMD_MultyMesh.h"
#include "engine/Textures_decode.h"
#include "tests/support/fake_engine.h"
#include "tests/world_map/world_fixture.h"
#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/route_layout.h"

namespace {

namespace fs = std::filesystem;

// Builds the demo route on disk once for the suite, then reads it back with the engine's own
// loaders. The two generator steps write the files into a temporary folder, and before each test
// SetUp makes that folder the current one, empties the shared world tables and loads track and map
// afresh. The tests therefore work on global tables such as WorldObjects, ObjRefs and
// TrackSegments, which TearDown empties again. They check the generated content, the segment
// flags, the lazy loading in both seasons and the decoding of each model and picture file.
class DemoWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder outlives the single test, so it sits behind a static pointer, and the slow
    // generation runs once. The tests read the generated files without changing them, which is
    // what lets them share it.
    dir_ = new orvtest::TempDir();
    demoworld::Out out(dir_->Path());
    ASSERT_TRUE(demoworld::RunSteps(out, {"RouteTrack", "WorldObjects"}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    // The folder change comes first because the loaders get relative paths such as "routes\\demo".
    // Folder lookups remembered from an earlier current folder are dropped before anything is
    // loaded.
    cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_->Path());
    orv::ForgetResolvedFolders();
    Reset();
    // Has to follow Reset, which sets Route back to 0.
    Route = 1;
    std::string error;
    ASSERT_TRUE(LoadTrack("routes\\demo", error)) << error;
    ASSERT_TRUE(LoadWorldMap("routes\\demo", error)) << error;
  }
  void TearDown() override {
    // Leaves the temporary folder before the suite deletes it, since some platforms refuse to
    // remove the current folder of a running process.
    cwd_.reset();
    orv::ForgetResolvedFolders();
    Reset();
  }
  static void Reset() {
    ClearWorldObjects();
    ClearRefTables();
    ResetResourceLists();
    Winter = 0;
    Route = 0;
  }
  static std::set<std::string> RefNames() {
    std::set<std::string> names;
    // Entries are numbered from 1 to ObjRefCount, so the loop starts past element 0.
    for (int i = 1; i <= ObjRefCount; ++i) names.insert(ObjRefs[static_cast<std::size_t>(i)].Name);
    return names;
  }

  static orvtest::TempDir* dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
};
orvtest::TempDir* DemoWorld::dir_ = nullptr;

TEST_F(DemoWorld, EveryObjectKindAlongTheWholeLine) {
  std::map<std::string, int> count;
  // Both start values lie far outside the line, so the first object replaces them.
  double minX = 1e9, maxX = -1e9;
  for (const TWorldObject& o : WorldObjects) {
    ++count[o.Name];
    minX = std::min(minX, o.X);
    maxX = std::max(maxX, o.X);
  }
  for (const char* name :
       {"v_pine", "v_birch", "v_bush", "house1", "house2", "vokzal", "platform", "light", "opora", "wire_r", "wire_l",
        "stolbik", "road_cross", "doroga", "big_hill", "big_field", "x100_r", "time_platform"}) {
    // Indexing the map adds a missing name with count 0, so the test goes on to the next name
    // instead of throwing.
    EXPECT_GT(count[name], 0) << name;
  }
  EXPECT_EQ(count["vokzal"], 4);
  EXPECT_EQ(count["road_cross"], 1);
  EXPECT_EQ(count["big_field"], 2);  // behind the start and beyond the end
  EXPECT_GT(count["v_pine"] + count["v_birch"] + count["v_bush"], 300);
  // From one end of the line to the other.
  const double lineLength = demoworld::route::SegmentCount() * demoworld::route::kSegmentLength;
  // Scenery need not reach both ends exactly. A span over 60 % of the line is enough to show that
  // it isn't bunched in one place.
  EXPECT_GT(maxX - minX, lineLength * 0.6);
  // Every object has its REF entry: no "not found" message after resolving all of them.
  const std::set<std::string> names = RefNames();
  for (const auto& [name, n] : count) EXPECT_TRUE(names.count(name)) << name;
  // Names the signals, the events and the scenarios look up.
  for (const char* name : {"signal_line", "signal_pred", "signal_enter", "signal_exit",  "plate",         "sig_ukaz",
                           "bad_track",   "bad_track2",  "opk_curvedR",  "yellow_board", "nachalo_board", "konec_board",
                           "s_board1",    "s_board2",    "puteec",       "prep_wagon",   "prepTPdown",    "TPdown",
                           "TPup",        "signalistY",  "signalistR",   "signalistStop"}) {
    EXPECT_TRUE(names.count(name)) << name;
  }
}

TEST_F(DemoWorld, StationsAndTheCrossingFlagTheirSegments) {
  const auto& segs = TrackSegments[1];
  for (const auto& st : demoworld::route::kStations) {
    for (int n = st.firstSegment; n <= st.lastSegment; ++n)
      EXPECT_EQ(segs[static_cast<std::size_t>(n)].PlatformNear, 1) << n;
  }
  int crossing = 0;
  // Adds up the flags, so with flags of 0 and 1 the sum is the number of segments near the one
  // crossing. The bounds below leave room for the exact spot to move.
  for (int n = 1; n <= TrackSegmentCount; ++n) crossing += segs[static_cast<std::size_t>(n)].CrossingNear;
  EXPECT_GE(crossing, 2);
  EXPECT_LE(crossing, 6);
}

TEST_F(DemoWorld, EveryObjectResolvesWithItsFilesInTwoPasses) {
  orvtest::FakeEngine engine;
  engine.SetResult("LoadModel", TModelHandle{3});
  engine.SetResult("LoadTextureFromFile", TTextureHandle{4});
  // This loader returns its handle through the pointer in argument 1 and a success byte as its
  // result, so the fake needs both a callback and a fixed result.
  engine.OnCall("LoadTGATexture", [](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = 5; });
  engine.SetResult("LoadTGATexture", std::uint8_t{1});
  for (const std::uint8_t winter : {0, 1}) {
    Winter = winter;
    // Emptying the tables also drops the cached handles. Without that, the second round would
    // reuse the summer pictures and load no snow ones.
    ClearRefTables();
    std::string error;
    ASSERT_TRUE(LoadRefFile("routes\\demo", "objects.ref", error)) << error;
    // The objects stay loaded across both seasons, so their flags must be cleared or the second
    // round would skip them all.
    for (auto& o : WorldObjects) o.ModelResolved = o.TextureResolved = 0;
    // The first request for a file fills the cache and the second hands the handle over. An object
    // whose file an earlier object already requested is done in the first pass.
    for (int pass = 0; pass < 2; ++pass) {
      for (auto& o : WorldObjects) {
        if (!o.TextureResolved) LoadRefModel(o, RefModeTexture);
        if (!o.ModelResolved) LoadRefModel(o, RefModeModel);
      }
    }
    for (const auto& o : WorldObjects) {
      ASSERT_EQ(o.ModelResolved + o.TextureResolved, 2) << o.Name;
      EXPECT_NE(o.Model, 0u) << o.Name;
      EXPECT_NE(o.Texture, 0u) << o.Name;
    }
    EXPECT_EQ(MissingFileCount, 0) << orv::Cp1251ToUtf8(MissingFiles[1]);
  }
  // Low-detail pines, winter pictures and night pictures were there to be taken.
  std::set<std::string> loaded;
  for (const auto& c : engine.Calls()) {
    // The calls of both seasons are still recorded here, so the set holds summer and winter files
    // together.
    if (!c.args.empty()) loaded.insert(c.args[0]);
  }
  EXPECT_TRUE(loaded.count("routes\\demo\\models\\v_pine_lod3.dmd"));
  EXPECT_TRUE(loaded.count("routes\\demo\\textures\\v_pine_snow.tga"));
  EXPECT_TRUE(loaded.count("routes\\demo\\textures\\house1_snow.bmp"));
  EXPECT_TRUE(loaded.count("routes\\demo\\textures\\vokzal_night.bmp"));
}

TEST_F(DemoWorld, EveryModelAndPictureReadsWithTheEngineReaders) {
  int models = 0, pictures = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_->Path() / "routes/demo")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".dmd" && ext != ".bmp" && ext != ".tga") continue;
    const auto bytes = orv::ReadWholeFile(e.path().string());
    ASSERT_TRUE(bytes) << e.path();
    std::string why;
    if (ext == ".dmd") {
      ++models;
      vx::TGLMultyMesh model;
      EXPECT_TRUE(vx::ReadDmd(*bytes, false, model, &why)) << e.path() << ": " << why;
      EXPECT_TRUE(model.Textured) << e.path();
    } else if (ext == ".tga") {
      ++pictures;
      vx::TgaImage tga;
      EXPECT_EQ(vx::DecodeTga(*bytes, tga), vx::TgaStatus::Ok) << e.path();
    } else {
      ++pictures;
      vx::Picture picture;
      EXPECT_TRUE(vx::DecodeBmp(*bytes, picture, &why)) << e.path() << ": " << why;
    }
  }
  // The lower bounds keep the test from passing on an empty folder, where the loop would check
  // nothing.
  EXPECT_GT(models, 30);
  EXPECT_GT(pictures, 35);
}

}  // namespace
