// Lazy loading of REF models and textures: the first call fills the shared cache, the next one
// hands the handles over; low-detail and winter variants; the messages of missing things.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/fake_engine.h"
#include "tests/world_map/world_fixture.h"

namespace {

// Runs LoadRefModel against a fake engine whose two file loaders are wrapped to return one
// predictable handle per path. A test writes a REF file and the model or picture files it needs,
// then calls LoadRefModel on objects that hold just a name. The first call for a new file fills
// the shared cache, and a later call copies the handles into the object and sets its resolved
// flag. The recorded engine calls show what was loaded and in which order, and Messages() shows
// what was reported.
class RefModels : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Each file gets its own handle, the same every time it is loaded: the fake records the
    // call, the wrapper answers by path.
    current_ = this;
    // The fake's own functions are saved before they are replaced, so the wrappers can still
    // record through them. The engine table holds plain function pointers, which rules out
    // capturing lambdas, so the wrappers reach the running test through static members.
    recordModel_ = Vx.LoadModel;
    recordTexture_ = Vx.LoadTextureFromFile;
    Vx.LoadModel = [](const char* f, std::uint8_t scale, std::uint8_t invert) -> TModelHandle {
      // Called for its recording. The handle it returns is dropped in favour of the one for this
      // path.
      recordModel_(f, scale, invert);
      return current_->HandleFor(f);
    };
    Vx.LoadTextureFromFile = [](const char* f, std::uint8_t detail, std::int32_t key) -> TTextureHandle {
      recordTexture_(f, detail, key);
      return static_cast<TTextureHandle>(current_->HandleFor(f));
    };
  }
  void TearDown() override {
    // GoogleTest destroys the fixture object after each test, so the static pointer must not keep
    // pointing to it.
    current_ = nullptr;
    WorldFixture::TearDown();
  }
  int HandleFor(const std::string& path) {
    // Numbers run from 10 in the order paths are first seen: 10, then 11. For a known path emplace
    // changes nothing and the old number is returned. Paths in broken_ give 0, the way a failed
    // load looks to the caller.
    auto [it, added] = handles_.emplace(path, static_cast<int>(handles_.size()) + 10);
    return broken_.count(path) ? 0 : it->second;
  }
  void Refs(const std::string& text) {
    File("routes/t/objects.ref", text);
    std::string error;
    // The folder and file name are fixed, so a second call in one test rewrites the same file and
    // appends its entries unless the tables are cleared first.
    ASSERT_TRUE(LoadRefFile("routes\\t", "objects.ref", error)) << error;
  }
  static TModelRef Named(const std::string& name) {
    TModelRef r;
    r.Name = name;
    return r;
  }
  // The first argument of both loaders is the file path, so this lists the files in load order.
  std::vector<std::string> Loaded(const char* export_name) const {
    std::vector<std::string> v;
    for (const auto& c : engine_.Calls(export_name)) v.push_back(c.args[0]);
    return v;
  }

  static inline RefModels* current_ = nullptr;
  static inline decltype(VextrelApi::LoadModel) recordModel_ = nullptr;
  static inline decltype(VextrelApi::LoadTextureFromFile) recordTexture_ = nullptr;
  orvtest::FakeEngine engine_;
  // Keyed by the path exactly as the engine receives it, backslashes included. broken_ has to use
  // the same spelling.
  std::map<std::string, int> handles_;
  std::set<std::string> broken_;
};

