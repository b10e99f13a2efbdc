#pragma once
// A small world for the instructor events: straight main tracks built in memory, the event
// table, a keyboard the test holds keys on, and everything the events touch put back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/net_client.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/main/event_rows.h"
#include "sim/main/keypad_codes.h"
#include "sim/main/trigger_events.h"
#include "sim/world/event_table.h"
#include "sim/world/scenario.h"
#include "sim/world/signals.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_object.h"
#include "tests/support/fake_engine.h"

namespace eventstest {

inline std::set<int> HeldKeys;

inline std::uint8_t KeyHeld(std::int32_t vk) {
  return HeldKeys.count(vk) ? 1 : 0;
}

// Segment i of a straight track along +x, `length` metres long, at height 0 and side offset y.
inline TTrackSegment StraightSegment(int i, int count, double length, double y) {
  TTrackSegment s;
  s.X1 = static_cast<float>((i - 1) * length);
  s.X2 = static_cast<float>(i * length);
  s.Y1 = s.Y2 = static_cast<float>(y);
  s.PrevLink = i == 1 ? -1 : i - 1;
  s.NextLink = i == count ? -2 : i + 1;
  s.Code = "0";
  s.Electrification = 25;
  s.Coordinate = static_cast<std::int32_t>((i - 1) * length);
  s.Heading = CalcSegmentHeading(s);
  s.Length2D = s.Length3D = static_cast<float>(length);
  return s;
}

class EventsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Vx.IsKeyPressed = &KeyHeld;
    HeldKeys.clear();
    FillEventTable();
    Route = 1;
    RouteDirection = 1;
    scenery = 0;
    MultiPlayer = false;
    TicksPerSecond = 40.0;
    SetRandomSeed(7);
  }
  void TearDown() override {
    HeldKeys.clear();
    ClearFaults();
    TriggerEvents[0].Active = 0;  // code "0" toggles the placeholder row
    ResetCabTables();
    ResetCircuitTables();
    ResetRunningGear();
    ResetPneumatics();
    ResetKeypadCodes();
    ResetTriggerEvents();
    ClearScenario();
    ClearWorldObjects();
    ResetSoundState();
    for (auto& t : TrackSegments) t.clear();
    TrackSegmentCount = CurrentSegment = TailSegment = 0;
    Stations.assign(1, TStation{});
    StationCount = NextStationIndex = 0;
    {
      std::lock_guard lock(TrafficTrainsMutex);
      TrafficTrain = {};
      SecondTrain = {};
    }
    {
      std::lock_guard lock(NetPeerMutex);
      NetPeerData = {};
    }
    for (int i = 1; i <= SignalCount; ++i) Signals[static_cast<std::size_t>(i)] = TSvetofor{};
    SignalCount = Track1SignalCount = 0;
    MessageText.Clear();
    MessageTimer = 0;
    FogTarget = FogDistance = 4500.0;
    RainTarget = 0;
    scenery = 0;
    Route = 1;
    RouteDirection = 1;
    MultiPlayer = false;
    SpeedKmh = TrainSpeedAbs = 0;
    CatenaryVoltage = 0;
    WagonsUncoupled = 0;
    TrainCoupled = 1;
    WagonsAmount = 0;
    SimClock = 0;
    Hour = Minute = 0;
    StartMeter = 0;
    PathCoordinate = 0;
    ImpactShock = 0;
    KeyRepeatDelay = 0;
    EmuDoorSwitch1 = EmuDoorSwitch2 = 0;
    EndCockId = 0;
  }

  // Both main tracks of `count` segments of `length` metres; track 2 runs `apart` metres to the
  // side (0: the tracks meet everywhere). Track 3 is the copy of the driven track.
  static void BuildTracks(int count, double length = 100.0, double apart = 4.0) {
    for (int t = 1; t <= 2; ++t) {
      TrackSegments[static_cast<std::size_t>(t)].assign(1, TTrackSegment{});
      for (int i = 1; i <= count; ++i)
        TrackSegments[static_cast<std::size_t>(t)].push_back(StraightSegment(i, count, length, t == 1 ? 0.0 : apart));
    }
    TrackSegments[DrivenTrackCopy] = TrackSegments[static_cast<std::size_t>(Route)];
    TrackSegmentCount = count;
  }

  static void Hold(std::initializer_list<int> keys) { HeldKeys.insert(keys); }
  static void Release(std::initializer_list<int> keys) {
    for (int k : keys) HeldKeys.erase(k);
  }

  orvtest::FakeEngine engine_;
};

}  // namespace eventstest
