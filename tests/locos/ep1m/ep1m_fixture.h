#pragma once
// The EP1M loaded through its real Load, with every random draw of the load answered 0 and a
// render target the engine makes; the line is live at 25 kV: see the shared fixture.
#include "sim/locos/ep1m/ep1m.h"
#include "tests/locos/shared/electric_unit_fixture.h"

namespace ep1mtest {

using electrictest::HeldKeys;
using electrictest::KeyHeld;

inline void ResetUnitWorld() {
  electrictest::ResetUnitWorld(&Ep1mResetVariables);
  CatenaryVoltage = 25.0;
  LineVoltageVolts = 25000;
}

// The load with every draw of the random generator answered by `draw`.
inline void LoadWithDraw(std::int32_t draw) {
  SetRandomStub({[draw](std::int32_t) { return draw; }, {}});
  Ep1mLoad();
  SetRandomStub({{}, {}});
}
inline void LoadAsFound() {
  LoadWithDraw(1);  // the vent cock open, the handbrake released
}

class Ep1m : public electrictest::UnitTest<&Ep1mResetVariables, &LoadAsFound, &Ep1mHandleInput, &Ep1mStepEquipment> {
 protected:
  Ep1m() { engine_.SetResult("CreateTextureToRenderIn", TTextureHandle{77}); }
  void SetUp() override {
    electrictest::UnitTest<&Ep1mResetVariables, &LoadAsFound, &Ep1mHandleInput, &Ep1mStepEquipment>::SetUp();
    CatenaryVoltage = 25.0;
    LineVoltageVolts = 25000;
  }
  // Every switch traction needs on, both pantographs up, the main switch closed, forward.
  static void Powered() {
    for (std::uint32_t id :
         {Ep1mTractionSwitchId, Ep1mAuxMachines1Id, Ep1mAuxMachines2Id, Ep1mAuxMachines3Id, Ep1mDisplayPowerId,
          Ep1mSafetySwitchId, Ep1mPantograph1Id, Ep1mPantograph2Id, Ep1mMainSwitchControlId, Ep1mCompressorSwitchId})
      SetControl(id, 1);
    LocoSections[1].PantographSymbols[0].Raised = LocoSections[1].PantographSymbols[1].Raised = 1.0;
    Ep1mMainSwitch = 1;
    Ep1mReverser = 1;
    LocoSections[1].LineVoltage = 25.0f;
  }
  static TWheelset& W(int k) { return Wheelsets[static_cast<std::size_t>(k)]; }
};

}  // namespace ep1mtest
