// The EP1M's load: what it registers, in which order and state, the random starts of the vent cock
// and the handbrake, the ready state, and its row of the unit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/ep1m/ep1m_fixture.h"
#include "tests/locos/shared/unit_load_checks.h"

namespace ep1mtest {
namespace {

using orvtest::CallFiles;

// The order matters because drawing code addresses models by slot number: the desk is slot 4 and
// the handles are 5 and 6, as the drawing test uses them. A model inserted in the middle would
// shift all that follow.
TEST_F(Ep1m, FiftyOneModelsInOrderTheDisplayFromTheSeriesFolder) {
  const std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  const char* expected[] = {
      "ep1m",        "windows",   "cab",          "pult",       "kontroller",      "reversivka",
      "kontr_skor",  "podsvetka", "tumbler1",     "cab_lamps",  "strelka_man_red", "strelka_man_black",
      "strelka_amp", "rb",        "lamp_ept_o",   "lamp_ept_p", "lamp_ept_t",      "loc_lights",
      "msud",        "lamp_si",   "lamp_vuv",     "lamp_vip",   "lamp_tc3",        "lamp_tc2",
      "lamp_tc1",    "lamp_trr",  "lamp_kk-pchf", "lamp_rkz",   "lamp_rn",         "lamp_dm2",
      "lamp_dm1",    "lamp_zb",   "lamp_ps",      "lamp_rz",    "lamp_gv",         "lamp_nch",
      "lamp_op",     "lamp_db",   "lamp_v4",      "lamp_v3",    "lamp_v2",         "lamp_v1",
      "lamp_mk2",    "lamp_mk1",  "lamp_td6",     "lamp_td5",   "lamp_td4",        "lamp_td3",
      "lamp_td2",    "lamp_td1",  "tumbler2"};
  // The loop below indexes expected by the number of files, so the sizes have to agree first.
  ASSERT_EQ(files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Index 18 is the nineteenth file, msud, the only model shared by the whole series instead of
    // lying in the numbered folder.
    const std::string folder = i == 18 ? "data/ep1m/" : "data/ep1m/001/";
    EXPECT_TRUE(files[i].ends_with(folder + expected[i] + ".dmd")) << files[i];
  }
  ASSERT_EQ(LocoModelCount, 51);
  // The test engine hands out 101, 102 and so on in load order, and LocoModels counts from 1, so
  // slot n holding 100 + n proves that no load was skipped or swapped.
  for (int n = 1; n <= 51; ++n) EXPECT_EQ(LocoModels[static_cast<std::size_t>(n)], 100 + n) << n;
}

// One TGA and the thirteen files below are at least fourteen loads against a LocoTextureCount of
// eleven, so some of these textures are kept outside that count.
TEST_F(Ep1m, ElevenTexturesTheDisplayPagesAndTheRenderTarget) {
  ASSERT_EQ(LocoTextureCount, 11);
  const std::vector<std::string> tga = CallFiles(engine_, "LoadTGATexture");
  ASSERT_EQ(tga.size(), 1u);
  EXPECT_TRUE(tga[0].ends_with("ep1m/001/windows.tga")) << tga[0];
  const std::vector<std::string> files = CallFiles(engine_, "LoadTextureFromFile");
  const char* expected[] = {"ep1m/001/kuzov.bmp", "ep1m/001/cab.bmp", "ep1m/001/pult.bmp",     "ep1m/msud1.bmp",
                            "ep1m/msud3.bmp",     "ep1m/msud4.bmp",   "ep1m/msud5.bmp",        "ep1m/msud6.bmp",
                            "ep1m/msud7.bmp",     "ep1m/msud1_1.bmp", "ep1m/handbrake1_0.bmp", "ep1m/handbrake1_1.bmp",
                            "ep1m/machinnoe.bmp"};
  // Only the start of the list is fixed; the load may read further textures after these.
  ASSERT_GE(files.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_TRUE(files[i].ends_with(expected[i])) << files[i];
  const auto targets = engine_.Calls("CreateTextureToRenderIn");
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].args.at(0), "518");
  EXPECT_EQ(targets[0].args.at(1), "389");
  // 77 is the handle the fixture's constructor gives the test engine. It has to be set there,
  // before SetUp runs the load that asks for the render target.
  EXPECT_EQ(Ep1mDisplayTexture, 77u);
}

// Leaves out the load in SetUp, so that a test can first change the engine, the settings or the
// random draws and then load by itself.
class Ep1mUnloaded : public Ep1m {
 protected:
  bool LoadOnSetUp() const override { return false; }
};

// A failed load still uses up its slot: 19 holds 0 and 20 still holds the twentieth model. Closing
// the gap would put every later model under a wrong number.
TEST_F(Ep1mUnloaded, AMissingModelLeavesZeroInItsPlace) {
  orvtest::FailModelLoad(engine_, 19);
  LoadWithDraw(0);
  ASSERT_EQ(LocoModelCount, 51);
  EXPECT_EQ(LocoModels[18], 118);
  EXPECT_EQ(LocoModels[19], 0);
  EXPECT_EQ(LocoModels[20], 120);
  EXPECT_EQ(LocoModels[51], 151);
}

TEST_F(Ep1mUnloaded, TheNumberedFolderIsCutToSixtyCharactersAndAMissingNumberStaysInTheSeries) {
  const std::string longNumber(70, '7');
  SettingsItems[1].Value = longNumber;
  LoadWithDraw(0);
  std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  ASSERT_EQ(files.size(), 51u);
  // The series path has 10 characters, so 50 of the 70 sevens survive the cut. The file name is
  // added after the cut and stays whole.
  const std::string folder = ("data/ep1m/" + longNumber).substr(0, 60);
  // The 9 is the length of "/ep1m.dmd"; the comparison takes just the tail, whatever directory
  // stands before data.
  EXPECT_EQ(files[0].substr(files[0].size() - folder.size() - 9), folder + "/ep1m.dmd") << files[0];
  EXPECT_TRUE(files[18].ends_with("data/ep1m/msud.dmd")) << files[18];

  // A second load in the same test needs a fresh world and an empty call list, or the files of the
  // first load would be counted again.
  ResetUnitWorld();
  engine_.ClearCalls();
  SettingsItemCount = 0;
  LoadWithDraw(0);
  files = CallFiles(engine_, "LoadModel");
  ASSERT_EQ(files.size(), 51u);
  EXPECT_TRUE(files[0].ends_with("data/ep1m//ep1m.dmd")) << files[0] << ": the number's place left empty";
}

// The load draws from 20 for the vent cock, reseeds, then draws from 3 for the handbrake. The cock
// starts open on a 1 and the handbrake applied on a 0, and since the stub gives both draws the
// same answer, no case here has both.
TEST_F(Ep1mUnloaded, VentCockAndHandbrakeStartsAndTheReadyState) {
  struct Case {
    std::int32_t draw;
    bool ventOpen, handbrakeApplied;
  };
  for (const Case c : {Case{0, false, true}, {1, true, false}, {2, false, false}, {19, false, false}}) {
    ResetUnitWorld();
    std::vector<std::int32_t> ranges;
    int reseeds = 0;
    // The stub logs the range of each draw and -1 for a reseed in one list, so a single comparison
    // checks the arguments and the order.
    SetRandomStub({[&](std::int32_t n) {
                     ranges.push_back(n);
                     return c.draw;
                   },
                   [&] {
                     ranges.push_back(-1);
                     ++reseeds;
                   }});
    Ep1mLoad();
    // The stub refers to locals of this loop pass and must be gone before they are.
    SetRandomStub({{}, {}});
    EXPECT_EQ(ranges, (std::vector<std::int32_t>{20, -1, 3})) << "the vent cock, the reseed, the handbrake";
    EXPECT_EQ(Cock(2).Open, c.ventOpen ? 1 : 0) << c.draw;
    EXPECT_EQ(Cock(1).Open, 0);
    EXPECT_EQ(Cock(3).Open, 0);
    ASSERT_EQ(HandbrakeCount, 1);
    EXPECT_EQ(Handbrakes[1].Applied, c.handbrakeApplied ? 1 : 0) << c.draw;

    // These are set before the ready call to show what it leaves alone: it closes the cocks and
    // releases the handbrake but does not touch the main switch, the reverser or the pantograph
    // control.
    Ep1mMainSwitch = 1;
    Ep1mReverser = 1;
    SetControl(Ep1mPantograph1Id, 1);
    Ep1mMakeReady();
    EXPECT_EQ(Cock(2).Open, 0);
    EXPECT_EQ(Cock(3).Open, 0);
    EXPECT_EQ(Handbrakes[1].Applied, 0);
    EXPECT_EQ(Ep1mMainSwitch, 1);
    EXPECT_EQ(Ep1mReverser, 1);
    EXPECT_EQ(CabControlPosition(Ep1mPantograph1Id), 1);
  }
}

TEST_F(Ep1m, ColdStartAirCocksGaugesAndConstants) {
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(Ep1mMainSwitch, 0);
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);
  ASSERT_EQ(AirCockCount, 3);
  // AirCocks holds the cocks in order of registration, 3, 1, 2, so an index into it is not an id.
  // Cock() takes the id.
  EXPECT_EQ(AirCocks[1].Id, 3u);
  EXPECT_EQ(AirCocks[2].Id, 1u);
  EXPECT_EQ(AirCocks[3].Id, 2u);
  EXPECT_EQ(Cock(3).X, 1459);
  EXPECT_EQ(Cock(3).Y, 382);
  EXPECT_EQ(Cock(3).Page, 1);
  EXPECT_EQ(Cock(2).X, 47);
  EXPECT_EQ(Cock(2).Y, 382);
  EXPECT_EQ(Cock(1).Page, 0);

