// The instructor's keypad codes, fault ids, the event effects and the side tracks.
#include <cmath>
#include <mutex>
#include <string>

#include "common/cp1251.h"
#include "sim/main/keypad_codes.h"
#include "sim/world/world_drawing.h"
#include "tests/events/events_fixture.h"

namespace {

using eventstest::EventsFixture;

// Drives KeypadCodeEntry, where one call is one tick, and checks the instructor's codes, the fault
// ids, the event effects and the side tracks. Key tests hold Windows virtual keys in the fixture's
// HeldKeys; Type plays a whole code through that path. Effect tests skip the typing: they switch
// an event row on, tick, and read the simulation's globals. Most state is global, so the tests
// lean on the fixture to put it back.
constexpr int kCtrl = 17, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kDelete = 46;
// The numeric keypad's digits lie in a row from 0x60, so '6' gives 0x66. Holds only for '0' to
// '9'.
constexpr int Digit(char c) {
  return 0x60 + (c - '0');
}

class Keypad : public EventsFixture {
 protected:
  // Presses and releases each digit with `modifier` held, waiting out the digit latch between.
  static void Type(int modifier, const std::string& digits) {
    // The modifier stays down over all the digits, because letting it go is what ends the code.
    Hold({modifier});
    for (char c : digits) {
      Hold({Digit(c)});
      KeypadCodeEntry();
      Release({Digit(c)});
      // Ten ticks without a digit use up the latch that the accepted digit set; a digit pressed
      // sooner would be lost.
      for (int i = 0; i < 10; ++i) KeypadCodeEntry();
    }
    Release({modifier});
    // The tick that sees the modifier up is the one that acts on the typed text, so the effects
    // are ready when Type returns.
    KeypadCodeEntry();
  }
  static std::int16_t Row(int row) { return TriggerEventActive(row); }
  static std::vector<TPendingFault> Faults() {
    std::lock_guard lock(PendingFaultsMutex);
    // Entry 0 is left out, so f[0] in the tests is the first scheduled fault. The empty check
    // keeps begin() + 1 from passing the end. The copy is made under the lock, and the assertions
    // then run without it.
    return std::vector<TPendingFault>(PendingFaults.begin() + (PendingFaults.empty() ? 0 : 1), PendingFaults.end());
  }
};

TEST_F(Keypad, CtrlCodeSwitchesARowOnAndClearsItsGroup) {
  SetTriggerEventActive(EventSignalRed, 1);
  SetTriggerEventActive(EventSignalGreen, 1);
  Hold({kCtrl});
  Hold({Digit('1')});
  KeypadCodeEntry();
  EXPECT_EQ(CodeLampLit, 1) << "the lamp shows that a code is being typed";
  Release({Digit('1')});
  for (int i = 0; i < 10; ++i) KeypadCodeEntry();
  Hold({Digit('6')});
  KeypadCodeEntry();
  // Both keys go up before the tick, so this one call finishes the code "16".
  Release({Digit('6'), kCtrl});
  KeypadCodeEntry();
  EXPECT_EQ(Row(EventNoSignal), 1);
  EXPECT_EQ(Row(EventSignalRed), 0);
  EXPECT_EQ(Row(EventSignalGreen), 0);
  EXPECT_EQ(CodeLampLit, 0) << "back to its state before the typing";
  EXPECT_TRUE(EventCodeText.empty());

  Type(kCtrl, "16");
  EXPECT_EQ(Row(EventNoSignal), 0) << "the same code toggles the row off";
}

TEST_F(Keypad, GroupRulesCompareTheWholeText) {
  SetTriggerEventActive(EventSignalRed, 1);
  // "016" still names row 16 as a number, so the row goes on, but the clearing of the group looks
  // for the text "16" and leaves the red signal alone.
  Type(kCtrl, "016");
  EXPECT_EQ(Row(EventNoSignal), 1);
  EXPECT_EQ(Row(EventSignalRed), 1) << "\"016\" is not \"16\"";

  for (int row : {16, 17, 18, 19, 51, 66}) SetTriggerEventActive(row, 1);
  Type(kCtrl, "72");
  // Row 72 is in the list too: the code clears the group and does not stay on itself.
  for (int row : {16, 17, 18, 19, 51, 66, 72}) EXPECT_EQ(Row(row), 0) << row;

  for (int row : {21, 22, 23}) SetTriggerEventActive(row, 1);
  Type(kCtrl, "24");
  // Unlike 72 and 73, code 24 stays on after clearing the others of its group.
  EXPECT_EQ(Row(EventCodeGreen), 1);
  for (int row : {21, 22, 23}) EXPECT_EQ(Row(row), 0) << row;
  Type(kCtrl, "73");
  for (int row : {21, 22, 23, 24, 73}) EXPECT_EQ(Row(row), 0) << row;
}

TEST_F(Keypad, CodeZeroStillSendsTheLampSequence) {
  Type(kCtrl, "0");
  EXPECT_EQ(CodeLampLit, 1) << "up, down, up without the typing's press leaves the lamp toggled";
  // Starts at 1 because code "0" toggles the placeholder row 0, which the fixture's TearDown
  // switches off again.
  for (int row = 1; row <= EventTableRowCount; ++row) EXPECT_EQ(Row(row), 0) << row;
}

TEST_F(Keypad, CodesThatNameNoRowAreIgnored) {
  // 77 is past the table; 4294967312 would wrap to 16 in 32 bits; the long one fits nowhere.
  for (const std::string code : {"77", "4294967312", "99999999999999999999999"}) {
    // Read anew for each code, since the first one leaves the lamp lit and the next starts from
    // there.
    const std::uint8_t lamp = CodeLampLit;
    Type(kCtrl, code);
    EXPECT_EQ(Row(EventNoSignal), 0) << code;
    EXPECT_EQ(CodeLampLit, lamp == 0 ? 1 : lamp) << code << ": no lamp sequence, the typing's press stays";
    EXPECT_TRUE(EventCodeText.empty()) << code;
  }
  // A code too big to convert must not end up as code 0 either, which would have toggled this row.
  EXPECT_EQ(TriggerEvents[0].Active, 0);
}

TEST_F(Keypad, AHeldDigitIsTakenOncePerTenTicks) {
  Hold({kCtrl, Digit('1')});
  // Call 1 takes the digit and calls 2 to 10 are latched, so the text is still "1"; the 11th call
  // takes the held key again.
  for (int i = 0; i < 10; ++i) KeypadCodeEntry();
  EXPECT_EQ(EventCodeText, "1");
  KeypadCodeEntry();
  EXPECT_EQ(EventCodeText, "11");
}

TEST_F(Keypad, MultiplayerTypesNoEventCodeButFaultsAndNoClearing) {
  MultiPlayer = true;
  Type(kCtrl, "16");
  EXPECT_EQ(Row(EventNoSignal), 0);
  // Fault ids go through in multiplayer where the event code above did not.
  Type(kPageUp, "42");
  ASSERT_EQ(Faults().size(), 1u);
  Hold({kDelete});
  KeypadCodeEntry();
  EXPECT_EQ(Faults().size(), 1u) << "Delete clears no faults in multiplayer";
}

TEST_F(Keypad, TypedFaultIdsAreScheduledWithTheirKind) {
  Type(kPageUp, "2211");
  Type(kHome, "3301");
  Type(kEnd, "5");
  Type(kPageDown, "902");
  // The faults come back in the order typed, so the indexes below match PageUp, Home, End and
  // PageDown.
  const auto f = Faults();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].ElementId, 2211u);
  EXPECT_EQ(f[0].Kind, 1);
  EXPECT_EQ(f[1].ElementId, 3301u);
  EXPECT_EQ(f[1].Kind, 0) << "Home schedules kind 0";
  EXPECT_EQ(f[2].Kind, 2);
  EXPECT_EQ(f[3].ElementId, 902u);
  EXPECT_EQ(f[3].Kind, 3);
  for (const TPendingFault& x : f) EXPECT_EQ(x.Delay, 0);
  EXPECT_TRUE(FaultCodeText.empty());
  // Kind 0 is both Home's kind and the idle state, so an idle value here does not tell which key
  // was last used.
  EXPECT_EQ(FaultCodeKind, 0);
}

