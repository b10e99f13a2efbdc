#pragma once
// The ChS8 loaded through its real Load, as the init callback runs it: the supply and the return
// node first, then the unit; the circuit files come from the distribution, the engine is the
// recording fake. The generator can be replaced by a stub that logs every draw ("20", "2", ...)
// and reseed ("R").
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"

namespace orvtest::chs8 {

// Every global the load fills, as a fresh process has it.
void ResetChs8World();

class Chs8LoadTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Load();
  // A generator stub: every Random(n) answers draw(n); every draw and reseed is logged.
  void StubRandom(std::function<int(int)> draw);
  std::string DrawLog() const;

  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TAirVolume& Volume(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  // Every registered panel switch with this id, in registration order.
  static std::vector<TPanelSwitch*> Switches(std::uint32_t id);

  orvtest::FakeSoundSink sound_;
  orvtest::FakeEngine engine_;
  std::vector<std::string> draws_;
};

}  // namespace orvtest::chs8
