#pragma once
// The ChS4 loaded through its real Load, as the init callback runs it: the supply and the return
// node first, then the unit; the circuit files come from the distribution. The engine is the
// recording fake, but textures are handed out by the fixture (handles counting up from 1, each
// with the size chs4_panels.h gives its picture family, 64 x 64 for the others), so the panel
// input finds what lies under the pointer. The load's draws repeat (RepeatableDraws); the generator
// can be replaced by a stub that logs every draw ("20", "2", ...) and reseed ("R").
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4/chs4_panels.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/repeatable_draws.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs4 {

struct Chs4Textures {
  std::vector<std::string> Names;  // every LoadTextureFromFile, in order
  std::map<std::uint32_t, std::pair<int, int>> Sizes;
  std::uint32_t Next = 1;
};
Chs4Textures& Textures();

// The picture size chs4_panels.h gives a file name (64 x 64 for names it does not list).
std::pair<int, int> PictureSizeOf(const std::string& fileName);

class Chs4LoadTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The load as the init runs it, from the distribution's folder.
  void Load();
  // A generator stub: every Random(n) answers draw(n); every draw and reseed is logged.
  void StubRandom(std::function<int(int)> draw);
  std::string DrawLog() const;

  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TAirVolume& Volume(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
  static TBreaker& Breaker(std::uint32_t id) { return Breakers[static_cast<std::size_t>(BreakerIndex[id])]; }
  static TPanelSwitch& Switch(std::int32_t id, std::uint8_t page = 0);
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }

  orvtest::FakeSoundSink sound_;
  orvtest::FakeEngine engine_;
  std::vector<std::string> draws_;
  std::uint32_t nextModel_ = 1;
};

// Every global the load fills, as a fresh process has it.
void ResetChs4World();

}  // namespace orvtest::chs4
