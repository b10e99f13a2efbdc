// The TEP70's steps: the priming and start of the diesel with their sounds, the run-up and stop,
// the diesel's lag behind the controller and its loops, the fuel, the traction contactors, the
// load gauge, the compressor, the cab light, and the safety device of the pneumatic pass.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/locos/tep70/tep70_fixture.h"

namespace tep70test {
namespace {

float SlotState(int slot) {
  return SlotStates[static_cast<std::size_t>(slot)].load();
}

TEST_F(Tep70, PumpPrimesOnlyAfterTheStartButton) {
  SetControl(FuelPumpSwitchId, 1);
  Equipment(200);
  for (int s = 0; s < 20; ++s) Tep70StepEverySecond();
  EXPECT_EQ(Tep70FuelPumpTime, 0.0f) << "the switch alone primes nothing";
  EXPECT_EQ(SlotState(21), 0);
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(Tep70, PrimingStopsAfter140PassesAndStartsAtTheNextSecond) {
  SetControl(FuelPumpSwitchId, 1);
  SetControl(DieselStartButtonId, 1);
  int pumping = 0;
  for (int pass = 0; pass < 300; ++pass) {
    Tep70StepEquipment();
    if (SlotState(21) == 1) ++pumping;
  }
  EXPECT_EQ(pumping, 140);
  EXPECT_GT(Tep70FuelPumpTime, 14.0f);
  EXPECT_EQ(SlotState(21), 0) << "the pump sound is asked off once priming ends";
  EXPECT_EQ(Level(), 0.0f);
  // The run-up: 0.2 at the start and 0.2 in the same second, then a step each second.
  for (const float level : {0.4f, 0.6f, 0.8f, 1.0f, 1.0f}) {
    Tep70StepEverySecond();
    EXPECT_EQ(Level(), level);
  }
  EXPECT_EQ(sound_.Slots[22].Plays, 1);
  Tep70StepEquipment();
  EXPECT_EQ(SlotState(21), 0) << "no priming while the diesel runs";
}

TEST_F(Tep70, OnePressPrimesAndTheDieselStartsOnce13IsPassed) {
  SetControl(FuelPumpSwitchId, 1);
  SetControl(DieselStartButtonId, 1);
  Equipment(1);
  SetControl(DieselStartButtonId, 0);  // released: the priming goes on by itself
  Equipment(128);
  Tep70StepEverySecond();
  EXPECT_EQ(Level(), 0.0f) << "129 passes: 12.9";
  EXPECT_EQ(sound_.Slots[22].Plays, 0);
  Equipment(1);
  Tep70StepEverySecond();
  EXPECT_FLOAT_EQ(Level(), 0.4f) << "130 passes pass 13.0: started and run up in the same second";
  EXPECT_EQ(sound_.Slots[22].Plays, 1);
  EXPECT_EQ(Tep70FuelPumpTime, 0.0f) << "the start resets the priming time";
  Equipment(10);
  EXPECT_EQ(Tep70FuelPumpTime, 0.0f) << "a new start needs the button again";
}

TEST_F(Tep70, EveryPrimingSoundsAndTheSwitchStopsItAtOnce) {
  StartDiesel();
  EXPECT_EQ(sound_.Slots[21].Plays, 1);
  // Off from full running: the stop sound, then a second start primes audibly again.
  SetControl(FuelPumpSwitchId, 0);
  Tep70StepEquipment();
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_EQ(sound_.Slots[23].Plays, 1);
  SetControl(FuelPumpSwitchId, 1);
  SetControl(DieselStartButtonId, 1);
  Tep70StepEquipment();
  EXPECT_EQ(SlotState(21), 1);
  EXPECT_EQ(sound_.Slots[21].Plays, 2) << "the second priming sounds too";
  // The switch off halts the priming in the same pass.
  Equipment(5);
  const float time = Tep70FuelPumpTime;
  SetControl(FuelPumpSwitchId, 0);
  Equipment(3);
  EXPECT_EQ(Tep70FuelPumpTime, time);
  EXPECT_EQ(SlotState(21), 0);
}

TEST_F(Tep70, StopDuringTheRunUpIsSilent) {
  SetControl(FuelPumpSwitchId, 1);
  SetControl(DieselStartButtonId, 1);
  Equipment(140);
  Tep70StepEverySecond();
  Tep70StepEverySecond();
  EXPECT_FLOAT_EQ(Level(), 0.6f);
  SetControl(FuelPumpSwitchId, 0);
  Tep70StepEverySecond();
  EXPECT_EQ(Level(), 0.0f);
  Tep70StepEquipment();
  EXPECT_EQ(sound_.Slots[23].Plays, 0);
}

TEST_F(Tep70, DieselFollowsTheControllerWithoutOvershoot) {
  LocoSections[1].ControllerPosition = 10;
  float last = 0;
  for (int pass = 1; pass <= 400; ++pass) {
    Tep70StepEquipment();
    const float x = Tep70DieselSpeedPosition;
    ASSERT_LE(x, 10.0f) << pass;
    ASSERT_GE(x, last) << pass;
    if (pass == 1) {
      EXPECT_FLOAT_EQ(x, 10.0f / 40.0f) << "a fortieth of the gap a pass";
    }
    last = x;
  }
  EXPECT_NEAR(last, 10.0f, 1e-3);
  LocoSections[1].ControllerPosition = 0;
  Equipment(1);
  EXPECT_NEAR(Tep70DieselSpeedPosition, last * 39 / 40, 1e-4);
}

TEST_F(Tep70, LoopsFollowTheDieselPosition) {
  StartDiesel();
  struct Case {
    float notch, x;
    float idle, loaded, turbo;  // effective gains, -1 for a loop that is off
  };
  const Case cases[] = {{0, 0, 1.0f, -1, -1},
                        {5, 2.5f, 0.5f, 0.5f, -1},
                        {10, 5.0f, 1.0f - 1.0f, 1.0f, -1},
                        {10, 10.0f, 1.0f, 1.0f, 1.0f / 3},
                        {15, 15.0f, 1.0f, 1.0f, 2.0f / 3}};
  for (const Case& c : cases) {
    // The controller where the diesel already stands (0 only for the idle case), so the lag
    // leaves X in place.
    LocoSections[1].ControllerPosition = c.notch == 0 ? 0 : c.x;
    Tep70DieselSpeedPosition = c.x;
    Tep70StepEquipment();
    ASSERT_EQ(Tep70DieselSpeedPosition, c.x);
    const auto expect = [&](int slot, float gain) {
      if (gain < 0) {
        EXPECT_EQ(SlotState(slot), 0) << slot << " at " << c.x;
      } else {
        EXPECT_EQ(SlotState(slot), 1) << slot << " at " << c.x;
        EXPECT_NEAR(sound_.Slots[static_cast<std::size_t>(slot)].Gain, gain, 1e-3) << slot << " at " << c.x;
      }
    };
    expect(27, c.idle);
    expect(18, c.loaded);
    expect(24, c.turbo);
  }
  // Stopped: every loop is silent.
  SetControl(FuelPumpSwitchId, 0);
  Equipment(2);
  for (int slot : {18, 24, 27}) EXPECT_EQ(SlotState(slot), 0) << slot;
}

TEST(Tep70Fuel, SpecificConsumptionCurve) {
  EXPECT_NEAR(Tep70SpecificFuelConsumption(1000), 0.26252, 1e-5);
  EXPECT_NEAR(Tep70SpecificFuelConsumption(2000), 0.24493, 1e-5);
  EXPECT_GT(Tep70SpecificFuelConsumption(2770.5), 0.2) << "the top notch";
  // Above the top notch the polynomial turns negative: the fuel never runs backwards.
  for (const double p : {3000.0, 3500.0, 5000.0}) EXPECT_EQ(Tep70SpecificFuelConsumption(p), 0.0) << p;
}

TEST_F(Tep70, FuelEachSecondFromTheGeneratorPower) {
  struct Case {
    float level, power;
    double rate;
  };
  const Case cases[] = {{1.0f, 1000, 0.2625162 * 1000 / 3600},
                        {1.0f, 2000, 0.2449318 * 2000 / 3600},
                        {1.0f, 0, 0.0067},
                        {0.0f, 0, 0},
                        {0.0f, 1000, 0}};
  SetControl(FuelPumpSwitchId, 1);
  for (const Case& c : cases) {
    Tep70DieselLevel = c.level;
    LocoSections[1].DieselPower = c.power;
    const float before = LocoSections[1].EnergyMeter;
    Tep70StepEverySecond();
    EXPECT_NEAR(LocoSections[1].EnergyLastSecond, c.rate, 1e-6) << c.level << " " << c.power;
    EXPECT_NEAR(LocoSections[1].EnergyMeter - before, c.rate, 1e-5) << "the total grows by the rate";
  }
}

TEST_F(Tep70, ContactorsOnlyAtFullLevelWithBothSwitches) {
  struct Case {
    float level;
    std::int8_t traction, safety;
    std::uint32_t id;
  };
  SetControl(FuelPumpSwitchId, 1);
  for (const Case c : {Case{1.0f, 1, 1, 1}, {1.0f, 0, 1, 0}, {1.0f, 1, 0, 0}, {0.4f, 1, 1, 0}, {0.0f, 1, 1, 0}}) {
    Tep70DieselLevel = c.level;
    SetControl(TractionSwitchId, c.traction);
    SetControl(SafetySwitchControlId, c.safety);
    Tep70StepEverySecond();
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].Id, c.id) << c.level << int(c.traction) << int(c.safety);
  }
}

TEST_F(Tep70, LoadGaugeShowsTheFirstWheelsetsForce) {
  Wheelsets[1].TractionForce = 50.0f;
  Tep70StepEquipment();
  EXPECT_FLOAT_EQ(Tep70LoadGaugeValue, 50.0f * 0.21f);
  EXPECT_EQ(Gauges[5].Value, &Tep70LoadGaugeValue);
}

TEST_F(Tep70, CompressorChargesOnlyWithTheDieselRunning) {
  Air(8).Pressure = 7.0f;
  Tep70StepPneumatics();
  EXPECT_EQ(Tep70CompressorOn.load(), 1);
  Air(8).Pressure = 7.0f;
  Tep70DieselLevel = 0.8f;
  Tep70StepEquipment();
  EXPECT_EQ(Air(8).Pressure, 7.0f);
  EXPECT_EQ(SlotState(20), 0);
  Tep70DieselLevel = 1.0f;
  SetControl(FuelPumpSwitchId, 1);
  Tep70StepEquipment();
  EXPECT_NEAR(Air(8).Pressure, 7.01f, 1e-6);
  EXPECT_EQ(SlotState(20), 1);
  Air(8).Pressure = 8.6f;
  Tep70StepPneumatics();
  EXPECT_EQ(Tep70CompressorOn.load(), 0);
}

TEST_F(Tep70, CabLightByTheDieselState) {
  SetControl(CabLightSwitchId, 1);
  struct Case {
    float level, pumpTime;
    double light;
  };
  for (const Case c :
       {Case{0, 0, 48.0 / 64}, {1.0f, 0, 56.0 / 64}, {0.4f, 0, 40.0 / 64}, {0.4f, 1.0f, 40.0 / 64 - 5}}) {
    Tep70DieselLevel = c.level;
    Tep70FuelPumpTime = c.pumpTime;
    Tep70StepOutputs();
    EXPECT_DOUBLE_EQ(CabLightIntensity, c.light) << c.level;
  }
  SchemeSettled.store(0);
  Tep70DieselLevel = 0;
  Tep70StepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 40.0 / 64 - 5) << "kept while the circuits settle";
}