TEST_F(RefModels, ModelReachesTheObjectOnTheSecondCallAndLoadsOnce) {
  // The two names share a model file but not a texture, which tells a cache by path from a cache
  // by name.
  Refs("[smooth]\ntree\tm\\tree.dmd\tt\\tree.bmp\nbush\tm\\tree.dmd\tt\\bush.bmp\n");
  File("routes/t/m/tree.dmd");
  TModelRef a = Named("tree"), b = Named("tree"), c = Named("bush");
  LoadRefModel(a, RefModeModel);
  // The file is already loaded at this point, but the object still has no handle and is not
  // marked. Smooth comes from the REF entry and is already set.
  EXPECT_EQ(a.Model, 0u);
  EXPECT_EQ(a.ModelResolved, 0);
  EXPECT_EQ(a.Smooth, 1);
  EXPECT_EQ(MdlTexDataCount, 1);
  LoadRefModel(a, RefModeModel);
  // at() throws if the model was never loaded under this exact path.
  const std::uint32_t tree = static_cast<std::uint32_t>(handles_.at("routes\\t\\m\\tree.dmd"));
  EXPECT_EQ(a.Model, tree);
  EXPECT_EQ(a.LodModel, 0u);
  EXPECT_EQ(a.ModelResolved, 1);
  EXPECT_EQ(a.TextureResolved, 0);
  // Another object, and another name with the same model file: from the cache at once.
  LoadRefModel(b, RefModeModel);
  // "bush" has not been looked up before, yet one call is enough, because the cache finds the
  // model by its file.
  LoadRefModel(c, RefModeModel);
  EXPECT_EQ(b.Model, tree);
  EXPECT_EQ(c.Model, tree);
  EXPECT_EQ(c.ModelResolved, 1);
  EXPECT_EQ(Loaded("LoadModel"), (std::vector<std::string>{"routes\\t\\m\\tree.dmd"}));
  EXPECT_EQ(engine_.Calls("LoadModel")[0].args[1], "0");  // scale mode 0
  EXPECT_EQ(engine_.Calls("LoadModel")[0].args[2], "0");  // normals not inverted
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RefModels, LowDetailModelWhenItsFileExists) {
  Refs("near\tm\\near.dmd\tt.bmp\nfar\tm\\far.dmd\tt.bmp\n");
  File("routes/t/m/near.dmd");
  File("routes/t/m/far.dmd");
  File("routes/t/m/far_lod3.dmd");
  TModelRef near = Named("near"), far = Named("far");
  // The first round loads the files and the second hands the handles over.
  for (int i = 0; i < 2; ++i) {
    LoadRefModel(near, RefModeModel);
    LoadRefModel(far, RefModeModel);
  }
  EXPECT_EQ(near.LodModel, 0u);
  EXPECT_EQ(far.LodModel, static_cast<std::uint32_t>(handles_.at("routes\\t\\m\\far_lod3.dmd")));
  // Handles differ by path, so this rules out the full model being given out twice.
  EXPECT_NE(far.LodModel, far.Model);
  EXPECT_EQ(near.ModelResolved + far.ModelResolved, 2);
  EXPECT_TRUE(Messages().empty());  // a missing "_lod3" file is no error
}

TEST_F(RefModels, TexturesLoadOncePerPathAndMipmapFlag) {
  // Set before the REF file is read, since the "[mipmap]" section has no effect without it.
  SetSetting("MipMapping", "1");
  Refs("plain\tm.dmd\tt\\wall.bmp\tt\\wall_n.bmp\n[mipmap]\nmipped\tm.dmd\tt\\wall.bmp\n");
  File("routes/t/t/wall.bmp");
  File("routes/t/t/wall_n.bmp");
  TModelRef plain = Named("plain"), plain2 = Named("plain"), mipped = Named("mipped");
  LoadRefModel(plain, RefModeTexture);
  // Same picture file as "plain" but with the other mipmap flag, so it is a separate cache entry
  // and is loaded again.
  LoadRefModel(mipped, RefModeTexture);
  EXPECT_EQ(plain.TextureResolved + mipped.TextureResolved, 0);
  LoadRefModel(plain, RefModeTexture);
  // The first call for this object, but the picture is cached under the same path and flag, so it
  // resolves at once.
  LoadRefModel(plain2, RefModeTexture);
  LoadRefModel(mipped, RefModeTexture);
  const auto wall = static_cast<std::uint32_t>(handles_.at("routes\\t\\t\\wall.bmp"));
  EXPECT_EQ(plain.Texture, wall);
  EXPECT_EQ(plain.NightTexture, static_cast<std::uint32_t>(handles_.at("routes\\t\\t\\wall_n.bmp")));
  EXPECT_EQ(plain2.Texture, wall);
  // Equal handles here come from the fixture, which numbers by path. That there were two loads
  // shows in the call sequence below.
  EXPECT_EQ(mipped.Texture, wall);
  EXPECT_EQ(mipped.NightTexture, 0u);
  EXPECT_EQ(plain.TextureResolved + plain2.TextureResolved + mipped.TextureResolved, 3);
  // Texture mode leaves the model side alone.
  EXPECT_EQ(plain.ModelResolved, 0);
  // The engine's mipmap switch is set before each new texture load, with the entry's flag.
  std::vector<std::string> sequence;
  for (const auto& c : engine_.Calls()) sequence.push_back(c.name + (c.args.empty() ? "" : " " + c.args[0]));
  // The switch is set once for a day and night pair, and the second load of wall.bmp follows its
  // own switch. Later calls served from the cache add nothing.
  EXPECT_EQ(sequence, (std::vector<std::string>{
                          "TextureMipMapping 0",
                          "LoadTextureFromFile routes\\t\\t\\wall.bmp",
                          "LoadTextureFromFile routes\\t\\t\\wall_n.bmp",
                          "TextureMipMapping 1",
                          "LoadTextureFromFile routes\\t\\t\\wall.bmp",
                      }));
  for (const auto& c : engine_.Calls("LoadTextureFromFile")) {
    EXPECT_EQ(c.args[1], "0");   // detail
    EXPECT_EQ(c.args[2], "-1");  // no colour key
  }
}

