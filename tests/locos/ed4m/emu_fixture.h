#pragma once
// A multiple unit loaded through its real Load (see the shared electric-unit fixture) with a train
// of five cars, two of them motor cars, standing on a dead section until a test sets the supply.
// The ED4M's and the ED9M's tests share it; each names its own procedures.
#include <cstddef>
#include <string>
#include <vector>

#include "sim/core/Train_Phisic.h"
#include "sim/world/vehicles.h"
#include "tests/locos/shared/electric_unit_fixture.h"
#include "tests/locos/shared/key_table.h"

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

// The keys both units read themselves, as key-table rows: the unit's controller (with its top
// position), main switch, pantograph and instrument light. Run by CheckEmuKeyTable.
template <auto& Controller, auto& MainSwitch, auto& PantographUp, auto& InstrumentLight, int ControllerTop>
std::vector<orvtest::KeyRow> EmuKeyRows() {
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  return {
      {kV, shift, ORV_KEY_VALUE(EPT power, EptPower), 0, 1},
      {kV, plain, ORV_KEY_VALUE(EPT power, EptPower), 1, 0},
      {kO, shift, ORV_KEY_VALUE(pantograph, PantographUp), 0, 1},
      {kO, plain, ORV_KEY_VALUE(pantograph, PantographUp), 1, 0},
      {kP, shift, ORV_KEY_VALUE(main switch, MainSwitch), 0, 1},
      {kP, plain, ORV_KEY_VALUE(main switch, MainSwitch), 1, 0},
      {kT, shift, ORV_KEY_VALUE(doors 1 closed, EmuDoorSwitch1), 1, 0},
      {kT, plain, ORV_KEY_VALUE(doors 1 closed, EmuDoorSwitch1), 0, 1},
      {kY, shift, ORV_KEY_VALUE(doors 2 closed, EmuDoorSwitch2), 1, 0},
      {kY, plain, ORV_KEY_VALUE(doors 2 closed, EmuDoorSwitch2), 0, 1},
      {kBackslash, shift, ORV_KEY_VALUE(instrument light, InstrumentLight), 0, 1},
      {kBackslash, plain, ORV_KEY_VALUE(instrument light, InstrumentLight), 1, 0},
      {kSpace, plain, ORV_KEY_VALUE(whistle, WhistleOn), 0, 1},
      {kB, plain, ORV_KEY_VALUE(horn, HornOn), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), -1, -1},
      {kA, plain, ORV_KEY_VALUE(controller, Controller), 0, 1},
      {kA, plain, ORV_KEY_VALUE(controller, Controller), ControllerTop - 1, ControllerTop},
      {kA, plain, ORV_KEY_VALUE(controller, Controller), ControllerTop, ControllerTop},
      {kD, plain, ORV_KEY_VALUE(controller, Controller), 0, -1},
      {kD, plain, ORV_KEY_VALUE(controller, Controller), -4, -5},
      {kD, plain, ORV_KEY_VALUE(controller, Controller), -5, -5},
  };
}

// Every row one tick from the reverser forward, the controller at 0 and step B not running.
template <auto& Controller>
void CheckEmuKeyTable(const std::vector<orvtest::KeyRow>& rows, void (*tick)()) {
  orvtest::CheckKeyTable(
      rows,
      [](const orvtest::KeyRow&) {
        Bogies[1].Direction = 1;
        Controller = 0;
        TickStepState.store(0);
      },
      tick);
}

}  // namespace emutest