  ASSERT_EQ(GaugeCount, 6);
  // A gauge keeps a pointer to the value it shows, so these compare addresses: the needles follow
  // the live line voltage and the first wheelset's motor current.
  EXPECT_EQ(Gauge(5).Value, &LocoSections[1].LineVoltage);
  EXPECT_EQ(Gauge(6).Value, &Wheelsets[1].MotorCurrent);
  EXPECT_FLOAT_EQ(Gauge(5).Rate, 2.0f);
  EXPECT_FLOAT_EQ(Gauge(6).Rate, 2.0f);

  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 16.0f);
  EXPECT_FLOAT_EQ(WiperLimit, 37.0f);
  EXPECT_DOUBLE_EQ(CabViewZ, 0.05);
  EXPECT_FLOAT_EQ(DriverEyeX, 0.7f);
  EXPECT_FLOAT_EQ(DriverEyeY, 9.2f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.55f);
  EXPECT_FLOAT_EQ(CabLightX, 1.32f);
  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_EQ(Handbrakes[1].X, 159);
  EXPECT_EQ(Handbrakes[1].Y, 262);
  EXPECT_EQ(Handbrakes[1].Page, 1);
}

TEST_F(Ep1m, SectionRunningGearPageAndControls) {
  ASSERT_EQ(LocoSectionCount, 1);
  ASSERT_EQ(BogieCount, 3);
  // The second and third bogies share one position on the page.
  const int xs[] = {148, 950, 950};
  for (int b = 1; b <= 3; ++b) {
    const TBogie& bogie = Bogies[static_cast<std::size_t>(b)];
    EXPECT_EQ(bogie.X, xs[b - 1]);
    EXPECT_EQ(bogie.Y, 347);
    EXPECT_EQ(bogie.AxlesPerBogie, 2);
    EXPECT_EQ(bogie.Section, 1);
  }
  ASSERT_EQ(WheelsetCount, 6);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(W(k).MotorCode, 31714);
    // Wheelsets pair up in order: 1 and 2 on bogie 1, 3 and 4 on bogie 2, 5 and 6 on bogie 3. The
    // brake volumes split them in threes instead, so bogie 2 has wheelset 3 on volume 91 and
    // wheelset 4 on 92.
    EXPECT_EQ(W(k).Bogie, (k + 1) / 2) << k;
    EXPECT_EQ(W(k).BrakeVolumeId, k <= 3 ? 91u : 92u) << k;
  }
  ASSERT_EQ(CabPageCount, 1);
  EXPECT_EQ(PlanCabZone1[0], 100);
  EXPECT_EQ(PlanCabZone2[3], 313);

  struct Row {
    std::uint32_t id;
    int initial, max, key, click;
  };
  // In order of registration, with keys as virtual-key codes: control 7, the display power, has
  // 89, which is Y. Control 10 has a maximum of 0 and no click, so it never leaves its position,
  // and control 12 is the only one that starts on.
  const Row rows[] = {{5, 0, 2, 220, 1}, {1505, 0, 1, 78, 1}, {8192, 0, 1, 86, 1}, {3, 0, 1, 85, 1}, {2, 0, 1, 82, 1},
                      {1, 0, 1, 70, 1},  {4, 0, 1, 67, 1},    {6, 0, 1, 84, 1},    {7, 0, 1, 89, 1}, {8, 0, 1, 73, 1},
                      {9, 0, 1, 79, 1},  {10, 0, 0, 75, 0},   {11, 0, 1, 80, 1},   {12, 1, 1, 71, 1}};
  ASSERT_EQ(CabControlCount, 14);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // CabControls counts from 1, the rows from 0.
    const TCabControl& c = CabControls[i + 1];
    EXPECT_EQ(c.Id, rows[i].id);
    EXPECT_EQ(c.Position, rows[i].initial) << c.Id;
    EXPECT_EQ(c.MaxPosition, rows[i].max) << c.Id;
    EXPECT_EQ(c.Key, rows[i].key) << c.Id;
    EXPECT_EQ(c.ClickSound, rows[i].click) << c.Id;
    EXPECT_EQ(c.Page, 0) << c.Id;
  }
}

