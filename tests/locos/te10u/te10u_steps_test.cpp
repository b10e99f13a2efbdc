// The 2TE10U's steps on the loaded unit with the circuit currents set by hand: the contacts the
// equipment step writes (oil-pressure relays, controller drum), the sections' positions from the
// regulator coils, the diesel sound stages, the compressors, whistle and horn; the once-a-second
// relay drop, brake-pipe switch, reversers, breaker trip and fuel; the cab light; the hint line's
// cold-oil row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/world_drawing.h"
#include "tests/locos/te10u/te10u_fixture.h"

namespace te10utest {
namespace {

class Te10uSteps : public Te10u {
 protected:
  void SetUp() override {
    Te10u::SetUp();
    Load("001");
    Professional = true;  // no hint line unless a test asks for it
    SpeedKmh = 0;
    ResetSoundState();
  }
  void TearDown() override {
    SetRandomStub({});
    ReceiverPresent = 0;
    SpeedKmh = 0;
    Te10u::TearDown();
  }
  static void SetControl(std::uint32_t id, std::int8_t position) { Control(id).Position = position; }
  // Diesel of the section running and held by its coil.
  static void Run(int s) {
    (s == 0 ? Te10uDiesel1Running : Te10uDiesel2Running) = 1.0f;
    E(Te10uRunHoldingCoil[s]).Flow = 1;
  }
  // The regulator coils of a section for a position 1..15 (sum of 2, 4, 8 and -1, plus 1).
  static void Regulate(int s, int position) {
    const auto& c = Te10uRegulatorCoils[s];
    int rest = position - 1;
    E(c[3]).Flow = rest % 2 != 0 ? 1 : 0;
    if (rest % 2 != 0) ++rest;
    E(c[0]).Flow = rest & 2 ? 1 : 0;
    E(c[1]).Flow = rest & 4 ? 1 : 0;
    E(c[2]).Flow = rest & 8 ? 1 : 0;
  }
  static float Position(int s) { return LocoSections[static_cast<std::size_t>(s + 1)].ControllerPosition; }
  float Gain(int slot) { return Sound().Slots[static_cast<std::size_t>(slot)].Gain; }
};

TEST_F(Te10uSteps, OilPressureRelaysCloseAtSevenTenthsAndOpenBelowHalf) {
  struct Case {
    float pressure;
    int contact;
  };
  // Rising from 0, then falling from above.
  const Case cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 0},  {0.69f, 0}, {0.7f, 1}, {0.69f, 1},
                        {0.5f, 1}, {0.49f, 0}, {0.69f, 0}, {0.7f, 1},  {0.0f, 0}};
  for (const Case& c : cases) {
    Te10uOilPressure1 = c.pressure;
    Te10uOilPressure2 = c.pressure;
    Te10uStepEquipment();  // reads the pressure of the pass before, then works it out anew
    EXPECT_EQ(E(8514112).Contact, c.contact) << c.pressure;
    EXPECT_EQ(E(8514212).Contact, c.contact) << c.pressure;
  }
}

TEST_F(Te10uSteps, ControllerDrumContactsForEveryNotch) {
  struct Row {
    std::uint32_t id;
    const char* closed;  // notches 0..15
  };
  const Row rows[] = {
      {121418, "0000000011111111"}, {121419, "0000111100001111"},  {1214110, "0011001100110011"},
      {121412, "0010101010101010"}, {121417, "0000111111111111"},  {121411, "0111111111111111"},
      {121413, "0111111111111111"}, {1214134, "1000000000000000"}, {1214111, "0111111111110000"},
      {121415, "0011111111111111"},
  };
  for (int notch = 0; notch <= 15; ++notch) {
    Te10uControllerNotch = static_cast<std::int8_t>(notch);
    Te10uStepEquipment();
    for (const Row& r : rows)
      EXPECT_EQ(E(r.id).Contact, r.closed[notch] - '0') << "contact " << r.id << " at notch " << notch;
  }
}

TEST_F(Te10uSteps, PositionsFromTheRegulatorCoils) {
  Run(0);
  Run(1);
  Te10uControllerNotch = 1;
  Te10uStepEquipment();
  EXPECT_EQ(Position(0), 1.0f) << "no regulator coil: the constant term";
  EXPECT_EQ(Position(1), 1.0f);
  for (int p = 1; p <= 15; ++p) {
    Regulate(0, p);
    Regulate(1, 16 - p);
    Te10uStepEquipment();
    EXPECT_EQ(Position(0), static_cast<float>(p));
    EXPECT_EQ(Position(1), static_cast<float>(16 - p));
  }
  // A stopped diesel leaves its section at 0; the controller at 0 both.
  E(Te10uRunHoldingCoil[1]).Flow = 0;
  Te10uStepEquipment();  // diesel 2 stops in this pass
  Te10uStepEquipment();
  EXPECT_EQ(Te10uDiesel2Running.load(), 0.0f);
  EXPECT_EQ(Position(1), 0.0f);
  EXPECT_EQ(Position(0), 15.0f);
  Te10uControllerNotch = 0;
  Te10uStepEquipment();
  EXPECT_EQ(Position(0), 0.0f);
}

