/*
 * Gives tests of simulation code whose state lives in globals the same known start, whatever ran
 * before. A derived fixture extends SetUp, lays a track with MakeTrack and then lowers single
 * stretches with SetLimit, which writes into the segments that MakeTrack allocated. A test then
 * sets the few globals its case depends on, calls a device and reads globals or sound slots back.
 */
#pragma once
// Common ground of the safety-device, score, tape, widget and smoke tests: every shared value
// these modules read back at its start value, a fake sound sink, and a straight test track.
#include <gtest/gtest.h>

#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/klub_state.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/tape.h"
#include "sim/core/widgets.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/sound/fake_sound_sink.h"

namespace orvtest {

class SafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  // Reset again afterwards, because the globals outlive the fixture object and would reach a later
  // test that does not use it.
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    ResetSafetyDevices();
    ResetDrivingScore();
    ResetTape();
    ResetWidgets();
    ResetSmokeAndWiper();
    ResetPneumatics();
    ResetRunningGear();
    ResetCabTables();
    ResetResourceLists();
    // Each text names its own index, so an expected "L153" tells which entry was picked.
    for (int i = 1; i <= LangTextMax; ++i) LangText[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
    for (auto& track : TrackSegments) track.clear();
    TrackSegmentCount = 0;
    CurrentSegment = 0;
    TailSegment = 0;
    Route = 1;
    RouteDirection = 1;
    SpeedKmh = 0;
    PathCoordinate = 0;
    TrainAcceleration = 0;
    WagonsAmount = 0;
    TrainCoupled = 1;
    BrakeValvePosition = 2;
    OverheatLevel = 0;
    WhistleOn = 0;
    NearRouteFeature = 0;
    EndCockId = 0;
    ChargingPressure = 5.0f;
    EptPower = 0;
    CatenaryVoltage = 0;
    IsNight = 0;
    HeadlightSwitch = 0;
    ImpactShock = 0;
    ImpactLatch = 0;
    ActiveCab = 0;
    CurrentPage = 0;
    CouplerSlack = 0;
    CouplerSlackMax = 0.05f;
    CouplingGap = 0;
    Minute = 0;
    SimClock = 0;
    WheelFactor = 1.0;
    RailJointsOn = 0;
    RainIntensity = 0;
    RainTarget = 0;
    TicksPerSecond = 40.0;
    TickDistance = 0;
    AlsnFrequency = 25;
    KlubTrackDataValid = 0;
    KlubTrainLength = 0;
    KlubDisplayMode = 0;
    KlubWhiteSpeed = 40;
    NextSignalDistance = 0;
  }

  // A straight driven track along x of `count` segments of `length` metres on AC lines; segment i
  // starts at x = (i - 1) * length and has route coordinate 1000 + that.
  static void MakeTrack(int count, float length) {
    for (int t = 1; t <= 3; ++t) {
      auto& track = TrackSegments[static_cast<std::size_t>(t)];
      // Segments are numbered from 1, so element 0 is a blank filler: 10 segments take 11
      // elements.
      track.assign(static_cast<std::size_t>(count) + 1, TTrackSegment{});
      for (int i = 1; i <= count; ++i) {
        TTrackSegment& s = track[static_cast<std::size_t>(i)];
        s.X1 = (i - 1) * length;
        s.X2 = i * length;
        // The two ends carry negative links, which cannot be mistaken for a segment number.
        s.PrevLink = i == 1 ? -1 : i - 1;
        s.NextLink = i == count ? -2 : i + 1;
        s.Code = "0";
        s.Electrification = 25;
        s.Coordinate = 1000 + static_cast<std::int32_t>((i - 1) * length);
        s.Length2D = s.Length3D = length;
      }
    }
    TrackSegmentCount = count;
    CurrentSegment = 1;
  }
  // Both ends are inclusive and only track 1 is written. The indexes are unchecked, so MakeTrack
  // must have made at least `last` segments; a later call overwrites an earlier one where they
  // overlap.
  static void SetLimit(int first, int last, std::uint16_t limit) {
    for (int i = first; i <= last; ++i) TrackSegments[1][static_cast<std::size_t>(i)].SpeedLimit = limit;
  }

  ScopedFakeSoundSink sink_;
};

}  // namespace orvtest
