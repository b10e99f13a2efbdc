// The ED4M's row of the unit table and its variant of the multiple unit (shared/emu_unit.h).
#include "sim/core/Train_Phisic.h"
#include "sim/core/loco_units.h"
#include "sim/locos/ed4m/ed4m.h"

const EmuUnit& Ed4mUnit() {
  static const EmuUnit kUnit{.Series = "ed4m",
                             .MotorCode = Ed4mTypeCode,
                             .AlternatingCurrent = false,
                             .Ed4mCab = true,
                             .ControllerTop = 5,
                             .RampCap = {0.0f, 0.8f, 8.8f, 10.8f, 15.8f, 17.8f},
                             .MotorForce = &CalcEd4mMotorForce,
                             .SupplyKind = 3,
                             .CompressorOn = Ed4mCompressorOn,
                             .Controller = Ed4mController,
                             .MainSwitch = Ed4mMainSwitch,
                             .PantographUp = Ed4mPantographUp,
                             .InstrumentLight = Ed4mInstrumentLight,
                             .LineVoltage = Ed4mLineVoltage,
                             .MotorCars = Ed4mMotorCars,
                             .CabNumber = &Ed4mLocNumber};
  return kUnit;
}

void Ed4mBuildPneumatics() {
  EmuBuildPneumatics();
}

void Ed4mLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Ed4mResetVariables();
  EmuLoad(Ed4mUnit());
}

// The engine releases the models and textures at shutdown.
void Ed4mFree() {}

void Ed4mResetVariables() {
  Ed4mCompressorOn = 0;
  Ed4mController = 0;
  Ed4mMainSwitch = 0;
  Ed4mPantographUp = 0;
  Ed4mInstrumentLight = 0;
  Ed4mLocNumber = 0;
  Ed4mLineVoltage = 0.0;
  Ed4mMotorCars = 0;
}

namespace {

const LocoUnitRegistrar kEd4mUnit{{
    .TypeCode = Ed4mTypeCode,
    .Load = &Ed4mLoad,
    .Free = &Ed4mFree,
    .HandleInput = &Ed4mHandleInput,
    .StepEverySecond = &Ed4mStepEverySecond,
    .StepEquipment = &Ed4mStepEquipment,
    .StepPneumatics = &Ed4mStepPneumatics,
    .StepOutputs = &Ed4mStepOutputs,
    .DrawCars = &Ed4mDrawCars,
    .DrawCab = &Ed4mDrawCab,
    .DrawOverlay = &Ed4mDrawOverlay,
}};

}  // namespace
