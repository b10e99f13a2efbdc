// The brake pipe's car groups and the train mass the start-up derives from the settings.
#include "sim/main/startup_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"

namespace {

// Checks how the start-up splits the cars into brake groups, fills one Wagons record per group and
// chooses the train mass. Group sizes come straight from the car count and train kind, while
// MakeWagonGroups and SetTrainMass read globals and the settings list, which must therefore be
// filled first. Both lists keep an unused entry at index 0, so resizing to 1 empties them.
TEST(StartUpGroups, CarsPerGroupForPassengerAndFreightTrains) {
  struct Case {
    int wagons;
    bool freight;
    // Every group but the last has the nominal size: 5 passenger cars, 10 freight cars, or 15 in
    // freight trains above 60. The last takes what remains and can be smaller or larger: 61 / 15
    // rounds to 4 groups, three of 15 and one of 16.
    std::vector<int> sizes;
  } const cases[] = {
      {0, false, {}},
      {1, false, {1}},
      {7, false, {7}},              // one group up to 7 passenger cars
      {8, false, {5, 3}},           // 1.6 groups give 2
      {12, false, {5, 7}},          // 2.4 give 2: the last takes the rest
      {13, false, {5, 5, 3}},       // 2.6 give 3
      {14, true, {14}},             // one group up to 14 freight cars
      {25, true, {10, 15}},         // 2.5 gives 2 (halves to even)
      {35, true, {10, 10, 10, 5}},  // 3.5 gives 4
      {60, true, {10, 10, 10, 10, 10, 10}},
      {61, true, {15, 15, 15, 16}},  // more than 60: by 15
      {100, true, {15, 15, 15, 15, 15, 15, 10}},
      {100, false, std::vector<int>(20, 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WagonGroupSizes(c.wagons, c.freight), c.sizes) << c.wagons << (c.freight ? " freight" : " passenger");
  }
}

class StartUpGroupRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsItems.resize(1);
    // This is the pressure the groups are expected to start with.
    SettingsItems.push_back(TSettingsItem{"TMPressure", "5.0", 5, 5.0});
    SettingsItemCount = static_cast<std::uint16_t>(SettingsItems.size() - 1);
    BrakePressureOn100 = 60;
    WagonMass = 60;
  }
  void TearDown() override {
    SettingsItems.resize(1);
    SettingsItemCount = 0;
    WagonsAmount = 0;
    Freight = 0;
    Wagons.Resize(1);
    WagonCount = 0;
  }
};

TEST_F(StartUpGroupRecords, SingleGroupKeepsTheFullPressureInItsChambers) {
  WagonsAmount = 7;
  Freight = 0;
  MakeWagonGroups();
  // ASSERT, not EXPECT, because the record read next exists only if the group was made.
  ASSERT_EQ(WagonCount, 1);
  const TWagon& w = Wagons[1];
  EXPECT_EQ(w.CarCount, 7);
  EXPECT_FLOAT_EQ(w.CarCountRoot, std::sqrt(7.0f));
  // Volumes grow with the cars in the group: 7 x 10 = 70 here, 7 x 78 = 546 and 7 x 23 = 161
  // below.
  EXPECT_FLOAT_EQ(w.BrakePipe.Volume, 70.0f);
  EXPECT_FLOAT_EQ(w.BrakePipe.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(w.AuxReservoir.Volume, 546.0f);
  EXPECT_FLOAT_EQ(w.AccelerationChamber.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(w.WorkingChamber.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(w.ReferenceChamber.Pressure, 5.0f);
  EXPECT_FLOAT_EQ(w.BrakeCylinder.Volume, 161.0f);
  EXPECT_FLOAT_EQ(w.BrakeCylinder.Pressure, 0.0f);
  EXPECT_EQ(w.DistributorState, 2);
  // 60 per 100 of mass gives the factor 0.6, so 0.6 x 60 x 7 = 252 for the whole group.
  EXPECT_FLOAT_EQ(w.BrakeForce, 0.6f * 60 * 7);
}

TEST_F(StartUpGroupRecords, FreightGroupsStartTheirChambersBelowThePipe) {
  WagonsAmount = 25;
  Freight = 1;
  MakeWagonGroups();
  ASSERT_EQ(WagonCount, 2);
  // 25 freight cars split into 10 and 15, so the second record is the larger one.
  EXPECT_EQ(Wagons[2].CarCount, 15);
  EXPECT_FLOAT_EQ(Wagons[2].BrakePipe.Volume, 75.0f);
  EXPECT_FLOAT_EQ(Wagons[2].BrakePipe.Pressure, 5.0f);
  // The pipe holds the full 5.0 while the chamber starts at 97 percent of it, 4.85.
  EXPECT_FLOAT_EQ(Wagons[2].WorkingChamber.Pressure, 5.0f * 0.97f);
  EXPECT_FLOAT_EQ(Wagons[1].ReferenceChamber.Pressure, 5.0f * 0.97f);
  EXPECT_EQ(Wagons[1].DistributorState, 0);
}

TEST(StartUpTrainMass, PassengerCarsWeighSixtyFreightTakesItsSetting) {
  SettingsItems.resize(1);
  SettingsItems.push_back(TSettingsItem{"FreightWeight", "3000", 3000, 3000.0});
  SettingsItems.push_back(TSettingsItem{"Freight", "1", 1, 1.0});
  SettingsItemCount = static_cast<std::uint16_t>(SettingsItems.size() - 1);
  WagonsAmount = 10;
  SetTrainMass();
  EXPECT_EQ(Freight, 1);
  EXPECT_EQ(TrainMass, 3000);
  // back() is the "Freight" entry because it was pushed last. Number and text are changed together
  // so that they agree.
  SettingsItems.back().IntValue = 0;
  SettingsItems.back().Value = "0";
  SetTrainMass();
  EXPECT_EQ(Freight, 0);
  // 10 cars x 60 = 600; the freight weight of 3000 is still in the list but no longer counts.
  EXPECT_EQ(TrainMass, 600);
  SettingsItems.resize(1);
  SettingsItemCount = 0;
  WagonsAmount = 0;
  TrainMass = 0;
  Freight = 0;
}

}  // namespace
