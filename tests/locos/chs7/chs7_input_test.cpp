// The ChS7's keys: reverser and controller handle, field weakening, the rotary switches with their
// delays, clicks and spring-back, the run-down key, lights, blinds, sanding, whistle and horn.
#include <gtest/gtest.h>

#include "tests/locos/chs7/chs7_fixture.h"
#include "tests/locos/shared/key_table.h"

namespace chs7test {
namespace {

// Each letter's code is its ASCII capital (0x41 is A), so a plain press and a Shift press share
// one code and differ only in whether kShift is held with it.
constexpr int kShift = 0x10, kA = 0x41, kD = 0x44, kE = 0x45, kQ = 0x51, kW = 0x57, kS = 0x53, kP = 0x50, kI = 0x49,
              kF = 0x46, kT = 0x54, kH = 0x48, kY = 0x59, kV = 0x56, kX = 0x58, kB = 0x42, kSpace = 0x20;

// Adds nothing to Chs7; the derived name only gives these tests a suite of their own.
class Chs7Input : public Chs7 {};

TEST_F(Chs7Input, TheReverserMovesOnlyWithTheHandleAndControllerAtZero) {
  Hold({kW});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  // The reverser went from 0 to 1 on the first tick; 30 more ticks with W still held leave time
  // for further steps and so prove the limit.
  Ticks(30);
  EXPECT_EQ(Bogies[1].Direction, 1) << "no further than forward";
  Release();
  // Idle ticks let the repeat delay run out, so that it is the controller, not a delay left by W,
  // that holds S back below.
  Ticks(10);
  P() = 0.25f;
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, 1) << "the controller is off 0";
  P() = 0;
  // S is still held and only the controller has changed. Twelve ticks are enough for two steps, 1
  // to 0 and 0 to -1.
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(sound_.Slots[21].Plays, 0) << "no click";
}

TEST_F(Chs7Input, HandleFollowsTheKeysAndTheFastRunDownLatches) {
  Ticks(1);
  Hold({kA});
  Ticks(1);
  EXPECT_EQ(Chs7ControllerHandle, 0) << "neutral reverser: the handle stays";
  Bogies[1].Direction = 1;
  struct Case {
    int key;
    std::int8_t handle;
  };
  // The rows run in sequence, each from the handle position the row before left; key 0 means
  // nothing is held. So the first 0 shows -1 falling back to 0, the second shows -2 staying, and
  // the last A takes the handle from -2 straight to 1.
  for (const Case& c : {Case{kA, 1}, {kQ, 2}, {kD, -1}, {0, 0}, {kE, -2}, {0, -2}, {kA, 1}}) {
    Release();
    if (c.key) Hold({c.key});
    Ticks(1);
    EXPECT_EQ(Chs7ControllerHandle, c.handle) << c.key;
  }
}

TEST_F(Chs7Input, FieldWeakeningFromARunningPositionOnly) {
  Bogies[1].Direction = 1;
  P() = 19;
  Hold({kShift, kA});
  Ticks(1);
  EXPECT_EQ(Chs7ControllerHandle, 1) << "off a running position Shift+A is a plain A";
  Release();
  // With the keys up the handle drops from 1 back to 0, so the next press starts from a handle at
  // rest.
  Ticks(1);
  P() = 20;
  Hold({kShift, kA});
  Ticks(1);
  EXPECT_EQ(Chs7ControllerHandle, 5);
  EXPECT_EQ(sound_.Slots[26].Plays, 1);
  // The step is the handle position less 4: 5 gives 1.0 and the top position, 9, gives 5.0.
  EXPECT_EQ(LocoSections[1].FieldWeakeningStep, 1.0f);
  // Long enough for the four moves left, 6 to 9, with ticks to spare at the limit. The first press
  // clicked once, so five clicks in all show that holding on at 9 is silent.
  Ticks(100);
  EXPECT_EQ(Chs7ControllerHandle, 9);
  EXPECT_EQ(LocoSections[1].FieldWeakeningStep, 5.0f);
  EXPECT_EQ(sound_.Slots[26].Plays, 5);
  Release();
  Ticks(10);
  Hold({kShift, kD});
  // Four moves fit in here, 9 down to 5, each with a click, which takes the count from 5 to 9. The
  // fifth falls within the next ten ticks and goes from 5 straight to 0, since 1 and 2 belong to
  // the plain handle keys.
  Ticks(40);
  EXPECT_EQ(Chs7ControllerHandle, 5);
  Ticks(10);
  EXPECT_EQ(Chs7ControllerHandle, 0) << "from position 1 back to no field weakening";
  EXPECT_EQ(sound_.Slots[26].Plays, 9) << "the last step back is silent";
  EXPECT_EQ(LocoSections[1].FieldWeakeningStep, 0.0f);
}

TEST_F(Chs7Input, SwitchesStepWithTheirDelayClickAndSpringBack) {
  // Pantograph switch 1 from -1: up once per 10 ticks to the reset position, back to 1 when let go.
  Hold({kShift, kI});
  // No delay is running yet, so the first press acts at once; the moves then fall on ticks 1, 11
  // and 21.
  Ticks(1);
  EXPECT_EQ(Chs7PantoSwitch1, 0);
  Ticks(10);
  EXPECT_EQ(Chs7PantoSwitch1, 1);
  Ticks(10);
  EXPECT_EQ(Chs7PantoSwitch1, 2);
  Ticks(30);
  EXPECT_EQ(Chs7PantoSwitch1, 2) << "held at the top";
  Release();
  // Held at 2, the key still renews the delay, on ticks 31, 41 and 51. Tick 51 is the last one
  // held, so the full ten remain: nine leave the switch at 2 and the tenth springs it back.
  Ticks(9);
  EXPECT_EQ(Chs7PantoSwitch1, 2) << "springs back only once the delay ran out";
  Ticks(1);
  EXPECT_EQ(Chs7PantoSwitch1, 1);
  EXPECT_EQ(MouseOverControl, 0);
  // Counts -1 to 0, 0 to 1 and 1 to 2. A click for the spring-back, made on the tick just run,
  // could not be in the count yet.
  EXPECT_EQ(sound_.Slots[21].Plays, 3) << "one click per move, played on the next tick";

  // The breaker switch uses 8 ticks.
  Hold({kShift, kP});
  Ticks(1);
  EXPECT_EQ(Chs7BreakerSwitch, 1);
  Ticks(7);
  EXPECT_EQ(Chs7BreakerSwitch, 1);
  Ticks(1);
  EXPECT_EQ(Chs7BreakerSwitch, 2);
  Release();
  // The second move came on tick 9, the last one held, so the delay is still full: seven ticks
  // keep the switch at 2 and the eighth returns it to 1.
  Ticks(7);
  EXPECT_EQ(Chs7BreakerSwitch, 2) << "springs back only once the delay ran out";
  Ticks(1);
  EXPECT_EQ(Chs7BreakerSwitch, 1);

  // At its limit a key only sets the delay: no click.
  Ticks(10);
  // Taken after ten idle ticks, so that any click still owed from the moves above has sounded and
  // is not counted as the fan switch's.
  const int clicks = sound_.Slots[21].Plays;
  Hold({kF});
  Ticks(11);
  EXPECT_EQ(Chs7FanSwitch, -1);
  Ticks(30);
  EXPECT_EQ(Chs7FanSwitch, -1);
  Release();
  Ticks(2);
  EXPECT_EQ(sound_.Slots[21].Plays, clicks + 1);
  // The held key set the delay on ticks 1, 11, 21, 31 and 41, and the two ticks since the release
  // take it from 10 to 8. If the limit stopped the renewal, it would have run out by now.
  EXPECT_EQ(KeyRepeatDelay, 8);
}

TEST_F(Chs7Input, RunDownHeadlightsBlindsEptSandingAndSignals) {
  Hold({kT});
  Ticks(1);
  EXPECT_EQ(Chs7RunDown, 1);
  Release();

  Hold({kShift, kH});
  Ticks(40);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.5) << "three settings";
  Release();
  Hold({kH});
  // Room for two quarter steps, 0.5 to 0.25 on the first tick and 0.25 to 0 on the eleventh.
  Ticks(11);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
  Release();

