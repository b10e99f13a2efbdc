// Scenes without a window: the file reader, loading models from folders and
// packages, entity access, collision and the extent. (Models without vertex
// buffers need no GL context; these have no textures.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/paths.h"
#include "engine/DrawFunc3D_scenes.h"
#include "engine/include/vextrel.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/dpcpack/dpcpack.h"

using namespace vx;

namespace {

// Exercises scenes from text to collision without opening a window. This helper builds one entity
// block: the Entity() line and eight more, with the name on the fourth, the position on the sixth
// and the scale on the eighth. The parser test feeds such blocks in directly, while the fixture
// writes them to scene files beside small box models and goes through LoadScene. The scene id it
// returns is then the key for entity access, collision, extent and freeing.
std::string Entity(const std::string& name, const std::string& position, const std::string& scale) {
  return "Entity()\r\n-\r\n-\r\n-\r\n" + name + "\r\n-\r\n" + position + "\r\n-\r\n" + scale + "\r\n";
}

TEST(SceneFile, BlocksOfEightLinesAfterEachEntityLine) {
  std::vector<std::string> problems;
  // Lines outside a block, such as header and junk, are skipped without a problem entry, and both
  // line endings are accepted. The three problems are a position with two numbers, a scale that is
  // no number, and a last block with two of its eight lines.
  const auto blocks =
      ParseSceneText("header\n" + Entity("Tree", "1 2.5 -3", "2") + "junk\n" + Entity("house", "0 0 0", "0.5") +
                         Entity("broken", "1 2", "1") + Entity("badscale", "1 2 3", "x") + "Entity()\n-\n-\n",
                     &problems);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].Name, "Tree");
  EXPECT_FLOAT_EQ(blocks[0].X, 1);
  EXPECT_FLOAT_EQ(blocks[0].Y, 2.5f);
  EXPECT_FLOAT_EQ(blocks[0].Z, -3);
  EXPECT_FLOAT_EQ(blocks[0].Scale, 2);
  EXPECT_EQ(blocks[1].Name, "house");
  EXPECT_FLOAT_EQ(blocks[1].Scale, 0.5f);
  EXPECT_EQ(problems.size(), 3u);  // two unreadable blocks and one cut short
}

// Every model is the same 2 x 2 x 2 box. In scene.txt, entity 0 is "Tree" at the origin with scale
// 1 and entity 1 is "tree" at x = 10 with scale 0.5; the tests below rely on these numbers. Scenes
// outlive a single test, so TearDown frees them all, and the list starts empty each time.
class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string box = demoworld::WriteDmd(demoworld::MakeBox(2, 2, 2));
    dir.Write("models/Tree.dmd", box);
    dir.Write("models/tree.dmd", box);
    dir.Write("scene.txt", Entity("Tree", "0 0 0", "1") + Entity("tree", "10 0 0", "0.5"));
    dir.Write("pack.dpc", orvtools::BuildDpc({{"TREE.DMD", box}}));
    dir.Write("packed.txt", Entity("tree", "0 0 0", "1"));
    orv::ForgetResolvedFolders();
  }
  void TearDown() override { FreeAllScenes(); }
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd{dir.Path()};
};

TEST_F(Scene, LoadsEntitiesWithTheirModelsAndDefaults) {
  EXPECT_EQ(LoadScene("missing.txt", "models", "textures"), 0);
  const int32_t s = LoadScene("scene.txt", "models", "textures");
  ASSERT_GT(s, 0);
  // Loading the same file again makes a separate scene with the next id; 0 is kept for failure.
  EXPECT_EQ(LoadScene("scene.txt", "models", "textures"), s + 1);
  ASSERT_EQ(SceneObjCount(s), 2);
  const TSceneEntity e = SceneGetObj(s, 1);
  EXPECT_EQ(EntityName(e), "tree");
  EXPECT_NE(e.Model, 0);
  EXPECT_EQ(e.Active, 1);
  EXPECT_EQ(e.Smooth, 1);
  EXPECT_EQ(e.BumpMapped, 0);
  EXPECT_EQ(e.Frame, 0);
  EXPECT_FLOAT_EQ(e.Position.X, 10);
  EXPECT_FLOAT_EQ(e.Scale, 0.5f);
  EXPECT_EQ(e.Texture1, 0u);  // "None"
  const std::string log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  EXPECT_NE(log.find("\"missing.txt\" scene file not found."), std::string::npos);
}

TEST_F(Scene, IdentifierMatchesExactly) {
  const int32_t s = LoadScene("scene.txt", "models", "");
  EXPECT_EQ(GetSceneObjectIdent(s, "tree"), 1);
  EXPECT_EQ(GetSceneObjectIdent(s, "Tree"), 0);
  EXPECT_EQ(GetSceneObjectIdent(s, "TREE"), -1);
  EXPECT_EQ(GetSceneObjectIdent(s + 5, "tree"), -1);
}

