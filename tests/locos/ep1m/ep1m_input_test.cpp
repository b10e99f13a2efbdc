// The EP1M's keys: the handle through the neutral zone, its setpoint and braking flag, the
// reverser with its interlock, the speed setting, display pages, pantographs, field weakening,
// headlights, whistle and horn.
#include <gtest/gtest.h>

#include <vector>

#include "tests/locos/ep1m/ep1m_fixture.h"
#include "tests/locos/shared/key_table.h"

namespace ep1mtest {
namespace {

// Windows virtual-key codes: a letter's code is its ASCII capital, and 187 and 189 are the plus
// and minus of the main key block, not of the numeric pad.
constexpr int kShift = 16, kCtrl = 17, kA = 65, kD = 68, kE = 69, kH = 72, kQ = 81, kS = 83, kW = 87, kPlus = 187,
              kMinus = 189, kSpace = 32;

float Pos() {
  return Ep1mControllerPos;
}

// The neutral zone runs from -4 to 4 and A crosses it in jumps of four, 0 to 4 here. A jump sets
// KeyRepeatDelay to 10 and a single step sets it to 5. Each tick counts the delay down and the key
// acts again on the tick that brings it to 0, so the first step comes ten ticks after the jump.
TEST_F(Ep1m, AJumpsThroughTheNeutralZoneThenStepsOncePerFiveTicksToThirtySix) {
  Hold({kA});
  Ticks(3);
  EXPECT_EQ(Pos(), 0.0f) << "no handle with the reverser at 0";
  Ep1mReverser = 1;
  Ticks(1);
  EXPECT_EQ(Pos(), 4.0f);
  EXPECT_EQ(KeyRepeatDelay, 10);
  // The flag is still set when the tick ends, because the click is played by the following tick.
  EXPECT_EQ(MouseOverControl, 1) << "the jump clicks";
  // Nine ticks of the pause, then a step; then one every five ticks.
  std::vector<int> stepTicks;
  // From 4 to 36 there are 32 steps, the last at tick 10 + 31 * 5 = 165, so the limit of 200 only
  // stops the loop when the handle sticks.
  for (int t = 1; t <= 200 && Pos() < 36.0f; ++t) {
    const float before = Pos();
    Ticks(1);
    if (Pos() != before) {
      EXPECT_EQ(Pos(), before + 1.0f) << t;
      stepTicks.push_back(t);
    }
  }
  ASSERT_EQ(stepTicks.size(), 32u);
  EXPECT_EQ(stepTicks[0], 10);
  for (std::size_t n = 1; n < stepTicks.size(); ++n) EXPECT_EQ(stepTicks[n] - stepTicks[n - 1], 5) << n;
  Ticks(20);
  EXPECT_EQ(Pos(), 36.0f) << "at most 36";
  // The setpoint is 37.5 for each position beyond the neutral zone: (36 - 4) * 37.5 = 1200.
  EXPECT_FLOAT_EQ(Ep1mForceSetpoint, 1200.0f);
  EXPECT_EQ(Bogies[1].RheostaticBrake, 0);
}

// Which move D makes depends on the side it comes from. Anywhere above -4 and up to 4 it jumps by
// four, even from 2, which lands on -2 and not on an edge. At -4 the zone is already behind it, so
// it takes single steps down to -36. The delay left behind tells the two moves apart: 10 after a
// jump, 5 after a step, and also at the end stop, where nothing moves.
TEST_F(Ep1m, DJumpsOrStepsByWhereTheHandleStands) {
  Ep1mReverser = -1;
  struct Case {
    float from, to;
    bool jump;
  };
  for (const Case c : {Case{4, 0, true},
                       {0, -4, true},
                       {-4, -5, false},
                       {-35, -36, false},
                       {-36, -36, false},
                       {10, 9, false},
                       {5, 4, false},
                       {2, -2, true}}) {
    Ep1mControllerPos = c.from;
    // Both are cleared for each case, because a delay left over would swallow the single tick and
    // an old click flag would look like a jump.
    KeyRepeatDelay = 0;
    MouseOverControl = 0;
    Hold({kD});
    Ticks(1);
    Release();
    EXPECT_EQ(Pos(), c.to) << c.from;
    EXPECT_EQ(KeyRepeatDelay, c.jump ? 10 : 5) << c.from;
    EXPECT_EQ(MouseOverControl, c.jump ? 1 : 0) << c.from;
    KeyRepeatDelay = 1;  // the next tick clears it and plays any click
    Ticks(1);
  }
}

// With Shift held the repeat delay does not slow the handle, so five ticks from 4 give 9. At 0 the
// same keys do nothing: the zone can only be crossed by the plain key.
TEST_F(Ep1m, ShiftStepsEveryTickOutsideTheNeutralZoneAndCtrlDReturnsToZero) {
  Ep1mReverser = 1;
  Ep1mControllerPos = 4.0f;
  Hold({kShift, kA});
  Ticks(5);
  EXPECT_EQ(Pos(), 9.0f);
  Release();
  Ep1mControllerPos = 0.0f;
  Hold({kShift, kA});
  Ticks(3);
  EXPECT_EQ(Pos(), 0.0f) << "Shift+A does not cross the neutral zone";
  Release();
  Ep1mControllerPos = -10.0f;
  Hold({kShift, kD});
  // 26 ticks reach -36 and the other four press against the end stop.
  Ticks(30);
  EXPECT_EQ(Pos(), -36.0f);
  EXPECT_FLOAT_EQ(Ep1mForceSetpoint, 1200.0f);
  EXPECT_EQ(Bogies[1].RheostaticBrake, 1);
  Release();

  // A reverser at 0 stopped the plain A in the first test, and a delay of 8 would hold a repeating
  // key back. Ctrl+D must get past both within one tick.
  Ep1mReverser = 0;
  KeyRepeatDelay = 8;
  Hold({kCtrl, kD});
  Ticks(1);
  EXPECT_EQ(Pos(), 0.0f) << "Ctrl+D whatever the reverser and the delay";
  EXPECT_FLOAT_EQ(Ep1mForceSetpoint, 0.0f);
  EXPECT_EQ(Bogies[1].RheostaticBrake, 0);
}

// The handle is written directly and no key is held, so the tick itself derives both values from
// the position. Setpoint is (|position| - 4) * 37.5 and is never negative; the sign only selects
// braking. At -5 that is 37.5 with the flag set, while -4 still belongs to the neutral zone and
// gives 0 without braking.
TEST_F(Ep1m, TheSetpointAndTheBrakingFlagFollowTheHandle) {
  struct Case {
    float pos, setpoint;
    int braking;
  };
  for (const Case c :
       {Case{36, 1200, 0}, {5, 37.5f, 0}, {4, 0, 0}, {0, 0, 0}, {-4, 0, 0}, {-5, 37.5f, 1}, {-36, 1200, 1}}) {
    Ep1mControllerPos = c.pos;
    Ticks(1);
    EXPECT_FLOAT_EQ(Ep1mForceSetpoint, c.setpoint) << c.pos;
    EXPECT_EQ(Bogies[1].RheostaticBrake, c.braking) << c.pos;
  }
}

TEST_F(Ep1m, TheReverserTurnsOnlyWithTheHandleAtZero) {
  Hold({kW});
  Ticks(1);
  EXPECT_EQ(Ep1mReverser, 1);
  EXPECT_EQ(KeyRepeatDelay, 10);
  Ticks(30);
  EXPECT_EQ(Ep1mReverser, 1) << "at most forward";
  Release();

  // The interlock tests the unit's own handle: under traction or braking the reverser stays.
  for (const float pos : {4.0f, 36.0f, -4.0f, -20.0f}) {
    Ep1mControllerPos = pos;
    // With the delay cleared S gets its chance on the first tick, and twelve ticks also cover a
    // repeat after ten. Only the interlock can then keep the reverser forward.
    KeyRepeatDelay = 0;
    Hold({kS});
    Ticks(12);
    Release();
    EXPECT_EQ(Ep1mReverser, 1) << pos;
  }
  Ep1mControllerPos = 0.0f;
  KeyRepeatDelay = 0;
  Hold({kS});
  // From forward to back takes two moves ten ticks apart: the first tick gives 0, the eleventh
  // gives -1.
  Ticks(11);
  EXPECT_EQ(Ep1mReverser, -1);
  Ticks(11);
  EXPECT_EQ(Ep1mReverser, -1) << "at most back";
  EXPECT_EQ(Bogies[1].Direction, 0) << "the unit keeps its reverser to itself";
}

// A plain key repeats every third tick and a shifted one every tick, both by 2. The range is 0 to
// 160 and both ends hold under a key kept down.
TEST_F(Ep1m, TheSpeedSettingMovesByTwoShiftEveryTick) {
  Hold({kQ});
  Ticks(1);
  EXPECT_EQ(Ep1mSpeedSetting, 2);
  Ticks(3);
  EXPECT_EQ(Ep1mSpeedSetting, 4) << "then every third tick";
  Release();
  Hold({kShift, kQ});
  Ticks(10);
  EXPECT_EQ(Ep1mSpeedSetting, 24);
  Ticks(100);
  EXPECT_EQ(Ep1mSpeedSetting, 160);
  Release();
  Hold({kShift, kE});
  // 79 ticks take 158 off 160, one step short of the bottom, so the next ticks show the last step
  // and then the stop at 0.
  Ticks(79);
  EXPECT_EQ(Ep1mSpeedSetting, 2);
  Ticks(5);
  EXPECT_EQ(Ep1mSpeedSetting, 0);
}

TEST_F(Ep1m, DisplayPowerAndPages) {
  struct Case {
    int power;   // control 7
    int key;     // a digit held, 0 none
    int before;  // page before
    int after;
  };
  // Switching the power on turns page 0 into page 1, and switching it off returns any page to 0,
  // where digits do nothing. Digits 4 to 7 open their pages from the pages tried here. 3 opens
  // page 3 from page 7 but is ignored on page 1, and 2 is ignored there too.
  const Case cases[] = {{1, 0, 0, 1},   {0, 0, 5, 0},   {1, '4', 1, 4}, {1, '5', 4, 5}, {1, '6', 5, 6}, {1, '7', 6, 7},
                        {1, '3', 7, 3}, {1, '3', 1, 1}, {1, '1', 3, 1}, {0, '4', 0, 0}, {1, '2', 1, 1}};
  for (const Case& c : cases) {
    SetControl(Ep1mDisplayPowerId, static_cast<std::int8_t>(c.power));
    Ep1mDisplayPage = static_cast<std::int8_t>(c.before);
    // The digit of the previous case must be let go, or the cases without a key would still see it
    // held.
    Release();
    if (c.key != 0) Hold({c.key});
    Ticks(1);
    EXPECT_EQ(Ep1mDisplayPage, c.after) << "power " << c.power << " key " << c.key << " from " << c.before;
  }
  // Until the circuits settle the power switch leaves the page alone.
  Release();
  SchemeSettled.store(0);
  SetControl(Ep1mDisplayPowerId, 0);
  Ep1mDisplayPage = 4;
  Ticks(1);
  EXPECT_EQ(Ep1mDisplayPage, 4);
}

// The command follows the control at once, while Raised travels over many ticks. Going up, the
// count covers nine tenths of the travel; going down, only the first tenth, so 91 and 5 are not
// times for the same distance. The limit of 200 ends the loops if the pantograph never moves.
TEST_F(Ep1m, PantographsRiseInNinetyOneTicksAndDropBelowPointNineInFive) {
  TLocoSection& s1 = LocoSections[1];
  SetControl(Ep1mPantograph1Id, 1);
  int ticks = 0;
  while (s1.PantographSymbols[0].Raised <= 0.9 && ticks < 200) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 91);
  EXPECT_EQ(s1.PantographCommand1, 1.0);
  EXPECT_EQ(s1.PantographSymbols[1].Raised, 0.0);
  Ticks(200);
  EXPECT_NEAR(s1.PantographSymbols[0].Raised, 1.0, 1e-3);
  SetControl(Ep1mPantograph1Id, 0);
  ticks = 0;
  while (s1.PantographSymbols[0].Raised >= 0.9 && ticks < 200) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(s1.PantographCommand1, 0.0);
}

// These keys share KeyRepeatDelay, with ten ticks between moves, so eleven ticks of a held key
// make two moves: minus takes the field from 3 to 1, and H takes the headlights from 0.5 to 0.
TEST_F(Ep1m, FieldWeakeningHeadlightsWhistleAndHorn) {
  float& field = LocoSections[1].FieldWeakeningStep;
  Hold({kPlus});
  Ticks(50);
  EXPECT_EQ(field, 3.0f);
  Release();
  Hold({kMinus});
  Ticks(11);
  EXPECT_EQ(field, 1.0f);
  Ticks(30);
  EXPECT_EQ(field, 0.0f);
  Release();

  // Clears the delay the earlier key may have left, so that the first tick with H already acts.
  KeyRepeatDelay = 0;
  Hold({kShift, kH});
  Ticks(1);
  EXPECT_EQ(HeadlightSwitch, 0.25);
  Ticks(30);
  EXPECT_EQ(HeadlightSwitch, 0.5);
  Release();
  KeyRepeatDelay = 0;
  Hold({kH});
  Ticks(11);
  EXPECT_EQ(HeadlightSwitch, 0.0);

  Release();
  // The whistle sounds only while its key is held: one tick after the release it is off again.
  Hold({kSpace});
  Ticks(1);
  EXPECT_EQ(WhistleOn, 1);
  EXPECT_EQ(HornOn, 0);
  Release();
  Ticks(1);
  EXPECT_EQ(WhistleOn, 0);
}

// Any code that sets MouseOverControl gets one click on the next tick, which also clears the flag.
// Without the clearing the switch sound would start again every tick.
TEST_F(Ep1m, APendingClickPlaysTheSwitchSound) {
  MouseOverControl = 1;
  const int before = sound_.Slots[29].Plays;
  Ticks(1);
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(sound_.Slots[29].Plays, before + 1);
}

// Every key the unit reads itself, one tick from a given state with the repeat delay run out: the
// key and its modifiers, what it moves, and where from and to. The reverser is forward, the handle
// at 0 and the display on. (The registered controls' keys belong to the shared control handling.)
TEST_F(Ep1m, KeyTable) {
  constexpr int kB = 0x42, kV = 0x56, kX = 0x58;
  using orvtest::KeyRow;
  constexpr unsigned plain = orvtest::kPlain, shift = orvtest::kWithShift, ctrl = orvtest::kWithCtrl;
  // Each row gives key, modifiers, value watched, start and end. The pairs around 4 and -4 fix the
  // edges of the neutral zone: from -4 A jumps to 0 but D steps to -5, and from 4 it is the other
  // way round. Rows whose start equals their end show a stop or an ignored key.
  const KeyRow rows[] = {
      {kW, plain, ORV_KEY_VALUE(reverser, Ep1mReverser), 0, 1},
      {kW, plain, ORV_KEY_VALUE(reverser, Ep1mReverser), 1, 1},
      {kS, plain, ORV_KEY_VALUE(reverser, Ep1mReverser), 0, -1},
      {kS, plain, ORV_KEY_VALUE(reverser, Ep1mReverser), -1, -1},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Ep1mSpeedSetting), 50, 52},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Ep1mSpeedSetting), 158, 160},
      {kQ, plain, ORV_KEY_VALUE(speed setting, Ep1mSpeedSetting), 160, 160},
      {kQ, shift, ORV_KEY_VALUE(speed setting, Ep1mSpeedSetting), 50, 52},
      {kE, plain, ORV_KEY_VALUE(speed setting, Ep1mSpeedSetting), 50, 48},
      {kE, plain, ORV_KEY_VALUE(speed setting, Ep1mSpeedSetting), 0, 0},
      {kA, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), 0, 4},
      {kA, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), -4, 0},
      {kA, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), 4, 5},
      {kA, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), -8, -7},
      {kA, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), 36, 36},
      {kD, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), 0, -4},
      {kD, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), 4, 0},
      {kD, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), -4, -5},
      {kD, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), 8, 7},
      {kD, plain, ORV_KEY_VALUE(handle, Ep1mControllerPos), -36, -36},
      {kA, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), 4, 5},
      {kA, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), -8, -7},
      {kA, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), 0, 0},
      {kA, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), 36, 36},
      {kD, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), -4, -5},
      {kD, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), 8, 7},
      {kD, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), 0, 0},
      {kD, shift, ORV_KEY_VALUE(handle, Ep1mControllerPos), -36, -36},
      {kD, ctrl, ORV_KEY_VALUE(handle, Ep1mControllerPos), 20, 0},
      {kD, ctrl, ORV_KEY_VALUE(handle, Ep1mControllerPos), -20, 0},
      {kPlus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 0, 1},
      {kPlus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 3, 3},
      {kMinus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 1, 0},
      {kMinus, plain, ORV_KEY_VALUE(field step, LocoSections[1].FieldWeakeningStep), 0, 0},
      {kV, shift, ORV_KEY_VALUE(EPT power, EptPower), 0, 1},
      {kV, plain, ORV_KEY_VALUE(EPT power, EptPower), 1, 0},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0, 0.25},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0.5},
      {kH, shift, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.5, 0.5},
      {kH, plain, ORV_KEY_VALUE(headlights, HeadlightSwitch), 0.25, 0},
      {kX, plain, ORV_KEY_VALUE(sand, LocoSections[1].Sanding), 0, 1},
      {kSpace, plain, ORV_KEY_VALUE(whistle, WhistleOn), 0, 1},
      {kB, plain, ORV_KEY_VALUE(horn, HornOn), 0, 1},
      {'1', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 4, 1},
      {'4', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 1, 4},
      {'5', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 1, 5},
      {'6', shift, ORV_KEY_VALUE(page, Ep1mDisplayPage), 1, 6},
      {'7', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 1, 7},
      {'3', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 7, 3},
      {'3', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 1, 1},
      {'2', plain, ORV_KEY_VALUE(page, Ep1mDisplayPage), 1, 1},
  };
  orvtest::CheckKeyTable(
      rows,
      [](const KeyRow&) {
        // Handle moves need the reverser off 0, reverser moves need the handle at 0, and digits
        // need display power. The row's own start value has to be written after this, since some
        // rows start the reverser at 0 or -1.
        Ep1mReverser = 1;
        Ep1mControllerPos = 0.0f;
        SetControl(Ep1mDisplayPowerId, 1);
      },
      [] { Ticks(1); });
}

}  // namespace
}  // namespace ep1mtest
