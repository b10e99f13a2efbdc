// The M62's steps: priming, start, run-up and stop of the diesel with their sounds, the traction
// contactors, the diesel loops, the compressor, the cab light and shake, the pneumatic pass, the
// desk mode, and the hint line as a novice goes through the start.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/locos/m62/m62_fixture.h"

namespace m62test {
namespace {

// The slot states are atomics, hence the load(). They are set to 0 or 1, so the tests can compare
// them exactly.
float SlotState(int slot) {
  return SlotStates[static_cast<std::size_t>(slot)].load();
}

TEST_F(M62, PumpPrimesForExactlyOneHundredPasses) {
  SetControl(FuelPumpSwitchId, 1);
  int pumping = 0;
  // A pass adds 0.1 to the pump time, and pumping ends once the time is past 10. The 50 passes
  // beyond the hundredth show that the pump does not come on again while the switch stays closed.
  for (int pass = 0; pass < 150; ++pass) {
    M62StepEquipment();
    if (SlotState(21) == 1) ++pumping;
  }
  EXPECT_EQ(pumping, 100);
  EXPECT_GT(M62FuelPumpTime, 10.0f);
  EXPECT_EQ(SlotState(21), 0);
  // Holding the slot on for 100 passes counts as one play, because the loop is started only when
  // its state changes.
  EXPECT_EQ(sound_.Slots[21].Plays, 1);
  EXPECT_EQ(Level(), 0.0f) << "priming alone starts nothing";
}

TEST_F(M62, StartNeedsMoreThanNinetyPassesOfPriming) {
  SetControl(FuelPumpSwitchId, 1);
  SetControl(DieselStartButtonId, 1);
  // The equipment step builds up the priming time and the once-a-second step reads it, so the
  // start depends on both being run.
  Equipment(90);
  M62StepEverySecond();
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_EQ(sound_.Slots[22].Plays, 0);
  Equipment(1);  // 91 passes: the time is above 9.0
  M62StepEverySecond();
  // The start sets 0.2 and the run-up in the same call adds another 0.2.
  EXPECT_FLOAT_EQ(Level(), 0.4f) << "started and run up in the same second";
  EXPECT_EQ(sound_.Slots[22].Plays, 1);
  // Starting uses up the priming time, so the next start needs the full priming again.
  EXPECT_EQ(M62FuelPumpTime, 0.0f);
}

TEST_F(M62, RunUpLandsExactlyOnOneAndStopsWithTheSwitch) {
  SetControl(FuelPumpSwitchId, 1);
  Equipment(100);
  SetControl(DieselStartButtonId, 1);
  // Exact equality matters here, because the contactors and the compressor wait for the level to
  // reach 1.0. The sums of 0.2 must land on it, and the fifth call shows that the level stays
  // there.
  const float expected[] = {0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
  for (float level : expected) {
    M62StepEverySecond();
    EXPECT_EQ(Level(), level);
  }
  EXPECT_EQ(sound_.Slots[22].Plays, 1) << "the held button does not start it again";
  M62StepEquipment();
  EXPECT_EQ(SlotState(21), 0) << "no priming while the diesel runs";
  EXPECT_EQ(SlotState(27), 1) << "the idle loop sounds once the diesel runs";
  SetControl(FuelPumpSwitchId, 0);
  M62StepEquipment();
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_EQ(sound_.Slots[23].Plays, 1);
  // The pass that brings the level to 0 leaves slot 27 on, so the idle loop and the stop sound
  // overlap for one pass.
  EXPECT_EQ(SlotState(27), 1) << "the loops stop with the next pass";
  M62StepEquipment();
  EXPECT_EQ(SlotState(27), 0);
  EXPECT_EQ(sound_.Slots[23].Plays, 1);
}

TEST_F(M62, SwitchingOffDuringTheRunUpIsSilent) {
  SetControl(FuelPumpSwitchId, 1);
  Equipment(100);
  SetControl(DieselStartButtonId, 1);
  M62StepEverySecond();
  M62StepEverySecond();
  EXPECT_FLOAT_EQ(Level(), 0.6f);
  SetControl(FuelPumpSwitchId, 0);
  M62StepEquipment();
  EXPECT_EQ(Level(), 0.0f);
  // The stop sound belongs to a diesel that had reached 1.0. At 0.6 the level drops to 0 without
  // it.
  EXPECT_EQ(sound_.Slots[23].Plays, 0);
  // A new start primes again from 0.
  SetControl(FuelPumpSwitchId, 1);
  M62StepEquipment();
  EXPECT_EQ(SlotState(21), 1);
}

TEST_F(M62, ContactorsCloseOnlyRunningWithBothSwitches) {
  struct Case {
    float level;
    std::int8_t traction, safety;
    std::uint32_t id;
  };
  // With the fuel pump switch off the once-a-second step would stop the diesel before it set the
  // contactors, and the first case would fail.
  SetControl(FuelPumpSwitchId, 1);
  for (const Case c : {Case{1.0f, 1, 1, 1}, {1.0f, 0, 1, 0}, {1.0f, 1, 0, 0}, {0.4f, 1, 1, 0}, {0.0f, 1, 1, 0}}) {
    M62DieselLevel = c.level;
    SetControl(TractionSwitchId, c.traction);
    SetControl(SafetySwitchControlId, c.safety);
    // In the fourth case 0.4 becomes 0.6, still short of 1.0, so the contactors stay open with
    // both switches on.
    M62StepEverySecond();  // a level below 1.0 runs up by 0.2 first
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].Id, c.id) << c.level << int(c.traction) << int(c.safety);
  }
}

TEST_F(M62, DieselLoopsFollowTheNotch) {
  StartDiesel();
  struct Case {
    float notch;
    int loop;
  };
  // The notches sit on the edges of the bands: 0 is idle, 1 to 5 use slot 18, 6 to 10 slot 19 and
  // 11 to 15 slot 24.
  for (const Case c : {Case{0, 27}, {1, 18}, {5, 18}, {6, 19}, {10, 19}, {11, 24}, {15, 24}}) {
    LocoSections[1].ControllerPosition = c.notch;
    M62StepEquipment();
    for (int slot : {18, 19, 24, 27}) EXPECT_EQ(SlotState(slot), slot == c.loop ? 1.0f : 0.0f) << c.notch;
    // The gain grows with the notch inside and across the bands: notch 1 gives 0.5 / 15 + 0.5 =
    // 0.533 and notch 15 gives 0.5 / 1 + 0.5 = 1.0. Idle is outside the formula and plays at full
    // gain.
    const float gain = c.notch == 0 ? 1.0f : static_cast<float>(0.5 / (16 - c.notch) + 0.5);
    EXPECT_FLOAT_EQ(sound_.Slots[static_cast<std::size_t>(c.loop)].Gain, gain) << c.notch;
  }
}

TEST_F(M62, CompressorChargesOnlyWithTheDieselRunning) {
  Air(8).Pressure = 7.0f;
  // The pneumatic step only takes the governor's decision and keeps it in M62CompressorOn. The
  // equipment step acts on it, and only at level 1.0.
  M62StepPneumatics();
  EXPECT_EQ(M62CompressorOn.load(), 1) << "the governor switches on while the diesel is stopped";
  Air(8).Pressure = 7.0f;
  M62DieselLevel = 0.8f;
  M62StepEquipment();
  EXPECT_EQ(Air(8).Pressure, 7.0f);
  EXPECT_EQ(SlotState(20), 0);
  M62DieselLevel = 1.0f;
  // Without this switch the equipment step would stop the diesel that was just set running.
  SetControl(FuelPumpSwitchId, 1);
  M62StepEquipment();
  // One pass adds 0.01 to the reservoir; the tolerance covers single-precision rounding.
  EXPECT_NEAR(Air(8).Pressure, 7.01f, 1e-6);
  EXPECT_EQ(SlotState(20), 1);
  EXPECT_FLOAT_EQ(sound_.Slots[20].Gain, 0.5f);
}

TEST(M62Governor, SwitchesAt7Point5And8Point5) {
  struct Case {
    std::int8_t before;
    float pressure;
    std::int8_t after;
  };
  // Between the limits the governor keeps its former state, so 8.0 gives 1 after 1 and 0 after 0.
  // Both limits are strict: exactly 7.5 does not switch it on and exactly 8.5 does not switch it
  // off.
  for (const Case c : {Case{0, 7.49f, 1}, {0, 7.5f, 0}, {1, 8.0f, 1}, {0, 8.0f, 0}, {1, 8.5f, 1}, {1, 8.51f, 0}})
    EXPECT_EQ(CompressorGovernor(c.before, c.pressure), c.after) << int(c.before) << " " << c.pressure;
}

TEST_F(M62, WhistleAndHornFollowTheirValves) {
  SetControl(WhistleValveId, 1);
  M62StepEquipment();
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(SlotState(25), 1);
  EXPECT_EQ(HornOn, 0);
  // Closing one valve while opening the other shows that neither sound latches: each pass sets
  // both again from the valves.
  SetControl(WhistleValveId, 0);
  SetControl(HornValveId, 1);
  M62StepEquipment();
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_EQ(SlotState(25), 0);
  EXPECT_EQ(HornOn, 1);
  EXPECT_EQ(SlotState(26), 1);
}

TEST_F(M62, CabLightByDieselStateWhileSettled) {
  SetControl(CabLightSwitchId, 1);
  struct Case {
    float level;
    double range;
  };
  // The three levels stand for stopped, running up and running. Sixty-fourths are exact in binary,
  // so the intensity can be compared without a tolerance.
  for (const Case c : {Case{0, 48.0 / 64}, {0.4f, 40.0 / 64}, {1.0f, 56.0 / 64}}) {
    M62DieselLevel = c.level;
    M62StepOutputs();
    EXPECT_DOUBLE_EQ(CabLightIntensity, c.range) << c.level;
  }
  SchemeSettled.store(0);
  M62DieselLevel = 0;
  M62StepOutputs();
  // A stopped diesel would give 48/64. The value of the last settled pass, 56/64, has to remain.
  EXPECT_DOUBLE_EQ(CabLightIntensity, 56.0 / 64) << "kept while the circuits settle";
  SchemeSettled.store(1);
  SetControl(CabLightSwitchId, 0);
  M62StepOutputs();
  EXPECT_EQ(CabLightIntensity, 0.0);
}

TEST_F(M62, BodyShakesAtZeroPointSixAndEightOnly) {
  for (const float level : {0.2f, 0.4f, 1.0f, 0.0f}) {
    M62DieselLevel = level;
    for (int i = 0; i < 20; ++i) M62StepOutputs();
    EXPECT_EQ(LocoSections[1].ShakeOffset, 0.0) << level;
  }
  // The run-up's own values, as single-precision sums.
  for (float level = 0.2f; level < 0.9f; level += 0.2f) {
    // The level is summed up as the run-up does it, because a sum of 0.2f may differ in its last
    // bit from a literal. The values 0.2 and 0.4 are passed over here, as the body is still at
    // them.
    if (level < 0.5f) continue;
    M62DieselLevel = level;
    double before = LocoSections[1].ShakeOffset;
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
      M62StepOutputs();
      // A pass moves the body by -1.5, -0.5 or 0.5 divided by 100 times the level, and this undoes
      // the division. At level 0.6 a move of 0.5 / 60 = 0.0083 comes back as 0.5.
      const double step = (LocoSections[1].ShakeOffset - before) * 100 * level;
      EXPECT_TRUE(std::fabs(step + 1.5) < 1e-9 || std::fabs(step + 0.5) < 1e-9 || std::fabs(step - 0.5) < 1e-9) << step;
      moved = moved || step != 0;
      before = LocoSections[1].ShakeOffset;
    }
    EXPECT_TRUE(moved) << level;
  }
}

