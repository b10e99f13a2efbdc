// The VL11M's keys: the controller's notches and running notches, field weakening on the running
// notches only, the reverser at notch 0, headlights, sanding, whistle and horn, and the click.
#include <gtest/gtest.h>

#include "tests/locos/shared/key_table.h"
#include "tests/locos/vl11m/vl11m_fixture.h"

namespace vl11mtest {
namespace {

// Presses keys on a loaded VL11M and reads the outcome back from the unit's globals, the sections
// and the fake sound sink. A test sets its start with AtNotch, plays a stroke with Press and
// compares Clicks before and after. Two delays shape the tests: a held key acts again after ten
// ticks, and a click asked for in one tick is heard in the next. State carries over from step to
// step inside a test, so click counts are compared with one taken just before, not with a fixed
// number.
constexpr int kShift = 16, kSpace = 32, kA = 65, kB = 66, kD = 68, kE = 69, kH = 72, kQ = 81, kS = 83, kW = 87, kX = 88;

class Vl11mInput : public Vl11m {
 protected:
  // One press: the keys for one tick, then let go and let the delays run out.
  void Press(std::initializer_list<int> keys) {
    Hold(keys);
    Ticks(1);
    Release();
    // Ten ticks are as long as the repeat delay, so the next Press acts on its first tick. They
    // also give the click its next call, so Clicks is up to date when Press returns.
    Ticks(10);
  }
  // Writes the globals directly, past the rules of the keys, so a test can stand on a notch
  // without stepping there. Leaving out the field argument also takes any field weakening off.
  static void AtNotch(int notch, int field = 0) {
    Vl11mControllerPos = static_cast<std::int8_t>(notch);
    Vl11mFieldStep = static_cast<std::int8_t>(field);
    // A delay left from an earlier step would swallow a one-tick press.
    ControlRepeatDelay = 0;
  }
  int Clicks() const { return sound_.Slots[21].Plays; }
};

TEST_F(Vl11mInput, ShiftAAndShiftDGoToTheRunningNotchesWithoutAClick) {
  struct Case {
    int key, from, to;
  };
  // The running notches are 18, 33 and 48. Shift+A goes to the nearest one at or above the present
  // notch, so 19 gives 33 but 18 stays at 18 and needs a plain A first to get further. Shift+D
  // goes to the nearest one at or below; under 18 it gives notch 1, even from 0, so it never
  // returns the controller to 0.
  for (const Case& c : {Case{kA, 0, 18},
                        {kA, 5, 18},
                        {kA, 18, 18},
                        {kA, 19, 33},
                        {kA, 33, 33},
                        {kA, 34, 48},
                        {kA, 48, 48},
                        {kD, 48, 33},
                        {kD, 34, 33},
                        {kD, 33, 33},
                        {kD, 32, 18},
                        {kD, 18, 18},
                        {kD, 17, 1},
                        {kD, 0, 1}}) {
    AtNotch(c.from);
    const int clicks = Clicks();
    Press({kShift, c.key});
    EXPECT_EQ(Vl11mControllerPos, c.to) << (c.key == kA ? "Shift+A" : "Shift+D") << " from " << c.from;
    // Both sections must get the notch, since AtNotch writes the unit's own variable and leaves
    // the sections' copies to the tick.
    EXPECT_FLOAT_EQ(LocoSections[1].ControllerPosition, static_cast<float>(c.to));
    EXPECT_FLOAT_EQ(LocoSections[2].ControllerPosition, static_cast<float>(c.to));
    EXPECT_EQ(Clicks(), clicks) << "no click";
  }
}

TEST_F(Vl11mInput, AAndDMoveANotchEveryTenTicksWithAClickAndStopAtTheEnds) {
  AtNotch(0);
  Hold({kA});
  Ticks(31);  // acts on ticks 1, 11, 21 and 31
  Release();
  Ticks(1);  // the last click plays in the next call
  EXPECT_EQ(Vl11mControllerPos, 4);
  EXPECT_EQ(Clicks(), 4);
  // Letting go does not clear the delay: the step on tick 31 starts it at ten, and the one tick
  // since then leaves 9.
  EXPECT_EQ(ControlRepeatDelay, 9);

  // AtNotch also clears those 9 ticks; without that the next one-tick press would do nothing.
  AtNotch(48);
  int clicks = Clicks();
  Press({kA});
  EXPECT_EQ(Vl11mControllerPos, 48);
  EXPECT_EQ(Clicks(), clicks) << "A at 48 asks for no click";
  Press({kD});
  EXPECT_EQ(Vl11mControllerPos, 47);
  // The count from before the A press still serves here because that press added nothing, so the
  // one extra click belongs to D.
  EXPECT_EQ(Clicks(), clicks + 1);
  AtNotch(0);
  clicks = Clicks();
  Press({kD});
  EXPECT_EQ(Vl11mControllerPos, 0);
  EXPECT_EQ(Clicks(), clicks);
}

TEST_F(Vl11mInput, FieldWeakeningOnlyOnTheRunningNotchesAndItLocksTheController) {
  // The neighbours of the running notches, where an off-by-one in the notch check would show.
  for (const int notch : {17, 19, 32, 34, 47}) {
    AtNotch(notch);
    Press({kQ});
    EXPECT_EQ(Vl11mFieldStep, 0) << "Q on notch " << notch;
  }
  for (const int notch : {18, 33, 48}) {
    AtNotch(notch);
    // The fourth press reaches -4 and the fifth has to be ignored.
    for (int i = 0; i < 5; ++i) Press({kQ});
    EXPECT_EQ(Vl11mFieldStep, -4) << "four steps at most on " << notch;
    // The unit counts weakening downwards from 0 to -4, while the section holds the same step as a
    // positive number.
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 4.0f) << "the section keeps the magnitude";
    // With the field weakened the controller stays where it is.
    for (const auto& keys : {std::initializer_list<int>{kA}, {kD}, {kShift, kA}, {kShift, kD}}) {
      Press(keys);
      EXPECT_EQ(Vl11mControllerPos, notch);
    }
    const int clicks = Clicks();
    Press({kE});
    EXPECT_EQ(Vl11mFieldStep, -3);
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 3.0f);
    EXPECT_EQ(Clicks(), clicks + 1);
    // From -3 three presses reach 0; the fourth shows that E does not run on into positive steps.
    for (int i = 0; i < 4; ++i) Press({kE});
    EXPECT_EQ(Vl11mFieldStep, 0);
    EXPECT_FLOAT_EQ(LocoSections[1].FieldWeakeningStep, 0.0f);
  }
}

