#pragma once
// The 2ES5K loaded through its real Load with the recording engine, in the built program's folder
// (dist/), where the build generated its circuit description and pin file: every table starts
// empty, the main program's elements 100 and 999 come first, and the locomotive number, the
// safety-device variant and the weak-computer setting are the test's. The load's random start
// states (vent cock, handbrakes, breakers) repeat (RepeatableDraws); a test that wants other
// draws sets a stub of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/es5k/es5k.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/repeatable_draws.h"
#include "tests/support/tempdir.h"

namespace es5ktest {

inline void ResetUnitWorld() {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  Handbrakes = {};
  HandbrakeIndex = {};
  HandbrakeCount = 0;
  WeakComputer = false;
  KlubInstalled = 0;
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  PlanCabZone1 = {};
  PlanCabZone2 = {};
  Es5kDisplayTexture = 0;
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
}

class Es5k : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::make_unique<orvtest::ScopedCwd>(orvtest::DistDir());
    ResetUnitWorld();
    orvtest::RepeatableDraws();
    engine_.SetResult("LoadModel", TModelHandle{101});
    engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", TModelHandle{++nextModel_}); });
    engine_.SetResult("LoadTextureFromFile", TTextureHandle{201});
    engine_.OnCall("LoadTextureFromFile",
                   [this] { engine_.SetResult("LoadTextureFromFile", TTextureHandle{++nextTexture_}); });
    engine_.SetResult("LoadTGATexture", std::uint8_t{1});
    engine_.OnCall("LoadTGATexture",
                   [this](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = ++nextTga_; });
    engine_.SetResult("CreateTextureToRenderIn", TTextureHandle{777});
  }
  void TearDown() override {
    SetRandomStub({});
    ResetUnitWorld();
    cwd_.reset();
  }

  // A fresh load: the number, the safety-device variant (the KLUB unless Klub2) and the setting.
  void Load(const std::string& locNum = "001", bool klub = true, bool weak = false) {
    ResetUnitWorld();
    SettingsItems.push_back(TSettingsItem{"LocNum", locNum, StrToIntVal(locNum), 0.0});
    SettingsItemCount = 1;
    KlubInstalled = klub ? 1 : 0;
    WeakComputer = weak;
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Es5kLoad();
  }

  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  static bool Declared(std::uint32_t id) { return ElementIndexOf(id) != 0; }

  std::unique_ptr<orvtest::ScopedCwd> cwd_;
  orvtest::FakeEngine engine_;
  TModelHandle nextModel_ = 101;
  TTextureHandle nextTexture_ = 201;
  TTextureHandle nextTga_ = 900;
};

}  // namespace es5ktest
