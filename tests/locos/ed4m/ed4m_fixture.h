#pragma once
// The ED4M loaded through its real Load with five cars, two of them motor cars: see the shared
// multiple-unit fixture.
#include "sim/locos/ed4m/ed4m.h"
#include "tests/locos/ed4m/emu_fixture.h"

namespace ed4mtest {

using namespace emutest;

inline void ResetAll() {
  Ed4mResetVariables();
  ResetTrain();
}

inline void LoadFiveCars() {
  WagonsAmount = 5;
  WagonsWithCondition = 2;
  Ed4mLoad();
}

class Ed4m : public EmuTest<&ResetAll, &LoadFiveCars, &Ed4mHandleInput, &Ed4mStepEquipment> {
 protected:
  // Everything traction needs: EPK key, main switch, pantographs up under 3.3 kV, forward.
  static void Powered() {
    SetControl(EmuEpkKeyId, 1);
    Ed4mMainSwitch = 1;
    Ed4mPantographUp = 1;
    CatenaryVoltage = 3.3;
    Ed4mLineVoltage = 3.3;
    Bogies[1].Direction = 1;
  }
};

class Ed4mUnloaded : public Ed4m {
 protected:
  bool LoadOnSetUp() const override { return false; }
};

}  // namespace ed4mtest