TEST_F(Keypad, FaultIdsBeyondTheTablesAreRefused) {
  struct Case {
    int key;
    const char* digits;
  } cases[] = {
      {kPageUp, "9900001"},  {kEnd, "99999999999"}, {kHome, "4294967297"},
      {kPageDown, "200001"}, {kPageDown, "0"},      {kPageDown, "4294967296"},
  };
  // 4294967297 and 4294967296 are 2^32 + 1 and 2^32: cut to 32 bits they would pass as 1 or become
  // 0. 9900001 and 200001 are one past the limits of their keys.
  for (const Case& c : cases) Type(c.key, c.digits);
  EXPECT_TRUE(Faults().empty());
  // Each of the six refusals writes one console line.
  EXPECT_EQ(engine_.Count("AddStringToConsole"), 6);
  // The limits themselves are accepted: 9900000 with PageUp and 200000 with PageDown.
  Type(kPageUp, "9900000");
  Type(kPageDown, "200000");
  EXPECT_EQ(Faults().size(), 2u);
}

TEST_F(Keypad, PageDownWinsOverTheOtherFaultKeys) {
  Hold({kPageUp, kHome, kEnd});
  KeypadCodeEntry();
  // With three keys down End wins, giving kind 2.
  EXPECT_EQ(FaultCodeKind, 2);
  // Hold adds to the held keys, so all four are down now; the kind is chosen again on this tick
  // and moves from 2 to 3.
  Hold({kPageDown});
  KeypadCodeEntry();
  EXPECT_EQ(FaultCodeKind, 3);
}

