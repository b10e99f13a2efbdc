// Models and textures by name through the (fake) engine, the handle lists, the missing-file list,
// and the pictures the registration procedures load or share.
#include <string>

#include "sim/core/settings.h"
#include "tests/sim_core/registration_fixture.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace {

// Drives the loading procedures through a recording fake engine and checks which engine calls they
// make and which handles they store. The fixture combines empty registration tables with scripted
// engine results, so that distinct handles show which picture ended up where. In the handle lists
// an empty name still takes a slot, with handle 0, whereas a later sheet, page, lamp, bogie or
// wheelset without a file takes over the previous picture. The engine is a member, so it is still
// bound when TearDown resets the tables.
class EngineResourceTest : public RegistrationTest {
 protected:
  // Every texture load returns the next handle: 1, 2, 3 ...
  void NumberTextures() {
    engine_.SetResult("LoadTextureFromFile", TTextureHandle{1});
    engine_.OnCall("LoadTextureFromFile", [this] {
      // Count already includes the call in progress, and the new result applies from the next
      // call: during the first load Count is 1, so the second load returns 2.
      engine_.SetResult("LoadTextureFromFile", static_cast<TTextureHandle>(engine_.Count("LoadTextureFromFile") + 1));
    });
  }

  orvtest::FakeEngine engine_;
};

TEST_F(EngineResourceTest, TextureLoaderChosenByLowerCaseT) {
  engine_.SetResult("LoadTextureFromFile", TTextureHandle{21});
  // The TGA loader reports success as its result and hands the texture back through its second
  // argument, so the action has to write 33 there.
  engine_.OnCall("LoadTGATexture", [](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = 33; });
  engine_.SetResult("LoadTGATexture", std::uint8_t{1});

  EXPECT_EQ(LoadTextureByExt("data\\chs4\\kuzov.tga", 0, -1), 33u);
  // The upper-case extension misses the TGA loader and goes to LoadTextureFromFile, as pult.bmp
  // does. Its colour 0xff0000 is recorded in decimal as 16711680.
  EXPECT_EQ(LoadTextureByExt("data\\chs4\\KUZOV.TGA", 1, 0xff0000), 21u);
  EXPECT_EQ(LoadTextureByExt("pult.bmp", 2, -1), 21u);

  ASSERT_EQ(engine_.Count("LoadTGATexture"), 1);
  EXPECT_EQ(engine_.Calls("LoadTGATexture")[0].args[0], "data\\chs4\\kuzov.tga");
  EXPECT_EQ(engine_.Calls("LoadTGATexture")[0].args[2], "null");  // from the file, no stream
  const auto byFile = engine_.Calls("LoadTextureFromFile");
  ASSERT_EQ(byFile.size(), 2u);
  EXPECT_EQ(byFile[0].args, (std::vector<std::string>{"data\\chs4\\KUZOV.TGA", "1", "16711680"}));
  EXPECT_EQ(byFile[1].args, (std::vector<std::string>{"pult.bmp", "2", "-1"}));
}

TEST_F(EngineResourceTest, FailedTgaLoadGivesZero) {
  // The handle is written although the call reports 0, so the expected 0 must come from checking
  // the result, not from a handle left untouched.
  engine_.OnCall("LoadTGATexture", [](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = 33; });
  engine_.SetResult("LoadTGATexture", std::uint8_t{0});
  EXPECT_EQ(LoadTextureByExt("cab.tga", 0, -1), 0u);
}

TEST_F(EngineResourceTest, EveryLoadKeepsItsSlot) {
  NumberTextures();
  engine_.SetResult("LoadModel", TModelHandle{5});
  LoadLocoTexture("cab.bmp", -1);
  // The empty name takes slot 2 without an engine call, so pult.bmp gets slot 3 but handle 2.
  LoadLocoTexture("", -1);
  LoadLocoTexture("pult.bmp", 0xff0000);
  LoadLocoModel("");
  LoadLocoModel("data\\chs4\\cab.dmd");  // locomotive models are loaded without an existence test

  ASSERT_EQ(LocoTextureCount, 3);
  EXPECT_EQ(LocoTextures[1], 1);
  EXPECT_EQ(LocoTextures[2], 0);
  EXPECT_EQ(LocoTextures[3], 2);
  EXPECT_EQ(engine_.Calls("LoadTextureFromFile")[1].args[2], "16711680");
  ASSERT_EQ(LocoModelCount, 2);
  EXPECT_EQ(LocoModels[1], 0);
  EXPECT_EQ(LocoModels[2], 5);
  EXPECT_EQ(engine_.Calls("LoadModel")[0].args, (std::vector<std::string>{"data\\chs4\\cab.dmd", "0", "0"}));
  EXPECT_EQ(MissingFileCount, 0);
}