TEST_F(RefModels, WinterTakesTheSnowPictureWhenThereIsOne) {
  Refs("tree\tm.dmd\tt\\tree.bmp\tt\\tree_n.bmp\nhouse\tm.dmd\tt\\house.bmp\n");
  // The house has no snow picture, so it keeps its normal one in winter and nothing is reported.
  for (const char* f : {"tree.bmp", "tree_n.bmp", "tree_snow.bmp", "tree_n_snow.bmp", "house.bmp"}) {
    File(std::string("routes/t/t/") + f);
  }
  const struct {
    int winter;
    std::vector<std::string> loads;
  } cases[] = {
      {0, {"routes\\t\\t\\tree.bmp", "routes\\t\\t\\tree_n.bmp", "routes\\t\\t\\house.bmp"}},
      {1, {"routes\\t\\t\\tree_snow.bmp", "routes\\t\\t\\tree_n_snow.bmp", "routes\\t\\t\\house.bmp"}},
  };
  for (const auto& c : cases) {
    // Drops the entries and cached textures of the previous round. Otherwise nothing would be
    // loaded for the second season.
    ClearRefTables();
    Refs("tree\tm.dmd\tt\\tree.bmp\tt\\tree_n.bmp\nhouse\tm.dmd\tt\\house.bmp\n");
    engine_.ClearCalls();
    Winter = static_cast<std::uint8_t>(c.winter);
    TModelRef tree = Named("tree"), house = Named("house");
    // One call is enough here, since the loading happens on the first one and the handles are not
    // checked.
    LoadRefModel(tree, RefModeTexture);
    LoadRefModel(house, RefModeTexture);
    // The day picture comes before the night one, and "_snow" goes in front of the extension in
    // both: tree_n.bmp becomes tree_n_snow.bmp.
    EXPECT_EQ(Loaded("LoadTextureFromFile"), c.loads) << c.winter;
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(RefModels, ShortTexturePathGetsNoWinterVariant) {
  Winter = 1;
  AddObjRef(".", "odd", "m.dmd", "t", "", 0, 0);  // texture path ".\t", three characters
  File("t");
  File("_snow./t");  // where the "_snow" rule would lead; a short path must not go there
  TModelRef odd = Named("odd");
  LoadRefModel(odd, RefModeTexture);
  // The path is loaded unchanged although it is winter and a file exists where the rule would
  // lead.
  EXPECT_EQ(Loaded("LoadTextureFromFile"), (std::vector<std::string>{".\\t"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RefModels, MissingAndBrokenFilesAreReportedAndGiveZeroHandles) {
  // Three kinds of failure: "gone" has no files, "broken" has files the engine refuses and no
  // night picture, and "badlod" has good main files but a refused low-detail model and night
  // picture.
  Refs(
      "gone\tm\\gone.dmd\tt\\gone.bmp\tt\\gone_n.bmp\n"
      "broken\tm\\broken.dmd\tt\\broken.bmp\tt\\no_night.bmp\n"
      "badlod\tm\\ok.dmd\tt\\ok.bmp\tt\\bad_n.bmp\n");
  for (const char* f : {"m/broken.dmd", "t/broken.bmp", "m/ok.dmd", "m/ok_lod3.dmd", "t/ok.bmp", "t/bad_n.bmp"}) {
    File(std::string("routes/t/") + f);
  }
  // These files exist on disk, so they pass the file check and fail in the engine, which leads to
  // the other message text.
  broken_ = {"routes\\t\\m\\broken.dmd", "routes\\t\\t\\broken.bmp", "routes\\t\\m\\ok_lod3.dmd",
             "routes\\t\\t\\bad_n.bmp"};
  std::vector<TModelRef> refs = {Named("gone"), Named("broken"), Named("badlod")};
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& r : refs) {
      LoadRefModel(r, RefModeModel);
      LoadRefModel(r, RefModeTexture);
    }
  }
  for (auto& r : refs) {
    // A failed load also counts as resolved, so the object is not tried again on later calls.
    EXPECT_EQ(r.ModelResolved + r.TextureResolved, 2) << r.Name;
    EXPECT_EQ(r.LodModel, 0u);
    EXPECT_EQ(r.NightTexture, 0u);
  }
  EXPECT_EQ(refs[0].Model + refs[0].Texture + refs[1].Model + refs[1].Texture, 0u);
  EXPECT_NE(refs[2].Model, 0u);
  EXPECT_NE(refs[2].Texture, 0u);
  // Messages come in the order the files are tried, each one once despite two passes. A missing
  // day file skips the night picture, while a day file that exists but fails does not: "broken"
  // still reports its missing night file.
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "не найден файл модели routes\\t\\m\\gone.dmd",
                            // The night texture is not looked at without a day texture.
                            "не найден файл текстуры routes\\t\\t\\gone.bmp",
                            "Ошибка в файле routes\\t\\m\\broken.dmd",
                            "Ошибка в файле routes\\t\\t\\broken.bmp",
                            "не найден файл ночной текстуры routes\\t\\t\\no_night.bmp",
                            "Ошибка в файле routes\\t\\m\\ok_lod3.dmd",
                            "Ошибка в файле routes\\t\\t\\bad_n.bmp",
                        }));
  // Each file was tried once.
  EXPECT_EQ(engine_.Count("LoadModel"), 3);
  // The three texture loads are broken.bmp, ok.bmp and bad_n.bmp. Files that are not on disk never
  // reach the engine.
  EXPECT_EQ(engine_.Count("LoadTextureFromFile"), 3);
}

