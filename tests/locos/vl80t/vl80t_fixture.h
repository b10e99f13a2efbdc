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
#include "tests/locos/vl80t/vl80t_service.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace vl80ttest {

class Vl80t : public ::testing::Test {
 public:
  orvtest::FakeSoundSink& Sound() { return *sound_; }

 protected:
  void SetUp() override {
    cwd_ = std::make_unique<orvtest::ScopedCwd>(orvtest::DistDir());
    ResetUnitWorld();
    engine_.SetResult("LoadModel", TModelHandle{101});
    engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", TModelHandle{++nextModel_}); });
    engine_.SetResult("LoadTextureFromFile", TTextureHandle{201});
    engine_.OnCall("LoadTextureFromFile",
                   [this] { engine_.SetResult("LoadTextureFromFile", TTextureHandle{++nextTexture_}); });
    engine_.SetResult("LoadTGATexture", std::uint8_t{1});
    engine_.OnCall("LoadTGATexture",
                   [this](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = ++nextTga_; });
  }
  void TearDown() override {
    ResetUnitWorld();
    cwd_.reset();
  }

  // A fresh load of the locomotive with this number (none: the setting is missing).
  void Load(const std::string& locNum = "001", bool present = true) {
    ResetUnitWorld();
    SetLocNum(locNum, present);
    RegisterMainProgramElements();
    Vl80tLoad();
  }

  static TAirVolume& Air(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  static bool Declared(std::uint32_t id) { return ElementIndexOf(id) != 0; }

  std::unique_ptr<orvtest::ScopedCwd> cwd_;
  orvtest::ScopedFakeSoundSink sound_;
  orvtest::FakeEngine engine_;
  TModelHandle nextModel_ = 101;
  TTextureHandle nextTexture_ = 201;
  TTextureHandle nextTga_ = 900;  // TGA pictures count apart
};

}  // namespace vl80ttest
