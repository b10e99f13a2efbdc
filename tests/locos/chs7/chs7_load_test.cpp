// The ChS7's load: what it registers, in which order and state, the draws of its handbrakes, the
// ready state, and its row of the unit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/chs7/chs7_fixture.h"
#include "tests/locos/shared/unit_load_checks.h"

namespace chs7test {
namespace {

TEST_F(Chs7, TheWiperModelAndTwentyEightModelsInOrder) {
  const std::vector<std::string> files = orvtest::CallFiles(engine_, "LoadModel");
  // The wiper comes first and stands outside the unit's numbering, so unit model n is expected[n]:
  // the body is 1 and kuzov_2 is 22.
  const char* expected[] = {"dvornik",    "kuzov",          "roof",        "cab",          "pult",
                            "okna",       "kontroller",     "reversivka",  "bil-pom_krep", "paketnik",
                            "limb",       "strelka_amp",    "strelka_man", "lamp_ept_s",   "lamp_ept_p",
                            "lamp_ept_t", "lamp_pos_0",     "lamp_pos_h",  "lamp_pos_s",   "lamp_pos_sp",
                            "lamp_pos_p", "pult_podsvetka", "kuzov_2",     "roof_2",       "komb_kran",
                            "dvor_kran",  "lights",         "pss",         "propusk"};
  // Has to stop the test on a mismatch, because the loop below runs over files and would read past
  // the end of expected if there were more files than names.
  ASSERT_EQ(files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_NE(files[i].find(std::string("chs7/001/") + expected[i] + ".dmd"), std::string::npos) << files[i];
  ASSERT_EQ(LocoModelCount, 28);
  // The k-th load call returns 100 + k. The wiper takes 101, so unit model n gets 101 + n: 102 for
  // the first and 129 for the last.
  for (int n = 1; n <= 28; ++n) EXPECT_EQ(LocoModels[static_cast<std::size_t>(n)], 101 + n) << n;
  // Section 2 carries the second body with the body texture; section 1 none of its own.
  EXPECT_EQ(LocoSections[2].BodyModel, 101 + 22);
  EXPECT_EQ(LocoSections[2].BodyTexture, static_cast<std::int32_t>(LocoTextures[1]));
  EXPECT_EQ(LocoSections[1].BodyModel, 0);
  ASSERT_EQ(LocoTextureCount, 7);
}

// The load is kept out of SetUp because the failure must be arranged before the first model is
// asked for.
class Chs7MissingModel : public Chs7 {
 protected:
  bool LoadOnSetUp() const override { return false; }
};

TEST_F(Chs7MissingModel, AMissingFileLeavesZeroInItsPlace) {
  // The fifth unit model (the windows) fails to load: the numbering does not shift.
  // The recorder answers each call with the result set after the call before: the k-th call
  // gives 100 + k, the sixth (unit model 5) nothing.
  orvtest::FailModelLoad(engine_, 6);
  Chs7Load();
  // The failed model still counts and keeps index 5. If the gap were closed up, the count would be
  // 27 and the second body would slide from 22 to 21.
  ASSERT_EQ(LocoModelCount, 28);
  EXPECT_EQ(LocoModels[4], 105);
  EXPECT_EQ(LocoModels[5], 0);
  EXPECT_EQ(LocoModels[6], 107);
  EXPECT_EQ(LocoModels[28], 129);
  EXPECT_EQ(LocoSections[2].BodyModel, 123);
}

TEST_F(Chs7, StartsNeutralOpenLoweredAndCharged) {
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(Chs7BreakerClosed, 0);
  EXPECT_EQ(Chs7PantoSwitch1, -1);
  EXPECT_EQ(Chs7PantoSwitch2, -1);
  EXPECT_EQ(Cock(1).Open, 0);
  EXPECT_EQ(Cock(2).Open, 0);
  EXPECT_EQ(Cock(3).Open, 0);  // the load step of the program opens it
  // Below the 7.5 at which the governor calls for the compressors; Chs7MakeReady is what lifts it
  // to 9.0.
  EXPECT_FLOAT_EQ(Air(8).Pressure, 6.0f);
  EXPECT_FLOAT_EQ(Air(1).Pressure, 5.0f);
  // Volume 17 is the one the wheelsets name as their BrakeVolumeId, so they start with no air on
  // their brakes.
  EXPECT_FLOAT_EQ(Air(17).Pressure, 0.0f);
  EXPECT_FLOAT_EQ(Air(8).Volume, 1800);
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 14.0f);
  EXPECT_FLOAT_EQ(WiperLimit, 45.0f);
  EXPECT_FLOAT_EQ(DriverEyeY, 6.35f);
}

TEST_F(Chs7, CocksGaugesAndTheEpkKey) {
  ASSERT_EQ(AirCockCount, 3);
  // The array follows the order of registration, not the id: 3, 1, 2 are EndCockId, KeyCockId and
  // BrakePipeVentCockId. Code that has an id must find the index first, as the steps tests do with
  // AirCockIndexOf.
  EXPECT_EQ(AirCocks[1].Id, 3u);
  EXPECT_EQ(AirCocks[2].Id, 1u);
  EXPECT_EQ(AirCocks[3].Id, 2u);
  EXPECT_EQ(Cock(3).X, 988);
  EXPECT_EQ(Cock(3).Y, 702);
  EXPECT_EQ(Cock(3).Page, 1);
  EXPECT_EQ(Cock(2).X, 33);
  EXPECT_EQ(Cock(2).Y, 318);
  EXPECT_EQ(Cock(1).Page, 0);

  ASSERT_EQ(GaugeCount, 12);
  // Addresses are compared, not values: each gauge must point at the live variable. The order
  // counts too, since the steps tests set the pantograph needles as gauges 10 and 11.
  const float* bound[] = {&LocoSections[1].Brake.BrakePipe.Pressure,
                          &Air(8).Pressure,
                          &Air(17).Pressure,
                          &Air(1).Pressure,
                          &LocoSections[1].LineVoltage,
                          &Chs7Ammeter1,
                          &Chs7Ammeter2,
                          &Chs7Ammeter3,
                          &Chs7Ammeter4,
                          &Chs7PantoTarget1,
                          &Chs7PantoTarget2,
                          &LocoSections[1].Brake.BrakeCylinder.Pressure};
  const float rate[] = {15, 15, 15, 15, 3, 5, 5, 5, 5, 1, 1, 0.5f};
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(Gauge(n).Value, bound[n - 1]) << n;
    EXPECT_FLOAT_EQ(Gauge(n).Rate, rate[n - 1]) << n;
    EXPECT_EQ(Gauge(n).Page, 0) << n;
  }