TEST_F(Vl11mInput, TheReverserMovesOnlyAtNotchZeroAndStopsAtTheEnds) {
  AtNotch(0);
  // The first press moves the reverser from 0 to 1 and the second meets the end stop.
  Press({kW});
  Press({kW});
  EXPECT_EQ(Vl11mReverser, 1);
  EXPECT_EQ(Bogies[1].Direction, 1);
  // AtNotch leaves the reverser alone, so it is still at 1 when S is tried with the controller off
  // 0.
  AtNotch(3);
  Press({kS});
  EXPECT_EQ(Vl11mReverser, 1) << "not with the controller off 0";
  AtNotch(0);
  // Three presses go 1, 0, -1 and then stay at -1; bogie 1 has to follow the reverser's sign.
  for (int i = 0; i < 3; ++i) Press({kS});
  EXPECT_EQ(Vl11mReverser, -1);
  EXPECT_EQ(Bogies[1].Direction, -1);
}

TEST_F(Vl11mInput, HeadlightsInHalfStepsSandWhistleAndHorn) {
  // The third press repeats 1.0 to show the upper stop; the loop for plain H does the same at 0.
  for (const double expected : {0.5, 1.0, 1.0}) {
    Press({kShift, kH});
    EXPECT_DOUBLE_EQ(HeadlightSwitch, expected);
  }
  const int clicks = Clicks();
  for (const double expected : {0.5, 0.0, 0.0}) {
    Press({kH});
    EXPECT_DOUBLE_EQ(HeadlightSwitch, expected);
  }
  EXPECT_EQ(Clicks(), clicks + 2) << "a click for each change only";

  // All three keys go down together, so none of them may block another, and one tick is enough to
  // switch them on.
  Hold({kX, kSpace, kB});
  Ticks(1);
  EXPECT_EQ(LocoSections[1].Sanding, 1);
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(HornOn, 1);
  EXPECT_TRUE(sound_.Slots[24].Playing);
  EXPECT_TRUE(sound_.Slots[25].Playing);
  // These controls last only while their keys are held: one tick after the release everything is
  // off again, with no repeat delay to wait for.
  Release();
  Ticks(1);
  EXPECT_EQ(LocoSections[1].Sanding, 0);
  EXPECT_EQ(WhistleOn, 0);
  EXPECT_EQ(HornOn, 0);
  EXPECT_FALSE(sound_.Slots[24].Playing) << "the whistle stops at once";
  EXPECT_FALSE(sound_.Slots[25].Playing);
}