  // The blinds open between running positions and with their switch, one sound per change.
  for (const float p : {0.0f, 5.0f, 19.75f, 20.0f, 38.0f, 40.0f, 56.0f}) {
    P() = p;
    Ticks(1);
    EXPECT_EQ(Chs7BlindsOpen, p == 5.0f || p == 19.75f || p == 40.0f ? 1 : 0) << p;
  }
  // The blinds open at 5, close at 20, open at 40 and close at 56. Positions 0, 19.75 and 38 leave
  // them as they were and make no sound.
  EXPECT_EQ(sound_.Slots[27].Plays, 4);
  // The controller still stands at 56, where the blinds have just closed, so here the switch alone
  // opens them.
  Hold({kShift, kY});
  Ticks(1);
  EXPECT_EQ(Chs7BlindsOpen, 1);
  Release();

  Hold({kShift, kV});
  Ticks(1);
  EXPECT_EQ(EptPower, 1);
  Release();
  Hold({kV});
  Ticks(1);
  EXPECT_EQ(EptPower, 0);
  Release();

  // Held together to show that one tick serves all three keys and none shuts out another.
  Hold({kX, kSpace, kB});
  Ticks(1);
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(HornOn, 1);
  EXPECT_TRUE(sound_.Slots[24].Playing);
  EXPECT_TRUE(sound_.Slots[25].Playing);
  Release();
  Ticks(1);
  EXPECT_EQ(LocoSections[1].Sanding, 0);
  EXPECT_FALSE(sound_.Slots[24].Playing);
}