TEST_F(Te10uSteps, SoundStagesByPositionTheFartherSectionAThird) {
  struct Case {
    int section, position;
    float gains[6];  // slots 18, 19, 22, 24, 27, 28
  };
  const Case cases[] = {
      {0, 0, {1, 0, 0, 0, 0, 0}}, {0, 4, {0, 2.0f / 3, 1.0f / 3, 0, 0, 0}},  {1, 4, {0, 2.0f / 9, 1.0f / 9, 0, 0, 0}},
      {0, 9, {0, 0, 0, 1, 0, 0}}, {0, 14, {0, 0, 0, 0, 1.0f / 3, 2.0f / 3}}, {0, 15, {0, 0, 0, 0, 0, 1}},
  };
  static constexpr int kSlots[6] = {18, 19, 22, 24, 27, 28};
  for (const Case& c : cases) {
    SCOPED_TRACE("section " + std::to_string(c.section + 1) + " at " + std::to_string(c.position));
    ResetSoundState();
    Te10uDiesel1Running = 0;
    Te10uDiesel2Running = 0;
    E(Te10uRunHoldingCoil[0]).Flow = 0;
    E(Te10uRunHoldingCoil[1]).Flow = 0;
    Run(c.section);
    Te10uControllerNotch = static_cast<std::int8_t>(c.position);
    if (c.position > 0) Regulate(c.section, c.position);
    for (int pass = 0; pass < 60; ++pass) Te10uStepEquipment();  // the gains ramp 0.02 a pass
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(Gain(kSlots[k]), c.gains[k], 0.011) << "slot " << kSlots[k];
  }
}

TEST_F(Te10uSteps, CompressorsChargeThePipePerPassAndTakePower) {
  Te10uCompressorOn = 1;
  Run(0);
  Run(1);
  Te10uControllerNotch = 4;
  Regulate(0, 4);
  Regulate(1, 4);
  Te10uStepEquipment();  // the positions and speeds come in
  TAirVolume& reservoir = Air(8);
  reservoir.Pressure = 7.0f;
  Te10uStepEquipment();
  EXPECT_NEAR(reservoir.Pressure, 7.0f + 2 * (0.001837f + 0.0001615f * 4), 1e-5);
  EXPECT_FLOAT_EQ(Te10uCompressorPower1, 45.0f * 394 / 850);
  EXPECT_FLOAT_EQ(Te10uCompressorPower2, 45.0f * 394 / 850);
  EXPECT_TRUE(Sound().Slots[20].Playing);
  // Only diesel 2 running: it alone charges, and the compressor's sound is section 1's.
  E(Te10uRunHoldingCoil[0]).Flow = 0;
  Te10uStepEquipment();
  reservoir.Pressure = 7.0f;
  Te10uStepEquipment();
  EXPECT_NEAR(reservoir.Pressure, 7.0f + 0.001837f + 0.0001615f * 4, 1e-5);
  EXPECT_EQ(Te10uCompressorPower1, 0.0f);
  EXPECT_FALSE(Sound().Slots[20].Playing);
  Te10uCompressorOn = 0;
  Te10uStepEquipment();
  EXPECT_EQ(Te10uCompressorPower2, 0.0f);
}

TEST_F(Te10uSteps, WhistleAndHornFollowTheValvesUnlessTheReceiverSetsThem) {
  SetControl(WhistleValveId, 1);
  Te10uStepEquipment();
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(HornOn, 0);
  EXPECT_TRUE(Sound().Slots[25].Playing);
  ReceiverPresent = 1;
  SetControl(WhistleValveId, 0);
  SetControl(HornValveId, 1);
  HornOn = 0;
  Te10uStepEquipment();
  EXPECT_EQ(WhistleOn, 1) << "the receiver's flags stand";
  EXPECT_EQ(HornOn, 0);
  EXPECT_TRUE(Sound().Slots[25].Playing);
  WhistleOn = 0;
  HornOn = 1;
  Te10uStepEquipment();
  EXPECT_FALSE(Sound().Slots[25].Playing) << "the sounds follow the flags";
  EXPECT_TRUE(Sound().Slots[26].Playing);
  HornOn = 0;
  WhistleOn = 0;
}

