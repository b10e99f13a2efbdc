// Shared cab resources through the fake engine: fonts, the fixed model and texture slots with
// files missing or present, the keypad panel and its keys, and the models of the own train's cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/klub_state.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"
#include "sim/world/vehicles.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace {

// Runs the loading of the shared cab resources against a fake engine that records calls and
// returns preset handles, inside a temporary folder holding just the files a test creates.
// Settings go in through globals, which must be set, and files written, before the load call.
// Results are read from the slot tables, the list of missing files, the keypad tables and the
// recorded calls. Slot numbers are fixed: a slot without a file still takes its place, so later
// numbers do not move.
class SharedResources : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // Resource paths are relative, so moving the working directory here makes the temporary folder
    // the root of every lookup.
    cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_.Path());
    RoutePath = "demo";
    ScreenHeight = 768;
    // Every model load gives handle 7; textures the next number from 100 on.
    engine_.SetResult("LoadModel", TModelHandle{7});
    // The result is worked out from the number of calls so far, giving each texture its own
    // handle: 101 for the first load, 102 for the second. A test can then tell from the handle
    // which load filled a slot.
    engine_.OnCall("LoadTextureFromFile", [this] {
      engine_.SetResult("LoadTextureFromFile", static_cast<TTextureHandle>(101 + engine_.Count("LoadTextureFromFile")));
    });
    engine_.SetResult("LoadTextureFromFile", TTextureHandle{101});
  }
  void TearDown() override {
    // The working directory is restored first. Folder lookups resolved inside the temporary folder
    // are then dropped, as they would be wrong for the next test.
    cwd_.reset();
    orv::ForgetResolvedFolders();
    Reset();
  }
  // Static and free of the fixture's members, so it can also run between the variants of a single
  // test. KlubEntryState goes back to 255 rather than 0, and the professional keypad test relies
  // on finding that value unchanged.
  static void Reset() {
    ResetResourceLists();
    ResetCabTables();
    LocomotiveType = 0;
    LocoFolder.clear();
    KlubInstalled = 0;
    Klub2Installed = 0;
    Freight = 0;
    Winter = 0;
    Professional = false;
    WagonsAmount = 0;
    WagonsWithCondition = 0;
    KlubTrackNumber = 0;
    KlubEntryState = 255;
    KlubDisplayMode = 0;
    // Items are counted from 1: entry 0 is a filler, so a list of size 1 means no settings.
    SettingsItems.assign(1, TSettingsItem{});
    SettingsItemCount = 0;
    TrainCars = {};
  }
  // The content does not matter, because the fake engine returns its preset handle whatever the
  // file holds. Resolved folders are forgotten after the write so that the new file is found.
  void File(const std::string& rel) {
    dir_.Write(rel, "x");
    orv::ForgetResolvedFolders();
  }
  void SetWagsName(const std::string& name) {
    SettingsItems.push_back(TSettingsItem{"WagsName", name, 0, 0.0});
    // The filler at entry 0 is not counted: after one push the size is 2 and the count 1.
    SettingsItemCount = static_cast<std::uint16_t>(SettingsItems.size() - 1);
  }
  // Copies the list, which counts from 1, into a vector counting from 0, so element 0 is the first
  // file reported.
  std::vector<std::string> MissingModels() const {
    std::vector<std::string> v;
    for (int i = 1; i <= MissingFileCount; ++i) v.push_back(MissingFiles[static_cast<std::size_t>(i)]);
    return v;
  }
  // Merges both texture loaders in call order and keeps only the path, the first argument of each
  // call.
  std::vector<std::string> TextureNames() const {
    std::vector<std::string> v;
    for (const auto& c : engine_.Calls()) {
      if (c.name == "LoadTextureFromFile" || c.name == "LoadTGATexture") v.push_back(c.args[0]);
    }
    return v;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  // Declared before cwd_ and therefore destroyed after it, so the folder outlives the object that
  // made it the working directory.
  orvtest::TempDir dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
  orvtest::FakeEngine engine_;
};

struct Variant {
  int type;
  int klub, klub2, freight, winter;
};