  ASSERT_EQ(CabControlCount, 1);
  EXPECT_EQ(CabControls[1].Id, Chs7EpkKeyId);
  EXPECT_EQ(CabControls[1].Key, 78);
  EXPECT_EQ(CabControls[1].MaxPosition, 1);
  // The key starts off, and while it is off the equipment step runs the controller down from any
  // position above 0, whatever the handle says.
  EXPECT_EQ(CabControls[1].Position, 0);
  ASSERT_EQ(CabPageCount, 1);
}

TEST_F(Chs7, SectionsBogiesAndWheelsets) {
  ASSERT_EQ(LocoSectionCount, 2);
  ASSERT_EQ(BogieCount, 4);
  const int bogieXy[4][3] = {{123, 302, 1}, {594, 302, 1}, {123, 687, 2}, {594, 687, 2}};
  for (int b = 1; b <= 4; ++b) {
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].X, bogieXy[b - 1][0]);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Y, bogieXy[b - 1][1]);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Section, bogieXy[b - 1][2]);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].AxlesPerBogie, 2);
  }
  ASSERT_EQ(WheelsetCount, 8);
  const int x[4] = {181, 371, 651, 842};
  const int bogie[8] = {1, 1, 2, 2, 3, 3, 4, 4};
  // Each section has four wheelsets, so X repeats after four while Y and the bogie move on. For k
  // = 6, (6 - 1) % 4 is 1, which gives X 371, with Y 728 and bogie 3.
  for (int k = 1; k <= 8; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    EXPECT_EQ(w.MotorCode, 822);
    EXPECT_EQ(w.X, x[(k - 1) % 4]) << k;
    EXPECT_EQ(w.Y, k <= 4 ? 343 : 728) << k;
    EXPECT_EQ(w.Bogie, bogie[k - 1]) << k;
    EXPECT_EQ(w.BrakeVolumeId, 17u);
  }
}