TEST_F(Keypad, DeleteClearsFaultsAndCtrlDeleteMakesReady) {
  ScheduleFault(100, 1, 50);
  ScenarioFaultLock = 1;
  Hold({kDelete});
  KeypadCodeEntry();
  EXPECT_EQ(Faults().size(), 1u) << "a scenario may lock the faults";
  // Delete has stayed down, so the same key press works as soon as the lock is gone.
  ScenarioFaultLock = 0;
  KeypadCodeEntry();
  EXPECT_TRUE(Faults().empty());
  EXPECT_EQ(KeyRepeatDelay, 10);
  KeyRepeatDelay = 0;
  // Delete is still held from above, so adding Ctrl makes the pair. The delay tells the two
  // actions apart: 10 for Delete alone, 50 with Ctrl.
  Hold({kCtrl});
  KeypadCodeEntry();
  EXPECT_EQ(KeyRepeatDelay, 50);
}

// ---- Event effects ----

class Effects : public Keypad {};

TEST_F(Effects, FogSteps) {
  std::vector<double> more;
  // There are five steps down from 4500, so the sixth round repeats 30 and shows the lower limit.
  // The way back does the same at 4500.
  for (int i = 0; i < 6; ++i) {
    SetTriggerEventActive(EventFogMore, 1);
    KeypadCodeEntry();
    more.push_back(FogTarget);
    EXPECT_EQ(Row(EventFogMore), 0);
  }
  EXPECT_EQ(more, (std::vector<double>{1000, 500, 250, 100, 30, 30}));
  std::vector<double> less;
  for (int i = 0; i < 6; ++i) {
    SetTriggerEventActive(EventFogLess, 1);
    KeypadCodeEntry();
    less.push_back(FogTarget);
  }
  EXPECT_EQ(less, (std::vector<double>{100, 250, 500, 1000, 4500, 4500}));
}

TEST_F(Effects, FogDistanceFollowsItsTargetAndTheColourTheDay) {
  FogTarget = 500.0;
  FogDistance = 4500.0;
  FogColour = 0xffffdd;
  IsNight = 1;
  KeypadCodeEntry();
  // One tick closes a fortieth of the gap: 4000 / 40 = 100, so the distance becomes 4400. The
  // fixture runs 40 ticks a second.
  EXPECT_DOUBLE_EQ(FogDistance, 4500.0 - 4000.0 / 40.0);
  // At night each of the three colour bytes is one lower, 0xfefedc. One subtraction does for all
  // three because no byte borrows from its neighbour.
  EXPECT_EQ(FogColour, 0xffffddu - 0x010101u);
  IsNight = 0;
  KeypadCodeEntry();
  EXPECT_EQ(FogColour, 0xffffddu);
}

