#pragma once
// Common ground of the air-brake tests: fresh tables and shared values before every test, a fake
// sound sink in place of OpenAL, and small builders of volumes and wagon groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "tests/sound/fake_sound_sink.h"

namespace orvtest {

inline TAirVolume Volume(float size, float pressure) {
  TAirVolume v{};
  v.Volume = size;
  v.Pressure = pressure;
  return v;
}

// A wagon group of n cars sized as the start-up builds it, charged to `charge`.
inline TWagon MakeGroup(int n, bool freight, float charge, bool severalGroups) {
  TWagon g{};
  const float k = static_cast<float>(n);
  g.BrakePipe = Volume((freight ? 5.0f : 10.0f) * k, charge);
  g.AuxReservoir = Volume(78 * k, charge);
  g.DischargeChamber = Volume(k, 0);
  g.AccelerationChamber = Volume(0.5f * k, charge);
  g.EptChamber = Volume(1.5f * k, 0);
  g.BrakeCylinder = Volume(23 * k, 0);
  const float chambers = severalGroups ? charge * 0.97f : charge;
  g.WorkingChamber = Volume(6 * k, chambers);
  g.ReferenceChamber = Volume(6 * k, chambers);
  g.DistributorState = freight ? 0 : 2;
  g.CylinderControl = 1;
  g.CarCount = static_cast<std::uint8_t>(n);
  g.CarCountRoot = std::sqrt(k);
  return g;
}

class AirTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    ResetPneumatics();
    ResetRunningGear();
    ResetCabTables();
    ResetResourceLists();
    Freight = 0;
    TMdensity = 0;
    ChargingPressure = 5.0f;
    WagonsAmount = 0;
    TrainCoupled = 1;
    CurrentPage = 0;
    KeyRepeatDelay = 0;
  }

  // Event rows 1..76, all inactive.
  static void AddEventRows() {
    for (int i = 1; i <= 76; ++i) AddTriggerEvent("row" + std::to_string(i), 0, 0);
  }
  static void SetEvent(int row, std::int16_t active) { TriggerEvents[static_cast<std::size_t>(row)].Active = active; }

  // Puts groups into the train: Wagons[1..n] and WagonCount.
  static void SetGroups(std::initializer_list<TWagon> groups) {
    Wagons.Resize(1);
    for (const TWagon& g : groups) Wagons.Append() = g;
    WagonCount = static_cast<std::int8_t>(groups.size());
  }

  ScopedFakeSoundSink sink_;
};

}  // namespace orvtest
