// The ChS4 on the simulation thread: the family's equipment logic, outputs and once-a-second
// step with the ChS4's figures, and the frame of its cab's main-switch dial.
#include <atomic>
#include <cstdint>

#include "sim/core/circuits.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/shared/chs4_family.h"
#include "sim/locos/shared/chs4_family_steps.h"

namespace {

const Chs4FamilySteps& Steps() {
  static const Chs4FamilySteps steps = [] {
    Chs4FamilySteps s;
    s.Drum = {&Chs4DrumPosition, &Chs4DrumLastPosition, &Chs4DrumCylinder1Pressure, &Chs4DrumCylinder2Pressure};
    s.LoadNeedle = &Chs4ChargeAmmeter;
    s.Voltmeter = &Chs4LineVoltmeter;
    return s;
  }();
  return steps;
}

}  // namespace

void Chs4BuildHintLine() {
  Chs4FamilyBuildHintLine(Steps());
}

void Chs4StepEquipment() {
  Chs4FamilyStepEquipment(Steps());
  Chs4MainSwitchDialFrame.store(ElementById(3782).Flow >= 1 ? 1 : (ElementById(3781).Flow >= 1 ? 2 : 0),
                                std::memory_order_relaxed);
}

void Chs4StepPneumatics() {
  Chs4FamilyStepPneumatics();
}

void Chs4StepOutputs() {
  Chs4FamilyStepOutputs(Steps());
}

void Chs4StepEverySecond() {
  Chs4FamilyStepEverySecond(Steps());
}

void Chs4ResetLogicVariables() {
  Chs4DrumPosition = 15;
  Chs4DrumLastPosition = 15;
  Chs4DrumCylinder1Pressure = 0;
  Chs4DrumCylinder2Pressure = 0;
  Chs4MainSwitchDialFrame = 0;
  Chs4ChargeAmmeter = 0;
}
