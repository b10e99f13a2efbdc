#pragma once
// The VL80T loaded through its real Load with the recording engine, in the built program's folder
// (dist/), where the build generated its circuit description and pin file: every table starts
// empty, the main program's elements 100 and 999 come first, and the locomotive number is the
// test's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/vl80t/vl80t.h"
#include "tests/locos/shared/recorded_load_fixture.h"
#include "tests/locos/vl80t/vl80t_service.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace vl80ttest {

class Vl80t : public orvtest::RecordedLoadTest {
 protected:
  void SetUp() override {
    EnterFolder(orvtest::DistDir());
    ResetUnitWorld();
    HandOutHandles();
  }
  void TearDown() override {
    ResetUnitWorld();
    LeaveFolder();
  }

  // A fresh load of the locomotive with this number (none: the setting is missing).
  void Load(const std::string& locNum = "001", bool present = true) {
    ResetUnitWorld();
    SetLocNum(locNum, present);
    RegisterMainProgramElements();
    Vl80tLoad();
  }
};

}  // namespace vl80ttest