// Looping slots sound until they are stopped, the others play once. Slot 29 is the switch click,
// which would never end if it looped.
TEST_F(Ep1m, SoundSlots) {
  for (const int slot : {7, 13, 18, 21, 22, 23, 24, 25})
    EXPECT_TRUE(sound_.Slots[static_cast<std::size_t>(slot)].Looping) << slot;
  for (const int slot : {10, 19, 20, 29}) EXPECT_FALSE(sound_.Slots[static_cast<std::size_t>(slot)].Looping) << slot;
}

// The unit is reached through this table by its type code, so the test needs no load and no
// fixture. An entry swapped with another of the same signature would still compile, which is why
// each pointer is compared.
TEST(Ep1mUnit, RegisteredForItsTypeCode) {
  const TLocoUnit* unit = FindLocoUnit(31714);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Load, &Ep1mLoad);
  EXPECT_EQ(unit->Free, &Ep1mFree);
  EXPECT_EQ(unit->MakeReady, &Ep1mMakeReady);
  EXPECT_EQ(unit->HandleInput, &Ep1mHandleInput);
  EXPECT_EQ(unit->StepEquipment, &Ep1mStepEquipment);
  EXPECT_EQ(unit->StepPneumatics, &Ep1mStepPneumatics);
  EXPECT_EQ(unit->StepEverySecond, &Ep1mStepEverySecond);
  EXPECT_EQ(unit->StepOutputs, &Ep1mStepOutputs);
  EXPECT_EQ(unit->RenderDisplay[0], &Ep1mRenderDisplay);
  EXPECT_EQ(unit->RenderDisplay[1], nullptr);
  EXPECT_EQ(unit->DrawCab, &Ep1mDrawCab);
  EXPECT_EQ(unit->DrawOverlay, &Ep1mDrawOverlay);
  EXPECT_EQ(unit->DrawSection, nullptr) << "the cab drawing draws the body from outside";
}

}  // namespace
}  // namespace ep1mtest
