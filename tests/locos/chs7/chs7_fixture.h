#pragma once
// The ChS7 loaded through its real Load (the wiper model it loads first answers 101, its own models the
// handles after it): see the shared fixture.
#include "sim/locos/chs7/chs7.h"
#include "tests/locos/shared/electric_unit_fixture.h"

namespace chs7test {

using electrictest::HeldKeys;
using electrictest::KeyHeld;

// Every global the unit reads, as a fresh process has it.
inline void ResetUnitWorld() {
  electrictest::ResetUnitWorld(&Chs7ResetVariables);
}

class Chs7 : public electrictest::UnitTest<&Chs7ResetVariables, &Chs7Load, &Chs7HandleInput, &Chs7StepEquipment> {
 protected:
  // Both pantographs up and their needles raised, the breaker closed: a powered locomotive.
  static void Powered() {
    Chs7PantoSwitch1 = 1;
    Chs7PantoSwitch2 = 1;
    Chs7PantoTarget1 = Chs7PantoTarget2 = 1.0f;
    Gauge(10).Needle = Gauge(11).Needle = 1.0;
    Chs7BreakerClosed = Chs7BreakerClosed2 = 1;
    Chs7BreakerSwitch = 1;
    SetControl(Chs7EpkKeyId, 1);
    Bogies[1].Direction = 1;
  }
};

}  // namespace chs7test
