// The ChS4's own cab input on its real load: the controller handle's momentary, latched and
// running positions, the reverser behind its latch, the main-switch control switch's spring
// return, the manoeuvre buttons, the drum's hand crank, the earth-relay button, the click, and
// the desk's table.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/locos/chs4/chs4_logic_fixture.h"

namespace orvtest::chs4 {
namespace {

// Windows virtual-key codes; for letters these equal the ASCII capitals, so A is 65.
constexpr int kShift = 16, kCtrl = 17, kA = 65, kD = 68, kE = 69, kP = 80, kQ = 81, kS = 83, kW = 87;

class Chs4InputTest : public Chs4LogicTest {
 protected:
  // The base set-up comes first, since it loads the unit whose records are changed here. Flow 1 in
  // element 3403 feeds the reverser's latch; the reverser test shows that 0 and 2 both leave it
  // locked.
  void SetUp() override {
    Chs4LogicTest::SetUp();
    Set(3401, 0);  // reverser forward: the handle is free
    Set(34021, 0);
    E(3403).Flow = 1;
  }
};

TEST_F(Chs4InputTest, HandleKeysHoldLatchAndSpringBack) {
  struct Case {
    int from;
    std::set<int> keys;
    int ticks;
    int held;      // position while held
    int released;  // position on the next tick after letting go
  };
  // Positions 1, 2 and -1 spring back to 0, -2 stays, and 5 to 9 ignore the bare keys. Shift+A
  // jumps from 0, 4 or -2 straight to 5, then adds one up to 9; Shift+D goes down by one, but from
  // 5 drops to 0. With A and E together E wins: from 2 the handle lands on -2.
  const std::vector<Case> cases = {
      {0, {kA}, 3, 1, 0},          {0, {kQ}, 3, 2, 0},         {0, {kD}, 3, -1, 0},        {0, {kE}, 3, -2, -2},
      {-2, {kA}, 1, 1, 0},         {-2, {kQ}, 1, 2, 0},        {-2, {kD}, 1, -1, 0},       {1, {}, 1, 0, 0},
      {2, {kA, kE}, 1, -2, -2},    {5, {kA}, 3, 5, 5},         {7, {kQ}, 3, 7, 7},         {9, {kD}, 3, 9, 9},
      {6, {kE}, 3, 6, 6},          {0, {kShift, kA}, 1, 5, 5}, {4, {kShift, kA}, 1, 5, 5}, {8, {kShift, kA}, 1, 9, 9},
      {9, {kShift, kA}, 1, 9, 9},  {5, {kShift, kD}, 1, 0, 0}, {9, {kShift, kD}, 1, 8, 8}, {6, {kShift, kD}, 1, 5, 5},
      {-2, {kShift, kA}, 1, 5, 5}, {0, {kCtrl, kA}, 1, 1, 0},  {0, {kCtrl, kD}, 1, -1, 0},
  };
  for (const Case& c : cases) {
    Set(34021, c.from);
    // A pause left by the case before would swallow this case's first step.
    Control(34021).RepeatTimer = 0;
    Input().Keys = c.keys;
    for (int i = 0; i < c.ticks; ++i) InputTick();
    std::string keys;
    for (int k : c.keys) keys += std::to_string(k) + " ";
    EXPECT_EQ(Position(34021), c.held) << "from " << c.from << " keys " << keys;
    // Contact 340134 follows the handle in the same tick: closed from position 5 upward, open
    // below.
    EXPECT_EQ(E(340134).Contact, c.held >= 5 ? 1 : 0) << "from " << c.from << " keys " << keys;
    Input().Keys.clear();
    Control(34021).RepeatTimer = 0;
    InputTick();
    EXPECT_EQ(Position(34021), c.released) << "released, from " << c.from << " keys " << keys;
  }
}

// The first tick steps at once and starts a pause of ten, so steps fall on ticks 1, 11, 21, 31 and
// 41: 5, 6, 7, 8, 9. Tick 51 finds the top and changes nothing. Downward, 31 ticks give 8, 7, 6,
// 5, and the next step leaves the running range for 0.
TEST_F(Chs4InputTest, RunningPositionsStepOncePerRepeatPause) {
  Hold({kShift, kA}, 1);
  EXPECT_EQ(Position(34021), 5);
  Hold({kShift, kA}, 9);
  EXPECT_EQ(Position(34021), 5) << "the pause of ten ticks runs";
  Hold({kShift, kA}, 1);
  EXPECT_EQ(Position(34021), 6);
  Hold({kShift, kA}, 40);
  EXPECT_EQ(Position(34021), 9);
  Control(34021).RepeatTimer = 0;
  Hold({kShift, kD}, 31);
  EXPECT_EQ(Position(34021), 5);
  Hold({kShift, kD}, 11);
  EXPECT_EQ(Position(34021), 0);
}

TEST_F(Chs4InputTest, NeutralReverserLocksTheHandle) {
  // Position 1 of 3401 is neutral, where neither the bare keys nor Shift+A may move the handle.
  Set(3401, 1);
  for (int key : {kA, kQ, kD, kE}) {
    Hold({key}, 2);
    EXPECT_EQ(Position(34021), 0) << key;
  }
  Hold({kShift, kA}, 1);
  EXPECT_EQ(Position(34021), 0);
  // A handle left at a momentary position stays there until the reverser leaves neutral.
  for (int held : {1, 2, -1}) {
    Set(34021, held);
    Hold({}, 3);
    EXPECT_EQ(Position(34021), held);
  }
  Set(3401, 0);
  Hold({}, 1);
  EXPECT_EQ(Position(34021), 0);
}

TEST_F(Chs4InputTest, ReverserMovesOnlyWithTheHandleAtZeroAndTheLatchFed) {
  struct Case {
    int from;
    int key;
    int handle;
    int latchFlow;
    int to;
  };
  // W lowers the reverser and S raises it, one step within 0 to 2. The last five rows each break
  // one condition, a latch flow other than 1 or a handle off zero (-2 and 5), and the reverser
  // stays where it was.
  const Case cases[] = {
      {1, kW, 0, 1, 0}, {0, kW, 0, 1, 0}, {1, kS, 0, 1, 2}, {2, kS, 0, 1, 2},  {2, kW, 0, 1, 1},
      {1, kW, 0, 0, 1}, {1, kW, 0, 2, 1}, {1, kS, 0, 0, 1}, {1, kW, -2, 1, 1}, {0, kS, 5, 1, 0},
  };
  for (const Case& c : cases) {
    Set(3401, c.from);
    Control(3401).RepeatTimer = 0;
    Set(34021, c.handle);
    E(3403).Flow = static_cast<std::uint8_t>(c.latchFlow);
    Input().Keys = {c.key};
    // Called directly and once, so that the pause can be read just as the step has set it.
    Chs4HandleInput();
    Input().Keys.clear();
    EXPECT_EQ(Position(3401), c.to) << "from " << c.from << " key " << c.key << " handle " << c.handle << " latch "
                                    << c.latchFlow;
    // The pause of 8 starts with a real step; a refused key or a key at the end of the range
    // leaves the timer at 0.
    EXPECT_EQ(Control(3401).RepeatTimer, c.to != c.from ? 8 : 0);
  }
  // Held, W steps once per pause of eight ticks.
  Set(3401, 2);
  Set(34021, 0);
  E(3403).Flow = 1;
  Control(3401).RepeatTimer = 0;
  // The first of these eight ticks steps 2 to 1 and the other seven fall in the pause; the ninth
  // steps to 0.
  Hold({kW}, 8);
  EXPECT_EQ(Position(3401), 1);
  Hold({kW}, 1);
  EXPECT_EQ(Position(3401), 0);
}

TEST_F(Chs4InputTest, MainSwitchControlTopPositionSpringsBack) {
  // From 0, Shift+P reaches 1 on the first tick and 2 on the ninth, and that second step starts
  // the pause anew. The spring return waits for the same timer, hence seven more ticks at 2 and
  // the fall to 1 on the eighth.
  Hold({kShift, kP}, 1);
  EXPECT_EQ(Position(368), 1);
  // MouseOverControl doubles as the click request: the step sets it and the following input call
  // plays the sound and clears it.
  EXPECT_EQ(MouseOverControl, 1) << "a click on the next call";
  Hold({kShift, kP}, 7);
  EXPECT_EQ(Position(368), 1);
  Hold({kShift, kP}, 1);
  EXPECT_EQ(Position(368), 2);
  EXPECT_EQ(Control(368).RepeatTimer, 8);
  // Released: at 2 until the pause has run out, then back to 1.
  Hold({}, 7);
  EXPECT_EQ(Position(368), 2);
  Hold({}, 1);
  EXPECT_EQ(Position(368), 1);
  // Held by the mouse it stays at the top.
  Set(368, 2);
  // The left button alone is enough to hold the top position; one tick without it and the spring
  // acts.
  Input().Left = true;
  Hold({}, 3);
  EXPECT_EQ(Position(368), 2);
  Input().Left = false;
  Hold({}, 1);
  EXPECT_EQ(Position(368), 1);
  // P lowers it, one step per pause.
  Hold({kP}, 1);
  EXPECT_EQ(Position(368), 0);
  Hold({kP}, 20);
  EXPECT_EQ(Position(368), 0);
}

TEST_F(Chs4InputTest, ClickRequestPlaysTheClickOnce) {
  const int before = sound_.Slots[29].Plays;
  MouseOverControl = 1;
  Chs4HandleInput();
  EXPECT_EQ(MouseOverControl, 0);
  EXPECT_EQ(sound_.Slots[29].Plays, before + 1);
  Chs4HandleInput();
  EXPECT_EQ(sound_.Slots[29].Plays, before + 1);
}

TEST_F(Chs4InputTest, ManoeuvreButtonsFollowCtrlWithTheirKey) {
  // Both buttons are worked out anew on each call from the keys held at that moment, so Ctrl+D
  // releases 344 and presses 346 in one call, and A without Ctrl releases both.
  Input().Keys = {kCtrl, kA};
  Chs4HandleInput();
  EXPECT_EQ(Position(344), 1);
  EXPECT_EQ(Position(346), 0);
  Input().Keys = {kCtrl, kD};
  Chs4HandleInput();
  EXPECT_EQ(Position(344), 0);
  EXPECT_EQ(Position(346), 1);
  Input().Keys = {kA};
  Chs4HandleInput();
  EXPECT_EQ(Position(344), 0);
  EXPECT_EQ(Position(346), 0);
}

TEST_F(Chs4InputTest, HandCrankTurnsTheDrumOnlyWithItsAirCockClosed) {
  struct Case {
    bool cockOpen;
    int page;
    int x, y;
    int drumFrom, drumTo;
    float controllerStep;
  };
  // The drum has eight places, 10 to 45 in fives, and goes round: the left side (x 70) turns 10 to
  // 45 and 30 to 25, the right side (x 110) turns 45 to 10. The controller moves 0.25 the same
  // way, without regard to the wrap: 5.0 becomes 4.75 or 5.25. The remaining rows miss by x, y or
  // page, or have air cock 996 open.
  const Case cases[] = {
      {false, 9, 70, 600, 10, 45, -0.25f}, {false, 9, 70, 600, 30, 25, -0.25f}, {false, 9, 110, 600, 45, 10, 0.25f},
      {false, 9, 110, 600, 20, 25, 0.25f}, {false, 9, 93, 600, 20, 20, 0.0f},   {false, 9, 70, 577, 20, 20, 0.0f},
      {false, 9, 70, 657, 20, 20, 0.0f},   {false, 9, 50, 600, 20, 20, 0.0f},   {false, 9, 136, 600, 20, 20, 0.0f},
      {false, 8, 70, 600, 20, 20, 0.0f},   {true, 9, 70, 600, 20, 20, 0.0f},    {true, 9, 110, 600, 20, 20, 0.0f},
  };
  for (const Case& c : cases) {
    Cock(996).Open = c.cockOpen ? 1 : 0;
    CurrentPage = c.page;
    Chs4DrumPosition = c.drumFrom;
    LocoSections[1].ControllerPosition = 5.0f;
    // The crank has a shared repeat pause instead of a control's own timer; left over from the
    // last case it would block this one.
    ControlRepeatDelay = 0;
    Input().Mouse = {c.x, c.y};
    Input().Left = true;
    Chs4HandleInput();
    Input().Left = false;
    const std::string where = "drum " + std::to_string(c.drumFrom) + " at (" + std::to_string(c.x) + ", " +
                              std::to_string(c.y) + ") page " + std::to_string(c.page) +
                              (c.cockOpen ? " cock open" : " cock closed");
    EXPECT_EQ(Chs4DrumPosition.load(), c.drumTo) << where;
    EXPECT_EQ(Controller(), 5.0f + c.controllerStep) << where;
    EXPECT_EQ(ControlRepeatDelay, c.drumTo != c.drumFrom ? 10 : 0) << where;
  }
  // Without the button nothing turns; with it held, one step per pause.
  Cock(996).Open = 0;
  CurrentPage = 9;
  Chs4DrumPosition = 10;
  Input().Mouse = {110, 600};
  ControlRepeatDelay = 0;
  InputTick();
  EXPECT_EQ(Chs4DrumPosition.load(), 10);
  Input().Left = true;
  // Twenty-one ticks with a pause of ten give steps on ticks 1, 11 and 21: 15, 20, 25.
  for (int i = 0; i < 21; ++i) InputTick();
  EXPECT_EQ(Chs4DrumPosition.load(), 25);
}

TEST_F(Chs4InputTest, EarthRelayButtonOpensBothLatchesWhileHeld) {
  E(860212).Contact = E(861212).Contact = 1;
  // Two conditions are needed together, button 860 at 1 and the left mouse button down; the test
  // takes away first the one and then the other.
  Set(860, 1);
  Chs4HandleInput();
  EXPECT_EQ(E(860212).Contact, 1) << "only while the left button is pressed";
  Input().Left = true;
  Chs4HandleInput();
  EXPECT_EQ(E(860212).Contact, 0);
  EXPECT_EQ(E(861212).Contact, 0);
  E(860212).Contact = 1;
  Set(860, 0);
  Chs4HandleInput();
  EXPECT_EQ(E(860212).Contact, 1);
}

TEST_F(Chs4InputTest, DeskSetsItsControlsInsteadOfTheKeys) {
  PanelScanEnabled = 1;
  // Sets the whole desk anew: all bytes cleared, then byte k closed at row k / 8, column k % 8, so
  // byte 35 is row 4, column 3.
  const auto desk = [](const std::vector<int>& closed) {
    for (auto& row : PanelInputs)
      for (auto& v : row) v = 0;
    for (int k : closed) PanelInputs[k / 8][k % 8] = 1;
  };
  struct Case {
    std::vector<int> closed;
    std::uint32_t control;
    int position;
  };
  // Several bytes can form one position. Byte 15 adds three to the running positions: 35 gives 5
  // and 35 with 15 gives 8; 30 gives 6 and with 15 gives 9. Where bytes 3 and 6 are both closed, 3
  // wins. Control 456 works the other way round: closed is 0 and open is 1.
  const std::vector<Case> cases = {
      {{35}, 34021, 5},   {{30}, 34021, 6},   {{15}, 34021, 7},      {{35, 15}, 34021, 8}, {{30, 15}, 34021, 9},
      {{2, 4}, 34021, 0}, {{0, 2}, 34021, 1}, {{0, 2, 4}, 34021, 2}, {{}, 34021, -1},      {{4}, 34021, -2},
      {{5}, 368, 1},      {{5, 1}, 368, 2},   {{}, 368, 0},          {{3}, 3401, 0},       {{6}, 3401, 2},
      {{3, 6}, 3401, 0},  {{}, 3401, 1},      {{8}, 458, 1},         {{10}, 536, 1},       {{26}, 608, 1},
      {{26, 25}, 608, 2}, {{24}, 456, 0},     {{}, 456, 1},          {{18}, 396, 1},       {{28}, 402, 1},
      {{16, 12}, 420, 2}, {{27}, 418, 1},     {{29}, 418, 2},        {{11}, 414, 1},       {{11, 9, 13}, 414, 6},
      {{20}, 1505, 1},    {{14}, 8192, 1},    {{34}, 331, 1},        {{34, 36}, 331, 2},   {{36}, 331, 3},
      {{}, 331, 0},
  };
  for (const Case& c : cases) {
    desk(c.closed);
    // A start value of 3 proves the write, even where 0 is expected; the one row that expects 3
    // itself is byte 36 for control 331.
    Set(c.control, 3);
    Chs4HandleInput();
    std::string bytes;
    for (int k : c.closed) bytes += std::to_string(k) + " ";
    EXPECT_EQ(Position(c.control), c.position) << "control " << c.control << ", bytes " << bytes;
  }
  // A pattern the table does not name leaves the handle; the keys do nothing in desk mode.
  desk({0});
  Set(34021, 1);
  // In key mode E would take the handle from 1 to -2, so staying at 1 shows that the desk has shut
  // the keys out.
  Input().Keys = {kE};
  Chs4HandleInput();
  EXPECT_EQ(Position(34021), 1);
}

// The family's input as a close variant runs it: its own drum under the crank, and from the desk
// control 538 by byte 35, which also takes part in the handle's running positions.
TEST_F(Chs4InputTest, VariantTurnsItsOwnDrumAndSetsTheHornFromTheDesk) {
  // The two drums start at different places, so a turn of the wrong one would show: the crank
  // takes this one from 10 round to 45 while the other has to stay at 20.
  std::atomic<std::int32_t> ownDrum{10};
  Cock(996).Open = 0;
  CurrentPage = 9;
  Chs4DrumPosition = 20;
  ControlRepeatDelay = 0;
  Input().Mouse = {70, 600};
  Input().Left = true;
  Chs4FamilyHandleInput(ownDrum, true);
  Input().Left = false;
  EXPECT_EQ(ownDrum.load(), 45);
  EXPECT_EQ(Chs4DrumPosition.load(), 20) << "the ChS4's drum stays";

  PanelScanEnabled = 1;
  for (auto& row : PanelInputs)
    for (auto& v : row) v = 0;
  PanelInputs[35 / 8][35 % 8] = 1;
  Chs4FamilyHandleInput(ownDrum, true);
  EXPECT_EQ(Position(538), 1);
  EXPECT_EQ(Position(34021), 5);
  // Opening the byte has to release 538 as well; it follows the byte and does not latch.
  PanelInputs[35 / 8][35 % 8] = 0;
  Chs4FamilyHandleInput(ownDrum, true);
  EXPECT_EQ(Position(538), 0);
  // The ChS4 itself leaves 538 to its key.
  Set(538, 1);
  PanelInputs[35 / 8][35 % 8] = 0;
  Chs4HandleInput();
  EXPECT_EQ(Position(538), 1);
}

// Every key of the ChS4's own input.
TEST_F(Chs4InputTest, KeyTable) {
  // The table is checked through a function pointer, so other units of the family can hand in
  // their own input.
  CheckFamilyKeyTable(&Chs4HandleInput);
}

}  // namespace
}  // namespace orvtest::chs4
