// The ChS2K's keys: reverser, handle, field weakening, the main-breaker switch and the common
// switches.
#include <gtest/gtest.h>

#include "tests/locos/chs2k/chs2k_fixture.h"
#include "tests/locos/shared/key_table.h"

namespace chs2ktest {
namespace {

// Windows virtual-key codes: a letter key has the value of its uppercase ASCII character (0x41 is
// 'A'), and 0x10 is Shift.
constexpr int kShift = 0x10, kA = 0x41, kD = 0x44, kE = 0x45, kF = 0x46, kI = 0x49, kP = 0x50, kQ = 0x51, kS = 0x53,
              kW = 0x57;

// Refuses S twice, first for the controller position and then for the handle, before accepting it.
// The final -1 shows that the same key works once both locks are gone.
TEST_F(Chs2k, TheReverserMovesOnlyWithTheHandleNeutralAtZero) {
  Hold({kW});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  Ticks(30);
  EXPECT_EQ(Bogies[1].Direction, 1) << "at most forward";
  Release();
  // Lets the repeat delay left by the held W run out, so that the refusal below comes from the
  // position and not from the delay.
  Ticks(10);

  // A quarter is one step of the controller, so even the smallest move off 0 must lock the
  // reverser.
  P() = 0.25f;
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, 1) << "locked off position 0";
  P() = 0.0f;
  // Set by hand as well as through the A key below, so the pass finds the handle off neutral
  // whether it reads the reverser or the handle first.
  Chs2kHandleCommand = 1;
  // Without this a leftover delay could swallow S and the check would pass for the wrong reason.
  KeyRepeatDelay = 0;
  Release();
  Hold({kS, kA});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1) << "the handle was not neutral";
  Release();
  // Passes without keys return the handle to neutral, which the last S needs.
  Ticks(12);
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, -1);
}

// The handle command is worked out from the held keys on each pass, while the automatic mode is a
// latch that a key sets and that stays after its release.
TEST_F(Chs2k, TheHandleFollowsTheKeysAndShiftFreezesIt) {
  Hold({kA});
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 0) << "no handle with the reverser at 0";
  // Mode -2 is the run-down that does not stop on running notches: the steps test takes it from 46
  // to 0, where mode -1 stops at 34.
  Hold({kShift, kE});
  Ticks(1);
  EXPECT_EQ(Chs2kAutoMode, -2) << "Shift+E whatever the reverser";
  Release();

  Bogies[1].Direction = 1;
  struct Case {
    int key;
    std::int8_t command, mode;
  };
  // The order of the cases matters, since the mode carries over. A must clear the -2 left by
  // Shift+E, and D must clear the 1 left by Q.
  for (const Case c : {Case{kA, 1, 0}, {kQ, 2, 1}, {kD, -1, 0}, {kE, -2, -1}}) {
    Hold({c.key});
    Ticks(1);
    EXPECT_EQ(Chs2kHandleCommand, c.command) << c.key;
    EXPECT_EQ(Chs2kAutoMode, c.mode) << c.key;
    Release();
  }
  // One pass without keys puts the handle back to 0. The mode stays, so a short tap on E is enough
  // for a whole run-down.
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 0);
  EXPECT_EQ(Chs2kAutoMode, -1) << "the mode outlives the key";

  Hold({kA});
  Ticks(1);
  Hold({kShift});
  Ticks(3);
  EXPECT_EQ(Chs2kHandleCommand, 1);
  Release();
  // No pass runs between the release and this hold, so the command is still 1 here. A pass with no
  // keys at all would have returned it to 0.
  Hold({kShift});
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 1) << "Shift alone keeps the handle too";
}