TEST_F(Tep70, SafetyDeviceByTheFittedKind) {
  // Without the integrated device: the cab-signal device with the stop check lights its lamp.
  SetControl(SafetySwitchControlId, 1);
  CabSignalCode = 3;
  Tep70StepPneumatics();
  EXPECT_NE(CabSignalLamp, 0) << "the cab-signal device shows the code";
  // With it fitted, the integrated device runs and takes the reverser as -1, 0, 1.
  ResetSafetyDevices();
  CabSignalLamp = 0;
  KlubInstalled = 1;
  Bogies[1].Direction = -1;
  Tep70StepPneumatics();
  EXPECT_NE(CabSignalLamp, 0) << "the integrated device shows the code";
}

TEST_F(Tep70, EptBrakeFollowsTheValveUnlessSwitchedOffOrReleased) {
  // The driver's valve in service asks the electro-pneumatic brake to brake (command 2).
  BrakeValveCode = ValveService;
  struct Case {
    std::int8_t power;
    std::uint8_t releaseKey;
    std::uint8_t mode;  // the distributor's mode: 1 release, 3 brake
  };
  for (const Case c : {Case{1, 0, 3}, {1, 1, 1}, {0, 0, 1}}) {
    EptPower = c.power;
    ReleaseKeyHeld = c.releaseKey;
    Tep70StepPneumatics();
    EXPECT_EQ(EptCommand, 2);
    EXPECT_EQ(LocoSections[1].Brake.EptMode, c.mode) << int(c.power) << " " << int(c.releaseKey);
  }
}

