// REF files: entries, the section lines that switch the smooth and mipmap flags, duplicate
// names, and the traffic folder's doubled separator.
#include <gtest/gtest.h>

#include "tests/support/fake_engine.h"
#include "tests/world_map/world_fixture.h"

namespace {

// Writes small REF files into the test folder, loads them and checks the entries that end up in
// the global ObjRefs table. Files add to that table one after another, and a name lookup later
// picks among all the entries, whichever file they came from. Some tests go on to LoadRefModel
// with a fake engine, since the chosen entry shows in the path that is loaded or reported missing.
class RefFiles : public WorldFixture {
 protected:
  // Entries count from 1. Going through at() makes a missing entry throw instead of reading past
  // the vector.
  static const TObjRef& Ref(int i) { return ObjRefs.at(static_cast<std::size_t>(i)); }
};

TEST_F(RefFiles, EntriesTakeTheFolderAndTheFlagsOfTheirSection) {
  // A section line affects the entries after it and leaves the other flag alone: "mast" is smooth,
  // the third entry is smooth and mipmapped, and "rock" has lost smooth but kept mipmap.
  // "[optional]" changes neither flag, and section names are case-sensitive.
  File("routes/t/objects.ref",
       "; comment\r\n"
       "\r\n"
       "tree\tmodels\\tree.dmd\ttextures\\tree.tga\r\n"
       "[smooth]\r\n"
       "mast\tmodels\\mast.dmd\ttextures\\mast.bmp\ttextures\\mast_night.bmp\r\n"
       "[mipmap]\r\n"
       "[optional]\r\n"
       "[Smooth]\r\n"
       "a_very_long_object_name_indeed\tm.dmd\tt.bmp\t\r\n"
       "[not_smooth]\r\n"
       "rock\tr.dmd\tr.bmp\r\n");
  for (const int mipMapping : {0, 1}) {
    // Without the reset the second round would add to the first and the count would be 8. The
    // setting is made before loading because the flag is stored in the entry as the file is read.
    ResetWorld();
    SetSetting("MipMapping", std::to_string(mipMapping));
    std::string error;
    ASSERT_TRUE(LoadRefFile("routes\\t", "objects.ref", error)) << error;
    ASSERT_EQ(ObjRefCount, 4);
    ASSERT_EQ(ObjRefs.size(), 5u);  // element 0 unused
    EXPECT_EQ(Ref(1).Name, "tree");
    EXPECT_EQ(Ref(1).ModelPath, "routes\\t\\models\\tree.dmd");
    EXPECT_EQ(Ref(1).TexturePath, "routes\\t\\textures\\tree.tga");
    EXPECT_EQ(Ref(1).NightTexturePath, "");
    EXPECT_EQ(Ref(1).Smooth, 0);
    EXPECT_EQ(Ref(1).MipMap, 0);
    EXPECT_EQ(Ref(2).NightTexturePath, "routes\\t\\textures\\mast_night.bmp");
    EXPECT_EQ(Ref(2).Smooth, 1);
    EXPECT_EQ(Ref(2).MipMap, 0);
    // Names are cut to 20 characters. This one has 30 in the file.
    EXPECT_EQ(Ref(3).Name, "a_very_long_object_n");
    EXPECT_EQ(Ref(3).NightTexturePath, "");  // an empty fourth field
    EXPECT_EQ(Ref(3).Smooth, 1);             // "[Smooth]" is no section name
    // "[mipmap]" only counts when the setting is exactly 1.
    EXPECT_EQ(Ref(3).MipMap, mipMapping);
    EXPECT_EQ(Ref(4).Smooth, 0);
    EXPECT_EQ(Ref(4).MipMap, mipMapping);
  }
}

TEST_F(RefFiles, FlagsStartClearedInEveryFile) {
  SetSetting("MipMapping", "1");
  // Ends with both flags on, so the second file would show it if they carried over.
  File("data/traffic/a.ref", "[smooth]\n[mipmap]\nx\tx.dmd\tx.bmp\n");
  File("data/traffic/b.ref", "y\ty.dmd\ty.bmp\n");
  std::string error;
  ASSERT_TRUE(LoadRefFile("data\\traffic\\", "a.ref", error)) << error;
  ASSERT_TRUE(LoadRefFile("data\\traffic\\", "b.ref", error)) << error;
  ASSERT_EQ(ObjRefCount, 2);
  // The flags are 0 or 1, so a sum of 2 means that both are set.
  EXPECT_EQ(Ref(1).Smooth + Ref(1).MipMap, 2);
  EXPECT_EQ(Ref(2).Smooth + Ref(2).MipMap, 0);
  // The traffic folder ends in a separator, so the paths hold a doubled one.
  EXPECT_EQ(Ref(2).ModelPath, "data\\traffic\\\\y.dmd");
}

TEST_F(RefFiles, DuplicateNamesAreKeptReportedOnceAndTheLastWins) {
  orvtest::FakeEngine engine;
  // Gives models from "second" files another handle than the rest, so the entries could be told
  // apart by handle too.
  engine.OnCall("LoadModel", [&](const orvtest::EngineCall& c) {
    engine.SetResult("LoadModel", TModelHandle{c.args[0].find("second") != std::string::npos ? 2 : 1});
  });
  File("data/traffic/t.ref", "plac_wagon\tfirst.dmd\tfirst.bmp\n");
  File("data/traffic/first.dmd");
  File("routes/t/objects.ref", "plac_wagon\tsecond.dmd\tsecond.bmp\nplac_wagon\tsecond.dmd\tsecond.bmp\n");
  File("routes/t/second.dmd");
  std::string error;
  ASSERT_TRUE(LoadRefFile("data\\traffic\\", "t.ref", error)) << error;
  ASSERT_TRUE(LoadRefFile("routes\\t", "objects.ref", error)) << error;
  // third.dmd is deliberately not created: the message naming it proves that this last entry was
  // the one looked up.
  AddObjRef("routes\\t\\scenaries", "plac_wagon", "third.dmd", "third.bmp", "", 0, 0);
  EXPECT_EQ(ObjRefCount, 4);
  // The name comes up four times across the sources, yet there is one message.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"В REF-файлах повторяется запись plac_wagon"}));

  // Lookups take the last entry: the scenario's, whose model is missing.
  TModelRef ref;
  ref.Name = "plac_wagon";
  LoadRefModel(ref, RefModeModel);
  // The earlier entries have existing model files, but a missing file in the last entry does not
  // fall back to them.
  EXPECT_EQ(engine.Count("LoadModel"), 0);
  EXPECT_EQ(Messages().back(), "не найден файл модели routes\\t\\scenaries\\third.dmd");
}

TEST_F(RefFiles, TrafficModelIsFoundThroughTheDoubledSeparator) {
  orvtest::FakeEngine engine;
  engine.SetResult("LoadModel", TModelHandle{5});
  File("data/traffic/ER9_gol.DMD");  // the resolver ignores case
  File("data/traffic/er9.ref", "er9_gol\ter9_gol.dmd\ter9_gol.bmp\n");
  std::string error;
  ASSERT_TRUE(LoadRefFile("data\\traffic\\", "er9.ref", error)) << error;
  TModelRef ref;
  ref.Name = "er9_gol";
  LoadRefModel(ref, RefModeModel);
  // The first call loads the file into the cache and the second hands the handle to the object
  // without another load.
  LoadRefModel(ref, RefModeModel);
  ASSERT_EQ(engine.Count("LoadModel"), 1);
  // The engine gets the path as the REF entry spells it, with the doubled separator and lower
  // case, not the name found on disk.
  EXPECT_EQ(engine.Calls("LoadModel")[0].args[0], "data\\traffic\\\\er9_gol.dmd");
  EXPECT_EQ(ref.Model, 5u);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(RefFiles, FileNamesLeadingOutsideTheProgramFolderAreSkipped) {
  // From routes\t two steps up reach the program folder and a third one leaves it, so "up" is
  // refused and "shared" is kept. The bad path sits in the model, texture and night field in turn,
  // which shows that all three are checked.
  File("routes/t/objects.ref",
       "tree\tmodels\\tree.dmd\ttextures\\tree.tga\r\n"
       "up\t..\\..\\..\\etc\\passwd\tt.bmp\r\n"
       "abs\tm.dmd\t/dev/zero\r\n"
       "drive\tm.dmd\tt.bmp\tC:\\night.bmp\r\n"
       "shared\t..\\..\\data\\global\\m.dmd\tt.bmp\r\n");
  std::string error;
  ASSERT_TRUE(LoadRefFile("routes\\t", "objects.ref", error)) << error;
  ASSERT_EQ(ObjRefCount, 2);
  EXPECT_EQ(Ref(1).Name, "tree");
  EXPECT_EQ(Ref(2).Name, "shared");  // back in the program folder: allowed
  const std::vector<std::string> said = Messages();
  // One message for each refused entry, with line numbers counted from 1.
  ASSERT_EQ(said.size(), 3u);
  EXPECT_EQ(said[0],
            "routes\\t\\objects.ref line 2: the file name \"..\\..\\..\\etc\\passwd\" leads outside the program "
            "folder, entry skipped");
  EXPECT_NE(said[1].find("line 3: the file name \"/dev/zero\""), std::string::npos) << said[1];
  EXPECT_NE(said[2].find("line 4: the file name \"C:\\night.bmp\""), std::string::npos) << said[2];
  // Entries added directly pass the same check: the call returns false and the table does not
  // grow.
  EXPECT_FALSE(AddObjRef("routes\\t", "x", "..\\..\\..\\x.dmd", "t.bmp", "", 0, 0));
  EXPECT_EQ(ObjRefCount, 2);
}

TEST_F(RefFiles, AnUnreadableFileIsAnErrorNamingIt) {
  std::string error;
  // No REF file was written in this test, so opening it fails. The error text carries the full
  // path and the table stays empty.
  EXPECT_FALSE(LoadRefFile("routes\\t", "objects.ref", error));
  EXPECT_NE(error.find("routes\\t\\objects.ref"), std::string::npos) << error;
  EXPECT_EQ(ObjRefCount, 0);
}

}  // namespace
