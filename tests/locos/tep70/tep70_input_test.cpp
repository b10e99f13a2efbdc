// The TEP70's keys: controller and reverser steps and their repeat, the click they ask for, the
// headlight, electro-pneumatic brake and sanding keys, and the exhaust smoke.
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/locos/shared/key_table.h"
#include "tests/locos/tep70/tep70_fixture.h"

namespace tep70test {
namespace {

constexpr int kShift = 16, kA = 65, kD = 68, kE = 69, kH = 72, kQ = 81, kS = 83, kV = 86, kW = 87, kX = 88;

using dieseltest::Notch;

void Hold(std::initializer_list<int> keys, int ticks) {
  dieseltest::Hold(keys, ticks, &Tep70HandleInput);
}

TEST_F(Tep70, ControllerKeysStepWithTheirRepeat) {
  struct Case {
    int key, ticks;
    float from, to;
  };
  // A and D every tenth tick, Q and E every fourth (once the delay falls below 7).
  const Case cases[] = {
      {kA, 1, 0, 1},    {kA, 10, 0, 1},   {kA, 11, 0, 2},  {kA, 41, 0, 5},   {kA, 300, 0, 15},
      {kQ, 1, 0, 1},    {kQ, 4, 0, 1},    {kQ, 5, 0, 2},   {kQ, 9, 0, 3},    {kQ, 41, 0, 11},
      {kQ, 200, 0, 15}, {kD, 11, 15, 13}, {kE, 5, 15, 13}, {kE, 200, 15, 0}, {kE, 1, 0, 0},
  };
  for (const Case& c : cases) {
    LocoSections[1].ControllerPosition = c.from;
    KeyRepeatDelay = 0;
    Hold({c.key}, c.ticks);
    EXPECT_EQ(Notch(), c.to) << "key " << c.key << " for " << c.ticks << " ticks from " << c.from;
  }
}

TEST_F(Tep70, ReverserOnlyWithTheControllerAtZero) {
  Hold({kW}, 1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  EXPECT_EQ(Bogies[2].Direction, 1);
  EXPECT_EQ(KeyRepeatDelay, 10);
  KeyRepeatDelay = 0;
  Hold({kW}, 1);
  EXPECT_EQ(Bogies[1].Direction, 1) << "stops at forward";
  EXPECT_EQ(KeyRepeatDelay, 0) << "a key that cannot move the reverser holds no delay";
  Hold({kS}, 11);
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(Bogies[2].Direction, -1);

  KeyRepeatDelay = 0;
  LocoSections[1].ControllerPosition = 1;
  Hold({kW}, 1);
  EXPECT_EQ(Bogies[1].Direction, -1);
  EXPECT_EQ(KeyRepeatDelay, 0) << "with a notch taken nothing changes, not even the delay";
}

TEST_F(Tep70, HandleMovesClickInTheNextTickOnlyWithSettledCircuits) {
  Hold({kA}, 1);
  EXPECT_EQ(MouseOverControl, 1);
  EXPECT_EQ(sound_.Slots[28].Plays, 0);
  Hold({}, 1);
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(sound_.Slots[28].Plays, 1);

  SchemeSettled.store(0);
  KeyRepeatDelay = 0;
  Hold({kA}, 1);
  EXPECT_EQ(Notch(), 2.0f) << "the key still acts";
  EXPECT_EQ(MouseOverControl, 0) << "but asks for no click";
  KeyRepeatDelay = 0;
  Hold({kW}, 1);
  LocoSections[1].ControllerPosition = 0;
  KeyRepeatDelay = 0;
  Hold({kW}, 1);
  EXPECT_EQ(MouseOverControl, 0);

  // At the top notch A changes nothing and asks for no click.
  SchemeSettled.store(1);
  LocoSections[1].ControllerPosition = 15;
  KeyRepeatDelay = 0;
  Hold({kA}, 1);
  EXPECT_EQ(MouseOverControl, 0);
}

TEST_F(Tep70, HeadlightEptAndSandingKeys) {
  Hold({kShift, kH}, 1);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.5);
  Hold({kH}, 1);
  EXPECT_DOUBLE_EQ(HeadlightSwitch, 0.0);
  Hold({kShift, kV}, 1);
  EXPECT_EQ(EptPower, 1);
  Hold({kV}, 1);
  EXPECT_EQ(EptPower, 0);
  Hold({kX}, 3);
  EXPECT_EQ(LocoSections[1].Sanding, 1) << "only the last tick's key counts";
  Hold({kX}, 1);
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  Hold({}, 1);
  EXPECT_EQ(LocoSections[1].Sanding, 0) << "sanding ends with the key";
}

TEST_F(Tep70, ExhaustSmokeFollowsTheDiesel) {
  Tep70DieselLevel = 1.0f;
  LocoSections[1].ControllerPosition = 15;
  Hold({}, 1);
  EXPECT_EQ(SmokeStartAlpha[1], 250);
  Tep70DieselLevel = 0.0f;
  Hold({}, 1);
  EXPECT_EQ(SmokeStartAlpha[1], 0);
}

// Every key the unit reads itself, one tick from a given state: the key (and Shift), what it
// moves, and where from and to. The repeat delay is run out unless the row names one: Q and E
// step once it is below 7. The reverser is forward and the controller at 0 unless the row moves
// them. (The cab's switches and buttons are cab controls of the shared handling.)
TEST_F(Tep70, KeyTable) {
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  const KeyRow rows[] = {
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.5},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.5, 0},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Bogies[1].Direction), -1, -1},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 0, 1},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 15, 15},
      {kA, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 5, 2},
      {kQ, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 6, 7},
      {kQ, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 5, 8},
      {kD, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 1, 0},
      {kD, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 0, 0},
      {kD, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 5, 2},
      {kE, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 4, 7},
      {kE, plain, ORV_KEY_VALUE(controller, LocoSections[1].ControllerPosition), 5, 5, 8},
      {kV, shift, ORV_KEY_VALUE(EPT power, EptPower), 0, 1},
      {kV, plain, ORV_KEY_VALUE(EPT power, EptPower), 1, 0},
      {kX, plain, ORV_KEY_VALUE(sand, LocoSections[1].Sanding), 0, 1},
  };
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow&) {
        Bogies[1].Direction = 1;
        LocoSections[1].ControllerPosition = 0.0f;
      },
      [] { InputTick(); });
}

}  // namespace
}  // namespace tep70test