TEST_F(Tep70, BrakeVolumesOfTheBogiesFollowTheCylinder) {
  Air(17).Pressure = 2.5f;
  Tep70StepPneumatics();
  EXPECT_EQ(Air(91).Pressure, Air(17).Pressure);
  EXPECT_EQ(Air(92).Pressure, Air(17).Pressure);
}

TEST_F(Tep70, HintLineAsksForTheStartFirst) {
  Tep70StepEquipment();
  EXPECT_EQ(HintLine.Get().rfind("E188", 0), 0u) << HintLine.Get();
  Professional = true;
  HintLine.Set("");
  Tep70StepEquipment();
  EXPECT_EQ(HintLine.Get(), "");
}

// The once-a-second step starts the diesel before it runs up (0.4 after the starting second),
// and stops it before the traction contactors read the level: the fuel pump switched off under
// a running diesel with both switches on opens the contactors in the same call.
TEST_F(Tep70, StepOrderTheValveBeforeTheReleaseTheGaugeAndBogieCylindersAfterThePipe) {
  CheckAirStepOrder(&Tep70StepPneumatics);
}

TEST_F(Tep70, StepOrderTheStartBeforeTheRunUpTheStopBeforeTheContactors) {
  SetControl(FuelPumpSwitchId, 1);
  Tep70FuelPumpTime = 13.5f;
  Tep70StepEverySecond();
  EXPECT_FLOAT_EQ(Level(), 0.4f);

  Tep70DieselLevel = 1.0f;
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  Tep70StepEverySecond();
  ASSERT_EQ(Wheelsets[1].Id, 1u) << "running with both switches on";
  SetControl(FuelPumpSwitchId, 0);
  Tep70StepEverySecond();
  EXPECT_EQ(Level(), 0.0f);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].Id, 0u) << k;
}

}  // namespace
}  // namespace tep70test
