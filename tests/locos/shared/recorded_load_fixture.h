#pragma once
// What the fixtures of the units with generated circuits (VL80T, VL82M, 2TE10U) share: the test
// works in a folder of the built program, a recording sound sink takes the sounds, and the
// recording engine hands out handles as a real one does: the first model loaded answers 101 and
// every later one the next, pictures from files 201 on, TGA pictures 901 on. Each unit's fixture
// derives from it, resets its own world and loads its own unit.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace orvtest {

class RecordedLoadTest : public ::testing::Test {
 public:
  FakeSoundSink& Sound() { return *sound_; }

 protected:
  // The test works in `folder` until LeaveFolder.
  void EnterFolder(const std::filesystem::path& folder) { cwd_ = std::make_unique<ScopedCwd>(folder); }
  void LeaveFolder() { cwd_.reset(); }

  // Each load of a model or picture answers the next handle of its kind.
  void HandOutHandles() {
    engine_.SetResult("LoadModel", TModelHandle{101});
    engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", TModelHandle{++nextModel_}); });
    engine_.SetResult("LoadTextureFromFile", TTextureHandle{201});
    engine_.OnCall("LoadTextureFromFile",
                   [this] { engine_.SetResult("LoadTextureFromFile", TTextureHandle{++nextTexture_}); });
    engine_.SetResult("LoadTGATexture", std::uint8_t{1});
    engine_.OnCall("LoadTGATexture", [this](const EngineCall& c) { *c.Value<TTextureHandle*>(1) = ++nextTga_; });
  }

  static TAirVolume& Air(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  static bool Declared(std::uint32_t id) { return ElementIndexOf(id) != 0; }

  std::unique_ptr<ScopedCwd> cwd_;
  ScopedFakeSoundSink sound_;
  FakeEngine engine_;
  TModelHandle nextModel_ = 101;
  TTextureHandle nextTexture_ = 201;
  TTextureHandle nextTga_ = 900;  // TGA pictures count apart
};

}  // namespace orvtest
