#pragma once
// The ChS4 loaded through its real Load (chs4_load_fixture.h), for tests of its logic procedures
// called one by one: the circuits are not propagated, so a test writes the element states the
// logic reads and reads the contacts it writes. Keys and the mouse are the test's own; language
// entry n reads "E<n>".
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/engine_binding.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/chs4/chs4_load_fixture.h"
#include "tests/locos/shared/chs4_family_keys.h"

namespace orvtest::chs4 {

struct Chs4Input {
  std::set<int> Keys;
  TScreenPoint Mouse{};
  bool Left = false;
};
inline Chs4Input& Input() {
  static Chs4Input input;
  return input;
}

class Chs4LogicTest : public Chs4LoadTest {
 protected:
  void SetUp() override {
    Chs4LoadTest::SetUp();
    ResetLogicWorld();
    Vx.IsKeyPressed = [](std::int32_t vk) -> std::uint8_t { return Input().Keys.count(vk) ? 1 : 0; };
    Vx.GetMousePos = [] { return Input().Mouse; };
    Vx.IsLeftMouseButtonPressed = [] { return static_cast<std::uint8_t>(Input().Left ? 1 : 0); };
    Load();
  }
  void TearDown() override {
    ResetLogicWorld();
    Chs4LoadTest::TearDown();
  }

  static void ResetLogicWorld() {
    Chs4ResetLogicVariables();
    Input() = {};
    ResetSafetyDevices();
    ResetWidgets();
    for (int i = 1; i <= LangTextMax; ++i) LangText[static_cast<std::size_t>(i)] = "E" + std::to_string(i);
    PanelScanEnabled = 0;
    for (auto& row : PanelInputs)
      for (auto& v : row) v = 0;
    MouseOverControl = 0;
    ControlRepeatDelay = 0;
    SpeedKmh = 0;
    CabSignalCode = 3;
    CabSignalLamp = 0;
    IndependentValvePosition = 0;
    BrakeValvePosition = 1;
    BrakeValveCode = ValveTrain;
    CatenaryVoltage = 27.5;
    LineVoltageFactor = 1.0f;
    TicksPerSecond = 40;
    ElectricalLoad = 0;
    HeadlightSwitch = 0;
    WhistleOn = HornOn = 0;
    SceneLightsOff = 0;
    ChargerRunning = 0;
    ReleaseKeyHeld = 0;
    EptCommand = 0;
    EptPower = 0;
    IsNight = 0;
    ImpactShock = 0;
    ImpactLatch = 0;
    ChargingPressure = 5.0f;
    CabLightIntensity = 0;
    CabLightX = CabLightY = CabLightZ = 0;
    CabLightColor = 0;
  }

  // One tick of the input as the program runs it: the key-repeat pauses count down first.
  static void InputTick() { orvtest::Chs4FamilyInputTick(&Chs4HandleInput); }
  static void Hold(std::set<int> keys, int ticks) {
    Input().Keys = std::move(keys);
    for (int i = 0; i < ticks; ++i) InputTick();
    Input().Keys.clear();
  }

  // Every key of the family's own input (tests/locos/shared/chs4_family_keys.h), on this fixture's
  // key source for the rest of the test.
  static void CheckFamilyKeyTable(void (*handleInput)()) {
    Vx.IsKeyPressed = &orvtest::KeyHeld;
    orvtest::CheckChs4FamilyKeyTable(orvtest::Chs4FamilyKeyRows(), handleInput);
  }

  static std::int8_t Position(std::uint32_t id) { return Control(id).Position; }
  static void Set(std::uint32_t id, int position) { Control(id).Position = static_cast<std::int8_t>(position); }
  static float Controller() { return LocoSections[1].ControllerPosition; }
  static void Energise(std::uint32_t id, int potential, int flow = 0) {
    E(id).Potential = static_cast<std::int8_t>(potential);
    E(id).Flow = static_cast<std::uint8_t>(flow);
  }
  static TThermalElement& Thermal(std::uint32_t id) {
    return ThermalElements[static_cast<std::size_t>(ThermalElementIndex[id])];
  }
};

}  // namespace orvtest::chs4
