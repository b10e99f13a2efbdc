// The ED9M's load and free, its description for the multiple unit's procedures, and its row of
// the unit table.
#include "sim/core/Train_Phisic.h"
#include "sim/core/loco_units.h"
#include "sim/locos/ed9m/ed9m.h"

const EmuUnit& Ed9mUnit() {
  static const EmuUnit kUnit{.Series = "ed9m",
                             .MotorCode = Ed9mTypeCode,
                             .AlternatingCurrent = true,
                             .Ed4mCab = false,
                             .ControllerTop = 2,
                             .RampCap = {0.0f, 1.0f, 23.0f, 0.0f, 0.0f, 0.0f},
                             .MotorForce = &CalcEd9mMotorForce,
                             .SupplyKind = 25,
                             .CompressorOn = Ed9mCompressorOn,
                             .Controller = Ed9mController,
                             .MainSwitch = Ed9mMainSwitch,
                             .PantographUp = Ed9mPantographUp,
                             .InstrumentLight = Ed9mInstrumentLight,
                             .LineVoltage = Ed9mLineVoltage,
                             .MotorCars = Ed9mMotorCars};
  return kUnit;
}

void Ed9mBuildPneumatics() {
  EmuBuildPneumatics();
}

void Ed9mLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Ed9mResetVariables();
  EmuLoad(Ed9mUnit());
}

void Ed9mFree() {}

void Ed9mResetVariables() {
  Ed9mCompressorOn = 0;
  Ed9mController = 0;
  Ed9mMainSwitch = 0;
  Ed9mPantographUp = 0;
  Ed9mInstrumentLight = 0;
  Ed9mLineVoltage = 0.0;
  Ed9mMotorCars = 0;
}

namespace {

const LocoUnitRegistrar kEd9mUnit{{
    .TypeCode = Ed9mTypeCode,
    .Load = &Ed9mLoad,
    .Free = &Ed9mFree,
    .HandleInput = &Ed9mHandleInput,
    .StepEverySecond = &Ed9mStepEverySecond,
    .StepEquipment = &Ed9mStepEquipment,
    .StepPneumatics = &Ed9mStepPneumatics,
    .StepOutputs = &Ed9mStepOutputs,
    .DrawCars = &Ed9mDrawCars,
    .DrawCab = &Ed9mDrawCab,
    .DrawOverlay = &Ed9mDrawOverlay,
}};

}  // namespace