// Positions 20, 34 and 46 are the running notches. 20.25 shows that the match is exact, and 0 that
// standing at zero does not count as a notch.
TEST_F(Chs2k, FieldWeakeningUpOnlyOnARunningNotch) {
  Bogies[1].Direction = 1;
  struct Case {
    float p;
    float step;
  };
  for (const Case c : {Case{20, 1}, {34, 1}, {46, 1}, {21, 0}, {20.25f, 0}, {0, 0}}) {
    P() = c.p;
    LocoSections[1].FieldWeakeningStep = 0;
    // An accepted step starts the delay, which would otherwise block the key in the next case and
    // make an expected 0 meaningless.
    KeyRepeatDelay = 0;
    Hold({kShift, kA});
    Ticks(1);
    Release();
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, c.step) << c.p;
  }
  P() = 20;
  LocoSections[1].FieldWeakeningStep = 0;
  KeyRepeatDelay = 0;
  Hold({kShift, kA});
  // Far more ticks than five steps need, so the 5 is the upper limit and not just the point
  // reached so far.
  Ticks(100);
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 5.0f);
  Release();
  // Between the notches 20 and 34, where a step up would be refused.
  P() = 27.5f;
  Hold({kShift, kD});
  Ticks(21);
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 2.0f) << "down anywhere, one step per delay";
}

// Switch position 2 closes the breaker, 1 keeps its state and 0 opens it. With the key held, the
// moves come on ticks 1 and 9, which is why the checks sit at 1, 8 and 9.
TEST_F(Chs2k, TheBreakerSwitchSpringsBackFromClosing) {
  Hold({kShift, kP});
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  Ticks(7);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 2);
  Ticks(20);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 2) << "held in closing while P is down";
  Release();
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 2) << "not before the delay has run out";
  Ticks(8);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
  Hold({kP});
  Ticks(1);
  EXPECT_EQ(Chs2kMainBreakerSwitch, 0);
  EXPECT_EQ(MouseOverControl, 1) << "each move asks for the click";
}

// Forty ticks are enough for several moves at the repeat delay, so each value read is an end stop.
// The fan switch has three positions, -1 to 1, and the pantograph switch two.
TEST_F(Chs2k, CommonSwitchesStayInTheirRanges) {
  Hold({kF});
  Ticks(40);
  EXPECT_EQ(Chs2kFanSwitch, -1);
  Release();
  Hold({kShift, kF});
  Ticks(40);
  EXPECT_EQ(Chs2kFanSwitch, 1);
  Release();
  Hold({kShift, kI});
  Ticks(40);
  EXPECT_EQ(Chs2kPantograph1Switch, 1);
  Release();
  Hold({kI});
  Ticks(40);
  EXPECT_EQ(Chs2kPantograph1Switch, 0);
  // The click requested by a move is played on the next pass.
  Release();
  const int before = sound_.Slots[21].Plays;
  // Raised by hand to test the playing apart from any key. The pass plays slot 21 once and clears
  // the flag, so one request gives one click.
  MouseOverControl = 1;
  Ticks(1);
  EXPECT_EQ(sound_.Slots[21].Plays, before + 1);
  EXPECT_EQ(MouseOverControl, 0);
}