TEST_F(SharedResources, SlotCountsAreFixedForEveryVariant) {
  const Variant variants[] = {{523, 0, 0, 0, 0},   {812, 1, 0, 1, 1},  {23152, 0, 1, 0, 1},
                              {23152, 1, 0, 1, 0}, {2070, 1, 0, 0, 0}, {0, 0, 0, 0, 0}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.type);
    // Empties the lists filled by the previous variant, so each one has to reach the fixed counts
    // from zero.
    Reset();
    LocomotiveType = static_cast<std::uint16_t>(v.type);
    KlubInstalled = static_cast<std::uint8_t>(v.klub);
    Klub2Installed = static_cast<std::uint8_t>(v.klub2);
    Freight = static_cast<std::uint8_t>(v.freight);
    Winter = static_cast<std::uint8_t>(v.winter);
    LoadSharedCabResources();
    EXPECT_EQ(CommonModelCount, SharedModelSlotCount);
    EXPECT_EQ(CommonTextureCount, SharedTextureSlotCount);
    // The keys depend on KlubInstalled alone: the variant with only Klub2Installed set must have
    // none.
    EXPECT_EQ(KlubButtonCount, v.klub ? KlubKeyCount : 0);
  }
}

TEST_F(SharedResources, FontsComeFirst) {
  // The two fonts get different handles, so storing them the wrong way round would show.
  engine_.SetResult("LoadFontFromFile", TFontHandle{3});
  engine_.SetResult("CreateFont3D", TFont3DHandle{2});
  LoadSharedCabResources();
  const auto names = engine_.CallNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "LoadFontFromFile");
  EXPECT_EQ(engine_.Calls("LoadFontFromFile")[0].args[0], "data\\font.dft");
  EXPECT_EQ(names[1], "CreateFont3D");
  EXPECT_EQ(engine_.Calls("CreateFont3D")[0].args[0], "Arial");
  EXPECT_EQ(Font2D, 3);
  EXPECT_EQ(Font3D, 2);
}

TEST_F(SharedResources, MissingFilesKeepTheSlotOrder) {
  // A ChS4 without the safety device: its own speed indicator and lamp set, no keypad.
  LocomotiveType = 523;
  LocoFolder = "chs4\\001";
  SetWagsName("green");
  File("data/Loc/pisec1.dmd");
  File("data/Loc/Raz_Kran.dmd");
  File("data/Global/Flashing.dmd");
  LoadSharedCabResources();

  ASSERT_EQ(CommonModelCount, 47);
  for (int slot = 1; slot <= 47; ++slot) {
    // These are the slots of the three files created above. All the others must read 0 yet still
    // be counted, which keeps the numbering intact.
    const bool present = slot == 5 || slot == 15 || slot == 47;
    EXPECT_EQ(SharedModel(slot), present ? 7u : 0u) << slot;
  }
  // Every named model that is missing gives one line; slots 38, 45 and 46 name none here.
  const auto missing = MissingModels();
  // 47 slots less 3 present and 3 unnamed leaves 41 lines. They come in slot order, so the first
  // three belong to slots 1 to 3.
  EXPECT_EQ(missing.size(), 47u - 3u - 3u);
  const std::string p = "Res model file not found ";
  EXPECT_EQ(missing[0], p + "routes\\demo\\models\\sky.dmd");
  EXPECT_EQ(missing[1], p + "Data\\chs4\\001\\_skor.dmd");
  EXPECT_EQ(missing[2], p + "Data\\loc\\strelka_skor.dmd");
  EXPECT_TRUE(Has(missing, p + "Data\\loc\\ls_kzh.dmd"));
  EXPECT_TRUE(Has(missing, p + "Data\\chs4\\001\\_254pod.dmd"));
  EXPECT_TRUE(Has(missing, p + "Data\\loc\\kolpara_el.dmd"));
  EXPECT_TRUE(Has(missing, p + "Data\\pass_wags\\green\\cup_wagon.dmd"));
  EXPECT_FALSE(Has(missing, p + "Data\\chs4\\001\\_kon.dmd"));  // optional: no line

  // Textures report nothing; a failed load keeps the engine's 0, empty slots call nothing.
  engine_.ClearCalls();
  // The second load must start from empty lists; otherwise its slots and missing-file lines would
  // add to those of the first.
  ResetResourceLists();
  engine_.SetResult("LoadTextureFromFile", TTextureHandle{0});
  // An empty hook replaces the numbering hook of the fixture, which would otherwise set a non-zero
  // handle again after the first load.
  engine_.OnCall("LoadTextureFromFile", [] {});
  LoadSharedCabResources();
  EXPECT_EQ(CommonTextureCount, 57);
  for (int slot = 1; slot <= 57; ++slot) EXPECT_EQ(SharedTexture(slot), 0u) << slot;
  // The second load reports the same number of lines as the first although every texture failed,
  // so textures add none.
  EXPECT_EQ(MissingFileCount, static_cast<std::int32_t>(missing.size()));  // models only
  const auto tex = TextureNames();
  EXPECT_TRUE(Has(tex, "Data\\chs4\\001\\_skor.bmp"));  // slot 25
  EXPECT_TRUE(Has(tex, "Data\\loc\\kolpara_el.bmp"));
  EXPECT_FALSE(Has(tex, "Data\\global\\smoke.tga"));
  EXPECT_EQ(ScreenPanelCount, 0);
}