TEST_F(Te10uSteps, RelayDropsForASecondOnlyAboveFiftyWithTheDraw) {
  SetRandomStub({.Draw = [](std::int32_t) { return 13; }, .Reseed = {}});
  struct Case {
    double speed;
    int contact;
  };
  for (const Case c : {Case{50.0, 1}, {50.1, 0}, {80.0, 0}}) {
    SpeedKmh = c.speed;
    Te10uStepEverySecond();
    EXPECT_EQ(E(254112).Contact, c.contact) << c.speed;
  }
  SetRandomStub({.Draw = [](std::int32_t) { return 12; }, .Reseed = {}});
  Te10uStepEverySecond();
  EXPECT_EQ(E(254112).Contact, 1);
}

TEST_F(Te10uSteps, RandomBreakerTripOpensABreakerOfAProfessionalRun) {
  for (std::int32_t i = 1; i <= BreakerCount; ++i) Breakers[static_cast<std::size_t>(i)].State = 1;
  // The trip's draw is 13; the breaker's draw picks the fourth table position.
  int draws = 0;
  SetRandomStub({.Draw = [&draws](std::int32_t n) { return ++draws == 2 ? 3 : (n == 2000 ? 13 : 0); }, .Reseed = {}});
  Professional = false;
  Te10uStepEverySecond();
  for (std::int32_t i = 1; i <= BreakerCount; ++i) EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, 1);
  Professional = true;
  draws = 0;
  Te10uStepEverySecond();
  for (std::int32_t i = 1; i <= BreakerCount; ++i)
    EXPECT_EQ(Breakers[static_cast<std::size_t>(i)].State, i == 4 ? 0 : 1) << "breaker " << i;
  EXPECT_EQ(Breakers[4].Id, 1502u);
  // The last breaker, section 2's picture without a circuit, is never chosen.
  SetRandomStub({.Draw = [](std::int32_t n) { return n == 2000 ? 13 : n - 1; }, .Reseed = {}});
  Breakers[4].State = 1;
  Te10uStepEverySecond();
  EXPECT_EQ(Breakers[static_cast<std::size_t>(BreakerCount)].State, 1);
  EXPECT_EQ(Breakers[static_cast<std::size_t>(BreakerCount - 1)].State, 0);
}

TEST_F(Te10uSteps, BrakePipeSwitchWithItsHysteresis) {
  struct Case {
    float pipe;
    int contact;
  };
  const Case cases[] = {{5.0f, 0}, {3.0f, 0}, {2.9f, 1}, {4.0f, 1}, {5.0f, 1}, {5.1f, 0}, {3.5f, 0}};
  for (const Case& c : cases) {
    LocoSections[1].Brake.BrakePipe.Pressure = c.pipe;
    Te10uStepEverySecond();
    EXPECT_EQ(E(1853112).Contact, c.contact) << c.pipe;
  }
}

TEST_F(Te10uSteps, ReversersFollowTheirCoilsBackwardWinning) {
  struct Case {
    int forward, reverse;
    std::int8_t direction;
  };
  // From the 1 of the load: neither keeps it, both read backward.
  const Case cases[] = {{0, 0, 1}, {0, 1, -1}, {0, 0, -1}, {1, 0, 1}, {1, 1, -1}};
  for (const Case& c : cases) {
    for (int s = 0; s < 2; ++s) {
      E(Te10uReverserCoils[s][0]).Flow = static_cast<std::uint8_t>(c.forward);
      E(Te10uReverserCoils[s][1]).Flow = static_cast<std::uint8_t>(c.reverse);
    }
    Te10uStepEverySecond();
    for (int s = 0; s < 2; ++s) {
      SCOPED_TRACE("section " + std::to_string(s + 1) + ", coils " + std::to_string(c.forward) +
                   std::to_string(c.reverse));
      EXPECT_EQ(Bogies[s == 0 ? 1 : 3].Direction, c.direction);
      EXPECT_EQ(E(Te10uReverserContacts[s][0]).Contact, c.direction == 1 ? 1 : 0);
      EXPECT_EQ(E(Te10uReverserContacts[s][1]).Contact, c.direction == -1 ? 1 : 0);
    }
  }
}

