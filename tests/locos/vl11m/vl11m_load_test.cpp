// The VL11M's load: what it registers, in which order and state, the draws of its handbrakes, the
// ready state, and its row of the unit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/shared/unit_load_checks.h"
#include "tests/locos/shared/unit_row.h"
#include "tests/locos/vl11m/vl11m_fixture.h"

namespace vl11mtest {
namespace {

using orvtest::CallFiles;

// Checks what Vl11mLoad leaves behind by reading the fake engine's call list, the sound slots and
// the global tables it fills. The fixture normally loads the unit during set-up; tests that must
// arrange files, settings or random draws first use Vl11mUnloaded and call the load themselves.
// Table order matters throughout, because other code reaches models, gauges and controls by index,
// and these tables count from 1. The last tests cover what Vl11mMakeReady changes after a load and
// the functions registered under type code 811.
const char* const kModels[] = {
    "kuzov_a",         "mash_a",   "cab",         "pult",        "okna_a",      "kontroller", "reversivka",
    "pult_tumb_kontr", "tumbler",  "kontr_reost", "strelka_amp", "strelka_man", "lamp_3bv",   "lamp_2bv",
    "lamp_1bv",        "lamp_3mv", "lamp_2mv",    "lamp_1mv",    "lamp_p",      "lamp_mv",    "podsvetka",
    "kuzov_b",         "okna_b",   "mash_b",      "cab_lamps",   "lights",      "pss",        "propusk",
    "lamp_mk",         "lamp_kp",  "lamp_rn",     "lamp_bk",     "lamp_td",     "lamp_rkz",   "lamp_vspom",
    "lamp_psr",        "lamp_bv",  "lamp_tm",     "lamp_rb",     "lamp_rp",     "lamp_kt"};

TEST_F(Vl11m, FortyOneModelsAndSixTexturesInOrderFromTheNumberedFolder) {
  const std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  // The sizes must agree before the loop, which indexes kModels by the position of the call.
  ASSERT_EQ(files.size(), std::size(kModels));
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_NE(files[i].find(std::string("vl11m/001/") + kModels[i] + ".dmd"), std::string::npos) << files[i];
  ASSERT_EQ(LocoModelCount, 41);
  // The fake engine answers the k-th model call with 100 + k, so slot n holding 100 + n proves
  // that models are stored in call order, starting at slot 1.
  for (int n = 1; n <= 41; ++n) EXPECT_EQ(LocoModels[static_cast<std::size_t>(n)], 100 + n) << n;
  ASSERT_EQ(LocoTextureCount, 6);
  const std::vector<std::string> tga = CallFiles(engine_, "LoadTGATexture");
  // Guards the call to back() below, which is undefined on an empty vector.
  ASSERT_FALSE(tga.empty());
  EXPECT_NE(tga.back().find("vl11m/001/okna.tga"), std::string::npos) << tga.back();
}

// Skips the load in set-up, so a test can change the world first and then see the effect on a
// single load.
class Vl11mUnloaded : public Vl11m {
 protected:
  bool LoadOnSetUp() const override { return false; }
};

TEST_F(Vl11mUnloaded, AMissingModelLeavesZeroInItsPlace) {
  // The k-th call answers 100 + k, except the fifth (the cab windows), which finds no file.
  orvtest::FailModelLoad(engine_, 5);
  Vl11mLoad();
  ASSERT_EQ(LocoModelCount, 41);
  EXPECT_EQ(LocoModels[4], 104);
  // A failed load keeps its slot with a 0 in it. If the slot were dropped, model 6 would move to
  // place 5 and every later index would draw the wrong part.
  EXPECT_EQ(LocoModels[5], 0);
  EXPECT_EQ(LocoModels[6], 106);
  EXPECT_EQ(LocoModels[41], 141);
}

TEST_F(Vl11mUnloaded, WithoutANumberTheFilesAreLookedForInTheSeriesFolder) {
  // An empty settings list leaves the unit without a number. The folder name is then an empty
  // string between two slashes, which is why the expected path has "vl11m//".
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
  Vl11mLoad();
  const std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  ASSERT_FALSE(files.empty());
  EXPECT_NE(files[0].find("vl11m//kuzov_a.dmd"), std::string::npos) << files[0];
  EXPECT_EQ(LocoModelCount, 41);
}

TEST_F(Vl11m, StartsColdNeutralAndUncharged) {
  EXPECT_EQ(Bogies[1].Direction, 0);
  // Only bogie 1 starts at 0, in step with the neutral reverser; the other three start at 1.
  for (int b = 2; b <= 4; ++b) EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Direction, 1) << b;
  EXPECT_EQ(Vl11mReverser, 0);
  EXPECT_EQ(Vl11mControllerPos, 0);
  EXPECT_EQ(Vl11mMainBreaker, 0);
  EXPECT_FLOAT_EQ(Vl11mPantograph1, 0.0f);
  for (int id : {1, 2, 3}) EXPECT_EQ(Cock(static_cast<std::uint32_t>(id)).Open, 0) << id;
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);