TEST_F(M62, PneumaticsFillTheBogieCylindersAndShowThePipe) {
  IndependentValvePosition = 3.0f;
  Air(8).Pressure = 8.0f;
  for (int i = 0; i < 200; ++i) M62StepPneumatics();
  EXPECT_GT(Air(17).Pressure, 2.0f);
  // Both bogie cylinders are copied from volume 17 after it has changed in the same pass, so they
  // match exactly and do not lag behind.
  EXPECT_EQ(Air(91).Pressure, Air(17).Pressure);
  EXPECT_EQ(Air(92).Pressure, Air(17).Pressure);
  EXPECT_EQ(Air(2).Pressure, LocoSections[1].Brake.BrakePipe.Pressure);
  // The release position empties both the cylinder and the automatic brake's chamber.
  IndependentValvePosition = -1.0f;
  LocoSections[1].Brake.BrakeCylinder.Pressure = 3.0f;
  M62StepPneumatics();
  // A single pass must already lower the chamber. The long run after it shows that both pressures
  // come down close to 0.
  EXPECT_LT(LocoSections[1].Brake.BrakeCylinder.Pressure, 3.0f);
  for (int i = 0; i < 2000; ++i) M62StepPneumatics();
  EXPECT_LT(Air(17).Pressure, 0.05f);
  EXPECT_LT(LocoSections[1].Brake.BrakeCylinder.Pressure, 0.05f);
}

