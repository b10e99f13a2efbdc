// The ED4M's keys: the controller paced by the repeat delay and held off while step B runs, the
// reverser's interlock, the switches, doors, whistle and horn, the switch click and the headlights
// from their cab control.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "tests/locos/ed4m/ed4m_fixture.h"

namespace ed4mtest {
namespace {

// The controller starts no repeat delay while the reverser is in neutral, so the hold that did
// nothing does not hold back the first step once the direction is set.
TEST_F(Ed4m, AMovesTheControllerOnlyWithTheReverserSetOneStepPerTenTicksUpToFive) {
  Hold({kA});
  Ticks(3);
  EXPECT_EQ(Ed4mController, 0) << "no controller with the reverser in neutral";
  EXPECT_EQ(KeyRepeatDelay, 0) << "and no repeat delay";
  Bogies[1].Direction = 1;
  std::vector<int> stepTicks;
  // Ticks run one at a time so that each step can be put down to its tick. Five steps ten ticks
  // apart span 40 ticks, so 100 ticks also show that nothing moves past 5.
  for (int t = 1; t <= 100; ++t) {
    const int before = Ed4mController;
    Ticks(1);
    if (Ed4mController != before) {
      EXPECT_EQ(Ed4mController, before + 1) << t;
      stepTicks.push_back(t);
    }
  }
  EXPECT_EQ(Ed4mController, 5) << "at most 5";
  ASSERT_EQ(stepTicks.size(), 5u);
  for (std::size_t n = 1; n < stepTicks.size(); ++n) EXPECT_EQ(stepTicks[n] - stepTicks[n - 1], 10) << n;
  Release();
  Hold({kD});
  // From 5 to -5 is ten steps, about 100 ticks at this pace; the other half of the 200 shows the
  // lower limit holding.
  Ticks(200);
  EXPECT_EQ(Ed4mController, -5) << "at least -5";
}

// The order of the phases matters: the refused W must leave KeyRepeatDelay at 0, otherwise the
// single tick after the controller returns to 0 could not move the reverser.
TEST_F(Ed4m, TheReverserMovesOnlyWithTheControllerAtZero) {
  Ed4mController = 1;
  Hold({kW});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(KeyRepeatDelay, 0) << "W with the controller at 1 starts no delay";
  Ed4mController = 0;
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(KeyRepeatDelay, 10);
  EXPECT_EQ(MouseOverControl, 1) << "the move clicks in the next tick";
  Ticks(1);
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(sound_.Slots[23].Plays, 1) << "the click";
  // W is still held, and twenty ticks outlast the delay of ten, so the key acts again at the
  // limit. The click count staying at 1 shows that the click follows a change of position and not
  // the key.
  Ticks(20);
  EXPECT_EQ(Bogies[1].Direction, 1) << "at most 1";
  EXPECT_EQ(sound_.Slots[23].Plays, 1) << "W at 1 starts the delay but plays no click";
  Release();
  Hold({kS});
  // From 1 to -1 takes two steps through neutral, so 40 ticks leave ample room even with some of
  // W's delay still to run.
  Ticks(40);
  EXPECT_EQ(Bogies[1].Direction, -1) << "S at least -1";
}

// A held key must also leave KeyRepeatDelay alone while TickStepState is 1. As no delay was
// started, the first tick after the state becomes 2 moves the controller at once.
TEST_F(Ed4m, PacedKeysWaitWhileStepBRuns) {
  Bogies[1].Direction = 1;
  TickStepState.store(1);
  Hold({kA});
  Ticks(3);
  EXPECT_EQ(Ed4mController, 0);
  EXPECT_EQ(KeyRepeatDelay, 0);
  TickStepState.store(2);
  Ticks(1);
  EXPECT_EQ(Ed4mController, 1);
}

TEST_F(Ed4m, TwoStateSwitchesShiftOnKeyAloneOff) {
  struct Case {
    int key;
    // A function reads the variable anew at each check; a plain int in the table would keep the
    // value from before the keys were pressed.
    std::function<int()> value;
  };
  const Case cases[] = {{kV, [] { return static_cast<int>(EptPower); }},
                        {kO, [] { return static_cast<int>(Ed4mPantographUp); }},
                        {kP, [] { return static_cast<int>(Ed4mMainSwitch); }},
                        {kBackslash, [] { return static_cast<int>(Ed4mInstrumentLight); }}};
  for (const Case& c : cases) {
    Hold({kShift, c.key});
    Ticks(1);
    EXPECT_EQ(c.value(), 1) << c.key;
    // A tick with nothing held tells a switch that stays on from one that is on only while its
    // keys are down.
    Release();
    Ticks(1);
    EXPECT_EQ(c.value(), 1) << c.key << " stays";
    Hold({c.key});
    Ticks(1);
    EXPECT_EQ(c.value(), 0) << c.key;
    Release();
  }
}

TEST_F(Ed4m, ShiftPClosesTheMainSwitchOnlyAtZeroAndOpensItElsewhere) {
  Bogies[1].Direction = 1;
  Ed4mController = 2;
  Hold({kShift, kP});
  Ticks(1);
  EXPECT_EQ(Ed4mMainSwitch, 0);
  // The switch is set by hand because the keys cannot close it at 2. The same held Shift+P then
  // opens it, and closes it on the next tick once the controller is at 0.
  Ed4mMainSwitch = 1;
  Ticks(1);
  EXPECT_EQ(Ed4mMainSwitch, 0) << "Shift+P with the controller at 2 opens it";
  Ed4mController = 0;
  Ticks(1);
  EXPECT_EQ(Ed4mMainSwitch, 1);
}

TEST_F(Ed4m, DoorsSoundOncePerChange) {
  struct Case {
    int key;
    // A reference, so the checks see the door switch as it is after each run of ticks.
    std::uint8_t& closed;
  };
  for (const Case c : {Case{kT, EmuDoorSwitch1}, Case{kY, EmuDoorSwitch2}}) {
    const int plays = sound_.Slots[22].Plays;
    Hold({c.key});
    Ticks(5);
    EXPECT_EQ(c.closed, 1) << c.key;
    EXPECT_EQ(sound_.Slots[22].Plays, plays + 1) << "held: one sound";
    Ticks(5);
    EXPECT_EQ(sound_.Slots[22].Plays, plays + 1) << "already closed: no more";
    // The door key has not been released, so Shift joins it and turns closing into opening; three
    // ticks of that add just one more sound.
    Hold({kShift});
    Ticks(3);
    EXPECT_EQ(c.closed, 0) << c.key;
    EXPECT_EQ(sound_.Slots[22].Plays, plays + 2);
    Release();
  }
}

// Both sounds are loaded as loops, so they would play on after the keys are released unless the
// unit stops them.
TEST_F(Ed4m, WhistleAndHornWhileHeld) {
  Hold({kSpace, kB});
  Ticks(1);
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(HornOn, 1);
  EXPECT_TRUE(sound_.Slots[18].Playing);
  EXPECT_TRUE(sound_.Slots[20].Playing);
  Release();
  Ticks(1);
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_EQ(HornOn, 0);
  EXPECT_FALSE(sound_.Slots[18].Playing) << "released: stops on the same tick";
  EXPECT_FALSE(sound_.Slots[20].Playing);
}

TEST_F(Ed4m, HeadlightsFollowTheirControl) {
  // Each position adds a quarter, so position 2 gives 0.5. These fractions are exact in binary,
  // which lets the test compare with EXPECT_EQ.
  for (const auto& [position, setting] : {std::pair{0, 0.0}, {1, 0.25}, {2, 0.5}}) {
    SetControl(EmuHeadlightSwitchId, static_cast<std::int8_t>(position));
    Ticks(1);
    EXPECT_EQ(HeadlightSwitch, setting) << position;
  }
  // H is the key registered for the headlight control. If the unit's own input acted on it too,
  // one press would count twice.
  Hold({kShift, kH});
  SetControl(EmuHeadlightSwitchId, 0);
  Ticks(1);
  EXPECT_EQ(HeadlightSwitch, 0.0) << "the unit's keys leave the headlights to the control";
}

// Every key the unit reads itself, one tick with the repeat delay run out: the key (and Shift),
// what it moves, and where from and to. (The EPK key and the headlight switch are cab controls.)
TEST_F(Ed4m, KeyTable) {
  CheckEmuKeyTable<Ed4mController>(
      EmuKeyRows<Ed4mController, Ed4mMainSwitch, Ed4mPantographUp, Ed4mInstrumentLight, 5>(), [] { Ticks(1); });
}

}  // namespace
}  // namespace ed4mtest
