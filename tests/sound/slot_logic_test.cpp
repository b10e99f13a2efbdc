// State, ramp, relay and brake sounds of the slots, counted on the fake sink.
#include <gtest/gtest.h>

#include "tests/sound/sound_fixture.h"

namespace orvtest {
namespace {

using SlotLogic = SoundTest;

// SlotStates keeps the last state of a slot, and a play or stop is sent only when the new state
// differs from it. The step from 0 to 2 is such a change, so a second stop is sent although the
// slot is already quiet.
TEST_F(SlotLogic, SetSlotStateActsOnlyOnAChange) {
  SetSlotState(1, 20, 0.5);
  SetSlotState(1, 20, 0.6);
  SetSlotState(1, 20, 0.7);
  EXPECT_EQ(sink_->Slots[20].Plays, 1) << "a repeated state must not restart the sound";
  EXPECT_EQ(sink_->Slots[20].Stops, 0);
  EXPECT_FLOAT_EQ(sink_->Slots[20].Gain, 0.7f) << "the gain follows every call";
  SetSlotState(0, 20, 0.7);
  SetSlotState(0, 20, 0.7);
  EXPECT_EQ(sink_->Slots[20].Stops, 1);
  SetSlotState(2, 20, 0.7);  // any state but 1 stops
  EXPECT_EQ(sink_->Slots[20].Stops, 2);
  EXPECT_EQ(sink_->Slots[20].Plays, 1);
  EXPECT_FLOAT_EQ(SlotStates[20], 2.0f);
}

TEST_F(SlotLogic, GainsOutsideTheRangeBecomeOne) {
  struct Case {
    double gain;
    float setState;  // SetSlotState keeps 1.0 itself
    float play;      // PlaySlot replaces 1.0 by 1.0 as well
  };
  // Zero is a valid gain and stays 0; only values below 0 or above 1, here -0.1 and 1.5, are
  // replaced by 1.
  for (const Case c : {Case{-0.1, 1.0f, 1.0f}, Case{0.0, 0.0f, 0.0f}, Case{0.4, 0.4f, 0.4f}, Case{1.0, 1.0f, 1.0f},
                       Case{1.5, 1.0f, 1.0f}}) {
    SetSlotState(1, 18, c.gain);
    EXPECT_FLOAT_EQ(sink_->Slots[18].Gain, c.setState) << c.gain;
    PlaySlot(19, static_cast<float>(c.gain));
    EXPECT_FLOAT_EQ(sink_->Slots[19].Gain, c.play) << c.gain;
  }
  EXPECT_EQ(sink_->Slots[19].Plays, 5) << "PlaySlot plays on every call";
}

TEST_F(SlotLogic, SlotThirtyOneWorksLikeAnyOther) {
  SetSlotState(1, 31, 0.3);
  PlaySlot(31, 0.2f);
  // PlaySlot ignores the remembered state, so it plays again although SetSlotState has already
  // started the slot.
  EXPECT_EQ(sink_->Slots[31].Plays, 2);
  EXPECT_FLOAT_EQ(sink_->Slots[31].Gain, 0.2f);
}

TEST_F(SlotLogic, RampUpPlaysOnTheFirstCallAndArrivesAfterTenCalls) {
  std::vector<float> gains;
  for (int call = 1; call <= 10; ++call) {
    // Each call first sends the stored gain and then moves it by one step. Call 1 sends 0 and
    // stores 0.1, call 10 sends 0.9 and stores 1.0, and only an eleventh call sends the full 1.0.
    RampSlotGain(25, 1.0, 0.1f);
    gains.push_back(sink_->Slots[25].Gain);
    if (call == 1) {
      EXPECT_EQ(sink_->Slots[25].Plays, 1);
    }
    if (call < 10) {
      EXPECT_LT(SlotStates[25], 1.0f) << "call " << call;
    }
  }
  EXPECT_FLOAT_EQ(SlotStates[25], 1.0f);
  EXPECT_EQ(sink_->Slots[25].Plays, 1);
  // The source gets the value of the call before.
  EXPECT_FLOAT_EQ(gains[0], 0.0f);
  EXPECT_NEAR(gains[1], 0.1f, 1e-6);
  EXPECT_NEAR(gains[9], 0.9f, 1e-6);
  RampSlotGain(25, 1.0, 0.1f);
  EXPECT_FLOAT_EQ(sink_->Slots[25].Gain, 1.0f);
  EXPECT_FLOAT_EQ(SlotStates[25], 1.0f);

  // Back down: the stop comes on the call after the value reached 0.
  for (int call = 1; call <= 10; ++call) RampSlotGain(25, 0.0, 0.1f);
  EXPECT_FLOAT_EQ(SlotStates[25], 0.0f);
  EXPECT_EQ(sink_->Slots[25].Stops, 0);
  // The ten calls before brought the stored gain from 1.0 to 0; this one sends that 0 and stops
  // the slot.
  RampSlotGain(25, 0.0, 0.1f);
  EXPECT_EQ(sink_->Slots[25].Stops, 1);
  EXPECT_FLOAT_EQ(sink_->Slots[25].Gain, 0.0f);
}

TEST_F(SlotLogic, RampDoesNotPassItsTargetNorOne) {
  RampSlotGain(26, 0.25, 0.1f);
  RampSlotGain(26, 0.25, 0.1f);
  // The steps give 0.1 and 0.2; a full third step would reach 0.3, so it is cut to the target of
  // 0.25.
  RampSlotGain(26, 0.25, 0.1f);
  EXPECT_FLOAT_EQ(SlotStates[26], 0.25f);
  RampSlotGain(26, 3.0, 2.0f);
  EXPECT_FLOAT_EQ(SlotStates[26], 1.0f) << "the stored gain never exceeds 1";
}

TEST_F(SlotLogic, RampDownJumpsUpAtOnceAndRampsDown) {
  RampSlotGainDown(27, 0.8, 0.1f);
  EXPECT_FLOAT_EQ(SlotStates[27], 0.8f);
  EXPECT_EQ(sink_->Slots[27].Plays, 1);
  // An increase is taken over in one call, but a decrease goes step by step: 0.8, 0.7, 0.6, 0.5.
  // The sink again gets the gain from before the step, so it still shows 0.8 here.
  RampSlotGainDown(27, 0.5, 0.1f);
  EXPECT_NEAR(SlotStates[27], 0.7f, 1e-6);
  EXPECT_FLOAT_EQ(sink_->Slots[27].Gain, 0.8f);
  RampSlotGainDown(27, 0.5, 0.1f);
  RampSlotGainDown(27, 0.5, 0.1f);
  EXPECT_FLOAT_EQ(SlotStates[27], 0.5f);
  RampSlotGainDown(27, 0.9, 0.1f);
  EXPECT_FLOAT_EQ(SlotStates[27], 0.9f);
  RampSlotGainDown(27, 1.5, 0.1f);
  EXPECT_FLOAT_EQ(SlotStates[27], 1.0f);
}

TEST_F(SlotLogic, RelaySoundPlaysSlotElevenAtTheGivenGain) {
  PlayRelaySound(0.3);
  PlayRelaySound(0.3);
  // There is no remembered state in the way: two equal calls give two plays.
  EXPECT_EQ(sink_->Slots[11].Plays, 2);
  EXPECT_FLOAT_EQ(sink_->Slots[11].Gain, 0.3f);
}

TEST_F(SlotLogic, BrakeValveSoundsSwitchByPosition) {
  // A value that matches no position makes the first case, position 0, count as a change.
  SlotStates[1] = -1.0f;  // no position seen yet
  struct Case {
    int position;
    bool release, train, braking;
    int gainSlot;
    float gain;
  };
  // The cases run in order, so each one must also silence the sound of the position before. At
  // positions 4 and 5 the given gain of 0.5 is scaled to a fifth and to four fifths, 0.1 and 0.4;
  // position 6 uses it in full. Slot 5 gets its gain even at positions where it does not play.
  for (const Case c : {Case{0, true, false, false, 1, 0.5f}, Case{1, false, true, false, 5, 0.5f},
                       Case{2, false, false, false, 5, 0.5f}, Case{4, false, false, true, 5, 0.1f},
                       Case{5, false, false, true, 5, 0.4f}, Case{6, false, false, true, 5, 0.5f}}) {
    PlayBrakeValveSounds(c.position, 0.5);
    EXPECT_EQ(sink_->Slots[1].Playing, c.release) << c.position;
    EXPECT_EQ(sink_->Slots[2].Playing, c.train) << c.position;
    EXPECT_EQ(sink_->Slots[5].Playing, c.braking) << c.position;
    EXPECT_FLOAT_EQ(sink_->Slots[c.gainSlot].Gain, c.gain) << c.position;
  }
  const int calls = sink_->PlayStopCalls();
  PlayBrakeValveSounds(6, 0.2);
  EXPECT_EQ(sink_->PlayStopCalls(), calls) << "the same position switches nothing";
  EXPECT_FLOAT_EQ(sink_->Slots[5].Gain, 0.2f);
}

TEST_F(SlotLogic, BrakeSquealModes) {
  struct Case {
    double brake, speed;
    float mode;
    bool squeal;
  };
  // A brake value of 0.25 is too weak for any mode. At 0.3 the size of the speed decides, whatever
  // its sign: from 1 upwards mode 1 squeals, 0.99 and -0.5 give mode 2 without a squeal, and 0.1
  // gives mode 0.
  for (const Case c : {Case{0.25, 10.0, 0.0f, false}, Case{0.3, 10.0, 1.0f, true}, Case{0.3, 1.0, 1.0f, true},
                       Case{0.3, 0.99, 2.0f, false}, Case{0.3, -0.5, 2.0f, false}, Case{0.3, 0.1, 0.0f, false},
                       Case{0.9, -10.0, 1.0f, true}}) {
    UpdateBrakeSqueal(c.brake, c.speed);
    EXPECT_FLOAT_EQ(SlotStates[12], c.mode) << c.brake << " at " << c.speed;
    EXPECT_EQ(sink_->Slots[12].Playing, c.squeal) << c.brake << " at " << c.speed;
    // The gain follows the brake value in every mode, so 0.3 gives 0.015 even when the slot is
    // quiet.
    EXPECT_FLOAT_EQ(sink_->Slots[12].Gain, static_cast<float>(c.brake / 20)) << c.brake;
  }
  const int plays = sink_->Slots[12].Plays;
  UpdateBrakeSqueal(0.9, -10.0);
  EXPECT_EQ(sink_->Slots[12].Plays, plays) << "a steady mode plays nothing again";
}

TEST_F(SlotLogic, ScreechRampsUpInModeTwoAndDownOtherwise) {
  for (int i = 0; i < 5; ++i) UpdateBrakeSqueal(0.5, 0.5);
  EXPECT_NEAR(SlotStates[13], 0.5f, 1e-6);
  EXPECT_EQ(sink_->Slots[13].Plays, 1);
  // Speed 5 means mode 1, so the screech in slot 13 falls by 0.1 a call, from 0.5 to 0.2.
  for (int i = 0; i < 3; ++i) UpdateBrakeSqueal(0.5, 5.0);
  EXPECT_NEAR(SlotStates[13], 0.2f, 1e-6);
}

}  // namespace
}  // namespace orvtest