TEST_F(M62, DeskModeRunsOnlyTheHintGeneratorAndTractionLoops) {
  PanelScanEnabled = 1;
  SetControl(FuelPumpSwitchId, 1);
  M62DieselLevel = 1.0f;
  Air(8).Pressure = 7.0f;
  M62StepEquipment();
  // At notch 0 the keyboard mode would sound slot 27 alone. In desk mode the three traction loops
  // are all held on instead.
  for (int slot : {18, 19, 24}) EXPECT_EQ(SlotState(slot), 1) << slot;
  EXPECT_EQ(SlotState(27), 0) << "no idle loop in desk mode";
  EXPECT_EQ(M62FuelPumpTime, 0.0f);
  EXPECT_FLOAT_EQ(M62DieselRpm.load(), 400.0f);
  EXPECT_FALSE(HintLine.Get().empty());
  M62StepPneumatics();
  EXPECT_EQ(M62CompressorOn.load(), 0) << "the pneumatic step does nothing";
  // A primed pump and a pressed button would start the diesel in keyboard mode, so a level still
  // at 0 proves that the step was skipped.
  M62FuelPumpTime = 9.5f;
  SetControl(DieselStartButtonId, 1);
  M62DieselLevel = 0;
  M62StepEverySecond();
  EXPECT_EQ(Level(), 0.0f) << "nor does the once-a-second step";
}

