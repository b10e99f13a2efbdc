/*
 * Puts the process-wide simulation tables into a known state around each test and runs the real
 * load against the recording fakes. SetUp and TearDown share one reset, so nothing registered by
 * one test reaches the next. A test may install its own generator after SetUp, then calls Load and
 * reads the tables and the draw log.
 */
#include "tests/locos/chs8/chs8_load_fixture.h"

#include "sim/core/cab_state.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs8 {

void ResetChs8World() {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetCabState();
  ResetSoundState();
  ResetSmokeAndWiper();
  Professional = false;
  WeakComputer = false;
  NoAir = 0;
  CurrentPage = 0;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  LocoBrakeForceFactor = 0;
  PlanCabZone1 = PlanCabZone2 = {};
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  ResetChs8State();
  // Entry 0 is a blank placeholder: items count from 1, so a count of 1 means LocNum alone.
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}};
  SettingsItemCount = 1;
  // The reset also drops the generator stub, so a test needing both resets first and calls
  // StubRandom after.
  SetRandomStub({});
}

void Chs8LoadTest::SetUp() {
  InstallSoundSink(&sound_);
  ResetChs8World();
  engine_.SetResult("LoadTextureFromFile", TTextureHandle{7});
  engine_.SetResult("LoadModel", TModelHandle{3});
}

void Chs8LoadTest::TearDown() {
  SetRandomStub({});
  ResetChs8World();
  InstallSoundSink(nullptr);
}

void Chs8LoadTest::Load() {
  ScopedCwd cwd(DistDir());
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs8Load();
}

void Chs8LoadTest::StubRandom(std::function<int(int)> draw) {
  draws_.clear();
  // The stub holds this, so TearDown must remove it before the fixture is destroyed.
  SetRandomStub({[this, draw](std::int32_t n) {
                   draws_.push_back(std::to_string(n));
                   return draw(n);
                 },
                 [this] { draws_.push_back("R"); }});
}

std::string Chs8LoadTest::DrawLog() const {
  std::string log;
  for (const std::string& d : draws_) log += (log.empty() ? "" : " ") + d;
  return log;
}

std::vector<TPanelSwitch*> Chs8LoadTest::Switches(std::uint32_t id) {
  std::vector<TPanelSwitch*> found;
  for (std::int32_t i = 1; i <= PanelSwitchCount; ++i)
    if (PanelSwitches[static_cast<std::size_t>(i)].Id == id)
      found.push_back(&PanelSwitches[static_cast<std::size_t>(i)]);
  return found;
}

}  // namespace orvtest::chs8