TEST_F(Scene, EntityIndexesOutsideTheListAreIgnored) {
  const int32_t s = LoadScene("scene.txt", "models", "");
  // SceneGetObj returns a copy, so the new Y reaches a scene only through SceneSetObj.
  TSceneEntity e = SceneGetObj(s, 0);
  e.Position.Y = 7;
  // One below the first index, one past the last of the two entities, and one far outside.
  for (int32_t bad : {-1, 2, 1000}) {
    SceneSetObj(s, bad, e);
    SceneSetObjActive(s, bad, 0);
    const TSceneEntity empty = SceneGetObj(s, bad);
    EXPECT_EQ(empty.Model, 0);
    EXPECT_EQ(empty.Active, 0);
    EXPECT_EQ(empty.Name.Length, 0);
  }
  EXPECT_EQ(SceneGetObj(s + 9, 0).Model, 0);
  // Puts entity 0's changed copy into slot 1, which shows that a valid index is written.
  SceneSetObj(s, 1, e);
  EXPECT_FLOAT_EQ(SceneGetObj(s, 1).Position.Y, 7);
  SceneSetObjActive(s, 0, 0);
  EXPECT_EQ(SceneGetObj(s, 0).Active, 0);
  EXPECT_EQ(SceneObjCount(s + 9), 0);
}

TEST_F(Scene, BoxCollisionTouchingCountsInactiveDoesNot) {
  const int32_t s = LoadScene("scene.txt", "models", "");
  // Entity 0: a 2-unit box (model from 0 to 2) at the origin: its box is
  // position ± 1.
  EXPECT_TRUE(CollideBoxWithScene(s, 0, 0, 0, 0.1f, 0.1f, 0.1f));
  EXPECT_EQ(SceneGetLastCollideObjectIndex(), 0);
  // The arguments are a centre and full sizes: 2 wide at x = 2 covers 1 to 3, while at 2.01 it
  // begins at 1.01 and misses.
  EXPECT_TRUE(CollideBoxWithScene(s, 2, 0, 0, 2, 2, 2));  // faces touch at x = 1
  EXPECT_FALSE(CollideBoxWithScene(s, 2.01f, 0, 0, 2, 2, 2));
  // A miss resets the index, so an earlier hit is not reported again.
  EXPECT_EQ(SceneGetLastCollideObjectIndex(), -1);
  // Entity 1 at x = 10 with scale 0.5: position ± 0.5.
  EXPECT_TRUE(CollideBoxWithScene(s, 10.9f, 0, 0, 0.8f, 0.1f, 0.1f));
  EXPECT_EQ(SceneGetLastCollideObjectIndex(), 1);
  SceneSetObjActive(s, 1, 0);
  EXPECT_FALSE(CollideBoxWithScene(s, 10, 0, 0, 1, 1, 1));
  EXPECT_EQ(SceneGetLastCollideObjectIndex(), -1);
  EXPECT_FALSE(CollideBoxWithScene(s + 9, 0, 0, 0, 1, 1, 1));
}

TEST_F(Scene, ExtentOverPositionsPlusModelSizes) {
  const int32_t s = LoadScene("scene.txt", "models", "");
  const TVector3f box = SceneBoundingBox(s);
  // The extent adds the unscaled model size: entity 1 counts as 10 + 2 although its scale is 0.5,
  // which collision does apply.
  EXPECT_FLOAT_EQ(box.X, 12);  // 0 up to 10 + 2
  EXPECT_FLOAT_EQ(box.Y, 2);
  EXPECT_FLOAT_EQ(box.Z, 2);
  const TVector3f none = SceneBoundingBox(s + 9);
  EXPECT_EQ(none.X, 0);
}

TEST_F(Scene, ModelFromAPackageLeavesNoFileInTheWorkingFolder) {
  dir.Write("temp.dmd", "the user's own file");
  // Neither the package name nor the entry name matches in case (pack.dpc, TREE.DMD), and both
  // must still be found.
  const int32_t s = LoadScene("packed.txt", "pack.DPC", "");
  ASSERT_GT(s, 0);
  EXPECT_NE(SceneGetObj(s, 0).Model, 0);
  EXPECT_EQ(orvtest::ReadFileBytes(dir / "temp.dmd"), "the user's own file");
  EXPECT_EQ(ModelFramesCount(SceneGetObj(s, 0).Model), 1);
}

TEST_F(Scene, FreeSceneMovesTheLastSceneIntoItsPlace) {
  const int32_t a = LoadScene("scene.txt", "models", "");
  const int32_t b = LoadScene("scene.txt", "models", "");
  const int32_t c = LoadScene("scene.txt", "models", "");
  const TModelHandle model = SceneGetObj(a, 0).Model;
  // The list goes from a, b, c to c, b, so a position in it is not a lasting key; the id is.
  FreeScene(a);
  FreeScene(a);  // ignored
  ASSERT_EQ(Scenes().size(), 2u);
  EXPECT_EQ(Scenes()[0].Id, c);
  EXPECT_EQ(Scenes()[1].Id, b);
  EXPECT_EQ(ModelFramesCount(model), 0);  // its models were freed
  EXPECT_EQ(SceneObjCount(a), 0);
}

}  // namespace