  struct Volume {
    int id;
    float volume, pressure;
  };
  // Uncharged does not mean empty: volume 8, the main reservoir, starts at 6.0 and volume 1 at
  // 5.0, while the brake cylinders' volume 17 starts at 0. The ready state later lifts volume 8 to
  // 9.0.
  for (const Volume& v : {Volume{1, 20, 5.0f}, {17, 40, 0.0f}, {8, 1800, 6.0f}}) {
    EXPECT_FLOAT_EQ(Air(v.id).Volume, v.volume) << v.id;
    EXPECT_FLOAT_EQ(Air(v.id).Pressure, v.pressure) << v.id;
  }
  EXPECT_FLOAT_EQ(DriverEyeX, 0.86f);
  EXPECT_FLOAT_EQ(DriverEyeY, 6.0f);
  EXPECT_FLOAT_EQ(DriverEyeZ, 3.5f);
  EXPECT_FLOAT_EQ(CabLightY, 7.33f);
  EXPECT_EQ(CabLightColor, 0xddffffu);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 14.0f);
  EXPECT_EQ(PlanCabZone1[0], 74);
  EXPECT_EQ(PlanCabZone2[3], 283);
}

TEST_F(Vl11m, CocksGaugesAndTheNineControls) {
  ASSERT_EQ(AirCockCount, 3);
  struct CockRow {
    std::uint32_t id;
    int x, y, page;
    double scale;
  };
  // Listed in the order of registration, which is not the order of the ids: the end cock, id 3,
  // comes first. Cock 1, the key cock, is on page 0, the other two on page 1.
  const CockRow cocks[] = {{3, 1997, 343, 1, 0.15}, {1, 0, 0, 0, 1.0}, {2, 46, 348, 1, 0.15}};
  for (int k = 0; k < 3; ++k) {
    const TAirCock& c = AirCocks[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(c.Id, cocks[k].id);
    EXPECT_EQ(c.X, cocks[k].x);
    EXPECT_EQ(c.Y, cocks[k].y);
    EXPECT_EQ(c.Page, cocks[k].page);
  }

  ASSERT_EQ(GaugeCount, 8);
  // Addresses, not values: a gauge must point at the live simulation variable, since a copy taken
  // at load would never move. Gauges 6 and 7 read the motor current of wheelsets 1 and 8, one in
  // each section.
  const float* bound[] = {&LocoSections[1].Brake.BrakePipe.Pressure,
                          &Air(8).Pressure,
                          &Air(17).Pressure,
                          &Air(1).Pressure,
                          &LocoSections[1].LineVoltage,
                          &Wheelsets[1].MotorCurrent,
                          &Wheelsets[8].MotorCurrent,
                          &Wheelsets[8].FieldCurrent};
  const float rate[] = {15, 15, 15, 15, 3, 10, 10, 3};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(Gauge(n).Value, bound[n - 1]) << n;
    EXPECT_FLOAT_EQ(Gauge(n).Rate, rate[n - 1]) << n;
    EXPECT_EQ(Gauge(n).Page, 0) << n;
  }

  struct ControlRow {
    std::uint32_t id;
    int max, key;
  };
  // The last column holds virtual key codes, which for letters are their ASCII values: 75 is K, 80
  // P, 85 U, 79 O, 67 C and 70 F, the keys the drive test presses at the start.
  const ControlRow controls[] = {{1, 0, 75}, {2, 1, 80}, {3, 1, 85},    {4, 1, 73},     {5, 1, 79},
                                 {6, 1, 67}, {7, 2, 70}, {1505, 1, 78}, {22517, 2, 220}};
  ASSERT_EQ(CabControlCount, 9);
  for (int k = 0; k < 9; ++k) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(k + 1)];
    EXPECT_EQ(c.Id, controls[k].id);
    EXPECT_EQ(c.MaxPosition, controls[k].max) << c.Id;
    EXPECT_EQ(c.Key, controls[k].key) << c.Id;
    EXPECT_EQ(c.Position, 0) << c.Id;
    EXPECT_EQ(c.ClickSound, 1) << c.Id;
  }
  ASSERT_EQ(CabPageCount, 1);
}