TEST_F(Te10uSteps, FuelFromTheDieselPowerAndTractionFlagsFromTheDiesels) {
  // The two branches of the characteristic meet at 285 kW.
  EXPECT_NEAR(Te10uFuelRate(285.0) * 3600 / 285, 0.343, 0.001);
  EXPECT_NEAR(Te10uFuelRate(284.999) * 3600 / 284.999, 0.343, 0.001);
  EXPECT_NEAR(Te10uFuelRate(1000.0), 0.084407, 1e-6);
  EXPECT_EQ(Te10uFuelRate(0.0), 0.0);

  Te10uDieselPower1 = 1000.0f;
  Te10uDieselPower2 = 0.0f;
  Te10uDiesel1Running = 1.0f;
  SetControl(SafetySwitchControlId, 1);
  Te10uStepEverySecond();
  Te10uStepEverySecond();
  EXPECT_NEAR(LocoSections[1].EnergyLastSecond, 0.084407, 1e-6);
  EXPECT_NEAR(LocoSections[1].EnergyMeter, 2 * 0.084407, 1e-6);
  EXPECT_EQ(LocoSections[2].EnergyLastSecond, 0.0f);
  EXPECT_EQ(LocoSections[2].EnergyMeter, 0.0f);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].Id, k <= 6 ? 1u : 0u) << k;
  // The temperatures of a standing diesel move toward the outside air.
  AmbientTemperature = 0;
  const float water = Te10uWaterTemperature2;
  Te10uStepEverySecond();
  EXPECT_LT(Te10uWaterTemperature2, water);
}

TEST_F(Te10uSteps, CabLightFromTheBatteryOnlyWithSettledCircuits) {
  SetControl(CabLightSwitchId, 1);
  LocoSections[1].BatteryVoltage = 55.0;
  Te10uStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.75);
  LocoSections[1].BatteryVoltage = 44.0;
  SchemeSettled = 0;
  Te10uStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.75);
  SchemeSettled = 1;
  Te10uStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.6);
  SetControl(CabLightSwitchId, 0);
  Te10uStepOutputs();
  EXPECT_DOUBLE_EQ(CabLightIntensity, 0.0);
}

TEST_F(Te10uSteps, ColdOilHintAboveNotchFourOnly) {
  Professional = false;
  LangText[130] = "cold oil";
  for (int n : {160, 161, 162, 163, 164, 167, 188, 131})
    LangText[static_cast<std::size_t>(n)] = "e" + std::to_string(n);
  for (std::uint32_t id : {Te10uControlSwitchUId, Te10uControlSwitchYId, SafetySwitchControlId, Te10uReverserHandleId})
    SetControl(id, 1);
  Cock(1).Open = 1;
  IndependentValvePosition = 0;
  // Nothing of the shared hints applies: the valve in train position, the safety device ready.
  BrakeValvePosition = 1;
  EpkArmed = 1;
  EpkChamberPressure = 5;
  Run(0);
  Run(1);
  struct Case {
    int notch;
    float oil;
    bool hint;
  };
  for (const Case c : {Case{4, 60, false}, {5, 60, true}, {15, 64.9f, true}, {5, 65, false}}) {
    Te10uOilTemperature1 = c.oil;
    Te10uOilTemperature2 = c.oil;
    Te10uControllerNotch = static_cast<std::int8_t>(c.notch);
    Te10uStepEquipment();
    EXPECT_EQ(HintLine.Get() == "cold oil D", c.hint) << c.notch << " " << c.oil << ": " << HintLine.Get();
  }
  for (int n : {130, 131, 160, 161, 162, 163, 164, 167, 188}) LangText[static_cast<std::size_t>(n)].clear();
  IndependentValvePosition = 4.0f;
  BrakeValvePosition = 0;
}

// The once-a-second step warms the diesels by the fuel rate of the second before, then works
// out the new rate, then adds the new rate to the meter: from an idle second at 1000 kW the
// water keeps the outside air's temperature in the first call and the meter holds one new rate.
TEST_F(Te10uSteps, StepOrderTheTemperaturesBeforeTheFuelRateTheMeterAfterIt) {
  AmbientTemperature = 20;
  Te10uWaterTemperature1 = 20.0f;
  Te10uOilTemperature1 = 20.0f;
  LocoSections[1].EnergyLastSecond = 0.0f;
  LocoSections[1].EnergyMeter = 0.0f;
  Te10uDieselPower1 = 1000.0f;
  Te10uDiesel1Running = 1.0f;
  Te10uStepEverySecond();
  EXPECT_EQ(Te10uWaterTemperature1, 20.0f) << "warmed by the idle second before";
  EXPECT_NEAR(LocoSections[1].EnergyLastSecond, 0.084407, 1e-6);
  EXPECT_EQ(LocoSections[1].EnergyMeter, LocoSections[1].EnergyLastSecond);
  Te10uStepEverySecond();
  EXPECT_GT(Te10uWaterTemperature1, 20.0f) << "warmed by the burning second";
}

}  // namespace
}  // namespace te10utest
