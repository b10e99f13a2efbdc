#pragma once
// The safety device with its 20 keys registered as the start-up registers them, in a still train,
// with the clock away from a tenth second and the fake engine bound.
#include <gtest/gtest.h>

#include <string>

#include "common/cp1251.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/klub_keypad.h"
#include "sim/core/sim_state.h"
#include "sim/world/signals.h"
#include "tests/support/fake_engine.h"

namespace klubtest {

inline std::string Cp(const char* utf8) {
  return orv::Utf8ToCp1251(utf8);
}

class KlubFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    ResetKlubKeypadState();
    ResetSafetyDevices();
    ResetCabTables();
    for (int key = 1; key <= 20; ++key) AddKlubButton(1, 0, 0, 25, 25);
    Wheelsets[1] = TWheelset{};
    SpeedKmh = 0;
    Hour = 12;
    Minute = 0;
    ClockSecond = 1;
    SimClock = 0;
    VigilanceButton1 = VigilanceButton2 = 0;
    NextTargetText.clear();
    NextSignalTitle.clear();
    NextSignalDistance = 0;
  }

  // Presses and releases a key, then runs one keypad pass.
  static void Press(int key) {
    KlubButtons[static_cast<std::size_t>(key)].Pressed = 1;
    ProcessKlubKeypad();
  }
  static void Type(const std::string& digits) {
    for (char c : digits) Press(KlubKeyDigit0 + (c - '0'));
  }
  static void Enter(const std::string& digits = "") {
    Type(digits);
    Press(KlubKeyEnter);
  }
  static void Command(const std::string& command) {
    Press(KlubKeyCommand);
    Enter(command);
  }

  orvtest::FakeEngine engine_;
};

}  // namespace klubtest
