// The 2TE10U's keys: controller steps and their repeat, Ctrl+D, the reverser handle only at notch
// 0, the click one tick after a handle moved, headlight, electro-pneumatic brake and sand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "sim/core/Pneumatic.h"
#include "sim/core/engine_binding.h"
#include "sim/core/sim_state.h"
#include "tests/locos/shared/held_keys.h"
#include "tests/locos/shared/key_table.h"
#include "tests/locos/te10u/te10u_fixture.h"

namespace te10utest {
namespace {

constexpr int kShift = 16, kCtrl = 17, kA = 65, kD = 68, kE = 69, kH = 72, kQ = 81, kS = 83, kV = 86, kW = 87, kX = 88;

using orvtest::HeldKeys;
using orvtest::KeyHeld;

class Te10uInput : public Te10u {
 protected:
  void SetUp() override {
    Te10u::SetUp();
    Load("001");
    HeldKeys().clear();
    Vx.IsKeyPressed = &KeyHeld;
    KeyRepeatDelay = 0;
    MouseOverControl = 0;
    SchemeSettled = 1;
  }
  void TearDown() override {
    HeldKeys().clear();
    KeyRepeatDelay = 0;
    MouseOverControl = 0;
    EptPower = 0;
    HeadlightSwitch = 0;
    Te10u::TearDown();
  }
  // The keys held for some ticks of the main program's input (which counts the delay down).
  static void Hold(std::initializer_list<int> keys, int ticks) {
    HeldKeys() = keys;
    for (int i = 0; i < ticks; ++i) {
      if (KeyRepeatDelay > 0) --KeyRepeatDelay;
      Te10uHandleInput();
    }
    HeldKeys().clear();
  }
  static int Notch() { return Te10uControllerNotch.load(); }
  static int Reverser() { return Control(Te10uReverserHandleId).Position; }
};

TEST_F(Te10uInput, ControllerStepsWithItsRepeat) {
  struct Case {
    std::initializer_list<int> keys;
    int ticks, from, to;
  };
  // A and D every tenth tick, Q and E every fourth; Ctrl+D to 0; A and D in one tick: A wins.
  const Case cases[] = {
      {{kA}, 1, 0, 1},         {{kA}, 10, 0, 1},       {{kA}, 11, 0, 2},    {{kA}, 300, 0, 15},
      {{kQ}, 1, 0, 1},         {{kQ}, 4, 0, 1},        {{kQ}, 5, 0, 2},     {{kQ}, 9, 0, 3},
      {{kQ}, 200, 0, 15},      {{kD}, 11, 15, 13},     {{kE}, 5, 15, 13},   {{kE}, 200, 15, 0},
      {{kCtrl, kD}, 1, 12, 0}, {{kCtrl, kD}, 1, 0, 0}, {{kA, kD}, 1, 5, 6}, {{kA, kD}, 11, 5, 7},
  };
  for (const Case& c : cases) {
    Te10uControllerNotch = static_cast<std::int8_t>(c.from);
    KeyRepeatDelay = 0;
    Hold(c.keys, c.ticks);
    EXPECT_EQ(Notch(), c.to) << "for " << c.ticks << " ticks from " << c.from;
  }
}

TEST_F(Te10uInput, ReverserHandleOnlyWithTheControllerAtZero) {
  Hold({kW}, 1);
  EXPECT_EQ(Reverser(), 1);
  EXPECT_EQ(KeyRepeatDelay, 10);
  Hold({kW}, 10);
  EXPECT_EQ(Reverser(), 1) << "stops at forward";
  Hold({kS}, 1);
  EXPECT_EQ(Reverser(), 1) << "the delay holds it";
  Hold({kS}, 20);
  EXPECT_EQ(Reverser(), -1);
  Te10uControllerNotch = 1;
  KeyRepeatDelay = 0;
  Hold({kW}, 30);
  EXPECT_EQ(Reverser(), -1) << "not under load";
  EXPECT_EQ(KeyRepeatDelay, 0);
}

TEST_F(Te10uInput, ClickInTheNextTickOnlyWithSettledCircuits) {
  Hold({kA}, 1);
  EXPECT_EQ(MouseOverControl, 1);
  EXPECT_EQ(Sound().Slots[29].Plays, 0);
  Hold({}, 1);
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(Sound().Slots[29].Plays, 1);
  SchemeSettled = 0;
  KeyRepeatDelay = 0;
  Hold({kA}, 1);
  EXPECT_EQ(Notch(), 2);
  EXPECT_EQ(MouseOverControl, 0);
  SchemeSettled = 1;
  Te10uControllerNotch = 15;
  KeyRepeatDelay = 0;
  Hold({kA}, 1);
  EXPECT_EQ(MouseOverControl, 0) << "no click at the end of the handle's travel";
}

TEST_F(Te10uInput, HeadlightEptAndSand) {
  Hold({kShift, kH}, 1);
  EXPECT_EQ(HeadlightSwitch, 0.25);
  Hold({kH}, 1);
  EXPECT_EQ(HeadlightSwitch, 0.0);
  Hold({kShift, kV}, 1);
  EXPECT_EQ(EptPower, 1);
  Hold({kV}, 1);
  EXPECT_EQ(EptPower, 0);
  Hold({kX}, 1);
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  Hold({}, 1);
  EXPECT_EQ(LocoSections[1].Sanding, 0);
}

// Every key the unit reads itself, one tick from a given state: the key and its modifiers, what it
// moves, and where from and to. The repeat delay is run out unless the row names one: Q and E step
// once it is below 7. The controller is at notch 0 unless the row moves it. (The keyed switches
// and buttons are cab controls of the shared handling.)
TEST_F(Te10uInput, KeyTable) {
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift, ctrl = orvtest::kWithCtrl;
  const KeyRow rows[] = {
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.25},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0},
      {kW, plain, ORV_KEY_VALUE(reverser, Control(Te10uReverserHandleId).Position), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Control(Te10uReverserHandleId).Position), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Control(Te10uReverserHandleId).Position), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Control(Te10uReverserHandleId).Position), -1, -1},
      {kA, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 0, 1},
      {kA, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 15, 15},
      {kA, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 5, 5, 2},
      {kQ, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 5, 6, 7},
      {kQ, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 5, 5, 8},
      {kD, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 1, 0},
      {kD, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 0, 0},
      {kD, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 5, 5, 2},
      {kE, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 5, 4, 7},
      {kE, plain, ORV_KEY_VALUE(notch, Te10uControllerNotch), 5, 5, 8},
      {kD, ctrl, ORV_KEY_VALUE(notch, Te10uControllerNotch), 12, 0},
      {kD, ctrl, ORV_KEY_VALUE(notch, Te10uControllerNotch), 12, 0, 10},
      {kV, shift, ORV_KEY_VALUE(EPT power, EptPower), 0, 1},
      {kV, plain, ORV_KEY_VALUE(EPT power, EptPower), 1, 0},
      {kX, plain, ORV_KEY_VALUE(sand, LocoSections[1].Sanding), 0, 1},
  };
  orvtest::CheckKeyTable(
      rows, [](const KeyRow&) { Te10uControllerNotch = 0; },
      [] {
        if (KeyRepeatDelay > 0) --KeyRepeatDelay;
        Te10uHandleInput();
      });
}

}  // namespace
}  // namespace te10utest
