// The train-motion step's formulas against values worked out by hand: the running resistances of
// locomotive and wagons (freight and passenger, with the summer air-conditioning supplement),
// the follow rates of the cab's smoothed values, and the brake forces of an impact.
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "tests/dynamics/dynamics_fixture.h"

namespace {

class MotionTable : public DynamicsFixture {
 protected:
  void TearDown() override {
    EptCommand = 0;
    EptLineCurrent = ControlVoltmeterValue = BatteryCurrent = 0;
    DynamicsFixture::TearDown();
  }
  static void AtSpeed(double kmh) {
    SpeedKmh = kmh;
    TrainSpeed = TrainSpeedAbs = kmh / 3.6;
    TickDistance = TrainSpeed / TicksPerSecond;
  }
};

// Locomotive: (1.9 + 0.008 v + 0.00025 v^2) N/kN of every section's weight.
TEST_F(MotionTable, LocomotiveResistance) {
  struct Row {
    double kmh;
    std::int32_t mass;
    std::int8_t sections;
    double kN;
  };
  for (const Row r : {Row{0, 100, 1, 1.862}, {60, 138, 2, 8.871744}, {120, 90, 1, 5.69772}}) {
    LocoSectionMass = r.mass;
    LocoSectionCount = r.sections;
    AtSpeed(r.kmh);
    UpdateTrainSpeed();
    EXPECT_NEAR(LocoResistance, r.kN, 1e-9) << r.kmh << " km/h, " << r.mass << " t";
  }
}

// Wagons, per tonne with q tonnes per axle: freight 0.7 + (3 + 0.09 v + 0.002 v^2) / q;
// passenger 0.7 + (8 + 0.16 v + 0.0023 v^2) / q, and above 30 km/h on a summer day (not behind an
// ED4M or ED9M) 136 x c / (wagon mass x v / 4) more, c = 2 x conditioned cars / (cars + 1).
TEST_F(MotionTable, WagonResistanceFreightPassengerAndConditioning) {
  struct Row {
    double kmh;
    std::int16_t wagonMass;
    std::int32_t wagons;
    std::uint8_t freight;
    std::int32_t conditioned;
    std::uint8_t night, winter;
    std::int32_t type;
    double kN;
  };
  const Row rows[] = {
      {0, 80, 40, 1, 0, 0, 0, 523, 26.656},          // freight at rest: 0.7 + 3 / 20 N/kN
      {50, 88, 30, 1, 0, 0, 0, 523, 32.8104},        // 0.7 + 12.5 / 22
      {80, 24, 50, 1, 0, 0, 0, 523, 53.312},         // empty cars: 0.7 + 23 / 6
      {20, 56, 12, 0, 0, 0, 0, 523, 10.311168},      // passenger: 0.7 + 12.12 / 14
      {100, 64, 10, 0, 4, 0, 0, 523, 23.202123636},  // with the supplement 0.0618182 N/kN
      {100, 64, 10, 0, 4, 1, 0, 523, 22.8144},       // at night
      {100, 64, 10, 0, 4, 0, 1, 523, 22.8144},       // in winter
      {100, 64, 10, 0, 4, 0, 0, 3154, 22.8144},      // behind an ED4M
      {100, 64, 10, 0, 4, 0, 0, 3159, 22.8144},      // behind an ED9M
      {30, 64, 10, 0, 4, 0, 0, 523, 10.21944},       // not above 30 km/h
      {31, 64, 10, 0, 4, 0, 0, 523, 11.587879008},   // 1.64814 + 136 x (8 / 11) / 496
      {100, 64, 10, 1, 4, 0, 0, 523, 16.9344},       // freight: 0.7 + 32 / 16, no supplement
  };
  for (const Row& r : rows) {
    WagonMass = r.wagonMass;
    WagonsAmount = r.wagons;
    TrainMass = r.wagons * r.wagonMass;
    Freight = r.freight;
    WagonsWithCondition = r.conditioned;
    IsNight = r.night;
    Winter = r.winter;
    LocomotiveType = r.type;
    AtSpeed(r.kmh);
    UpdateTrainSpeed();
    EXPECT_NEAR(WagonsResistance, r.kN, 1e-6)
        << r.kmh << " km/h, " << r.wagons << " x " << r.wagonMass << " t, freight " << int(r.freight);
  }
}

// One tick's share of the smoothed values: the EPT line current and the two battery meters move
// 3/40 of their way per tick (3 per second), the shown acceleration 1/40 (1 per second).
TEST_F(MotionTable, SmoothedCabValuesFollowAtTheirRates) {
  WagonsAmount = 10;
  WagonMass = 60;
  TrainMass = 600;
  EptPower = 1;
  EptCommand = 2;  // 0.2 A x 2 x 10 cars = 4 A
  EptLineCurrent = 1.0;
  ChargerRunning = 1;
  LocoSections[1].BatteryVoltage = 50.0;
  LocoSections[1].ChargingCurrent = 20.0;
  TotalTractionForce = 50.0;
  LocoGradeForce = 0;
  UpdateTrainSpeed();
  EXPECT_NEAR(EptLineCurrent, 1.0 + 3.0 * 3.0 / 40.0, 1e-12);
  EXPECT_NEAR(ControlVoltmeterValue, (1.15 * 50.0 - 2.0 * 1.225) * 3.0 / 40.0, 1e-12);
  EXPECT_NEAR(BatteryCurrent, (1.15 * 20.0 - 2.0 * 1.225) * 3.0 / 40.0, 1e-12);
  // (50 - 1.862 - (0.7 + 8 / 15) x 10 x 60 x 0.0098) kN over 700 t
  const double a = (50.0 - 1.862 - 7.252) / 700.0;
  EXPECT_NEAR(TrainAcceleration, a, 1e-12);
  EXPECT_NEAR(SmoothedAcceleration, a / 40.0, 1e-12);
  // Without the charger the meters show only the EPT line's draw.
  ChargerRunning = 0;
  ControlVoltmeterValue = BatteryCurrent = 0;
  const double ept = EptLineCurrent + (4.0 - EptLineCurrent) * 3.0 / 40.0;
  UpdateTrainSpeed();
  EXPECT_NEAR(ControlVoltmeterValue, -2.0 * ept * 3.0 / 40.0, 1e-12);
  EXPECT_NEAR(BatteryCurrent, -2.0 * ept * 3.0 / 40.0, 1e-12);
}

// An impact brakes the locomotive with 400 kN per vehicle; the latch of an overspeeding tail
// brakes the wagons with 50 kN per vehicle; both only while the train still moves (0.1 m/s).
TEST_F(MotionTable, ImpactAndLatchBrakeForces) {
  struct Row {
    float shock;
    std::uint8_t latch;
    double speed;  // m/s
    double locoBrake, wagonsBrake;
  };
  WagonsAmount = 7;
  for (const Row r : {Row{1.0f, 0, 1.0, 3200.0, 0.0},
                      {0.9f, 0, 1.0, 5.0, 0.0},
                      {1.0f, 0, 0.1, 5.0, 0.0},
                      {0.0f, 1, 1.0, 5.0, 400.0},
                      {0.0f, 1, 0.1, 5.0, 0.0},
                      {1.0f, 1, 2.0, 3200.0, 400.0}}) {
    ImpactShock = r.shock;
    ImpactLatch = r.latch;
    TotalBrakeForce = 5.0;
    WagonsBrakeForce = 0;
    TrainSpeed = TrainSpeedAbs = r.speed;
    TickDistance = 0;
    MoveTrainAlongTrack();
    EXPECT_DOUBLE_EQ(TotalBrakeForce, r.locoBrake) << r.shock << " " << int(r.latch) << " " << r.speed;
    EXPECT_DOUBLE_EQ(WagonsBrakeForce, r.wagonsBrake) << r.shock << " " << int(r.latch) << " " << r.speed;
  }
  ImpactShock = 0;
  ImpactLatch = 0;
}

}  // namespace