TEST_F(SharedResources, TexturesLoadInSlotOrderWithTheirColours) {
  LocomotiveType = 2070;
  LocoFolder = "tep70\\001";
  KlubInstalled = 1;
  LoadSharedCabResources();
  const auto calls = engine_.Calls("LoadTextureFromFile");
  // Slot 2 is the first picture: the sky picture of slot 1 is loaded too, with no colour.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"routes\\demo\\textures\\sky_night.bmp", "0", "-1"}));
  EXPECT_EQ(calls[1].args, (std::vector<std::string>{"data\\loc\\kran.jpg", "0", "0"}));
  EXPECT_EQ(SharedTexture(1), 101u);
  EXPECT_EQ(SharedTexture(2), 102u);
  // Gives the colour argument as text, or words that can match no number, so one helper checks
  // both the colour and whether the picture was loaded at all.
  auto colourOf = [&](const std::string& name) {
    for (const auto& c : calls)
      if (c.args[0] == name) return c.args[2];
    return std::string("not loaded");
  };
  EXPECT_EQ(colourOf("Data\\loc\\add_jumper.bmp"), "255");
  EXPECT_EQ(colourOf("Data\\loc\\ventil2.bmp"), "16711680");
  EXPECT_EQ(colourOf("Data\\tep70\\001\\_367.bmp"), "-1");
  EXPECT_EQ(colourOf("Data\\tep70\\001\\_skor.bmp"), "not loaded");  // safety device fitted
  const auto tgas = engine_.Calls("LoadTGATexture");
  ASSERT_FALSE(tgas.empty());
  EXPECT_EQ(tgas[0].args[0], "Data\\loc\\dark.tga");
  EXPECT_EQ(tgas.back().args[0], "Data\\global\\smoke.tga");  // slot 57 for a diesel
}

TEST_F(SharedResources, SecondSafetyDeviceVariantLeavesItsSlotsEmpty) {
  LocomotiveType = 23152;
  LocoFolder = "2es5k\\060";
  Klub2Installed = 1;
  LoadSharedCabResources();
  const auto missing = MissingModels();
  for (const char* absent : {"Data\\2es5k\\060\\_skor.dmd", "Data\\loc\\strelka_skor.dmd", "Data\\loc\\klub_bil_v.dmd",
                             "Data\\loc\\ls.dmd", "Data\\loc\\klub_ls_z.dmd", "data\\loc\\klub_bil_v2.dmd"})
    EXPECT_FALSE(Has(missing, std::string("Res model file not found ") + absent)) << absent;
  // No file is created in this test, so nothing is subtracted for models present: 47 less 8 less 3
  // leaves 36 lines.
  EXPECT_EQ(missing.size(), 47u - 8u - 3u);  // 2, 3, 9-14 and 38, 45, 46 name no file
  EXPECT_TRUE(Has(missing, "Res model file not found Data\\2es5k\\060\\_013pod.dmd"));
  EXPECT_FALSE(Has(TextureNames(), "Data\\2es5k\\060\\_skor.bmp"));
  EXPECT_TRUE(Has(TextureNames(), "Data\\2es5k\\060\\_013.bmp"));
  EXPECT_EQ(KlubButtonCount, 0);
  EXPECT_EQ(ScreenPanelCount, 0);
}

