// The locomotive constants of the start-up.
#include "sim/main/startup_loco.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/klub_state.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/world/shared_resources.h"
#include "sim/world/vehicles.h"

namespace {

// Checks the values the start-up derives from the locomotive code, the train settings and the
// track: safety device, folder, masses and lengths, signal frequency, starting place, rain drops
// and circuit element ids. The tests fill program globals directly, call one start-up step and
// read the outcome back, in most steps from other globals. Those globals outlive a test, so the
// inputs have to be set before the call and leftovers are reset at the end. The lists used here
// count from 1, with entry 0 as a filler.
TEST(StartUpLoco, SafetyDeviceByTypeAndNumber) {
  struct Case {
    std::uint16_t type;
    std::int32_t number;
    // 0 stands for no device and is also the answer for the unlisted codes 0 and 9999. The number
    // can decide within one type: 524 gives 1 for number 7 but 0 for 8, and 23152 gives 2 for 60
    // but 1 for 56.
    int device;
  } const cases[] = {
      {812, 40, 1},  {812, 80, 0},   {812, 33, 1},   {812, 72, 1},   {23152, 60, 2}, {23152, 56, 1}, {23152, 72, 1},
      {621, 0, 1},   {3154, 999, 1}, {524, 7, 1},    {524, 8, 0},    {880, 1155, 1}, {880, 1154, 0}, {822, 111, 0},
      {822, 135, 1}, {822, 321, 1},  {2070, 576, 1}, {2070, 577, 0}, {523, 1, 0},    {0, 40, 0},     {9999, 40, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafetyDeviceOf(c.type, c.number), c.device) << c.type << " " << c.number;
  }
}

TEST(StartUpLoco, FolderTakesOnlyAPlainNumber) {
  const auto savedType = LocomotiveType;
  const auto savedItems = SettingsItems;
  const auto savedCount = SettingsItemCount;
  LocomotiveType = 523;
  const struct {
    const char* number;
    const char* folder;
  } cases[] = {
      {"001", "chs4\\001"},  {"..", "chs4\\"},    {".", "chs4\\"}, {"..\\..\\etc", "chs4\\"},
      {"../../x", "chs4\\"}, {"C:\\x", "chs4\\"}, {"", "chs4\\"},
  };
  for (const auto& c : cases) {
    // Two entries go with a count of 1, because the filler at index 0 is not counted.
    SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", c.number, 0, 0.0}};
    SettingsItemCount = 1;
    SetLocoConstants();
    // A refused number does not fail the step: the folder stays at the type's own directory, so
    // "..\..\etc" gives "chs4\" and cannot lead the path elsewhere.
    EXPECT_EQ(LocoFolder, c.folder) << "LocNum " << c.number;
  }
  SettingsItems = savedItems;
  SettingsItemCount = savedCount;
  LocomotiveType = savedType;
  LocoSectionLength = 0;
  LocoSectionMass = 0;
  LocoFolder.clear();
}

TEST(StartUpLoco, MultipleUnitGetsItsLeastTrainAndFolder) {
  const auto savedType = LocomotiveType;
  LocomotiveType = 3154;
  // One wagon is below the least train of this unit, so the call has to raise it to 3, and the
  // zero below to 1.
  WagonsAmount = 1;
  WagonsWithCondition = 0;
  SetLocoConstants();
  EXPECT_EQ(WagonsAmount, 3);
  EXPECT_EQ(WagonsWithCondition, 1);
  EXPECT_FLOAT_EQ(LocoSectionLength, 22.0f);
  EXPECT_EQ(LocoSectionMass, 60);
  // rfind with position 0 is a prefix test. The rest of the folder depends on the number setting,
  // which this test does not set.
  EXPECT_EQ(LocoFolder.rfind("ed4m\\", 0), 0u) << LocoFolder;
  EXPECT_EQ(KlubInstalled, 1);
  EXPECT_EQ(Klub2Installed, 0);

  // A code of no unit keeps what was there and carries no device.
  LocomotiveType = 0;
  SetLocoConstants();
  // The 22 is left over from the 3154 call above, so the two halves must stay in this order.
  EXPECT_FLOAT_EQ(LocoSectionLength, 22.0f);
  EXPECT_EQ(KlubInstalled, 0);
  LocomotiveType = savedType;
  LocoSectionLength = 0;
  LocoSectionMass = 0;
  LocoFolder.clear();
  WagonsAmount = 0;
}

}  // namespace

