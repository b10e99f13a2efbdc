// The train's motion on small hand-made tracks: acceleration under a fixed tractive force,
// braking to a stand and holding on a grade, coupling onto standing wagons, collisions,
// overspeed impacts and their consequences.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "sim/main/saved_run.h"
#include "tests/dynamics/dynamics_fixture.h"

namespace {

class TrainMotion : public DynamicsFixture {};

// Resistance of a locomotive section at rest, kN per tonne: 1.9 N/kN of its weight.
constexpr double kRestResistancePerTonne = 1.9 * 0.0098;

TEST_F(TrainMotion, FixedTractiveForceAcceleratesByTheNetForceOverTheMass) {
  TotalTractionForce = 50.0;
  Tick();
  const double a0 = (50.0 - kRestResistancePerTonne * 100.0) / 100.0;
  EXPECT_NEAR(TrainAcceleration, a0, 1e-12);
  EXPECT_NEAR(TrainSpeed, a0 / 40.0, 1e-12);
  EXPECT_NEAR(SpeedKmh, 3.6 * a0 / 40.0, 1e-12);

  for (int i = 0; i < 399; ++i) Tick();
  // Ten seconds later: the resistance grows with speed, so a little under a0 x 10 s.
  EXPECT_GT(TrainSpeed, 4.7);
  EXPECT_LT(TrainSpeed, a0 * 10.0);
  // The locomotive moved by every tick's distance but the last, which the next tick moves.
  EXPECT_NEAR(LocoSections[1].X - 250.0, PathCoordinate - TickDistance, 1e-6);
  EXPECT_EQ(CurrentSegment, static_cast<int>(LocoSections[1].X / kSegmentLength) + 1);
}

TEST_F(TrainMotion, ASavedRunsSpeedIsTakenOnce) {
  RestoredSpeedKmh = -18;
  Tick();
  EXPECT_NEAR(TrainSpeed, -5.0, 1e-9);
  EXPECT_EQ(RestoredSpeedKmh, 0);
}

TEST_F(TrainMotion, StandingTrainWithoutForcesStaysExactlyAtRest) {
  for (int i = 0; i < 200; ++i) Tick();
  EXPECT_EQ(TrainSpeed, 0.0);
  EXPECT_EQ(LocoSections[1].X, 250.0);
}

TEST_F(TrainMotion, BrakedTrainStopsOnAnUpGradeAndStandsThere) {
  BuildTrack(10.0);  // 10 per mille up along +x: about 9.8 kN down the hill on 100 t
  PlaceSection(1, 250.0);
  ConsoleSpeed = 36;
  Tick();
  ASSERT_NEAR(TrainSpeed, 10.0, 1e-9);
  TotalBrakeForce = 60.0;
  int ticks = 0;
  while (TrainSpeed > 0 && ticks < 4000) {
    Tick();
    ++ticks;
  }
  ASSERT_LT(ticks, 4000);
  for (int i = 0; i < 400; ++i) Tick();
  EXPECT_EQ(TrainSpeed, 0.0);
  const double x = LocoSections[1].X;
  for (int i = 0; i < 400; ++i) Tick();
  EXPECT_EQ(LocoSections[1].X, x);
  EXPECT_LT(LocoGradeForce, -9.7);
}

TEST_F(TrainMotion, UnbrakedTrainRollsDownTheGrade) {
  BuildTrack(10.0);
  PlaceSection(1, 250.0);
  for (int i = 0; i < 400; ++i) Tick();
  EXPECT_LT(TrainSpeed, -0.5);
  EXPECT_LT(LocoSections[1].X, 250.0);
}

struct NoMassCase {
  std::int32_t sectionMass;
  std::int8_t coupled;
  std::int32_t wagons;
  std::int16_t wagonMass;
  std::int32_t trainMass;
};

class NoMovingMass : public DynamicsFixture, public ::testing::WithParamInterface<NoMassCase> {};

TEST_P(NoMovingMass, GivesNoAccelerationAndNoInvalidSpeed) {
  const NoMassCase c = GetParam();
  LocoSectionMass = c.sectionMass;
  TrainCoupled = c.coupled;
  WagonsAmount = c.wagons;
  WagonMass = c.wagonMass;
  TrainMass = c.trainMass;
  TotalTractionForce = 30.0;
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_EQ(TrainAcceleration, 0.0);
  EXPECT_EQ(TrainSpeed, 0.0);
  EXPECT_TRUE(std::isfinite(WagonsResistance));
  EXPECT_TRUE(std::isfinite(LocoSections[1].X));
  EXPECT_EQ(PathCoordinate, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoMovingMass,
                         ::testing::Values(NoMassCase{0, 1, 0, 60, 0},    // world-only run, no wagons
                                           NoMassCase{0, 0, 3, 60, 180},  // shunting start
                                           NoMassCase{0, 1, 4, 0, 0}));   // freight weight 0

struct CouplingCase {
  double speedKmh;  // moving toward the wagons
  bool couples;
};

class Coupling : public DynamicsFixture, public ::testing::WithParamInterface<CouplingCase> {};

TEST_P(Coupling, RunningOntoStandingWagonsCouplesOrHits) {
  TrainCoupled = 0;
  WagonsAmount = 1;
  TrainMass = 60;
  TrainCars[1].PlaceX = 250.0 - 20.0;  // closer than half a section and a wagon (22.5 m)
  TrainCars[1].PlaceY = 0.0;
  SpeedKmh = GetParam().speedKmh;
  TrainSpeed = -SpeedKmh / 3.6;
  TrainSpeedAbs = SpeedKmh / 3.6;
  TickDistance = TrainSpeed / TicksPerSecond;
  MoveTrainAlongTrack();
  UpdateTrainSpeed();
  EXPECT_EQ(TrainSpeed, 0.0);
  EXPECT_EQ(TrainCoupled, GetParam().couples ? 1 : 0);
  EXPECT_EQ(ImpactShock, GetParam().couples ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Coupling, ::testing::Values(CouplingCase{7.0, true}, CouplingCase{3.0, true},
                                                             CouplingCase{7.1, false}, CouplingCase{20.0, false}));

TEST_F(TrainMotion, MovingAwayFromTheWagonsDoesNotCouple) {
  TrainCoupled = 0;
  WagonsAmount = 1;
  TrainCars[1].PlaceX = 230.0;
  ConsoleSpeed = 5;
  Tick();
  Tick();
  EXPECT_EQ(TrainCoupled, 0);
  EXPECT_GT(TrainSpeed, 1.0);
}

TEST_F(TrainMotion, OverspeedOfMoreThanTenKmhForTenSecondsIsAnImpact) {
  TrackSegments[1][3].SpeedLimit = 60;
  SpeedKmh = 71.0;
  for (int i = 0; i < 9; ++i) ApplySpeedingShake();
  EXPECT_LT(ImpactShock, 1.0f);
  ApplySpeedingShake();
  EXPECT_EQ(ImpactShock, 1.0f);
  SpeedKmh = 0;
  ApplySpeedingShake();
  EXPECT_EQ(ImpactShock, 1.0f);  // stays until the driver clears it
}

TEST_F(TrainMotion, OverspeedRulesForLimitTailAndCollisionsOff) {
  TrackSegments[1][3].SpeedLimit = 60;
  SpeedKmh = 70.0;  // exactly ten over: no shock, and a running count restarts
  ImpactShock = 0.5f;
  ApplySpeedingShake();
  EXPECT_EQ(ImpactShock, 0.0f);

  CollisionsOff = 1;
  SpeedKmh = 90.0;
  for (int i = 0; i < 20; ++i) ApplySpeedingShake();
  EXPECT_EQ(ImpactShock, 0.0f);

  CollisionsOff = 0;
  TrackSegments[1][3].SpeedLimit = 0;
  TrackSegments[1][2].SpeedLimit = 40;
  TailSegment = 2;
  TrainCoupled = 1;
  ApplySpeedingShake();
  EXPECT_EQ(ImpactLatch, 1);
}

TEST_F(TrainMotion, ImpactVentsTheTailBrakePipeAndCutsSupplyAndCabSignal) {
  TWagon& group = Wagons.Append();
  group.BrakePipe.Volume = 50.0f;
  group.BrakePipe.Pressure = 5.0f;
  WagonCount = 1;
  WagonsAmount = 5;
  TrainMass = 300;
  CatenaryVoltage = 27.5;
  LocoSections[1].LineVoltage = 27.5f;
  ImpactShock = 1.0f;
  ConsoleSpeed = 40;
  Tick();
  EXPECT_LT(Wagons[1].BrakePipe.Pressure, 5.0f);
  EXPECT_EQ(CatenaryVoltage, 0.0);
  EXPECT_EQ(LocoSections[1].LineVoltage, 0.0f);
  EXPECT_EQ(CabSignalCode, 0);
  // The impact drags the train to a stand; the pipe runs empty, never below 0.
  for (int i = 0; i < 4000; ++i) Tick();
  EXPECT_EQ(TrainSpeed, 0.0);
  EXPECT_EQ(Wagons[1].BrakePipe.Pressure, 0.0f);
}

struct ObstacleCase {
  double x, y;
  std::uint8_t collisionsOff;
  bool hits;
};

class Obstacle : public DynamicsFixture, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacle, ShockWhenTheLocomotiveReachesIt) {
  ObstacleX = GetParam().x;
  ObstacleY = GetParam().y;
  CollisionsOff = GetParam().collisionsOff;
  CheckTrainCollisions();
  EXPECT_EQ(ImpactShock, GetParam().hits ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Places, Obstacle,
                         ::testing::Values(ObstacleCase{254.0, 0.5, 0, true}, ObstacleCase{256.0, 0.5, 0, false},
                                           ObstacleCase{254.0, 0.5, 1, false},
                                           ObstacleCase{254.0, 0.0, 0, false}));  // 0 = no obstacle

TEST_F(TrainMotion, TrafficTrainTailIsACollision) {
  {
    std::lock_guard<std::mutex> lock(TrafficTrainsMutex);
    TrafficTrain.VehicleCount = 2;
    TrafficTrain.Vehicles[2].Object.X = 252.0;
    TrafficTrain.Vehicles[2].Object.Y = 1.0;
  }
  CheckTrainCollisions();
  EXPECT_EQ(ImpactShock, 1.0f);
}

TEST_F(TrainMotion, ConsoleSpeedSetsTheSpeedWithinOneTick) {
  ConsoleSpeed = 72;
  Tick();
  EXPECT_NEAR(TrainSpeed, 20.0, 1e-12);
  EXPECT_EQ(ConsoleSpeed, 0);
}

TEST_F(TrainMotion, OpenMenuComputesForcesButDoesNotMove) {
  TotalTractionForce = 50.0;
  MenuState = 1;
  for (int i = 0; i < 40; ++i) Tick();
  EXPECT_GT(TrainAcceleration, 0.4);
  EXPECT_EQ(TrainSpeed, 0.0);
  EXPECT_EQ(PathCoordinate, 0.0);
  EXPECT_EQ(LocoSections[1].X, 250.0);
}

TEST_F(TrainMotion, ConditioningSupplementOnlyOnSummerDays) {
  WagonsAmount = 10;
  WagonsWithCondition = 10;
  TrainMass = 600;
  SpeedKmh = 100.0;
  UpdateTrainSpeed();
  const double summer = WagonsResistance;
  SpeedKmh = 100.0;
  IsNight = 1;
  UpdateTrainSpeed();
  EXPECT_LT(WagonsResistance, summer);
  const double v = 100.0, q = 15.0;
  EXPECT_NEAR(WagonsResistance, (0.7 + (8.0 + 0.16 * v + 0.0023 * v * v) / q) * 10 * 60 * 0.0098, 1e-9);
}

}  // namespace

namespace {

TEST_F(TrainMotion, CouplerSlackFollowsWhichSidePulls) {
  // Ten coupled wagons rolling at 5 m/s: a locomotive pulling draws the slack out by a tenth of
  // the last tick's acceleration up to its full slack; a locomotive braking harder than the wagons
  // lets them push it in, down to 0.
  struct Case {
    const char* what;
    double traction, brake;
    double acceleration;  // the previous tick's
    float slackBefore;
    int wagons;
    std::int8_t coupled;
    float slack;
  } cases[] = {
      {"pulling", 200, 0, 0.2, 0.02f, 10, 1, 0.04f},
      {"pulling up to the full slack", 200, 0, 0.2, 0.04f, 10, 1, 0.05f},
      {"pulling at the full slack", 200, 0, 0.2, 0.05f, 10, 1, 0.05f},
      {"pulling while slowing", 200, 0, -0.3, 0.01f, 10, 1, 0.04f},
      {"pushed", 0, 300, 0.2, 0.04f, 10, 1, 0.02f},
      {"pushed down to 0", 0, 300, 0.2, 0.01f, 10, 1, 0.0f},
      {"no wagons", 200, 0, 0.2, 0.02f, 0, 1, 0.02f},
      {"uncoupled", 200, 0, 0.2, 0.02f, 10, 0, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WagonsAmount = c.wagons;
    TrainMass = 60.0 * c.wagons;
    TrainCoupled = c.coupled;
    CouplerSlackMax = 0.05f;
    CouplerSlack = c.slackBefore;
    TrainSpeed = TrainSpeedAbs = 5.0;
    SpeedKmh = 18.0;
    TickDistance = 5.0 / 40.0;
    TotalTractionForce = c.traction;
    TotalBrakeForce = c.brake;
    WagonsBrakeForce = 0;
    TrainAcceleration = c.acceleration;
    UpdateTrainSpeed();
    EXPECT_FLOAT_EQ(CouplerSlack, c.slack);
  }
}

}  // namespace
