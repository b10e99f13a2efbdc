#pragma once
// The M62 loaded through its real Load with the recording engine and a recording sound sink:
// every table starts empty, unit model n loads as handle 100 + n and unit texture n as 200 + n,
// language entry n reads "E<n>", and the locomotive number is "001".
#include "sim/locos/m62/m62.h"
#include "tests/locos/shared/diesel_unit_fixture.h"

namespace m62test {

using dieseltest::HeldKeys;
using dieseltest::KeyHeld;

// Every global the unit reads, as a fresh process has it.
inline void ResetUnitWorld() {
  dieseltest::ResetUnitWorld(&M62ResetVariables);
}

// One tick of the input as the program runs it: the repeat delay counts down first.
inline void InputTick() {
  dieseltest::InputTick(&M62HandleInput);
}

class M62 : public dieseltest::UnitTest {
 protected:
  M62() : UnitTest(&M62ResetVariables, &M62Load) {}

  static float Level() { return M62DieselLevel.load(); }

  // n passes of the equipment step.
  static void Equipment(int n) {
    for (int i = 0; i < n; ++i) M62StepEquipment();
  }
  // Primes the pump, presses the start button and runs the diesel up to 1.0.
  void StartDiesel() {
    SetControl(FuelPumpSwitchId, 1);
    Equipment(100);
    SetControl(DieselStartButtonId, 1);
    M62StepEverySecond();
    SetControl(DieselStartButtonId, 0);
    for (int i = 0; i < 3; ++i) M62StepEverySecond();
    ASSERT_EQ(Level(), 1.0f);
  }
};

}  // namespace m62test
