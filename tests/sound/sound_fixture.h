#pragma once
// Common ground of the sound tests: a fake sink in place of OpenAL and the shared state the
// sound logic reads, reset before every test.
#include <gtest/gtest.h>

#include <string>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "tests/sound/fake_sound_sink.h"

namespace orvtest {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCabTables();
    ResetRunningGear();
    ResetResourceLists();
    for (auto& track : TrackSegments) track.clear();
    TrackSegmentCount = 0;
    CurrentSegment = 1;
    Route = 1;
    RoutePath = "demo";
    LocomotiveType = 0;
    KlubInstalled = 0;
    Klub2Installed = 0;
    TrainSpeedAbs = 0;
    SpeedKmh = 0;
    TickDistance = 0;
    PathCoordinate = 0;
    ViewPitch = 0;
    TrainCoupled = 1;
    RailJointsOn = 0;
    RailLength = 50;
  }
  void TearDown() override {
    ResetCabTables();
    ResetRunningGear();
    ResetResourceLists();
  }

  // Event rows 1..rows, all inactive (the rows the sound logic reads are 47, 52, 53 and 54).
  static void AddEventRows(int rows = 76) {
    for (int i = 1; i <= rows; ++i) AddTriggerEvent("row" + std::to_string(i), 0, 0);
  }
  static void SetEvent(int row, std::int16_t active) { TriggerEvents[static_cast<std::size_t>(row)].Active = active; }

  // Speed in km/h, with the magnitude in m/s that goes with it.
  static void SetSpeedKmh(double kmh) {
    SpeedKmh = kmh;
    TrainSpeedAbs = kmh / 3.6;
  }

  ScopedFakeSoundSink sink_;
};

}  // namespace orvtest
