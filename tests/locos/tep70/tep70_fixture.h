#pragma once
// The TEP70 loaded through its real Load with the recording engine and a recording sound sink:
// every table starts empty, unit model n loads as handle 100 + n and unit texture n as 200 + n,
// language entry n reads "E<n>", and the locomotive number is "001".
#include "sim/locos/tep70/tep70.h"
#include "tests/locos/shared/diesel_unit_fixture.h"

namespace tep70test {

using dieseltest::HeldKeys;
using dieseltest::KeyHeld;

// Every global the unit reads, as a fresh process has it.
inline void ResetUnitWorld() {
  dieseltest::ResetUnitWorld(&Tep70ResetVariables);
}

// One tick of the input as the program runs it: the repeat delay counts down first.
inline void InputTick() {
  dieseltest::InputTick(&Tep70HandleInput);
}

class Tep70 : public dieseltest::UnitTest {
 protected:
  Tep70() : UnitTest(&Tep70ResetVariables, &Tep70Load) {}

  static float Level() { return Tep70DieselLevel; }

  // n passes of the equipment step.
  static void Equipment(int n) {
    for (int i = 0; i < n; ++i) Tep70StepEquipment();
  }
  // Switch on, K pressed once, primed, started and run up to 1.0.
  void StartDiesel() {
    SetControl(FuelPumpSwitchId, 1);
    SetControl(DieselStartButtonId, 1);
    Equipment(1);
    SetControl(DieselStartButtonId, 0);
    Equipment(139);
    for (int i = 0; i < 4; ++i) Tep70StepEverySecond();
    ASSERT_EQ(Level(), 1.0f);
  }
};

}  // namespace tep70test
