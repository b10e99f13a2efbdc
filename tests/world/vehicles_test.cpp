// The computer-driven trains' default make-up, and the limit of the own train's car count.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/core/resources.h"
#include "sim/world/vehicles.h"
#include "tests/track/track_fixture.h"

namespace {

// Checks the default make-up of the two computer-driven trains on a simple straight track, and the
// limit on the own train's car count. SetupTrafficTrains reads CurrentSegment, scenery and
// RouteDirection, so a test sets these globals first and then looks at TrafficTrain and
// SecondTrain. The call may be repeated on trains already in use, and several tests do so to see
// what it overwrites and what it leaves alone. The car limit needs no track and has a fixture of
// its own.
class TrafficTrains : public TrackFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first, and both route files must be written before Load reads them.
    TrackFixture::SetUp();
    // 20 straight segments of 300 m along +x on both tracks.
    Write("route1.trk", Straight(20, 300.0));
    Write("route2.trk", Straight(20, 300.0, 4.0));
    Load();
    TrafficTrain = {};
    SecondTrain = {};
    RouteDirection = 1;
    scenery = 0;
  }
  void TearDown() override {
    TrafficTrain = {};
    SecondTrain = {};
    RouteDirection = 1;
    scenery = 0;
    CurrentSegment = 0;
    // The base fixture is taken down last, in the reverse of the set-up order.
    TrackFixture::TearDown();
  }
};

TEST_F(TrafficTrains, SpeedByKindOfService) {
  CurrentSegment = 5;
  const struct {
    int scenery;
    double kmh;
  } cases[] = {{0, 80}, {1, 40}, {2, 70}, {3, 100}};
  for (const auto& c : cases) {
    scenery = static_cast<std::uint8_t>(c.scenery);
    SetupTrafficTrains();
    // Speeds are kept in metres per second: 80 km/h is stored as 80 / 3.6, about 22.2.
    EXPECT_DOUBLE_EQ(TrafficTrain.Speed, c.kmh / 3.6) << c.scenery;
  }
}

TEST_F(TrafficTrains, ScenarioKeepsItsSpeed) {
  CurrentSegment = 5;
  scenery = 5;
  SetupTrafficTrains();
  EXPECT_EQ(TrafficTrain.Speed, 0.0);  // nothing set it yet
  // A value the setup would not choose itself, so finding it unchanged shows that scenery 5 leaves
  // the speed alone.
  TrafficTrain.Speed = 12.5;
  SetupTrafficTrains();
  EXPECT_EQ(TrafficTrain.Speed, 12.5);
}

TEST_F(TrafficTrains, OneCarThousandMetresAheadInTheDirectionOfTravel) {
  CurrentSegment = 5;  // starts at x = 1200
  SetupTrafficTrains();
  EXPECT_EQ(TrafficTrain.VehicleCount, 1);
  const TWorldObject& o = TrafficTrain.Vehicles[1].Object;
  EXPECT_EQ(o.Name, "plac_wagon");
  // 1200 + 1000 = 2200. Segments are 300 m long and count from 1, so segment 8 covers 2100 to
  // 2400.
  EXPECT_NEAR(o.X, 2200.0, 1e-6);
  EXPECT_NEAR(o.Y, 0.0, 1e-6);
  EXPECT_EQ(TrafficTrain.Segment, 8);
  EXPECT_NEAR(o.AngleZ, 0.0, 1e-6);
  EXPECT_NEAR(o.AngleX, 0.0, 1e-9);

  // Route 2 runs toward falling coordinates.
  RouteDirection = -1;
  SetupTrafficTrains();
  // 1200 - 1000 = 200, which lies in segment 1, from 0 to 300.
  EXPECT_NEAR(TrafficTrain.Vehicles[1].Object.X, 200.0, 1e-6);
  EXPECT_EQ(TrafficTrain.Segment, 1);
}

TEST_F(TrafficTrains, ResetAfterAScenarioLeavesOnePlacWagon) {
  CurrentSegment = 3;
  TrafficTrain.VehicleCount = 12;
  TrafficTrain.Vehicles[1].Object.Name = "gondola";
  TrafficTrain.Vehicles[1].Length = 14.0;
  TrafficTrain.Vehicles[2].Object.Name = "tank";
  // The drawing had loaded the scenario's models for them.
  for (TTrainConsist* t : {&TrafficTrain, &SecondTrain}) {
    TWorldObject& o = t->Vehicles[1].Object;
    // Non-zero handles and set flags make the clearing visible. If they survived the change of
    // name, the new car would be drawn with the models of the old one.
    o.Model = o.LodModel = o.Texture = o.NightTexture = 7;
    o.ModelResolved = o.TextureResolved = 1;
  }
  SecondTrain.Vehicles[1].Object.Name = "ed4m_gol";
  SetupTrafficTrains();
  for (TTrainConsist* t : {&TrafficTrain, &SecondTrain}) {
    const TWorldObject& o = t->Vehicles[1].Object;
    // One sum stands for four checks: handles are not negative, so it is 0 when each of them is.
    EXPECT_EQ(o.Model + o.LodModel + o.Texture + o.NightTexture, 0u) << o.Name << ": its own models are looked up";
    EXPECT_EQ(o.ModelResolved + o.TextureResolved, 0) << o.Name;
  }
  EXPECT_EQ(TrafficTrain.VehicleCount, 1);
  EXPECT_EQ(TrafficTrain.Vehicles[1].Object.Name, "plac_wagon");
  // The reset leaves the first car's length and the other cars alone.
  EXPECT_EQ(TrafficTrain.Vehicles[1].Length, 14.0);
  EXPECT_EQ(TrafficTrain.Vehicles[2].Object.Name, "tank");
}