TEST_F(EngineResourceTest, SharedModelsReportMissingFilesOnce) {
  orvtest::TempDir dir;
  orvtest::ScopedCwd cwd(dir.Path());
  // The file is requested below with backslashes and in lower case, so the existence test has to
  // resolve both differences to find it.
  dir.Write("data/Common/Kran.dmd", "model");
  engine_.SetResult("LoadModel", TModelHandle{9});

  LoadCommonModel("data\\common\\kran.dmd");
  LoadCommonModel("data\\common\\absent.dmd");
  // The repeated request still takes slot 3, although it adds no second line to the missing-file
  // list.
  LoadCommonModel("data\\common\\absent.dmd");
  LoadCommonModel("");

  ASSERT_EQ(CommonModelCount, 4);
  EXPECT_EQ(CommonModels[1], 9);
  EXPECT_EQ(CommonModels[2], 0);
  EXPECT_EQ(CommonModels[3], 0);
  EXPECT_EQ(CommonModels[4], 0);
  EXPECT_EQ(engine_.Count("LoadModel"), 1);
  ASSERT_EQ(MissingFileCount, 1);
  EXPECT_EQ(MissingFiles[1], "Res model file not found data\\common\\absent.dmd");
}

TEST_F(EngineResourceTest, MissingFileListDedupesAndStopsAtHundred) {
  AddMissingFile("a");
  AddMissingFile("a");
  AddMissingFile("A");  // comparison is exact
  EXPECT_EQ(MissingFileCount, 2);
  for (int i = 0; i < 150; ++i) AddMissingFile("file " + std::to_string(i));
  EXPECT_EQ(MissingFileCount, 100);
  // "a" and "A" hold entries 1 and 2, so entry 3 is "file 0" and entry 100 is "file 97"; the
  // remaining 52 names are dropped.
  EXPECT_EQ(MissingFiles[100], "file 97");
  AddMissingFile("a");
  EXPECT_EQ(MissingFileCount, 100);
}

TEST_F(EngineResourceTest, FreeCommonTexturesFreesInOrderAndKeepsTheList) {
  NumberTextures();
  LoadCommonTexture("a.bmp", -1);
  LoadCommonTexture("", -1);
  LoadCommonTexture("b.bmp", -1);
  // The empty entry's handle 0 goes to FreeTexture like the others. Neither the count nor the
  // handles are cleared, so the list still reads 3 entries afterwards.
  FreeCommonTextures();
  const auto freed = engine_.Calls("FreeTexture");
  ASSERT_EQ(freed.size(), 3u);
  EXPECT_EQ(freed[0].args[0], "1");
  EXPECT_EQ(freed[1].args[0], "0");
  EXPECT_EQ(freed[2].args[0], "2");
  EXPECT_EQ(CommonTextureCount, 3);
  EXPECT_EQ(CommonTextures[3], 2);
}

TEST_F(EngineResourceTest, SheetsAndPagesWithoutFileShareThePreviousPicture) {
  NumberTextures();
  engine_.SetResult("GetTextureInfo", TTextureInfo{1, 1100, 620, 0, 3});
  RegisterSchemeSheet("data\\vl82\\sch_silov.bmp", "1");
  RegisterSchemeSheet("", "2");
  RegisterCabPage(0, 1, 2, 3, 4, "page.bmp", "cab");
  RegisterCabPage(1, 1, 2, 3, 4, "", "cab 2");

  EXPECT_EQ(SchemeSheets[1].Texture, 1);
  EXPECT_EQ(SchemeSheets[2].Texture, 1);
  EXPECT_EQ(SchemeSheets[2].Width, 1100);
  EXPECT_EQ(SchemeSheets[2].Height, 620);
  EXPECT_EQ(CabPages[2].Texture, 2);
  EXPECT_EQ(CabPages[2].Width, 1100);
  const auto loads = engine_.Calls("LoadTextureFromFile");
  // Two named files make two loads; the second sheet and the second page copy handle and size from
  // the entry before them.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].args, (std::vector<std::string>{"data\\vl82\\sch_silov.bmp", "0", "-1"}));
}

TEST_F(EngineResourceTest, LampsLoadThreeKeyedPicturesOrShareThePrevious) {
  NumberTextures();
  std::uint8_t state = 0;
  RegisterIndicatorLamp(&state, 1, 2, 3, "data\\chs4\\lamp", 0.5f, 200);
  RegisterIndicatorLamp(&state, 1, 2, 3, "", 0.5f, 200);
  const auto loads = engine_.Calls("LoadTextureFromFile");
  ASSERT_EQ(loads.size(), 3u);
  // The lamp's name is a prefix that gets a picture number and ".bmp" added, "lamp" becoming
  // "lamp1.bmp" to "lamp3.bmp".
  EXPECT_EQ(loads[0].args, (std::vector<std::string>{"data\\chs4\\lamp1.bmp", "0", "16711680"}));
  EXPECT_EQ(loads[2].args[0], "data\\chs4\\lamp3.bmp");
  EXPECT_EQ(IndicatorLamps[2].Texture1, 1);
  EXPECT_EQ(IndicatorLamps[2].Texture2, 2);
  EXPECT_EQ(IndicatorLamps[2].Texture3, 3);
  EXPECT_EQ(IndicatorLamps[2].Phase, 10);
}