TEST_F(SharedResources, WinterSkyFallsBackPictureByPicture) {
  Winter = 1;
  // Only the day sky has a snow picture. The other three must fall back to their summer files one
  // at a time, not as a set.
  File("routes/demo/textures/sky_day_snow.bmp");
  LoadSharedCabResources();
  const auto tex = TextureNames();
  EXPECT_TRUE(Has(tex, "routes\\demo\\textures\\sky_day_snow.bmp"));
  for (const char* summer : {"sky_night", "sky_sunrise", "sky_sunset"})
    EXPECT_TRUE(Has(tex, std::string("routes\\demo\\textures\\") + summer + ".bmp")) << summer;
  // The snow picture replaces the summer one in its slot; it is not loaded in addition.
  EXPECT_FALSE(Has(tex, "routes\\demo\\textures\\sky_day.bmp"));
  EXPECT_TRUE(Has(tex, "Data\\snow.tga"));
}

TEST_F(SharedResources, FreightTrainHasNoCompartmentOrNightSlots) {
  Freight = 1;
  SetWagsName("box");
  // With the wagon model on disk slot 36 gets a handle, so the 0 in slot 37 comes from the freight
  // setting and not from an empty folder.
  File("data/freight_wags/box/wag.dmd");
  LoadSharedCabResources();
  EXPECT_EQ(SharedModel(36), 7u);
  EXPECT_EQ(SharedModel(37), 0u);
  const auto tex = TextureNames();
  EXPECT_TRUE(Has(tex, "Data\\freight_wags\\box\\wag.tga"));
  for (const auto& t : tex) EXPECT_EQ(t.find("pass_wags"), std::string::npos) << t;
  for (int slot : {37, 38, 39}) EXPECT_EQ(SharedTexture(slot), 0u) << slot;
}

TEST_F(SharedResources, OptionalLocomotiveFilesOnlyWhenPresent) {
  LocomotiveType = 523;
  LocoFolder = "chs4\\001";
  // Without these two files the same locomotive reports no missing line for the model; with them,
  // model slot 46 and texture slot 55 are filled.
  File("data/chs4/001/_kon.dmd");
  File("data/chs4/001/_kon.bmp");
  LoadSharedCabResources();
  EXPECT_EQ(SharedModel(46), 7u);
  EXPECT_TRUE(Has(TextureNames(), "Data\\chs4\\001\\_kon.bmp"));
  EXPECT_NE(SharedTexture(55), 0u);
}

TEST_F(SharedResources, KeypadPanelAndKeysForTheFirstVariant) {
  LocomotiveType = 812;
  KlubInstalled = 1;
  // 334 by 132 is the size reported for the keypad picture, and the bounds check at the end of
  // this test uses the same numbers.
  engine_.SetResult("GetTextureInfo", TTextureInfo{0, 334, 132, 0, 0});
  LoadSharedCabResources();
  ASSERT_EQ(ScreenPanelCount, 1);
  EXPECT_EQ(ScreenPanels[1].X, 576);  // 768 div 4 x 3
  EXPECT_EQ(ScreenPanels[1].Mode, 1);
  // The keypad picture is the last texture file requested, so it does not disturb the order of the
  // numbered slots.
  EXPECT_EQ(engine_.Calls("LoadTextureFromFile").back().args[0], "data\\loc\\klub_buttons.bmp");
  ASSERT_EQ(KlubButtonCount, 20);
  struct Key {
    int n, x, y, w, h;
  };
  for (const Key& k :
       {Key{1, 21, 109, 31, 23}, Key{3, 102, 109, 31, 23}, Key{4, 95, 37, 25, 25}, Key{8, 146, 6, 25, 25},
        Key{12, 268, 66, 25, 25}, Key{17, 227, 5, 25, 25}, Key{20, 146, 67, 25, 25}}) {
    const TKlubButton& b = KlubButtons[static_cast<std::size_t>(k.n)];
    EXPECT_EQ(b.Code, 1) << k.n;
    EXPECT_EQ(b.X, k.x) << k.n;
    EXPECT_EQ(b.Y, k.y) << k.n;
    EXPECT_EQ(b.Width, k.w) << k.n;
    EXPECT_EQ(b.Height, k.h) << k.n;
    EXPECT_EQ(b.Pressed, 0) << k.n;
  }
  // Every key lies on the picture.
  for (int i = 1; i <= KlubButtonCount; ++i) {
    const TKlubButton& b = KlubButtons[static_cast<std::size_t>(i)];
    // The edge itself is allowed. Key 1 ends at 109 + 23 = 132, exactly the height of the picture,
    // and key 12 ends at 268 + 25 = 293, within the width of 334.
    EXPECT_LE(b.X + b.Width, 334) << i;
    EXPECT_LE(b.Y + b.Height, 132) << i;
  }
  // A novice starts with valid track data.
  EXPECT_EQ(KlubTrackNumber, 1);
  EXPECT_EQ(KlubEntryState, 1);
}

