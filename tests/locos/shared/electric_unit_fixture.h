#pragma once
// What the tests of the electric units without authored circuits (ChS7, ChS2K, VL11M) share: a unit
// loaded through its real Load with the recording engine and a recording sound sink. Every table
// starts empty, the first model loaded answers 101 and every later one the next handle, texture n
// answers 200 + n, language entry n reads "E<n>", and the locomotive number is "001". The line is
// live at 3.3 kV under a green signal with the KLUB installed. Each unit's fixture names its own
// procedures as the template's arguments.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>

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
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/shared/held_keys.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"

namespace electrictest {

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
  Professional = false;
  WeakComputer = false;
  KlubInstalled = 1;
  SchemeSettled.store(1);
  KeyRepeatDelay = 0;
  ControlRepeatDelay = 0;
  MouseOverControl = 0;
  CabSignalCode = 3;
  CabSignalLamp = 0;
  SpeedKmh = 0;
  CatenaryVoltage = 3.3;
  LineVoltageVolts = 3300;
  TicksPerSecond = 40;
  IndependentValvePosition = 0.0f;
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
  EptPower = 0;
  EptCommand = 0;
  EptLineCurrent = 0;
  BatteryCurrent = 0;
  SceneLightsOff = 0;
  ChargerRunning = 0;
  ChargingPressure = 5.0f;
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}};
  SettingsItemCount = 1;
  for (int i = 1; i <= LangTextMax; ++i) LangText[static_cast<std::size_t>(i)] = "E" + std::to_string(i);
}

// One tick of the input as the program runs it: the repeat delays count down first.
inline void InputTick(void (*handleInput)()) {
  if (KeyRepeatDelay > 0) --KeyRepeatDelay;
  if (ControlRepeatDelay > 0) --ControlRepeatDelay;
  handleInput();
}

template <void (*ResetVariables)(), void (*Load)(), void (*HandleInput)(), void (*StepEquipment)()>
class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSoundSink(&sound_);
    ResetUnitWorld(ResetVariables);
    HeldKeys().clear();
    engine_.SetResult("LoadModel", TModelHandle{101});
    engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", TModelHandle{++nextModel_}); });
    engine_.SetResult("LoadTGATexture", std::uint8_t{1});
    engine_.OnCall("LoadTGATexture",
                   [this](const orvtest::EngineCall& c) { *c.Value<TTextureHandle*>(1) = ++nextTexture_; });
    Vx.IsKeyPressed = &KeyHeld;
    if (LoadOnSetUp()) Load();
  }
  void TearDown() override {
    InstallSoundSink(nullptr);
    ResetUnitWorld(ResetVariables);
  }
  virtual bool LoadOnSetUp() const { return true; }

  static void SetControl(std::uint32_t id, std::int8_t position) {
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = position;
  }
  static TAirVolume& Air(std::int32_t id) { return AirVolumeById(id); }
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TGauge& Gauge(int n) { return Gauges[static_cast<std::size_t>(n)]; }
  static float& P() { return LocoSections[1].ControllerPosition; }

  static void Hold(std::initializer_list<int> keys) {
    for (int k : keys) HeldKeys().insert(k);
  }
  static void Release() { HeldKeys().clear(); }
  // n ticks of the input with the keys held.
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) InputTick(HandleInput);
  }
  static void Equipment(int n = 1) {
    for (int i = 0; i < n; ++i) StepEquipment();
  }

  orvtest::FakeSoundSink sound_;
  orvtest::FakeEngine engine_;
  TModelHandle nextModel_ = 101;  // the first load answers 101
  TTextureHandle nextTexture_ = 200;
};

}  // namespace electrictest
