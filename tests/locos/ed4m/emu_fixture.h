#pragma once
// A multiple unit loaded through its real Load (see the shared electric-unit fixture) with a train
// of five cars, two of them motor cars, standing on a dead section until a test sets the supply.
// The ED4M's and the ED9M's tests share it; each names its own procedures.
#include <cstddef>
#include <string>

#include "sim/core/Train_Phisic.h"
#include "sim/world/vehicles.h"
#include "tests/locos/shared/electric_unit_fixture.h"

namespace emutest {

using electrictest::HeldKeys;
using electrictest::KeyHeld;

constexpr int kShift = 16, kSpace = 32, kA = 65, kB = 66, kD = 68, kH = 72, kN = 78, kO = 79, kP = 80, kS = 83, kT = 84,
              kV = 86, kW = 87, kY = 89, kBackslash = 220;

// The train and the shared values the unit writes outside its own variables.
inline void ResetTrain() {
  TrainCars = {};
  WagonsAmount = 5;
  WagonsWithCondition = 2;
  TrainMass = 300;
  WagonMass = 60;
  WagonLength = 25.0f;
  LocoBrakeForceFactor = 0;
  EmuDoorSwitch1 = EmuDoorSwitch2 = 0;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  VigilanceAlarm = 0;
  TickStepState.store(0);
}

// Whether errors.log would carry a line containing the text.
inline bool LoggedLine(const std::string& text) {
  for (int i = 1; i <= MissingFileCount; ++i)
    if (MissingFiles[static_cast<std::size_t>(i)].find(text) != std::string::npos) return true;
  return false;
}

template <void (*ResetVariables)(), void (*Load)(), void (*HandleInput)(), void (*StepEquipment)()>
class EmuTest : public electrictest::UnitTest<ResetVariables, Load, HandleInput, StepEquipment> {
 protected:
  void SetUp() override {
    electrictest::UnitTest<ResetVariables, Load, HandleInput, StepEquipment>::SetUp();
    CatenaryVoltage = 0;
  }
  static TBogie& Bogie(int n) { return Bogies[static_cast<std::size_t>(n)]; }
  static TWheelset& Wheelset(int n) { return Wheelsets[static_cast<std::size_t>(n)]; }
  static TVehicle& Car(int n) { return TrainCars[static_cast<std::size_t>(n)]; }
};

}  // namespace emutest