TEST_F(Chs7, SoundSlots) {
  // The first list holds the looping slots, the second those that play once. Other tests rely on
  // the split: they count Plays on 20, 21, 26 and 27 but check whether 22, 24 and 25 are Playing.
  orvtest::ExpectSlotLoops(sound_, {7, 13, 19, 22, 23, 24, 25}, {10, 20, 21, 26, 27});
}

// The load is left to the test, since the draws must be in place before Chs7Load asks for them.
class Chs7Handbrakes : public Chs7 {
 protected:
  bool LoadOnSetUp() const override { return false; }
};

TEST_F(Chs7Handbrakes, EachAppliedOnADrawOfZeroAndTheReadyStateReleasesThemOnly) {
  // Brake 1 draws 0 and is applied; brake 2 draws 2 and stays off. Comparing the whole returned
  // list with {3, 3} also pins the number of draws, so a third one in the load would fail here.
  EXPECT_EQ(orvtest::LoadWithDraws(&Chs7Load, {0, 2}), (std::vector<std::int32_t>{3, 3}));
  ASSERT_EQ(HandbrakeCount, 2);
  EXPECT_EQ(Handbrakes[1].Applied, 1);
  EXPECT_EQ(Handbrakes[2].Applied, 0);
  EXPECT_EQ(Handbrakes[1].X, 122);
  EXPECT_EQ(Handbrakes[2].Y, 594);
  EXPECT_EQ(Handbrakes[1].Page, 1);
  EXPECT_FLOAT_EQ(Handbrakes[2].Scale, 0.8f);

  // The ready state: main reservoir 9.0, handbrakes released, nothing else moved.
  Handbrakes[2].Applied = 1;
  // Brake 1 is on from its draw and brake 2 was set by hand, so the release of both is really
  // tested.
  Chs7MakeReady();
  EXPECT_FLOAT_EQ(Air(8).Pressure, 9.0f);
  EXPECT_EQ(Handbrakes[1].Applied, 0);
  EXPECT_EQ(Handbrakes[2].Applied, 0);
  EXPECT_EQ(Chs7PantoSwitch1, -1);
  EXPECT_EQ(Chs7BreakerSwitch, 0);
  EXPECT_EQ(Cock(1).Open, 0);
  EXPECT_EQ(Cock(2).Open, 0);
}

// A plain TEST without the fixture: the unit must be found by its type code with no locomotive
// loaded.
TEST(Chs7Unit, RegisteredForItsTypeCode) {
  const TLocoUnit* unit = FindLocoUnit(822);
  ASSERT_NE(unit, nullptr);
  // Comparing addresses catches two entries swapped within the row, which the compiler accepts
  // wherever their signatures match.
  EXPECT_EQ(unit->Load, &Chs7Load);
  EXPECT_EQ(unit->MakeReady, &Chs7MakeReady);
  EXPECT_EQ(unit->HandleInput, &Chs7HandleInput);
  EXPECT_EQ(unit->StepEquipment, &Chs7StepEquipment);
  EXPECT_EQ(unit->StepPneumatics, &Chs7StepPneumatics);
  EXPECT_EQ(unit->StepOutputs, &Chs7StepOutputs);
  EXPECT_EQ(unit->StepEverySecond, &Chs7StepEverySecond);
  EXPECT_EQ(unit->DrawCab, &Chs7DrawCab);
  EXPECT_EQ(unit->DrawSection, &Chs7DrawSection);
  EXPECT_EQ(unit->DrawOverlay, &Chs7DrawOverlay);
}

}  // namespace
}  // namespace chs7test