// A step is 80. In these cases "less" takes 40 to -40 and then brings a negative target back to 0,
// while "more" leaves 240 where it is. The fog target is set even when the rain does not change.
TEST_F(Effects, Rain) {
  struct Case {
    int row;
    std::int16_t from, to;
    double fog;
  } cases[] = {
      {EventRainLess, 40, -40, 4500}, {EventRainLess, 0, 0, 4500},     {EventRainLess, -40, 0, 4500},
      {EventRainMore, 0, 80, 2000},   {EventRainMore, 200, 280, 2000}, {EventRainMore, 240, 240, 2000},
  };
  for (const Case& c : cases) {
    RainTarget = c.from;
    // No case expects 1.0, so the fog check fails if the event leaves the target untouched.
    FogTarget = 1.0;
    SetTriggerEventActive(c.row, 1);
    KeypadCodeEntry();
    EXPECT_EQ(RainTarget, c.to) << c.row << " from " << c.from;
    EXPECT_EQ(FogTarget, c.fog);
    EXPECT_EQ(Row(c.row), 0);
  }
}

// The step depends on the level: 1.0 at 27.5 but 0.3 at 3.3, and a voltage of 0 is not taken below
// zero.
TEST_F(Effects, CatenaryVoltageSteps) {
  struct Case {
    int row;
    double from, to;
  } cases[] = {{EventVoltageDown, 27.5, 26.5},
               {EventVoltageDown, 3.3, 3.0},
               {EventVoltageDown, 0.0, 0.0},
               {EventVoltageUp, 27.5, 28.5},
               {EventVoltageUp, 3.3, 3.6}};
  for (const Case& c : cases) {
    CatenaryVoltage = c.from;
    SetTriggerEventActive(c.row, 1);
    KeypadCodeEntry();
    // A tolerance is needed because 3.3 - 0.3 is not exact in binary.
    EXPECT_NEAR(CatenaryVoltage, c.to, 1e-9) << c.row << " from " << c.from;
    EXPECT_EQ(Row(c.row), 0);
  }
}

TEST_F(Effects, PantographsWearThroughAbove2000Metres) {
  LocoSectionCount = 1;
  LocoSections[1].PantographCommand1 = 1.0;
  LocoSections[1].PantographCommand2 = 1.0;
  TrainSpeedAbs = 20000.0;  // 500 m a tick
  SetTriggerEventActive(EventPantograph1Worn, 1);
  // Four ticks of 500 m make exactly 2000, and the limit must be passed, not reached. The fifth
  // tick makes 2500 and the command drops to -1.
  for (int i = 0; i < 4; ++i) KeypadCodeEntry();
  EXPECT_FLOAT_EQ(LocoSections[1].PantographWear1, 2000.0f);
  EXPECT_EQ(LocoSections[1].PantographCommand1, 1.0) << "2000 m is not yet through";
  KeypadCodeEntry();
  EXPECT_EQ(LocoSections[1].PantographCommand1, -1.0);
  EXPECT_EQ(LocoSections[1].PantographCommand2, 1.0);
  EXPECT_EQ(Row(EventPantograph1Worn), 1) << "the event stays on";

  // With two sections "tp2 propyl" wears the last section's first pantograph.
  LocoSectionCount = 2;
  LocoSections[2].PantographCommand1 = 1.0;
  SetTriggerEventActive(EventPantograph2Worn, 1);
  // The wear of the newly chosen pantograph starts from zero, so it needs its own five ticks.
  for (int i = 0; i < 5; ++i) KeypadCodeEntry();
  EXPECT_EQ(LocoSections[2].PantographCommand1, -1.0);
  // Section 1's second pantograph stays up: with two sections this event does not reach it.
  EXPECT_EQ(LocoSections[1].PantographCommand2, 1.0);
}

TEST_F(Effects, LoweredPantographDoesNotWear) {
  LocoSectionCount = 1;
  LocoSections[1].PantographCommand1 = 0.0;
  TrainSpeedAbs = 20000.0;
  SetTriggerEventActive(EventPantograph1Worn, 1);
  // Ten ticks are 5000 m, well past the limit, yet no wear builds up at all.
  for (int i = 0; i < 10; ++i) KeypadCodeEntry();
  EXPECT_EQ(LocoSections[1].PantographWear1, 0.0f);
}

