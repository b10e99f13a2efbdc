#pragma once
// The VL82M loaded through its real Load with the recording engine, in the built program's folder
// (dist/), where the build generated its circuit description and pin file: every table starts
// empty, the main program's elements 100 and 999 come first, and the locomotive number is the
// test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/vl82/vl82.h"
#include "tests/locos/shared/recorded_load_fixture.h"
#include "tests/locos/shared/unit_service.h"
#include "tests/locos/vl82/vl82_service.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace vl82test {

// The built program's folder: the description and pins are generated there.
inline std::filesystem::path DistFolder() {
  const char* dist = std::getenv("ORV_DIST");
  return dist ? std::filesystem::path(dist) : std::filesystem::path("../dist");
}

// Every global the load and the air step read, as a fresh process has it.
inline void ResetUnitWorld() {
  orvtest::ResetUnitTables();
  EptEquipped = 0;
  EptCommand = 0;
  EptPower = 0;
  ReleaseKeyHeld = 0;
  Professional = false;
  WeakComputer = false;
  NoAir = 0;
  IndependentValvePosition = 4.0f;
  BrakeValvePosition = 1;
  BrakeValveCode = ValveTrain;
  ChargingPressure = 5.0f;
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  AcVoltmeter = DcVoltmeter = 0;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  LocoBrakeForceFactor = 0;
  PlanCabZone1 = {};
  PlanCabZone2 = {};
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
}

class Vl82 : public orvtest::RecordedLoadTest {
 protected:
  void SetUp() override {
    EnterFolder(DistFolder());
    ResetUnitWorld();
    HandOutHandles();
  }
  void TearDown() override {
    ResetUnitWorld();
    LeaveFolder();
  }

  // A fresh load of the locomotive with this number.
  void Load(const std::string& locNum = "001") {
    ResetUnitWorld();
    SetLocNum(locNum);
    RegisterMainProgramElements();
    Vl82Load();
  }
};

}  // namespace vl82test