// Every key of the cab, one tick from a given state with the repeat delay run out: the key (and
// Shift), what it moves, and where from and to. The reverser is forward and the controller at 0,
// at its running position 20 for the field-weakening rows.
TEST_F(Chs7Input, KeyTable) {
  constexpr int kC = 0x43, kO = 0x4F, kR = 0x52, kBackslash = 0xDC;
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  // The last two numbers are the value before and after the tick. A row with the same number twice
  // pins a limit: the key is pressed and the value must stay.
  const KeyRow rows[] = {
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), -1, -1},
      {kA, plain, ORV_KEY_VALUE(handle, Chs7ControllerHandle), 0, 1},
      {kQ, plain, ORV_KEY_VALUE(handle, Chs7ControllerHandle), 0, 2},
      {kD, plain, ORV_KEY_VALUE(handle, Chs7ControllerHandle), 0, -1},
      {kE, plain, ORV_KEY_VALUE(handle, Chs7ControllerHandle), 0, -2},
      {kA, plain, ORV_KEY_VALUE(handle, Chs7ControllerHandle), -2, 1},
      {kA, shift, ORV_KEY_VALUE(field handle, Chs7ControllerHandle), 0, 5},
      {kA, shift, ORV_KEY_VALUE(field handle, Chs7ControllerHandle), 5, 6},
      {kA, shift, ORV_KEY_VALUE(field handle, Chs7ControllerHandle), 9, 9},
      {kD, shift, ORV_KEY_VALUE(field handle, Chs7ControllerHandle), 6, 5},
      {kD, shift, ORV_KEY_VALUE(field handle, Chs7ControllerHandle), 5, 0},
      {kP, shift, ORV_KEY_VALUE(breaker, Chs7BreakerSwitch), 0, 1},
      {kP, shift, ORV_KEY_VALUE(breaker, Chs7BreakerSwitch), 1, 2},
      {kP, shift, ORV_KEY_VALUE(breaker, Chs7BreakerSwitch), 2, 2},
      {kP, plain, ORV_KEY_VALUE(breaker, Chs7BreakerSwitch), 2, 1},
      {kP, plain, ORV_KEY_VALUE(breaker, Chs7BreakerSwitch), 1, 0},
      {kP, plain, ORV_KEY_VALUE(breaker, Chs7BreakerSwitch), 0, 0},
      {kF, shift, ORV_KEY_VALUE(fans, Chs7FanSwitch), -1, 0},
      {kF, shift, ORV_KEY_VALUE(fans, Chs7FanSwitch), 0, 1},
      {kF, shift, ORV_KEY_VALUE(fans, Chs7FanSwitch), 1, 1},
      {kF, plain, ORV_KEY_VALUE(fans, Chs7FanSwitch), 1, 0},
      {kF, plain, ORV_KEY_VALUE(fans, Chs7FanSwitch), -1, -1},
      {kI, shift, ORV_KEY_VALUE(pantograph 1, Chs7PantoSwitch1), -1, 0},
      {kI, shift, ORV_KEY_VALUE(pantograph 1, Chs7PantoSwitch1), 1, 2},
      {kI, plain, ORV_KEY_VALUE(pantograph 1, Chs7PantoSwitch1), 0, -1},
      {kI, plain, ORV_KEY_VALUE(pantograph 1, Chs7PantoSwitch1), -1, -1},
      {kO, shift, ORV_KEY_VALUE(pantograph 2, Chs7PantoSwitch2), -1, 0},
      {kO, shift, ORV_KEY_VALUE(pantograph 2, Chs7PantoSwitch2), 1, 2},
      {kO, plain, ORV_KEY_VALUE(pantograph 2, Chs7PantoSwitch2), 0, -1},
      {kR, shift, ORV_KEY_VALUE(compressor 1, Chs7Compressor1Switch), 0, 1},
      {kR, shift, ORV_KEY_VALUE(compressor 1, Chs7Compressor1Switch), 1, 2},
      {kR, shift, ORV_KEY_VALUE(compressor 1, Chs7Compressor1Switch), 2, 2},
      {kR, plain, ORV_KEY_VALUE(compressor 1, Chs7Compressor1Switch), 2, 1},
      {kR, plain, ORV_KEY_VALUE(compressor 1, Chs7Compressor1Switch), 0, 0},
      {kC, shift, ORV_KEY_VALUE(compressor 2, Chs7Compressor2Switch), 0, 1},
      {kC, shift, ORV_KEY_VALUE(compressor 2, Chs7Compressor2Switch), 1, 2},
      {kC, plain, ORV_KEY_VALUE(compressor 2, Chs7Compressor2Switch), 2, 1},
      {kV, shift, ORV_KEY_VALUE(EPT power, EptPower), 0, 1},
      {kV, plain, ORV_KEY_VALUE(EPT power, EptPower), 1, 0},
      {kT, plain, ORV_KEY_VALUE(run down, Chs7RunDown), 0, 1},
      {kBackslash, shift, ORV_KEY_VALUE(cab light, Chs7CabLightSwitch), 0, 1},
      {kBackslash, shift, ORV_KEY_VALUE(cab light, Chs7CabLightSwitch), 1, 2},
      {kBackslash, shift, ORV_KEY_VALUE(cab light, Chs7CabLightSwitch), 2, 2},
      {kBackslash, plain, ORV_KEY_VALUE(cab light, Chs7CabLightSwitch), 1, 0},
      {kBackslash, plain, ORV_KEY_VALUE(cab light, Chs7CabLightSwitch), 0, 0},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.25},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0.5},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.5, 0.5},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0},
      {kY, shift, ORV_KEY_VALUE(blinds, Chs7BlindsSwitch), 0, 1},
      {kY, plain, ORV_KEY_VALUE(blinds, Chs7BlindsSwitch), 1, 0},
      {kX, plain, ORV_KEY_VALUE(sand, LocoSections[1].Sanding), 0, 1},
      {kSpace, plain, ORV_KEY_VALUE(whistle, WhistleOn), 0, 1},
      {kB, plain, ORV_KEY_VALUE(horn, HornOn), 0, 1},
  };
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow& r) {
        // The row's own start value has to be written after this reset, which would otherwise turn
        // a reverser row's 0 into 1 and a field handle row's 5 into 0.
        Bogies[1].Direction = 1;
        Chs7ControllerHandle = 0;
        Chs7RunDown = 0;
        // Only A and D with Shift get the running position that field weakening needs. The
        // reverser rows need 0, because W and S move nothing while the controller is off it.
        P() = (r.key == kA || r.key == kD) && r.mods != orvtest::kPlain ? 20.0f : 0.0f;
      },
      [] { Ticks(1); });
}

}  // namespace
}  // namespace chs7test