namespace {

// Wagon mass is train mass divided by wagons, rounded with halves to even and held to at least 1:
// 600 / 10 = 60, 10 / 4 = 2.5 gives 2. With no wagons there is nothing to divide by and 60 is
// used. The length follows the freight flag.
TEST(StartUpTrain, WagonMassAndLength) {
  struct Case {
    std::uint8_t freight;
    std::int32_t wagons, trainMass;
    std::int16_t wagonMass;
    float length;
  } const cases[] = {
      {0, 0, 0, 60, 25.0f},                           // no wagons
      {0, 10, 600, 60, 25.0f}, {1, 4, 10, 2, 14.0f},  // 2.5 goes to the even 2
      {1, 4, 14, 4, 14.0f},                           // 3.5 goes to 4
      {1, 10, 0, 1, 14.0f},                           // at least 1
  };
  for (const Case& c : cases) {
    Freight = c.freight;
    WagonsAmount = c.wagons;
    TrainMass = c.trainMass;
    SetTrainConstants();
    EXPECT_EQ(WagonMass, c.wagonMass) << c.wagons << " " << c.trainMass;
    EXPECT_FLOAT_EQ(WagonLength, c.length);
  }
  Freight = 0;
  WagonsAmount = 0;
  TrainMass = 0;
  WagonMass = 60;
  WagonLength = 25.0f;
}

TEST(StartUpTrain, AlsnFrequencyFromTheStartSegment) {
  // Track 1: DC, AC; track 2: AC, DC. Where the placement has not moved the train yet (segment 1)
  // does not count: the segment it is placed on does.
  TrackSegments[1].assign(3, TTrackSegment{});
  TrackSegments[2].assign(3, TTrackSegment{});
  TrackSegmentCount = 2;
  TrackSegments[1][1].Electrification = 3;
  TrackSegments[1][2].Electrification = 25;
  TrackSegments[2][1].Electrification = 25;
  TrackSegments[2][2].Electrification = 3;
  Professional = false;
  // Set to 1 on purpose: start 2 on route 1 must give 25, while reading this segment instead would
  // give 50.
  CurrentSegment = 1;
  struct Case {
    std::int32_t route;
    std::int32_t start;
    int frequency;
  };
  for (const Case c : {Case{1, 1, 50},
                       {1, 2, 25},
                       {1, 3, 25} /* beyond the track: its last */,
                       {1, 0, 50} /* its first */,
                       {2, 1, 25},
                       {2, 2, 50},
                       {2, 40, 50}}) {
    Route = c.route;
    SetAlsnFrequency(c.start);
    EXPECT_EQ(AlsnFrequency, c.frequency) << "route " << c.route << ", start " << c.start;
  }
  TrackSegmentCount = 0;
  SetAlsnFrequency(1);  // no track at all
  // The last case of the loop left 50, so this 25 is a new result and not the old value. The
  // segments are still stored here; only the count says there is no track.
  EXPECT_EQ(AlsnFrequency, 25);
  TrackSegments[1].clear();
  TrackSegments[2].clear();
  Route = 1;
  CurrentSegment = 1;
}

}  // namespace

