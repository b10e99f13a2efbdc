#pragma once
// A small hand-made track (ten 100 m segments along +x on both main tracks, level or on a
// steady grade) and a one-section locomotive on it, with every running value of the train's
// motion, its dynamics and the every-second step brought back to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/train_dynamics.h"
#include "sim/world/vehicles.h"

class DynamicsFixture : public ::testing::Test {
 protected:
  static constexpr int kSegments = 10;
  static constexpr double kSegmentLength = 100.0;

  void SetUp() override {
    ResetCircuitTables();
    ResetRunningGear();
    ResetCabTables();
    ResetPneumatics();
    BuildTrack(0.0);
    Route = 1;
    RouteDirection = 1;
    CurrentSegment = 3;
    TailSegment = 3;
    TicksPerSecond = 40.0;
    MenuState = 0;
    ActiveCab = 0;
    TrainSpeed = TrainSpeedAbs = TickDistance = SpeedKmh = TrainSpeedKmhSigned = 0;
    TrainAcceleration = SmoothedAcceleration = 0;
    TotalTractionForce = TotalBrakeForce = 0;
    WagonsGradeForce = WagonsBrakeForce = 0;
    PathCoordinate = 0;
    ImpactShock = 0;
    ImpactLatch = 0;
    CollisionsOff = 0;
    ConsoleSpeed = 0;
    ObstacleX = ObstacleY = KinkX = KinkY = 0;
    TrainCoupled = 1;
    WagonsAmount = 0;
    WagonsWithCondition = 0;
    TrainMass = 0;
    WagonMass = 60;
    WagonLength = 25.0f;
    LocoSectionLength = 20.0f;
    LocoSectionMass = 100;
    Freight = 0;
    Winter = 0;
    IsNight = 0;
    LocomotiveType = 523;
    WheelFactor = 1.0;
    CatenaryVoltage = 0;
    LastElectrification = 0;
    CabSignalCode = 3;
    CouplerSlack = 0;
    CouplerSlackMax = 0.05f;
    EptPower = 0;
    ChargerRunning = 0;
    OverheatCount = 0;
    OverheatTarget = OverheatLevel = 0;
    LocoSections[1] = TLocoSection{};
    LocoSectionCount = 1;
    PlaceSection(1, 250.0);
    { std::lock_guard<std::mutex> lock(TrafficTrainsMutex); TrafficTrain.VehicleCount = 0; }
  }
  void TearDown() override {
    ResetCircuitTables();
    ResetRunningGear();
    ResetCabTables();
    ResetPneumatics();
    for (auto& t : TrackSegments) t.clear();
    TrackSegmentCount = 0;
    CurrentSegment = 0;
    MenuState = 0;
  }

  // One forward bogie in section 1 carrying `count` wheelsets of motor code `code` on the
  // energised motor element `motor`.
  static void MotorBogie(std::uint32_t motor, int count, std::uint16_t code) {
    RegisterCircuitElement(motor, 100, 1, 1, 0, 0, 0, 0);
    ElementById(motor).Potential = 1;
    BogieCount = 1;
    Bogies[1] = TBogie{};
    Bogies[1].Direction = 1;
    Bogies[1].AxlesPerBogie = static_cast<std::uint8_t>(count);
    Bogies[1].Section = 1;
    WheelsetCount = static_cast<std::int8_t>(count);
    for (int i = 1; i <= count; ++i) {
      TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
      w = TWheelset{};
      w.MotorCode = code;
      w.Id = motor;
      w.Bogie = 1;
    }
  }

  // Ten segments along +x; each rises by grade (per mille) over its length.
  static void BuildTrack(double gradePerMille) {
    for (int track = 1; track <= 3; ++track) {
      auto& segs = TrackSegments[static_cast<std::size_t>(track)];
      segs.assign(1, TTrackSegment{});
      for (int i = 1; i <= kSegments; ++i) {
        TTrackSegment s;
        s.X1 = static_cast<float>((i - 1) * kSegmentLength);
        s.X2 = static_cast<float>(i * kSegmentLength);
        s.Y1 = s.Y2 = track == 2 ? 4.1f : 0.0f;
        s.Z1 = static_cast<float>((i - 1) * kSegmentLength * gradePerMille / 1000.0);
        s.Z2 = static_cast<float>(i * kSegmentLength * gradePerMille / 1000.0);
        s.PrevLink = i == 1 ? -1 : i - 1;
        s.NextLink = i == kSegments ? -2 : i + 1;
        s.Electrification = 25;
        s.Coordinate = static_cast<std::int32_t>((i - 1) * kSegmentLength);
        const double dx = s.X2 - s.X1, dz = s.Z2 - s.Z1;
        s.Length2D = static_cast<float>(dx);
        s.Length3D = static_cast<float>(std::sqrt(dx * dx + dz * dz));
        s.Heading = CalcSegmentHeading(s);
        segs.push_back(s);
      }
    }
    TrackSegmentCount = kSegments;
  }

  // Puts section k at x metres on the driven track, with the segment's pitch.
  static void PlaceSection(int k, double x) {
    TLocoSection& s = LocoSections[static_cast<std::size_t>(k)];
    const int seg = static_cast<int>(x / kSegmentLength) + 1;
    const TTrackSegment& t = TrackSegments[1][static_cast<std::size_t>(seg)];
    s.X = x;
    s.Y = 0;
    s.Z = t.Z1 + (x - t.X1) * (t.Z2 - t.Z1) / t.Length2D;
    std::int32_t segment = seg;
    MoveAlongTrack(s.X, s.Y, s.Z, 0.0, s.Heading, s.Pitch, segment, 1);
    if (k == 1) CurrentSegment = segment;
  }

  // One process tick's share of the train's motion.
  static void Tick() {
    MoveTrainAlongTrack();
    CheckTrainCollisions();
    UpdateTrainSpeed();
    ApplyImpactConsequences();
  }
};