TEST_F(M62, ProfessionalRunsKeepTheHintLine) {
  Professional = true;
  // No hint reads like this, so any write to the line would show.
  HintLine.Set("kept");
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "kept");
}

// As the novice goes through the start, the hint always names the earliest missing step.
TEST_F(M62, HintLineFollowsTheStartSequence) {
  // The ready state removes the random draws of the load, which could otherwise have some steps
  // done already. From here on one thing changes before each pass, so the hint moves on by one
  // step at a time.
  M62MakeReady();
  EpkArmed = 1;  // the safety device acknowledged, so its shared hint stays away
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E188 Shift+P, K ");
  StartDiesel();
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E167 Shift+L");
  Cock(1).Open = 1;
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E164 Shift+N");
  SetControl(SafetySwitchControlId, 1);
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E131 Shift+U");
  SetControl(TractionSwitchId, 1);
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E162 W");
  Bogies[1].Direction = 1;
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E161");
  IndependentValvePosition = 0;
  M62StepEquipment();
  EXPECT_EQ(HintLine.Get(), "E160");
}

// The once-a-second step starts the diesel before it runs up (0.4 after the starting second),
// and stops it before the traction contactors read the level: the fuel pump switched off under
// a running diesel with both switches on opens the contactors in the same call.
TEST_F(M62, StepOrderTheValveBeforeTheReleaseTheGaugeAndBogieCylindersAfterThePipe) {
  CheckAirStepOrder(&M62StepPneumatics);
}

TEST_F(M62, StepOrderTheStartBeforeTheRunUpTheStopBeforeTheContactors) {
  SetControl(FuelPumpSwitchId, 1);
  Equipment(100);
  SetControl(DieselStartButtonId, 1);
  M62StepEverySecond();
  // With the run-up ahead of the start, the first call would end at 0.2.
  EXPECT_FLOAT_EQ(Level(), 0.4f);

  SetControl(DieselStartButtonId, 0);
  M62DieselLevel = 1.0f;
  SetControl(TractionSwitchId, 1);
  SetControl(SafetySwitchControlId, 1);
  M62StepEverySecond();
  ASSERT_EQ(Wheelsets[1].Id, 1u) << "running with both switches on";
  SetControl(FuelPumpSwitchId, 0);
  // No equipment pass runs in between, so this call itself has to stop the diesel. If the
  // contactors were set first, they would still see 1.0 and stay closed until the next second.
  M62StepEverySecond();
  EXPECT_EQ(Level(), 0.0f);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(Wheelsets[static_cast<std::size_t>(k)].Id, 0u) << k;
}

}  // namespace
}  // namespace m62test
