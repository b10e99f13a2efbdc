#pragma once
// The 2TE10U loaded through its real Load with the recording engine, in the built program's folder
// (dist/), where the build generated both sections' circuit descriptions: every table starts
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
#include "sim/locos/te10u/te10u.h"
#include "sim/main/receiver_link.h"
#include "tests/locos/shared/recorded_load_fixture.h"
#include "tests/locos/shared/unit_service.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace te10utest {

inline std::filesystem::path DistFolder() {
  const char* dist = std::getenv("ORV_DIST");
  return dist ? std::filesystem::path(dist) : std::filesystem::path("../dist");
}

inline void SetLocNum(const std::string& value) {
  orvtest::SetLocNumSetting(value);
}

// Every global the load reads or fills, as a fresh process has it.
inline void ResetUnitWorld() {
  orvtest::ResetUnitTables();
  Professional = false;
  WeakComputer = false;
  NoAir = 0;
  AmbientTemperature = 0;
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  CabLightX = CabLightY = CabLightZ = 0;
  LocoBrakeForceFactor = 0;
  PlanCabZone1 = {};
  PlanCabZone2 = {};
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
  Te10uResetVariables();
}

// Whether the fake window list holds the receiver's window.
inline bool ReceiverWindowShown = false;

class Te10u : public orvtest::RecordedLoadTest {
 protected:
  void SetUp() override {
    EnterFolder(DistFolder());
    ResetUnitWorld();
    ReceiverWindowShown = false;
    ReceiverPlatform.FindReceiverWindow = [] { return ReceiverWindowShown; };
    HandOutHandles();
  }
  void TearDown() override {
    ResetUnitWorld();
    ReceiverPlatform = SystemReceiverPlatform();
    LeaveFolder();
  }

  // A fresh load of the locomotive with this number.
  void Load(const std::string& locNum = "001") {
    ResetUnitWorld();
    SetLocNum(locNum);
    orvtest::RegisterMainProgramElements();
    Te10uLoad();
  }
};

}  // namespace te10utest
