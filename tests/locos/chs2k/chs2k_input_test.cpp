// The ChS2K's keys: reverser, handle, field weakening, the main-breaker switch and the common
// switches.
#include <gtest/gtest.h>

#include "tests/locos/chs2k/chs2k_fixture.h"

namespace chs2ktest {
namespace {

constexpr int kShift = 0x10, kA = 0x41, kD = 0x44, kE = 0x45, kF = 0x46, kI = 0x49, kP = 0x50, kQ = 0x51, kS = 0x53,
              kW = 0x57;

TEST_F(Chs2k, TheReverserMovesOnlyWithTheHandleNeutralAtZero) {
  Hold({kW});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  Ticks(30);
  EXPECT_EQ(Bogies[1].Direction, 1) << "at most forward";
  Release();
  Ticks(10);

  P() = 0.25f;
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, 1) << "locked off position 0";
  P() = 0.0f;
  Chs2kHandleCommand = 1;
  KeyRepeatDelay = 0;
  Release();
  Hold({kS, kA});
  Ticks(1);
  EXPECT_EQ(Bogies[1].Direction, 1) << "the handle was not neutral";
  Release();
  Ticks(12);
  Hold({kS});
  Ticks(12);
  EXPECT_EQ(Bogies[1].Direction, -1);
}

TEST_F(Chs2k, TheHandleFollowsTheKeysAndShiftFreezesIt) {
  Hold({kA});
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 0) << "no handle with the reverser at 0";
  Hold({kShift, kE});
  Ticks(1);
  EXPECT_EQ(Chs2kAutoMode, -2) << "Shift+E whatever the reverser";
  Release();

  Bogies[1].Direction = 1;
  struct Case {
    int key;
    std::int8_t command, mode;
  };
  for (const Case c : {Case{kA, 1, 0}, {kQ, 2, 1}, {kD, -1, 0}, {kE, -2, -1}}) {
    Hold({c.key});
    Ticks(1);
    EXPECT_EQ(Chs2kHandleCommand, c.command) << c.key;
    EXPECT_EQ(Chs2kAutoMode, c.mode) << c.key;
    Release();
  }
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 0);
  EXPECT_EQ(Chs2kAutoMode, -1) << "the mode outlives the key";

  Hold({kA});
  Ticks(1);
  Hold({kShift});
  Ticks(3);
  EXPECT_EQ(Chs2kHandleCommand, 1);
  Release();
  Hold({kShift});
  Ticks(1);
  EXPECT_EQ(Chs2kHandleCommand, 1) << "Shift alone keeps the handle too";
}

TEST_F(Chs2k, FieldWeakeningUpOnlyOnARunningNotch) {
  Bogies[1].Direction = 1;
  struct Case {
    float p;
    float step;
  };
  for (const Case c : {Case{20, 1}, {34, 1}, {46, 1}, {21, 0}, {20.25f, 0}, {0, 0}}) {
    P() = c.p;
    LocoSections[1].FieldWeakeningStep = 0;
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
  Ticks(100);
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 5.0f);
  Release();
  P() = 27.5f;
  Hold({kShift, kD});
  Ticks(21);
  EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 2.0f) << "down anywhere, one step per delay";
}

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
  MouseOverControl = 1;
  Ticks(1);
  EXPECT_EQ(sound_.Slots[21].Plays, before + 1);
  EXPECT_EQ(MouseOverControl, 0);
}

}  // namespace
}  // namespace chs2ktest