TEST_F(RefModels, NameWithoutEntryIsReportedOnceAndNotTriedAgain) {
  Refs("tree\tm.dmd\tt.bmp\n");
  TModelRef unknown = Named("an_unknown_object_name"), again = Named("an_unknown_object_name");
  LoadRefModel(unknown, RefModeModel);
  LoadRefModel(again, RefModeTexture);
  // One call in either mode marks both halves as done, because without an entry there is nothing
  // to load for the other half either.
  EXPECT_EQ(unknown.ModelResolved + unknown.TextureResolved, 2);
  EXPECT_EQ(again.ModelResolved + again.TextureResolved, 2);
  // "Не найдена запись в Ref-файле " is 30 characters: the name is cut so the text stays at 50.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Не найдена запись в Ref-файле an_unknown_object_na"}));
  // The clock and a nameless object need no entry: nothing reported, nothing marked.
  for (const char* name : {"time_el", ""}) {
    // A fresh object for each name, tried in both modes, so neither mode may report or mark it.
    TModelRef r = Named(name);
    LoadRefModel(r, RefModeModel);
    LoadRefModel(r, RefModeTexture);
    EXPECT_EQ(r.ModelResolved + r.TextureResolved, 0) << name;
  }
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(engine_.Calls().size(), 0u);
}

TEST_F(RefModels, MapNameCutToTwentyMatchesTheRefName) {
  // The map name has 21 characters and loses its last one, which makes it equal to the
  // 20-character REF name.
  Write("route1.map", "an_object_name_of_21x,0,0,0,0,0,0\n\n");
  Write("objects.ref", "an_object_name_of_21\tm.dmd\tt.bmp\n");
  LoadMap();
  LoadRefModel(WorldObjects[0], RefModeModel);
  // m.dmd was not created. A complaint about the model file, rather than about a missing entry,
  // proves that the names matched.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"не найден файл модели routes\\t\\m.dmd"}));
}

}  // namespace
