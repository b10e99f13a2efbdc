// The VL11M's equipment, outputs and every-second steps: the main breaker (button, switch,
// pantograph commands, overcurrent), the line voltage from the pantographs, the traction
// permission, the compressor, the machine sounds, the pantographs' motion and arcing, the cab
// light, the energy meters and the hint line.
#include <gtest/gtest.h>

#include <string>

#include "tests/locos/vl11m/vl11m_fixture.h"

namespace vl11mtest {
namespace {

// Each test writes switches, pantograph raises, currents and pressures straight into the
// simulator's shared state, runs the equipment, output or every-second step, and reads back the
// state and the sound slots. Powered() gives a live starting point from which a test then takes
// away or adds single conditions. The state carries over from one table row to the next, so each
// loop writes again the values its rows depend on. Sound plays are compared as differences,
// because the slot's counter keeps running within a test.
class Vl11mSteps : public Vl11m {
 protected:
  void SetUp() override {
    Vl11m::SetUp();
    Professional = true;  // no hint line unless a test asks for it
  }
  // Both pantographs commanded and up, the breaker switch on, the line live.
  void Powered() {
    SetControl(Vl11mBreakerSwitchId, 1);
    SetControl(Vl11mPantoMasterId, 1);
    SetControl(Vl11mPanto1SwitchId, 1);
    SetControl(Vl11mPanto2SwitchId, 1);
    // Both raises are above the 0.7 at which a pantograph counts as at the wire, so the next
    // equipment step turns 3300 V into a section line voltage of 3.3.
    Vl11mPantograph1 = Vl11mPantograph2 = 1.0f;
    // Written directly instead of through K, so no closing sound enters the play counts a test
    // takes afterwards.
    Vl11mMainBreaker = 1;
    LineVoltageVolts = 3300;
  }
  int BreakerPlays() const { return sound_.Slots[20].Plays; }
};

TEST_F(Vl11mSteps, KClosesTheBreakerOnlyAtNotchZeroWithTheSwitchOnAndAPantographCommanded) {
  struct Case {
    int button, notch, breakerSwitch, master, p1, p2;
    bool closes;
  };
  // The first two rows show that either pantograph alone is enough. Each later row breaks exactly
  // one condition, in the order button, notch, breaker switch, master switch, both pantograph
  // switches.
  const Case cases[] = {
      {1, 0, 1, 1, 1, 0, true},  {1, 0, 1, 1, 0, 1, true},  {0, 0, 1, 1, 1, 1, false}, {1, 1, 1, 1, 1, 1, false},
      {1, 0, 0, 1, 1, 1, false}, {1, 0, 1, 0, 1, 1, false}, {1, 0, 1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Opened again for each row, so a closing is a real change from 0 to 1 with its one sound, and
    // a refused row must add none.
    Vl11mMainBreaker = 0;
    SetControl(Vl11mBreakerOnButtonId, static_cast<std::int8_t>(c.button));
    Vl11mControllerPos = static_cast<std::int8_t>(c.notch);
    SetControl(Vl11mBreakerSwitchId, static_cast<std::int8_t>(c.breakerSwitch));
    SetControl(Vl11mPantoMasterId, static_cast<std::int8_t>(c.master));
    SetControl(Vl11mPanto1SwitchId, static_cast<std::int8_t>(c.p1));
    SetControl(Vl11mPanto2SwitchId, static_cast<std::int8_t>(c.p2));
    const int plays = BreakerPlays();
    Equipment();
    EXPECT_EQ(Vl11mMainBreaker, c.closes ? 1 : 0) << c.button << c.notch << c.breakerSwitch << c.master << c.p1 << c.p2;
    EXPECT_EQ(BreakerPlays(), plays + (c.closes ? 1 : 0));
    if (c.closes) {
      EXPECT_FLOAT_EQ(sound_.Slots[20].Gain, 0.5f);
    }
  }
  // Released, K leaves it closed.
  SetControl(Vl11mPanto1SwitchId, 1);
  // The last row left the breaker and master switches on, so with one pantograph commanded again K
  // can close the breaker.
  SetControl(Vl11mBreakerOnButtonId, 1);
  Vl11mControllerPos = 0;
  Equipment(3);
  SetControl(Vl11mBreakerOnButtonId, 0);
  Equipment(3);
  EXPECT_EQ(Vl11mMainBreaker, 1);
}

TEST_F(Vl11mSteps, TheSwitchOffOrNoPantographCommandedOpensTheBreakerWithOneSound) {
  // The master switch alone is enough to open the breaker, though both pantograph switches stay at
  // 1.
  for (const std::uint32_t off : {Vl11mBreakerSwitchId, Vl11mPantoMasterId}) {
    Powered();
    const int plays = BreakerPlays();
    SetControl(off, 0);
    // Three passes: the first opens the breaker and plays the sound, the other two find it already
    // open and must stay silent.
    Equipment(3);
    EXPECT_EQ(Vl11mMainBreaker, 0) << off;
    EXPECT_EQ(BreakerPlays(), plays + 1) << "once, not again while it is open";
  }
  Powered();
  SetControl(Vl11mPanto1SwitchId, 0);
  Equipment();
  EXPECT_EQ(Vl11mMainBreaker, 1) << "one pantograph still commanded";
  SetControl(Vl11mPanto2SwitchId, 0);
  Equipment();
  EXPECT_EQ(Vl11mMainBreaker, 0);
}

TEST_F(Vl11mSteps, AboveNineHundredAmperesTheBreakerTripsWithItsSoundOnEveryCall) {
  Powered();
  Wheelsets[1].MotorCurrent = 900.0f;
  Vl11mStepEquipment();
  EXPECT_EQ(Vl11mMainBreaker, 1) << "900 A is not above 900";
  // The current decays at its lag rate with the breaker open; each call above 900 plays again.
  Wheelsets[1].MotorCurrent = 1300.0f;
  int calls = 0;
  const int plays = BreakerPlays();
  // At a stand the current loses a quarter per call, so 1300 A falls to 975 and then to 731: two
  // calls start above 900 and each plays the sound. The limit of 50 ends the loop should the
  // current fail to decay.
  while (Wheelsets[1].MotorCurrent > 900.0f && calls < 50) {
    Vl11mStepEquipment();
    ++calls;
    EXPECT_EQ(Vl11mMainBreaker, 0);
  }
  EXPECT_GT(calls, 1);
  EXPECT_EQ(BreakerPlays(), plays + calls);
  EXPECT_FLOAT_EQ(sound_.Slots[20].Gain, 0.3f);
  Vl11mStepEquipment();
  EXPECT_EQ(BreakerPlays(), plays + calls) << "below 900 no more";
}

TEST_F(Vl11mSteps, TheLineVoltageNeedsAPantographAtTheWireAndADirectCurrentCatenary) {
  struct Case {
    float p1, p2, volts, line;
  };
  // The raise must be strictly above 0.7: 0.71 on either pantograph gives a voltage, 0.7 on both
  // gives none. 9999 V still passes as direct current and reads 9.999, while 27500 V reads 0.
  for (const Case& c : {Case{0.71f, 0, 3300, 3.3f},
                        {0, 0.71f, 3000, 3.0f},
                        {0.7f, 0.7f, 3300, 0},
                        {1.0f, 1.0f, 27500, 0},
                        {1.0f, 0, 9999, 9.999f}}) {
    Vl11mMainBreaker = 0;
    Vl11mPantograph1 = c.p1;
    Vl11mPantograph2 = c.p2;
    LineVoltageVolts = c.volts;
    // The motor step recomputes LineVoltageVolts from the catenary's kilovolts less the drop under
    // load, so the two must agree, as 27500 with 27.5.
    CatenaryVoltage = c.volts / 1000.0;
    Equipment();
    EXPECT_FLOAT_EQ(LocoSections[1].LineVoltage, c.line) << c.p1 << " " << c.p2 << " " << c.volts;
  }
  // An AC catenary: no traction, no compressor, no fans.
  Powered();
  CatenaryVoltage = 27.5;
  LineVoltageVolts = 27500;
  SetControl(Vl11mFanSwitchId, 2);
  SetControl(Vl11mCompressorSwitchId, 1);
  Vl11mCompressorRequest = 1;
  SetVolumePressure(Air(8), 7.0f);
  Equipment();
  EXPECT_FLOAT_EQ(Air(8).Pressure, 7.0f);
  EXPECT_EQ(Bogies[1].TractionEnabled, 0);
  // Forty calls give the fan sound time to ramp up if the step wrongly took this line as power.
  for (int i = 0; i < 40; ++i) Vl11mStepOutputs();
  EXPECT_FALSE(sound_.Slots[19].Playing);
}

TEST_F(Vl11mSteps, TractionIsPermittedOnlyWhenEverythingHolds) {
  struct Case {
    bool breaker, fans, reverser, notch, safety;
    float pipe, line;
    bool permitted;
  };
  // Each refused row breaks one condition only. The two limits are strict: a brake pipe at 3.5
  // refuses and 3.51 permits, a line at 2.0 refuses and 2.01 permits.
  const Case cases[] = {
      {true, true, true, true, true, 5.0f, 3.0f, true},   {false, true, true, true, true, 5.0f, 3.0f, false},
      {true, false, true, true, true, 5.0f, 3.0f, false}, {true, true, false, true, true, 5.0f, 3.0f, false},
      {true, true, true, false, true, 5.0f, 3.0f, false}, {true, true, true, true, false, 5.0f, 3.0f, false},
      {true, true, true, true, true, 3.5f, 3.0f, false},  {true, true, true, true, true, 3.51f, 3.0f, true},
      {true, true, true, true, true, 5.0f, 2.0f, false},  {true, true, true, true, true, 5.0f, 2.01f, true},
  };
  for (const Case& c : cases) {
    Powered();
    Vl11mMainBreaker = c.breaker ? 1 : 0;
    if (!c.breaker) SetControl(Vl11mBreakerSwitchId, 0);
    SetControl(Vl11mFanSwitchId, c.fans ? 1 : 0);
    Bogies[1].Direction = c.reverser ? 1 : 0;
    LocoSections[1].ControllerPosition = c.notch ? 1.0f : 0.0f;
    SetControl(Vl11mSafetySwitchId, c.safety ? 1 : 0);
    LocoSections[1].Brake.BrakePipe.Pressure = c.pipe;
    // Given in volts at the pantograph, because the pass derives the section's line voltage from
    // it before it decides on the permission.
    LineVoltageVolts = c.line * 1000;
    Equipment();
    EXPECT_EQ(Bogies[1].TractionEnabled, c.permitted ? 1 : 0)
        << c.breaker << c.fans << c.reverser << c.notch << c.safety << " pipe " << c.pipe << " line " << c.line;
  }
}

TEST_F(Vl11mSteps, TheCompressorAddsAHundredthPerCallWithPowerSwitchAndRequest) {
  Powered();
  SetControl(Vl11mCompressorSwitchId, 1);
  Vl11mCompressorRequest = 1;
  SetVolumePressure(Air(8), 6.0f);
  Equipment(10);
  EXPECT_NEAR(Air(8).Pressure, 6.1f, 1e-4);
  EXPECT_TRUE(sound_.Slots[22].Playing);
  Vl11mCompressorRequest = 0;
  Equipment();
  EXPECT_NEAR(Air(8).Pressure, 6.1f, 1e-4);
  EXPECT_FALSE(sound_.Slots[22].Playing);
}

TEST_F(Vl11mSteps, TheMotorSoundFollowsTheFirstBogiesCurrents) {
  for (int k = 1; k <= 4; ++k) Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = 300;
  Vl11mStepEquipment();
  EXPECT_TRUE(sound_.Slots[23].Playing);
  // Set from the currents before the motors' own step of this call.
  EXPECT_NEAR(sound_.Slots[23].Gain, 1200.0 / 3000.0, 1e-6);
}

TEST_F(Vl11mSteps, PantographsRiseAtOneAndAHalfPerSecondAndArcAtTheWire) {
  SetControl(Vl11mPantoMasterId, 1);
  SetControl(Vl11mPanto1SwitchId, 1);
  int ticks = 0;
  while (Vl11mPantograph1 <= 0.7f && ticks < 200) {
    Vl11mStepOutputs();
    ++ticks;
  }
  // 1 - (1 - 1.5 / 40)^n > 0.7: n = 32, about 0.8 s.
  EXPECT_EQ(ticks, 32);
  EXPECT_FLOAT_EQ(Vl11mPantograph2, 0.0f);
  SetControl(Vl11mPantoMasterId, 0);  // the master switch lowers both
  // The raise closes a fixed share of its gap per call and so only approaches 0; that is why the
  // check below allows a small remainder.
  for (int i = 0; i < 400; ++i) Vl11mStepOutputs();
  EXPECT_LT(Vl11mPantograph1, 0.001f);

  struct Case {
    float p1, p2;
    int arc;
  };
  // The raises held where each case puts them: no motion to speak of in one call.
  TicksPerSecond = 1e9;
  // The arc shows close to 0.7 on either side, at 0.695 and 0.705, but not at 0.685 or fully
  // raised, nor with both raises at exactly 0.7.
  for (const Case& c :
       {Case{0.695f, 0.0f, 1}, {0.0f, 0.705f, 1}, {0.685f, 0.0f, 0}, {0.7f, 0.7f, 0}, {1.0f, 0.0f, 0}}) {
    for (const bool weak : {false, true}) {
      WeakComputer = weak;
      // 7 is a value the arc never writes, so it shows whether the step touched the variable: a
      // weak computer leaves it alone, otherwise it becomes 0 or 1.
      SceneLightsOff = 7;
      Vl11mPantograph1 = c.p1;
      Vl11mPantograph2 = c.p2;
      Vl11mStepOutputs();
      EXPECT_EQ(SceneLightsOff, weak ? 7 : c.arc) << c.p1 << " " << c.p2 << " weak " << weak;
    }
  }
  TicksPerSecond = 40;
}

TEST_F(Vl11mSteps, TheFansSoundRampsWithThePowerAndTheSpeed) {
  Powered();
  // The output step reads the section's voltage, which the equipment step would normally set; that
  // step does not run here.
  LocoSections[1].LineVoltage = 3.2f;
  SetControl(Vl11mFanSwitchId, 2);
  for (int i = 0; i < 100; ++i) Vl11mStepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.8f, 0.021f);
  SetControl(Vl11mFanSwitchId, 1);
  // At 0.005 a call, the way down from 0.8 to 0.4 takes about 80 calls, so 100 are enough.
  for (int i = 0; i < 100; ++i) Vl11mStepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.4f, 0.021f);
  SetControl(Vl11mFanSwitchId, 0);
  for (int i = 0; i < 10; ++i) Vl11mStepOutputs();
  EXPECT_NEAR(sound_.Slots[19].Gain, 0.35f, 0.011f) << "down at 0.005 a call";
}

TEST_F(Vl11mSteps, TheCabLightTakesItsPlaceAndTheControlCircuitsVoltage) {
  LocoSections[1].BatteryVoltage = 55.0;
  SetControl(Vl11mCabLightSwitchId, 2);
  Vl11mStepOutputs();
  // Switch position 2 divides the battery voltage by 7, about 7.86 here; position 1 below divides
  // it by 100, giving 0.55.
  EXPECT_NEAR(CabLightIntensity, 55.0 / 7.0, 1e-9);
  EXPECT_FLOAT_EQ(CabLightY, 6.0f);
  EXPECT_FLOAT_EQ(CabLightZ, 3.5f);
  EXPECT_EQ(CabLightColor, 0xddffffu);
  SetControl(Vl11mCabLightSwitchId, 1);
  Vl11mStepOutputs();
  EXPECT_NEAR(CabLightIntensity, 0.55, 1e-9);
  EXPECT_FLOAT_EQ(CabLightX, 1.25f);
  EXPECT_FLOAT_EQ(CabLightY, 6.83f);
  SetControl(Vl11mCabLightSwitchId, 0);
  Vl11mStepOutputs();
  EXPECT_EQ(CabLightIntensity, 0.0);
  EXPECT_FLOAT_EQ(CabLightX, 1.25f) << "the place stays";
  // Not before the circuits have settled.
  SchemeSettled.store(0);
  SetControl(Vl11mCabLightSwitchId, 2);
  Vl11mStepOutputs();
  EXPECT_EQ(CabLightIntensity, 0.0);
  SchemeSettled.store(1);
}

TEST_F(Vl11mSteps, EachSectionsEnergyMeterCountsItsOwnMotorsOnceASecond) {
  Bogies[1].Setpoint = 1500;
  // Motors 1 to 4 belong to section 1 and 5 to 8 to section 2. Section 1 draws 2400 A at 1500 V,
  // 3.6 MW, which is 1.0 kWh in each second; section 2 draws half of that.
  for (int k = 1; k <= 8; ++k) Wheelsets[static_cast<std::size_t>(k)].MotorCurrent = k <= 4 ? 600.0f : 300.0f;
  Vl11mStepEverySecond();
  Vl11mStepEverySecond();
  // The last-second value is replaced at each call, while the meters add up: after two calls
  // section 1 stands at 2.0 and section 2 at 1.0.
  EXPECT_NEAR(LocoSections[1].EnergyLastSecond, 2400.0 * 1500 / 3.6e6, 1e-6);
  EXPECT_NEAR(LocoSections[1].EnergyMeter, 2 * 2400.0 * 1500 / 3.6e6, 1e-6);
  EXPECT_NEAR(LocoSections[2].EnergyMeter, 2 * 1200.0 * 1500 / 3.6e6, 1e-6);
}

TEST_F(Vl11mSteps, TheHintLineShowsTheLastRuleThatHolds) {
  Professional = false;
  // Everything off: the pantographs first.
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E170 Shift+U, Shift+O");
  SetControl(Vl11mPantoMasterId, 1);
  SetControl(Vl11mPanto2SwitchId, 1);
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E172 Shift+P, K");
  // Set together with the breaker switch before the next step, since a step with the switch still
  // off would open the breaker again.
  Vl11mMainBreaker = 1;
  SetControl(Vl11mBreakerSwitchId, 1);
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E168 Shift+C");
  SetControl(Vl11mCompressorSwitchId, 1);
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E171 Shift+F");
  SetControl(Vl11mFanSwitchId, 1);
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E167 Shift+L");
  Cock(KeyCockId).Open = 1;
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E164 Shift+N");
  SetControl(Vl11mSafetySwitchId, 1);
  EpkArmed = 1;
  EpkChamberPressure = 5.0f;
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E162 W");
  Bogies[1].Direction = 1;
  // The reverser is now set, which ends the previous hint, and the applied independent brake
  // brings up the next one until the handle returns to 0.
  IndependentValvePosition = 2.0f;
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E161");
  IndependentValvePosition = 0.0f;
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "E160");
  // A professional run leaves the line alone.
  Professional = true;
  // Emptied first, so a line that is still empty after the step proves that nothing was written.
  HintLine.Set("");
  Vl11mStepEquipment();
  EXPECT_EQ(HintLine.Get(), "");
}

