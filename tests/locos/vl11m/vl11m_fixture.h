#pragma once
// The VL11M loaded through its real Load: see the shared fixture.
#include "sim/locos/vl11m/vl11m.h"
#include "tests/locos/shared/electric_unit_fixture.h"

namespace vl11mtest {

using electrictest::HeldKeys;
using electrictest::KeyHeld;

// Every global the unit reads, as a fresh process has it.
inline void ResetUnitWorld() {
  electrictest::ResetUnitWorld(&Vl11mResetVariables);
}

class Vl11m : public electrictest::UnitTest<&Vl11mResetVariables, &Vl11mLoad, &Vl11mHandleInput, &Vl11mStepEquipment> {
 protected:
  // Nothing of its own beyond the shared fixture.
};

}  // namespace vl11mtest
