/*
 * Keeps the simulator's global state from leaking between tests: ResetWorld runs before the load
 * and again at teardown. SetUp loads the unit's tables, makes the unit ready, then points the
 * engine's key, button and pointer calls at the held values, which a test can change between
 * steps. The accessors return references into the global tables, so a case sets its inputs and
 * reads its results in the places the unit's code uses.
 */
#pragma once
// The ChS4T loaded through its real Load from the distribution's folder and made ready, with the
// recording fake engine and sound sink and keys, button and pointer of the test's own: the
// fixture of the tests that call the unit's steps, input and drawing one at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/random.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4t/chs4t.h"
#include "tests/locos/chs4t/chs4t_service.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace chs4ttest {

inline std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}
inline bool& LeftHeld() {
  static bool held = false;
  return held;
}
inline TScreenPoint& MousePoint() {
  static TScreenPoint p{};
  return p;
}

inline void ResetWorld() {
  ResetUnitTables();
  ResetSoundState();
  ResetSmokeAndWiper();
  Jumpers = {};
  JumperCount = 0;
  WeakComputer = false;
  NoAir = 0;
  Professional = 0;
  SchemeSettled.store(1);
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  SetLocNum("001");
  // A stub may capture a test's locals by reference, as the once-a-second test does, so it must
  // not outlive that test.
  SetRandomStub({});
  Chs4tResetLogicVariables();
  HeldKeys().clear();
  LeftHeld() = false;
  MousePoint() = {};
  CurrentPage = 0;
  ControlRepeatDelay = 0;
  MouseOverControl = 0;
  SpeedKmh = 0;
  ElectricalLoad = 0;
  LineVoltageFactor = 1.0f;
  CatenaryVoltage = 0;
}

class Chs4tLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSoundSink(&sound_);
    ResetWorld();
    {
      // The inner block ends the change of working directory once the load is done.
      orvtest::ScopedCwd cwd(orvtest::DistDir());
      RegisterMainProgramElements();
      Chs4tLoad();
    }
    Chs4tMakeReady();
    Vx.IsKeyPressed = [](std::int32_t vk) -> std::uint8_t { return HeldKeys().count(vk) ? 1 : 0; };
    Vx.IsLeftMouseButtonPressed = []() -> std::uint8_t { return LeftHeld() ? 1 : 0; };
    Vx.GetMousePos = []() -> TScreenPoint { return MousePoint(); };
  }
  void TearDown() override {
    ResetWorld();
    InstallSoundSink(nullptr);
  }
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  static TAirVolume& Volume(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static float& P() { return LocoSections[1].ControllerPosition; }
  // Setting both positions alike leaves no arrival to announce; a case that wants the puff at 20
  // sets the sound position back to 15 afterwards.
  static void Drum(int position) {
    Chs4tDrumPosition = position;
    Chs4tDrumSoundPosition = position;
  }

  orvtest::FakeSoundSink sound_;
  orvtest::FakeEngine engine_;
};

}  // namespace chs4ttest