TEST_F(Effects, CrossingCarCrossesAndStopsOnTheCrossing) {
  // At 100 the car is put back to exactly -50, without a step in the same tick; after that it
  // moves 0.1 a tick.
  CrossingCarX = 100;
  KeypadCodeEntry();
  EXPECT_FLOAT_EQ(CrossingCarX, -50.0f);
  KeypadCodeEntry();
  EXPECT_FLOAT_EQ(CrossingCarX, -49.9f);
  CrossingCarX = 0.25f;
  SetTriggerEventActive(EventCrossingCar, 1);
  // Moving freely the car would go from 0.25 to 0.75 in five ticks; with the event on it ends at 0
  // and the row keeps it there.
  for (int i = 0; i < 5; ++i) KeypadCodeEntry();
  EXPECT_FLOAT_EQ(CrossingCarX, 0.0f);
}

TEST_F(Effects, BrakePipeLeaksAndRelease) {
  ResetPneumatics();
  // Groups are numbered from 1, so three of them need four entries.
  for (int i = 0; i < 4; ++i) Wagons.Append();
  WagonCount = 3;
  for (int i = 1; i <= 3; ++i) {
    Wagons[i].BrakePipe.Pressure = 5.0f;
    Wagons[i].BrakeCylinder.Pressure = 3.0f;
  }
  SetTriggerEventActive(EventPipeSlowLeak, 1);
  SetTriggerEventActive(EventPipeQuickLeak, 1);
  SetTriggerEventActive(EventBrakeRelease, 1);
  KeypadCodeEntry();
  // One tick of the slow leak takes 0.005 from the last group, and the quick leak takes 0.05 from
  // group 3 / 2 = 1. Group 2 shows that neither spreads within the tick.
  EXPECT_FLOAT_EQ(Wagons[3].BrakePipe.Pressure, 4.995f);
  EXPECT_FLOAT_EQ(Wagons[1].BrakePipe.Pressure, 4.95f) << "group 3 div 2";
  EXPECT_FLOAT_EQ(Wagons[2].BrakePipe.Pressure, 5.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Wagons[i].BrakeCylinder.Pressure, 0.0f);

  WagonCount = 1;
  Wagons[1].BrakePipe.Pressure = 5.0f;
  // The last group is now also group 1, so a slow leak left on would take 0.005 from it and spoil
  // the check. The quick leak stays on, and 1 / 2 = 0 names no group.
  SetTriggerEventActive(EventPipeSlowLeak, 0);
  KeypadCodeEntry();
  EXPECT_FLOAT_EQ(Wagons[1].BrakePipe.Pressure, 5.0f) << "one group: no middle group";
}

// ---- Side tracks ----

class SideTrack : public Keypad {
 protected:
  void SetUp() override {
    // The base goes first because BuildTracks copies the track that Route names, and the base sets
    // Route.
    Keypad::SetUp();
    BuildTracks(100);
  }
  // Reads the route's own track, not the driven copy, which a shift leaves alone.
  static float Y(int s) { return TrackSegments[static_cast<std::size_t>(Route)][static_cast<std::size_t>(s)].Y1; }
  static std::string Code(int s) {
    return TrackSegments[static_cast<std::size_t>(Route)][static_cast<std::size_t>(s)].Code;
  }
};