TEST_F(Vl11mInput, APanelControlsClickPlaysInTheNextCall) {
  // The flag is a request for a click: the tick plays slot 21 and sets the flag back to 0, so one
  // request gives one click.
  MouseOverControl = 1;
  Ticks(1);
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_FLOAT_EQ(sound_.Slots[21].Gain, 1.0f);
}

// Every key the unit reads itself, one tick from a given state with both repeat delays run out:
// the key (and Shift), what it moves, and where from and to. The controller is at notch 0 without
// field weakening unless the row moves it; the field rows stand on a running notch. (The panel
// switches' keys belong to the shared control handling.)
TEST_F(Vl11mInput, KeyTable) {
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift;
  // Rows come in pairs where a stop matters: one that moves up to the limit, such as 47 to 48, and
  // one that stays on it, such as 48 to 48.
  const KeyRow rows[] = {
      {kA, plain, ORV_KEY_VALUE(controller, Vl11mControllerPos), 0, 1},
      {kA, plain, ORV_KEY_VALUE(controller, Vl11mControllerPos), 47, 48},
      {kA, plain, ORV_KEY_VALUE(controller, Vl11mControllerPos), 48, 48},
      {kD, plain, ORV_KEY_VALUE(controller, Vl11mControllerPos), 1, 0},
      {kD, plain, ORV_KEY_VALUE(controller, Vl11mControllerPos), 0, 0},
      {kA, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 0, 18},
      {kA, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 18, 18},
      {kA, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 19, 33},
      {kA, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 34, 48},
      {kD, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 48, 33},
      {kD, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 32, 18},
      {kD, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 17, 1},
      {kD, shift, ORV_KEY_VALUE(controller, Vl11mControllerPos), 0, 1},
      {kQ, plain, ORV_KEY_VALUE(field, Vl11mFieldStep), 0, -1},
      {kQ, plain, ORV_KEY_VALUE(field, Vl11mFieldStep), -3, -4},
      {kQ, plain, ORV_KEY_VALUE(field, Vl11mFieldStep), -4, -4},
      {kE, plain, ORV_KEY_VALUE(field, Vl11mFieldStep), -1, 0},
      {kE, plain, ORV_KEY_VALUE(field, Vl11mFieldStep), 0, 0},
      {kW, plain, ORV_KEY_VALUE(reverser, Vl11mReverser), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Vl11mReverser), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Vl11mReverser), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Vl11mReverser), -1, -1},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.5},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.5, 1},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 1, 1},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.5, 0},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0},
      {kX, plain, ORV_KEY_VALUE(sand, LocoSections[1].Sanding), 0, 1},
      {kSpace, plain, ORV_KEY_VALUE(whistle, WhistleOn), 0, 1},
      {kB, plain, ORV_KEY_VALUE(horn, HornOn), 0, 1},
  };
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow& r) {
        // Q and E rows need a running notch, because Q does nothing elsewhere; 33 stands for the
        // three. The other rows need the field at 0, or the controller would be locked, and the
        // controller at 0, or W and S would not move the reverser.
        const bool field = r.key == kQ || r.key == kE;
        AtNotch(field ? 33 : 0);
        Vl11mReverser = 0;
      },
      [] { Ticks(1); });
}

}  // namespace
}  // namespace vl11mtest
