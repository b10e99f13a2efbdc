#pragma once
// The ChS2K loaded through its real Load, with every random draw of the load answered 0 and a render
// target the engine makes: see the shared fixture.
#include "sim/locos/chs2k/chs2k.h"
#include "tests/locos/shared/electric_unit_fixture.h"

namespace chs2ktest {

using electrictest::HeldKeys;
using electrictest::KeyHeld;

// Every global the unit reads, as a fresh process has it.
inline void ResetUnitWorld() {
  electrictest::ResetUnitWorld(&Chs2kResetVariables);
}

// The load with every draw of the random generator answered by `draw`.
inline void LoadWithDraw(std::int32_t draw) {
  SetRandomStub({[draw](std::int32_t) { return draw; }, {}});
  Chs2kLoad();
  SetRandomStub({{}, {}});
}
// The load as the fixture does it: every draw answered 0.
inline void LoadAsFound() {
  LoadWithDraw(0);
}

class Chs2k
    : public electrictest::UnitTest<&Chs2kResetVariables, &LoadAsFound, &Chs2kHandleInput, &Chs2kStepEquipment> {
 protected:
  Chs2k() { engine_.SetResult("CreateTextureToRenderIn", TTextureHandle{77}); }
  // Both pantographs up and their needles raised, the breaker closed: a powered locomotive.
  static void Powered() {
    Chs2kPantograph1Switch = 1;
    Chs2kPantograph2Switch = 1;
    Chs2kPantograph1Target = Chs2kPantograph2Target = 1.0f;
    Gauge(10).Needle = Gauge(11).Needle = 1.0;
    Chs2kMainBreakerOn = 1;
    Chs2kMainBreakerSwitch = 1;
    SetControl(Chs2kEpkKeyId, 1);
    Bogies[1].Direction = 1;
  }
};

}  // namespace chs2ktest