TEST_F(SharedResources, ProfessionalKeypadStartsInAnyModeWithoutTrackData) {
  Professional = true;
  KlubInstalled = 1;
  // Starts outside the valid range, so the range check passes only if the load really writes a
  // mode. Which mode it picks is not fixed, hence limits and not a value.
  KlubDisplayMode = -1;
  LoadSharedCabResources();
  EXPECT_GE(KlubDisplayMode, 0);
  EXPECT_LE(KlubDisplayMode, 4);
  EXPECT_EQ(KlubTrackNumber, 0);
  EXPECT_EQ(KlubEntryState, 255);
}

// The length of models is the number of cars expected to be filled; the car after them must stay
// empty.
struct CarCase {
  int freight, wagons, compartment;
  std::vector<int> models;  // per car: 37 compartment, 36 open-plan
};

TEST_F(SharedResources, OwnTrainCarsGetTheWagonSlots) {
  // Compartment cars come first: with 5 wagons and 2 of them compartment, cars 1 and 2 get slot 37
  // and cars 3 to 5 get slot 36.
  const CarCase cases[] = {
      {0, 5, 2, {37, 37, 36, 36, 36}},
      {0, 3, 9, {37, 37, 37}},  // more compartment cars than cars
      {0, 2, -4, {36, 36}},     // negative count: none
      {1, 3, 2, {36, 36, 36}},  // freight: every car the same
      {0, 0, 2, {}},
  };
  for (const CarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freight << "/" << c.wagons << "/" << c.compartment);
    // The tables are filled by appending, so without this reset the second case would start at
    // slot 58 for textures.
    ResetResourceLists();
    TrainCars = {};
    // Slot n gets handle n in both tables.
    for (int i = 1; i <= 57; ++i) {
      // The offset of 1000 keeps texture handles apart from model handles, so a value taken from
      // the wrong table is noticed.
      CommonTextures.Append() = static_cast<std::uint16_t>(1000 + i);
      ++CommonTextureCount;
      if (i <= 47) {
        CommonModels.Append() = static_cast<std::uint16_t>(i);
        ++CommonModelCount;
      }
    }
    Freight = static_cast<std::uint8_t>(c.freight);
    WagonsAmount = c.wagons;
    WagonsWithCondition = c.compartment;
    AssignTrainCarModels();
    for (std::size_t i = 0; i < c.models.size(); ++i) {
      const TWorldObject& o = TrainCars[i + 1].Object;
      const int slot = c.models[i];
      EXPECT_EQ(o.Model, static_cast<std::uint32_t>(slot)) << i + 1;
      EXPECT_EQ(o.Texture, 1000u + static_cast<std::uint32_t>(slot)) << i + 1;
      // The night slots are crossed against the order of the models: a compartment car has 1037 by
      // day and 1039 by night, an open-plan car 1036 and 1038.
      EXPECT_EQ(o.NightTexture, 1000u + (slot == 37 ? 39u : 38u)) << i + 1;
    }
    // The first car past the train must keep model 0. With 3 wagons and 9 compartment cars that is
    // car 4, so the larger number must not lengthen the train.
    EXPECT_EQ(TrainCars[c.models.size() + 1].Object.Model, 0u);
  }
}

TEST_F(SharedResources, CarsBeyondTheTableAreNeverTouched) {
  for (int i = 1; i <= 47; ++i) {
    CommonModels.Append() = static_cast<std::uint16_t>(i);
    ++CommonModelCount;
  }
  WagonsAmount = 250;  // not yet limited: the car loop must still stop at the table's end
  WagonsWithCondition = 0;
  AssignTrainCarModels();
  // The last car of the table still gets the open-plan model, so the limit does not stop the loop
  // one car early.
  EXPECT_EQ(TrainCars[MaxTrainCars].Object.Model, 36u);
}

}  // namespace