TEST_F(TrafficTrains, SecondTrainIsFiveCarsAt22MetresPerSecond) {
  CurrentSegment = 5;
  // Arbitrary non-zero marks, so that any write to the segment or the whistle would show at the
  // end.
  SecondTrain.Segment = 17;
  SecondTrain.WhistleState = 1.0f;
  SetupTrafficTrains();
  EXPECT_EQ(SecondTrain.VehicleCount, 5);
  EXPECT_DOUBLE_EQ(SecondTrain.Speed, 22.0);
  const char* names[] = {"er9_gol", "er9_pric", "er9_pric", "er9_pric", "er9_hv"};
  const float raise[] = {0.0f, 0.2f, 1.5f, 0.2f, 0.0f};
  for (int i = 1; i <= 5; ++i) {
    const TVehicle& v = SecondTrain.Vehicles[static_cast<std::size_t>(i)];
    EXPECT_EQ(v.Object.Name, names[i - 1]) << i;
    EXPECT_EQ(v.Length, 21.0) << i;
    EXPECT_EQ(v.Pantographs[1].Raise, raise[i - 1]) << i;
    // Only the three middle cars get a pantograph height. The loop counts cars from 1, while the
    // two arrays above count from 0.
    EXPECT_EQ(v.Pantographs[1].Z, (i >= 2 && i <= 4) ? 4.4f : 0.0f) << i;
    EXPECT_EQ(v.Pantographs[2].Raise, 0.0f) << i;
  }
  // Placed only when it is called up: position, segment and whistle are left alone.
  EXPECT_EQ(SecondTrain.Segment, 17);
  EXPECT_EQ(SecondTrain.WhistleState, 1.0f);
  EXPECT_EQ(SecondTrain.Vehicles[1].Object.X, 0.0);
}

TEST_F(TrafficTrains, NoTrackLeavesTheCarInPlace) {
  // The track has 20 segments, so 21 is the first number past its end, and 0 and -4 lie below its
  // start.
  for (std::int32_t seg : {0, -4, 21, 100000}) {
    // Cleared for each case, so an X of 0 cannot be a leftover. The make-up is still built without
    // track: one car here and five in the second train.
    TrafficTrain = {};
    CurrentSegment = seg;
    SetupTrafficTrains();
    EXPECT_EQ(TrafficTrain.VehicleCount, 1) << seg;
    EXPECT_EQ(TrafficTrain.Vehicles[1].Object.X, 0.0) << seg;
    EXPECT_EQ(SecondTrain.VehicleCount, 5) << seg;
  }
}

// The limit reports through the missing-file list, so that list is emptied before and after each
// test.
class WagonLimit : public ::testing::Test {
 protected:
  void SetUp() override { ResetResourceLists(); }
  void TearDown() override {
    ResetResourceLists();
    WagonsAmount = 0;
  }
};

TEST_F(WagonLimit, KeepsTheCountWithinTheCarTable) {
  const struct {
    std::int32_t given, kept;
    // The expected return value, true only when the count had to be changed: 100 passes as it is,
    // 101 becomes 100 and -1 becomes 0.
    bool reported;
  } cases[] = {{0, 0, false},     {57, 57, false}, {100, 100, false},   {101, 100, true},
               {5000, 100, true}, {-1, 0, true},   {INT32_MIN, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Reset for each case, so the number of lines can only be 0 or 1.
    ResetResourceLists();
    WagonsAmount = c.given;
    EXPECT_EQ(LimitWagonsAmount(), c.reported);
    EXPECT_EQ(WagonsAmount, c.kept);
    EXPECT_EQ(MissingFileCount, c.reported ? 1 : 0);
  }
}

TEST_F(WagonLimit, SettingsAndScenarioHeaderGiveOneLineEach) {
  WagonsAmount = 250;  // Settings.ini
  LimitWagonsAmount();
  // The count is already 100 by now, so a second call adds no second line.
  LimitWagonsAmount();  // nothing left to do
  EXPECT_EQ(MissingFileCount, 1);
  // The line names the count that was asked for, not the 100 that was kept.
  EXPECT_NE(MissingFiles[1].find("250"), std::string::npos);
  WagonsAmount = -7;  // a scenario header
  LimitWagonsAmount();
  // The list is not reset in between, so the new bad value adds a second line to the first.
  EXPECT_EQ(MissingFileCount, 2);
  EXPECT_EQ(WagonsAmount, 0);
}

}  // namespace
