#include "tests/locos/sample/sample_unit.h"

#include "common/cp1251.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

void SampleLoad() {
  // Section 1: the battery on element 809, charged while the line wire 1 is live.
  AddLocoSection(1, sample::kBattery, sample::kLine, 1000, 0, 0);
  LoadCircuitDescription("data\\sample\\sample.tab", false);
  // One panel page without a picture, holding the breaker, the switch and the two pins.
  RegisterCabPage(0, 0, 0, 0, 0, "", ORV_CP1251("Щит"));
  RegisterCabControl(sample::kControlSwitch, 0, 'U', 1, 1, 120, 40, 1.0f);
  RegisterBreaker(sample::kBreaker, 160, 40, 1, 1, 0, 1.0f);
  LoadTerminalPins("data\\sample\\sample_pins.tab");
  RegisterSchemeSheet("data\\sample\\sample_power.bmp", ORV_CP1251("Силовая цепь"));
  RegisterSchemeSheet("data\\sample\\sample_control.bmp", ORV_CP1251("Цепи управления"));
}

void SampleStepEquipment() {
  // The line voltage of the section follows the line wire; the motor draws while it carries
  // current (the states of the last pass).
  const bool line = ElementById(sample::kLine).Potential == 1;
  orv::SetShared(LocoSections[1].LineVoltage, line ? static_cast<float>(orv::Shared(CatenaryVoltage)) : 0.0f);
  orv::SetShared(SampleMotorCurrent, ElementById(sample::kMotor).Flow == 1 ? 400.0f : 0.0f);
}

const TLocoUnit& SampleUnit() {
  static const TLocoUnit unit = [] {
    TLocoUnit u;
    u.Folder = "sample";
    u.Load = &SampleLoad;
    u.StepEquipment = &SampleStepEquipment;
    return u;
  }();
  return unit;
}
