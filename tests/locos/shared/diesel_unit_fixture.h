#pragma once
// What the tests of the diesel units (M62, TEP70) share: a unit loaded through its real Load with
// the recording engine and a recording sound sink. Every table starts empty, unit model n loads as
// handle 100 + n and unit texture n as 200 + n, language entry n reads "E<n>", and the locomotive
// number is "001". Each unit's fixture names its own procedures.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "sim/core/LPTIO.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/held_keys.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"

namespace dieseltest {

using orvtest::HeldKeys;
using orvtest::KeyHeld;

// Every global the unit reads, as a fresh process has it; `resetVariables` the unit's own.
inline void ResetUnitWorld(void (*resetVariables)()) {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetSafetyDevices();
  ResetCabState();
  ResetWidgets();
  ResetSoundState();
  ResetSmokeAndWiper();
  Handbrakes = {};
  HandbrakeIndex = {};
  HandbrakeCount = 0;
  resetVariables();
  KlubInstalled = 0;
  EptPower = 0;
  ReleaseKeyHeld = 0;
  MouseOverControl = 0;
  VigilanceButton1 = 0;
  VigilanceButton2 = 0;
  Professional = false;
  WeakComputer = false;
  PanelScanEnabled = 0;
  SchemeSettled.store(1);
  KeyRepeatDelay = 0;
  CabSignalCode = 1;
  SpeedKmh = 0;
  TicksPerSecond = 40;
  IndependentValvePosition = 4.0f;
  BrakeValvePosition = 1;
  BrakeValveCode = ValveTrain;
  HeadlightSwitch = 0;
  HeadlightBrightness = 0;
  FogDistance = 4500;
  CameraMode = 0;
  CabViewX = 0;
  CurrentPage = 0;
  FrameScale = 100.0f;
  MirrorTexture = 0;
  WhistleOn = 0;
  HornOn = 0;
  IsNight = 0;
  ChargingPressure = 5.0f;
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  for (auto& input : PanelInputs)
    for (auto& v : input) v = 0;
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}};
  SettingsItemCount = 1;
  for (int i = 1; i <= LangTextMax; ++i) LangText[static_cast<std::size_t>(i)] = "E" + std::to_string(i);
}

// One tick of the input as the program runs it: the repeat delay counts down first.
inline void InputTick(void (*handleInput)()) {
  if (KeyRepeatDelay > 0) --KeyRepeatDelay;
  handleInput();
}

// Holds the keys for the given ticks of the input, then lets go.
inline void Hold(std::initializer_list<int> keys, int ticks, void (*handleInput)()) {
  HeldKeys() = keys;
  for (int i = 0; i < ticks; ++i) InputTick(handleInput);
  HeldKeys().clear();
}

// The controller's notch.
inline float Notch() {
  return LocoSections[1].ControllerPosition;
}

class UnitTest : public ::testing::Test {
 protected:
  UnitTest(void (*resetVariables)(), void (*load)()) : resetVariables_(resetVariables), load_(load) {}

  void SetUp() override {
    InstallSoundSink(&sound_);
    ResetUnitWorld(resetVariables_);
    HeldKeys().clear();
    engine_.SetResult("LoadModel", TModelHandle{101});
    engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", TModelHandle{++nextModel_}); });
    engine_.SetResult("LoadTGATexture", std::uint8_t{1});
    engine_.OnCall("LoadTGATexture",
                   [this](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = ++nextTexture_; });
    Vx.IsKeyPressed = &KeyHeld;
    if (LoadOnSetUp()) load_();
  }
  void TearDown() override {
    InstallSoundSink(nullptr);
    ResetUnitWorld(resetVariables_);
  }
  virtual bool LoadOnSetUp() const { return true; }

  static void SetControl(std::uint32_t id, std::int8_t position) {
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = position;
  }
  static TAirVolume& Air(std::int32_t id) { return AirVolumeById(id); }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }

  // Cock 2 starts open in about one run of 20 and each handbrake applied in about one of 3 (over
  // 600 loads); the ready state clears both and leaves the diesel to the driver.
  void CheckAsFoundDrawsAndTheReadyState(void (*makeReady)(), float (*level)()) {
    int ventOpen = 0, applied = 0;
    constexpr int kRuns = 600;
    for (int run = 0; run < kRuns; ++run) {
      ResetUnitWorld(resetVariables_);
      load_();
      ventOpen += Cock(2).Open;
      applied += Handbrakes[1].Applied + Handbrakes[2].Applied;
      makeReady();
      ASSERT_EQ(Cock(2).Open, 0);
      ASSERT_EQ(Handbrakes[1].Applied, 0);
      ASSERT_EQ(Handbrakes[2].Applied, 0);
      ASSERT_EQ(level(), 0.0f) << "the driver starts the diesel";
    }
    EXPECT_GT(ventOpen, 8);
    EXPECT_LT(ventOpen, 60);
    EXPECT_GT(applied, 2 * kRuns / 3 - 110);
    EXPECT_LT(applied, 2 * kRuns / 3 + 110);
  }

  // The order of the air step, one pass each. With the handle at release and the locomotive's
  // cylinder standing at the automatic brake's demand, the valve aims at that demand before the
  // release vents it, so the cylinder stays. With every cock shut but the end cock and no train,
  // the brake-pipe gauge shows the pipe after the train's pipe step vented it (the distributor
  // may draw on the pipe after that), and the bogies' volumes take the cylinder the valve filled
  // in the same pass.
  static void CheckAirStepOrder(void (*stepPneumatics)()) {
    TWagon& brake = LocoSections[1].Brake;
    Air(8).Pressure = 9.0f;
    IndependentValvePosition = -1.0f;
    brake.BrakeCylinder.Pressure = 2.0f;
    Air(17).Pressure = 2.0f;
    stepPneumatics();
    ASSERT_LT(brake.BrakeCylinder.Pressure, 2.0f);
    EXPECT_EQ(Air(17).Pressure, 2.0f) << "the valve aimed at the demand before the release vented it";

    for (int i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
    Cock(static_cast<std::uint32_t>(EndCockId)).Open = 1;
    WagonsAmount = 0;
    brake.BrakePipe.Pressure = 5.0f;
    brake.BrakeCylinder.Pressure = 0.0f;
    for (std::int32_t id : {2, 17, 91, 92}) Air(id).Pressure = 0.0f;
    IndependentValvePosition = 3.8f;
    stepPneumatics();
    ASSERT_LT(brake.BrakePipe.Pressure, 5.0f);
    EXPECT_LT(Air(2).Pressure, 5.0f) << "the gauge shows the pipe the train's pipe step vented";
    EXPECT_GE(Air(2).Pressure, brake.BrakePipe.Pressure);
    ASSERT_GT(Air(17).Pressure, 0.0f);
    EXPECT_EQ(Air(91).Pressure, Air(17).Pressure);
    EXPECT_EQ(Air(92).Pressure, Air(17).Pressure);
  }

  orvtest::FakeSoundSink sound_;
  orvtest::FakeEngine engine_;
  TModelHandle nextModel_ = 101;
  TTextureHandle nextTexture_ = 200;

 private:
  void (*resetVariables_)();
  void (*load_)();
};

}  // namespace dieseltest