TEST_F(SideTrack, StrelkaShiftsTheTrackBetweenTheNextSwitchPair) {
  TrackSegments[1][10].Code = "1+2";
  TrackSegments[1][20].Code = "2+";
  SignalCount = Track1SignalCount = 2;
  Signals[1].X = 2000;  // within 300 m of the exit signal at segment 20
  Signals[2].X = 2400;
  // The search runs ahead from here and finds the pair at segments 10 and 20.
  CurrentSegment = 5;
  SetTriggerEventActive(EventStrelka, 1);
  KeypadCodeEntry();
  EXPECT_EQ(Row(EventStrelka), 0);
  EXPECT_EQ(Y(10), 0.0f) << "the first segment itself stays";
  for (int s = 11; s <= 20; ++s) {
    EXPECT_FLOAT_EQ(Y(s), -7.5f) << s;
    EXPECT_FLOAT_EQ(TrackSegments[1][s].SideShift, 7.5f) << s;
  }
  EXPECT_EQ(Y(21), 0.0f);
  EXPECT_EQ(Code(10), "b");
  EXPECT_EQ(Code(20), "b");
  EXPECT_EQ(TrackSegments[DrivenTrackCopy][15].Y1, 0.0f) << "the copy is never shifted";
  // These are the starts of segments 10 and 20 in metres: (10 - 1) * 100 and (20 - 1) * 100.
  EXPECT_EQ(MessageText.Get(), "900 1900");
  EXPECT_EQ(MessageTimer, 128);
  ASSERT_EQ(WorldObjects.size(), 1u);
  EXPECT_EQ(WorldObjects[0].Name, "signal_exit");
  EXPECT_EQ(WorldObjects[0].Tag, ORV_CP1251("НЧ3"));
  EXPECT_EQ(Signals[1].RouteName, ORV_CP1251("НЧ3"));
  EXPECT_EQ(Signals[2].RouteName, "");
}

TEST_F(SideTrack, StrelkaWithoutAPairWithin70SegmentsOnlyClearsItsRow) {
  TrackSegments[1][10].Code = "+2";
  TrackSegments[1][80].Code = "2+1";
  // From segment 5 the search covers 70 segments, so the closing code at 80 is out of reach. The
  // row is cleared all the same and the event does not wait for a later pair.
  CurrentSegment = 5;
  SetTriggerEventActive(EventStrelka, 1);
  KeypadCodeEntry();
  EXPECT_EQ(Row(EventStrelka), 0);
  EXPECT_EQ(Y(11), 0.0f);
  EXPECT_TRUE(WorldObjects.empty());
}

TEST_F(SideTrack, StrelkaOnRoute2SearchesDownward) {
  Route = 2;
  RouteDirection = -1;
  // Built again because SetUp made the driven copy for route 1.
  BuildTracks(100);
  TrackSegments[2][40].Code = "2-1";
  TrackSegments[2][30].Code = "-2";
  CurrentSegment = 50;
  SetTriggerEventActive(EventStrelka, 1);
  KeypadCodeEntry();
  // The mirror of route 1: segment 40 is met first and stays, 39 down to 30 move. The shift is
  // added here, away from track 1, where route 1 subtracts it.
  for (int s = 30; s <= 39; ++s) EXPECT_FLOAT_EQ(Y(s), 4.0f + 7.5f) << s;
  EXPECT_EQ(Y(40), 4.0f);
  EXPECT_EQ(Code(40), "b");
  EXPECT_EQ(Code(30), "b");
}

TEST_F(SideTrack, SmallShiftKeepsTheCodesAndStillPlacesTheSignal) {
  ShiftTrackSegments(10, 20, 0.5f);
  for (int s = 11; s <= 20; ++s) EXPECT_FLOAT_EQ(Y(s), -0.5f) << s;
  // A shift of 7.5 turns the end codes into "b"; 0.5 leaves them as they were.
  EXPECT_EQ(Code(10), "0");
  EXPECT_EQ(Code(20), "0");
  EXPECT_EQ(WorldObjects.size(), 1u);
  ShiftTrackSegments(30, 40, 0.0f);
  EXPECT_EQ(WorldObjects.size(), 1u) << "a shift of 0 does nothing at all";
}

TEST_F(SideTrack, RangesOutsideTheTrackAreRefused) {
  // Valid segments are 1 to 100. The pairs break the rule at the first segment, at the last, and
  // at both.
  for (auto [first, last] : {std::pair{0, 20}, std::pair{10, 101}, std::pair{20000, 20000}, std::pair{-5, 3}}) {
    ShiftTrackSegments(first, last, 7.5f);
  }
  EXPECT_EQ(engine_.Count("AddStringToConsole"), 4);
  EXPECT_TRUE(WorldObjects.empty());
  // Every segment is checked, since a range that is only partly outside must not shift its valid
  // part.
  for (int s = 1; s <= 100; ++s) ASSERT_EQ(Y(s), 0.0f) << s;
}

}  // namespace