// The order of the equipment step: the overcurrent trip comes after the breaker's closing, so K
// held cannot hold the breaker in against a current above 900 A; the line voltage comes before the
// traction permission, which thus reads the line of this pass.
TEST_F(Vl11mSteps, StepOrderTheTripAfterTheClosingTheLineBeforeThePermission) {
  Powered();
  Vl11mMainBreaker = 0;
  SetControl(Vl11mBreakerOnButtonId, 1);
  // K closes the breaker with gain 0.5, then the trip opens it in the same pass with gain 0.3. In
  // the reverse order the pass would end with the breaker closed.
  Wheelsets[1].MotorCurrent = 950.0f;
  Equipment();
  EXPECT_EQ(Vl11mMainBreaker, 0);
  EXPECT_FLOAT_EQ(sound_.Slots[20].Gain, 0.3f) << "the trip's sound last";

  Powered();
  SetControl(Vl11mBreakerOnButtonId, 0);
  Wheelsets[1].MotorCurrent = 0.0f;
  SetControl(Vl11mFanSwitchId, 1);
  SetControl(Vl11mSafetySwitchId, 1);
  Bogies[1].Direction = 1;
  LocoSections[1].ControllerPosition = 1.0f;
  LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;
  // A stale 0 from before the pass. The permission needs more than 2.0, so it can only be granted
  // if this pass has already written 3.3 here.
  LocoSections[1].LineVoltage = 0.0f;
  Equipment();
  EXPECT_EQ(Bogies[1].TractionEnabled, 1);
}

}  // namespace
}  // namespace vl11mtest