// Every key of the cab, one pass from a given state with the repeat delay run out: the key (and
// Shift), what it moves, and where from and to. The handle rows have the reverser forward.
TEST_F(Chs2k, KeyTable) {
  constexpr int kB = 0x42, kC = 0x43, kH = 0x48, kO = 0x4F, kR = 0x52, kV = 0x56, kX = 0x58, kSpace = 0x20;
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  // The last two columns are the values before and after the pass. Rows where they are equal, such
  // as fans 1 to 1, check that the end stop holds. E has a row for the command and another for the
  // mode, because one press changes both.
  const KeyRow rows[] = {
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), -1, -1},
      {kA, plain, ORV_KEY_VALUE(handle, Chs2kHandleCommand), 0, 1},
      {kQ, plain, ORV_KEY_VALUE(handle, Chs2kHandleCommand), 0, 2},
      {kD, plain, ORV_KEY_VALUE(handle, Chs2kHandleCommand), 0, -1},
      {kE, plain, ORV_KEY_VALUE(handle, Chs2kHandleCommand), 0, -2},
      {kQ, plain, ORV_KEY_VALUE(automatic, Chs2kAutoMode), 0, 1},
      {kE, plain, ORV_KEY_VALUE(automatic, Chs2kAutoMode), 0, -1},
      {kE, shift, ORV_KEY_VALUE(automatic, Chs2kAutoMode), 0, -2},
      {kD, shift, ORV_KEY_VALUE(field, LocoSections[1].FieldWeakeningStep), 2, 1},
      {kP, shift, ORV_KEY_VALUE(breaker, Chs2kMainBreakerSwitch), 0, 1},
      {kP, shift, ORV_KEY_VALUE(breaker, Chs2kMainBreakerSwitch), 1, 2},
      {kP, plain, ORV_KEY_VALUE(breaker, Chs2kMainBreakerSwitch), 1, 0},
      {kP, plain, ORV_KEY_VALUE(breaker, Chs2kMainBreakerSwitch), 2, 1},
      {kF, shift, ORV_KEY_VALUE(fans, Chs2kFanSwitch), 0, 1},
      {kF, shift, ORV_KEY_VALUE(fans, Chs2kFanSwitch), 1, 1},
      {kF, plain, ORV_KEY_VALUE(fans, Chs2kFanSwitch), 0, -1},
      {kF, plain, ORV_KEY_VALUE(fans, Chs2kFanSwitch), -1, -1},
      {kI, shift, ORV_KEY_VALUE(pantograph 1, Chs2kPantograph1Switch), 0, 1},
      {kI, plain, ORV_KEY_VALUE(pantograph 1, Chs2kPantograph1Switch), 1, 0},
      {kO, shift, ORV_KEY_VALUE(pantograph 2, Chs2kPantograph2Switch), 0, 1},
      {kO, plain, ORV_KEY_VALUE(pantograph 2, Chs2kPantograph2Switch), 1, 0},
      {kR, shift, ORV_KEY_VALUE(compressor 1, Chs2kCompressor1Switch), 0, 1},
      {kR, plain, ORV_KEY_VALUE(compressor 1, Chs2kCompressor1Switch), 1, 0},
      {kC, shift, ORV_KEY_VALUE(compressor 2, Chs2kCompressor2Switch), 0, 1},
      {kC, plain, ORV_KEY_VALUE(compressor 2, Chs2kCompressor2Switch), 1, 0},
      {kV, shift, ORV_KEY_VALUE(EPT power, EptPower), 0, 1},
      {kV, plain, ORV_KEY_VALUE(EPT power, EptPower), 1, 0},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.5},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.5, 0},
      {kX, plain, ORV_KEY_VALUE(sand, LocoSections[1].Sanding), 0, 1},
      {kSpace, plain, ORV_KEY_VALUE(whistle, WhistleOn), 0, 1},
      {kB, plain, ORV_KEY_VALUE(horn, HornOn), 0, 1},
  };
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow& r) {
        const bool handle = r.key == kA || r.key == kQ || r.key == kD || r.key == kE;
        // The condition groups as (handle or Shift) ? 1 : 0. Handle keys need the reverser off 0,
        // while the plain W and S rows need the position and handle neutral, which the lines below
        // provide.
        Bogies[1].Direction = handle || r.mods != orvtest::kPlain ? 1 : 0;
        Chs2kHandleCommand = 0;
        Chs2kAutoMode = 0;
        P() = 0.0f;
      },
      [] { Ticks(1); });
  // Field weakening up only on a running notch.
  for (const float notch : {20.0f, 34.0f, 46.0f, 21.0f}) {
    Bogies[1].Direction = 1;
    // These cases cannot be table rows, because the table's set-up puts the controller at 0, where
    // Shift+A has no effect.
    P() = notch;
    LocoSections[1].FieldWeakeningStep = 0;
    KeyRepeatDelay = 0;
    Hold({kShift, kA});
    Ticks(1);
    EXPECT_EQ(LocoSections[1].FieldWeakeningStep, notch == 21.0f ? 0.0f : 1.0f) << notch;
    Release();
  }
}

}  // namespace
}  // namespace chs2ktest