TEST_F(EngineResourceTest, RunningGearPicturesAndWheelRadius) {
  NumberTextures();
  engine_.SetResult("GetTextureInfo", TTextureInfo{1, 10, 10, 0, 2});
  RegisterBogie(0, 0, 3, 1, "telega.bmp", 1.0f);
  RegisterBogie(0, 0, 3, 1, "", 1.0f);
  RegisterWheelset(0, 0, 202, 1860, 1, 14101, 0, 1, "koleso.bmp", 0.5);
  RegisterWheelset(0, 0, 202, 1840, 2, 14201, 0, 1, "", 1.5);

  EXPECT_EQ(Bogies[2].Texture, 1);
  EXPECT_EQ(Bogies[2].Direction, 1);
  // The bogie picture took handle 1, so koleso.bmp is 2. The second wheelset shares it but applies
  // its own scale, 10 x 1.5 / 2.
  EXPECT_EQ(Wheelsets[2].Texture, 2);
  EXPECT_EQ(Wheelsets[1].Radius, 2);  // 10 x 0.5 / 2 = 2.5, halves to the even neighbour
  EXPECT_EQ(Wheelsets[2].Radius, 8);  // 7.5
  EXPECT_EQ(engine_.Calls("LoadTextureFromFile")[0].args[2], "16711680");
}

TEST_F(EngineResourceTest, ScreenPanelWithoutFileHasNoPicture) {
  AddScreenPanel(5, 1, "");
  EXPECT_EQ(ScreenPanels[1].Texture, 0);
  EXPECT_EQ(ScreenPanels[1].Width, 0);
  EXPECT_DOUBLE_EQ(ScreenPanels[1].Slide, 20.0);
  EXPECT_EQ(engine_.Count("LoadTextureFromFile"), 0);
  // Without a picture the size is not asked for either, so the width of 0 is not the fake's
  // default answer.
  EXPECT_EQ(engine_.Count("GetTextureInfo"), 0);
}

TEST_F(RegistrationTest, SectionsStartWithChargedBrakeRecords) {
  // The setting is planted by hand instead of loading a file: element 0 stays unused and item 1
  // supplies the 5.2. It has to be there before AddLocoSection, which takes its starting pressures
  // from it.
  SettingsItems.assign(2, TSettingsItem{});
  SettingsItems[1].Key = "TMPressure";
  SettingsItems[1].FloatValue = 5.2;
  SettingsItemCount = 1;
  AddLocoSection(2, 15011, 142101, 5760000, 11, 0);
  AddLocoSection(2, 15012, 142102, 5760000, 12, 0);
  // ResetAll has no step for the settings, so they are emptied here to keep TMPressure out of
  // later tests.
  SettingsItems.assign(1, TSettingsItem{});
  SettingsItemCount = 0;

  ASSERT_EQ(LocoSectionCount, 2);
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE(s);
    const TWagon& b = LocoSections[static_cast<std::size_t>(s)].Brake;
    EXPECT_EQ(b.CarCount, 1);
    EXPECT_FLOAT_EQ(b.CarCountRoot, 1.0f);
    EXPECT_EQ(b.DistributorState, 2);
    EXPECT_EQ(b.CylinderControl, 1);
    const TAirVolume* v[] = {&b.BrakePipe,  &b.AuxReservoir,  &b.DischargeChamber, &b.AccelerationChamber,
                             &b.EptChamber, &b.BrakeCylinder, &b.WorkingChamber,   &b.ReferenceChamber};
    // Both arrays match v by position. DischargeChamber, EptChamber and BrakeCylinder start
    // without pressure, and the other five start at 5.2.
    const float volumes[] = {15.0f, 78.0f, 1.0f, 0.5f, 1.5f, 23.0f, 6.0f, 6.0f};
    const float pressures[] = {5.2f, 5.2f, 0.0f, 5.2f, 0.0f, 0.0f, 5.2f, 5.2f};
    for (int i = 0; i < 8; ++i) {
      EXPECT_FLOAT_EQ(v[i]->Volume, volumes[i]) << i;
      EXPECT_FLOAT_EQ(v[i]->Pressure, pressures[i]) << i;
    }
  }
  EXPECT_FLOAT_EQ(LocoSections[1].ChargeCapacity, 5760000.0f);
  EXPECT_EQ(LocoSections[2].ChargeElementId, 142102u);
  EXPECT_EQ(LocoSections[2].SectionParam5, 12u);
}

}  // namespace