namespace {

TEST(StartUpTrain, LeadSectionStandsTenMetresBehindTheStartSegment) {
  for (int t = 1; t <= 2; ++t) {
    TrackSegments[t].assign(4, TTrackSegment{});
    for (int i = 1; i <= 3; ++i) {
      TTrackSegment& s = TrackSegments[t][i];
      s.X1 = 50.0f * (i - 1);
      s.X2 = 50.0f * i;
      // The ends of the track carry -1 and -2 in place of a neighbour's index.
      s.PrevLink = i == 1 ? -1 : i - 1;
      s.NextLink = i == 3 ? -2 : i + 1;
      s.Length2D = 50.0f;
    }
  }
  TrackSegmentCount = 3;
  Route = 1;
  RouteDirection = 1;
  PlaceLeadSection(3);
  EXPECT_EQ(CurrentSegment, 2);
  // Segment 3 begins at X 100, and ten metres back is 90, which lies in segment 2 (50 to 100).
  EXPECT_NEAR(LocoSections[1].X, 90.0, 1e-3);
  EXPECT_EQ(ViewHeading, LocoSections[1].Heading);
  PlaceLeadSection(99);  // beyond the track: its last segment
  EXPECT_EQ(CurrentSegment, 2);
  EXPECT_NEAR(LocoSections[1].X, 90.0, 1e-3);
  for (int t = 1; t <= 2; ++t) TrackSegments[t].clear();
  TrackSegmentCount = 0;
  CurrentSegment = 1;
  LocoSections[1] = TLocoSection{};
  ViewHeading = 0;
}

}  // namespace

namespace {

TEST(StartUpRain, DropsLieOnTheScreenWithTheirPivotRadiusAndAngle) {
  // A fixed seed makes the drops the same on every run, so a failure can be repeated.
  SetRandomSeed(7);
  PlaceRainDrops();
  for (const TRainDrop& d : RainDrops) {
    ASSERT_GE(d.X, 0);
    ASSERT_LT(d.X, 1000);
    ASSERT_GE(d.Y, 0);
    ASSERT_LT(d.Y, 750);
    ASSERT_GE(d.Size, 2);
    ASSERT_LE(d.Size, 4);
    ASSERT_TRUE(std::isfinite(d.Angle));
    // The pivot is the middle of the top edge, (500, 0). A drop at (800, 400) has a radius of 500,
    // and the cosine of its angle is 300 / 500 = 0.6.
    ASSERT_NEAR(d.Radius, std::hypot(d.X - 500.0, d.Y), 1e-2);
    // A drop exactly on the pivot has no direction, so there only the finite angle is required.
    if (d.Radius > 0) {
      ASSERT_NEAR(d.X - 500.0, d.Radius * std::cos(d.Angle * 3.14159265358979323846 / 180.0), 1e-2);
    }
  }
  RainDrops = {};
}

}  // namespace

namespace {

TEST(StartUpElements, RepeatedAndExceededIdsLastFindingWins) {
  const std::uint32_t ids[] = {100, 5, 9'900'001, 7, 5, 7, 9'900'000, 9'950'000};
  CircuitElements.Resize(1);
  for (std::uint32_t id : ids) CircuitElements.Append().Id = id;
  CircuitElementCount = static_cast<std::int32_t>(std::size(ids));
  CheckCircuitElementIds();
  // Both 5 and 7 occur twice; the second 7 comes after the second 5 and replaces it as the
  // finding. In the same way 9'950'000 replaces 9'900'001.
  EXPECT_EQ(RepeatedElementId, 7u);
  EXPECT_EQ(ExceededElementId, 9'950'000u);

  CircuitElements.Resize(1);
  CircuitElements.Append().Id = 100;
  CircuitElementCount = 1;
  CheckCircuitElementIds();
  // The earlier findings must be gone: each check starts from zero instead of keeping old ids.
  EXPECT_EQ(RepeatedElementId, 0u);
  EXPECT_EQ(ExceededElementId, 0u);
  CircuitElements.Resize(1);
  CircuitElementCount = 0;
}

}  // namespace