TEST_F(Vl11m, SectionsBogiesAndWheelsets) {
  ASSERT_EQ(LocoSectionCount, 2);
  ASSERT_EQ(BogieCount, 4);
  for (int b = 1; b <= 4; ++b) {
    // Bogies 1 and 2 carry section 1, bogies 3 and 4 section 2.
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Section, b <= 2 ? 1 : 2) << b;
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].AxlesPerBogie, 2) << b;
  }
  ASSERT_EQ(WheelsetCount, 8);
  for (int k = 1; k <= 8; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    EXPECT_EQ(w.MotorCode, 811) << k;
    // Integer division pairs the wheelsets: 1 and 2 give bogie 1, 3 and 4 give 2, and 8 gives 9 /
    // 2 = 4.
    EXPECT_EQ(w.Bogie, (k + 1) / 2) << k;
    // All eight wheelsets brake from the same volume, the one gauge 3 shows.
    EXPECT_EQ(w.BrakeVolumeId, 17u) << k;
  }
}

TEST_F(Vl11m, SoundSlots) {
  // Slots 24 and 25, the whistle and horn that sound while a key is held, stand in the first list;
  // slot 21, the click that is played once per request, stands in the second.
  orvtest::ExpectSlotLoops(sound_, {7, 13, 19, 22, 23, 24, 25}, {10, 20, 21});
}

TEST_F(Vl11mUnloaded, EachHandbrakeAppliedOnADrawOfZeroAndTheReadyStateReleasesThemOnly) {
  // Each handbrake takes one draw with a limit of 3, so 0 comes up one time in three. Here the
  // first draws 2 and stays released, and the second draws 0 and is applied.
  EXPECT_EQ(orvtest::LoadWithDraws(&Vl11mLoad, {2, 0}), (std::vector<std::int32_t>{3, 3}));
  ASSERT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(Handbrakes[1].Applied, 0);
  EXPECT_EQ(Handbrakes[2].Applied, 1);
  EXPECT_EQ(Handbrakes[1].X, 151);
  EXPECT_EQ(Handbrakes[2].X, 1872);
  EXPECT_EQ(Handbrakes[2].Y, 252);
  EXPECT_EQ(Handbrakes[1].Page, 1);

  // The draw left handbrake 1 released, so it is applied by hand; otherwise its check after
  // Vl11mMakeReady would pass without anything being released.
  Handbrakes[1].Applied = 1;
  Vl11mMakeReady();
  EXPECT_FLOAT_EQ(Air(8).Pressure, 9.0f);
  EXPECT_EQ(Handbrakes[1].Applied, 0);
  EXPECT_EQ(Handbrakes[2].Applied, 0);
  // Nothing else: the driver still raises a pantograph and closes the breaker.
  EXPECT_EQ(Vl11mMainBreaker, 0);
  EXPECT_EQ(CabControls[3].Position, 0);
  EXPECT_EQ(Cock(1).Open, 0);
  EXPECT_EQ(Cock(2).Open, 0);
}

TEST(Vl11mUnit, RegisteredForItsTypeCode) {
  // The row is how the simulator finds this unit's functions from its type code, so a function
  // that is renamed or swapped has to be changed here and in the unit table together.
  orvtest::ExpectUnitRow(811, {
                                  .Load = &Vl11mLoad,
                                  .Free = &Vl11mFree,
                                  .MakeReady = &Vl11mMakeReady,
                                  .HandleInput = &Vl11mHandleInput,
                                  .StepEverySecond = &Vl11mStepEverySecond,
                                  .StepEquipment = &Vl11mStepEquipment,
                                  .StepPneumatics = &Vl11mStepPneumatics,
                                  .StepOutputs = &Vl11mStepOutputs,
                                  .DrawSection = &Vl11mDrawSection,
                                  .DrawCab = &Vl11mDrawCab,
                                  .DrawOverlay = &Vl11mDrawOverlay,
                              });
}

}  // namespace
}  // namespace vl11mtest
