// The process tick: the rates of its blocks, the re-arming of the simulation steps, the clock,
// the smoothing rules and the per-tick checks, with the fake engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/callbacks.h"
#include "sim/main/event_rows.h"
#include "sim/main/process_tick.h"
#include "sim/main/screen_panels.h"
#include "tests/support/fake_engine.h"

namespace {

// The tick works on process-wide variables, so SetUp gives the ones these tests depend on a known
// value. The tests then set what they need, run whole ticks and read the same variables back.
// Route and segment are saved and restored, and the tables are reset afterwards.
class ProcessTick : public ::testing::Test {
 protected:
  void SetUp() override {
    // One tick is 0.025 simulated seconds; the expected numbers below divide by this 40.
    TicksPerSecond = 40.0;
    TickCounter = 0;
    BlinkPhase = 0;
    // With the block counters at zero, the blocks first run on ticks 4, 41 and 201, which is what
    // the loop lengths in the tests count on.
    TenthTickCounter = SecondTickCounter = FiveSecondTickCounter = 0;
    FrameCycle = 1;
    MarkStepsDone();
    MenuState = 0;
    DynamicsIdle = 1;
    SimClock = 12 * 3600.0;
    ConsoleHour = 0;
    InspectElementId = 0;
    ActiveCab = 0;
    CabSignalCode = 0;
    ImpactShock = LastImpactShock = 0;
    RailJointsOn = 0;
    RailLength = 50;
    MessageTimer = 0;
    PointerAlpha = 0;
    LastPointerSum = 0;
    MultiPlayer = false;
    savedRoute_ = Route;
    savedSegment_ = CurrentSegment;
    Route = 1;
    CurrentSegment = 1;
    LocoSections[1] = TLocoSection{};
    LocoSectionCount = 1;
    ViewHeading = ViewPitch = 0;
  }
  void TearDown() override {
    TrackSegments[1].clear();
    Route = savedRoute_;
    CurrentSegment = savedSegment_;
    ResetCabTables();
    ResetCircuitTables();
    ResetRunningGear();
    MenuState = 0;
    LocoSectionCount = 0;
  }

  // State 2 means a step is done, and the tick re-arms a step only from there, by setting it to 0.
  // Any other value is left alone.
  static void MarkStepsDone() {
    EverySecondStepState = 2;
    TickStepState = 2;
    OutputStepState = 2;
  }
  // The instructor-event table as the start-up fills it: rows 1..76.
  static void FillEventRows() {
    // Rows are numbered by the order they are added. A test that sets an event needs this first,
    // because a write to a missing row is dropped.
    for (int i = 1; i <= 76; ++i) AddTriggerEvent("event" + std::to_string(i), 0, 0);
  }
  static void OneSegmentWithCode(const std::string& code) {
    // Segments count from 1, so element 0 is only a filler and index 1 is the last valid one.
    TrackSegments[1].assign(2, TTrackSegment{});
    TrackSegments[1][1].Code = code;
  }
  // Runs ticks until the clock record has been refreshed by a ten-per-second block.
  static void RunToNextTenth() {
    // The test comes after the tick because the counter is already 0 at the start. From zero this
    // runs four ticks and stops right after the block has run.
    do EngineProcessProc();
    while (TenthTickCounter != 0);
  }

  orvtest::FakeEngine engine_;
  std::int32_t savedRoute_ = 0, savedSegment_ = 0;
};

TEST_F(ProcessTick, BlocksRunOnTicks4_41_201AndTheirMultiples) {
  std::vector<int> stepB, stepA, fiveSecond;
  // 402 is twice 201, so the five-second block is seen twice and the every-second block nine
  // times, the last on tick 369.
  for (int tick = 1; tick <= 402; ++tick) {
    EngineProcessProc();
    EXPECT_EQ(OutputStepState.load(), 0) << "step C is re-armed every tick, tick " << tick;
    if (TickStepState.load() == 0) stepB.push_back(tick);
    if (EverySecondStepState.load() == 0) stepA.push_back(tick);
    if (FiveSecondTickCounter == 0) fiveSecond.push_back(tick);
    // Without this a step armed once would stay at 0 and be counted again on each later tick.
    MarkStepsDone();  // the simulation thread answers at once
  }
  std::vector<int> expectedB;
  for (int t = 4; t <= 402; t += 4) expectedB.push_back(t);
  EXPECT_EQ(stepB, expectedB);
  EXPECT_EQ(stepA, (std::vector<int>{41, 82, 123, 164, 205, 246, 287, 328, 369}));
  EXPECT_EQ(fiveSecond, (std::vector<int>{201, 402}));
  EXPECT_EQ(engine_.Count("GetFPS"), 9);
  EXPECT_EQ(engine_.Count("ProcessConsole"), 402);
}

// The counter reaches 40 before it returns to 0, so its period is 41 ticks. The blink phase grows
// by a quarter per tick: 10 after 40 ticks, 40 after 160, and back to 0 on tick 161.
TEST_F(ProcessTick, TickCounterAndBlinkPhaseWrapAfterTicksPerSecond) {
  for (int tick = 1; tick <= 40; ++tick) EngineProcessProc();
  EXPECT_EQ(TickCounter, 40);
  EXPECT_FLOAT_EQ(BlinkPhase, 10.0f);
  EngineProcessProc();
  EXPECT_EQ(TickCounter, 0);  // period 41
  for (int tick = 42; tick <= 160; ++tick) EngineProcessProc();
  EXPECT_FLOAT_EQ(BlinkPhase, 40.0f);
  EngineProcessProc();
  EXPECT_FLOAT_EQ(BlinkPhase, 0.0f);  // period 161
}

TEST_F(ProcessTick, RearmLeavesAStepThatIsNotDoneAlone) {
  // 0 is a step armed but not yet taken up. Arming from 0 or 1 would disturb a step that has not
  // finished.
  for (std::uint8_t state : {0, 1}) {
    OutputStepState = state;
    EngineProcessProc();
    EXPECT_EQ(OutputStepState.load(), state);
  }
  // Parked by the shutdown: the tenth block does not wake step B either.
  TickStepState = 1;
  // Makes the very next tick the fourth, so the tenth block surely runs while step B is parked.
  TenthTickCounter = 3;
  EngineProcessProc();
  EXPECT_EQ(TenthTickCounter, 0);
  EXPECT_EQ(TickStepState.load(), 1);
}

TEST_F(ProcessTick, ClockRunsAtRealTimeAndWrapsPastMidnight) {
  SimClock = 36000.0;
  // Ten tenths of four ticks are 40 ticks, one second. The small tolerance allows for the rounding
  // of repeated additions.
  for (int tenth = 0; tenth < 10; ++tenth) RunToNextTenth();
  EXPECT_NEAR(SimClock, 36001.0, 1e-6);  // a simulated second per 40 ticks
  // Another tenth takes the clock clear of the whole second, where a rounding error could still
  // show 00.
  RunToNextTenth();
  EXPECT_EQ(HourText + ":" + MinuteText + ":" + SecondText, "10:00:01");

  // A tenth later the clock is at 86400.05. The record shows 24:00:00 for that one refresh, while
  // the clock itself restarts at 1.0 rather than 0, so the next text is 00:00:01.
  SimClock = 86399.95;
  RunToNextTenth();
  EXPECT_EQ(Hour, 24);
  EXPECT_EQ(Minute, 0);
  EXPECT_EQ(ClockSecond, 0);
  EXPECT_EQ(HourText + ":" + MinuteText + ":" + SecondText, "24:00:00");
  EXPECT_EQ(SimClock, 1.0);
  RunToNextTenth();
  EXPECT_EQ(HourText + ":" + MinuteText + ":" + SecondText, "00:00:01");
}

TEST_F(ProcessTick, ClockThatIsNoTimeOfDayRestartsPastMidnight) {
  // Not a number, infinity, far below zero and far above a day. Converting such values to whole
  // hours is undefined in C++, so they have to be caught before that. Unlike at midnight, the text
  // shows the restarted time at once.
  for (double bad : {std::nan(""), HUGE_VAL, -1e300, 1e12}) {
    SimClock = bad;
    UpdateClockRecord();
    EXPECT_EQ(SimClock, 1.0) << bad;
    EXPECT_EQ(HourText + ":" + MinuteText + ":" + SecondText, "00:00:01") << bad;
  }
}

TEST_F(ProcessTick, ConsoleHourSetsTheClockWithinATenth) {
  ConsoleHour = 7;
  RunToNextTenth();
  EXPECT_EQ(SimClock, 7 * 3600.0);
  // The request is used up. If it stayed set, the clock would be put back to seven on each tenth.
  EXPECT_EQ(ConsoleHour, 0);
  EXPECT_EQ(HourText, "07");
  EXPECT_EQ(MinuteText, "00");
}

TEST_F(ProcessTick, MenuStopsClockAndWheelsButStepsAreStillRearmed) {
  Wheelsets[1].WheelSpeed = 4.0f;
  WheelsetCount = 1;
  MenuState = 1;
  const double clock = SimClock;
  // Four ticks reach the tenth block, so step B is checked as well as step C, which is armed on
  // every tick.
  for (int tick = 1; tick <= 4; ++tick) EngineProcessProc();
  EXPECT_EQ(SimClock, clock);
  EXPECT_EQ(Wheelsets[1].Rotation, 0.0);
  EXPECT_EQ(TickStepState.load(), 0);
  EXPECT_EQ(OutputStepState.load(), 0);

  MenuState = 0;
  EngineProcessProc();
  EXPECT_DOUBLE_EQ(Wheelsets[1].Rotation, 0.1);  // 4 m/s over one tick
  // Not while the dynamics step rewrites the wheels.
  DynamicsIdle = 0;
  EngineProcessProc();
  EXPECT_DOUBLE_EQ(Wheelsets[1].Rotation, 0.1);
}

// The step is the distance times the rate divided by TicksPerSecond: 4 * 8 / 40 = 0.8. The value
// is put on the target only if the step would end farther away than it began. At rate 60 it goes
// from 0 past -1 to -1.5, but the distance shrinks from 1 to 0.5, so the result stands.
TEST_F(ProcessTick, FollowTargetMovesByRateAndNeverOvershoots) {
  struct Case {
    double value, target, rate, expected;
  };
  const Case cases[] = {
      {0.0, 4.0, 8.0, 0.8},     // 8 per second over one 40th
      {4.0, 0.0, 8.0, 3.2},     // both directions
      {2.0, 2.0, 8.0, 2.0},     // at the target
      {0.0, 1.0, 100.0, 1.0},   // 2.5 times the distance would land farther away: ends on the target
      {0.0, -1.0, 60.0, -1.5},  // 1.5 times lands nearer than before: kept, as the rule says
  };
  for (const Case& c : cases) {
    double v = c.value;
    FollowTarget(v, c.target, c.rate);
    EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " -> " << c.target << " at " << c.rate;
  }
}

// The two end positions are drawn away from their numbers, 0 at -1.2 and 6 at 7.3; the ones
// between are drawn at their own number.
TEST_F(ProcessTick, BrakeValveHandleFollowsItsPositionsDrawnValue) {
  struct Case {
    std::int32_t position;
    double drawn;
  };
  for (const Case c : {Case{0, -1.2}, Case{1, 1.0}, Case{3, 3.0}, Case{5, 5.0}, Case{6, 7.3}}) {
    BrakeValvePosition = c.position;
    // 200 ticks are five seconds, enough for the easing to settle within the tolerance. Each case
    // starts from where the last one left the handle.
    for (int tick = 0; tick < 200; ++tick) EngineProcessProc();
    EXPECT_NEAR(BrakeValveHandle, c.drawn, 1e-6) << c.position;
  }
}

TEST_F(ProcessTick, ViewHeadingJumpsAcrossNorthInsteadOfTurningBack) {
  // The plain difference from 359 to 1 is -358. Easing along it would swing the view almost a full
  // turn, so the heading is set directly.
  ViewHeading = 359.0;
  LocoSections[1].Heading = 1.0;
  EngineProcessProc();
  EXPECT_EQ(ViewHeading, 1.0);

  // A small difference is eased (standing train: 0.3 per second).
  LocoSections[1].Heading = 11.0;
  EngineProcessProc();
  EXPECT_DOUBLE_EQ(ViewHeading, 1.0 + 10.0 * 0.3 / 40.0);

  // Driving from cab 2 looks the other way.
  ActiveCab = 1;
  ViewHeading = 190.0;
  LocoSections[1].Heading = 11.0;
  EngineProcessProc();
  // From cab 2 the target is 11 + 180 = 191, one degree from 190, so the view moves by 0.0075.
  EXPECT_DOUBLE_EQ(ViewHeading, 190.0 + 1.0 * 0.3 / 40.0);
}

TEST_F(ProcessTick, SegmentCodeSetsRailJointsAndRailLength) {
  struct Case {
    const char* code;
    std::int32_t joints;
    std::int16_t length;
  };
  const Case cases[] = {{"2000", 0, 25}, {"-2000", 0, 25}, {"1000", 1, 50}, {"1-22", 1, 50},
                        {"-500", 1, 50}, {"300", 1, 25},   {"b", 1, 25}};
  for (const Case& c : cases) {
    OneSegmentWithCode(c.code);
    // 7 is no expected result, so it shows whether the block wrote the values at all. Code "0" and
    // a bad segment number must leave it in place.
    RailJointsOn = 7;
    RailLength = 7;
    RunToNextTenth();
    EXPECT_EQ(RailJointsOn, c.joints) << c.code;
    EXPECT_EQ(RailLength, c.length) << c.code;
  }
  OneSegmentWithCode("0");
  RailJointsOn = 7;
  RailLength = 7;
  RunToNextTenth();
  EXPECT_EQ(RailJointsOn, 7);
  EXPECT_EQ(RailLength, 7);

  // A segment number outside the track changes nothing either.
  OneSegmentWithCode("2000");
  // The track holds indexes 0 and 1 only. Had segment 1 been read instead, its code "2000" would
  // have set the joints to 0.
  CurrentSegment = 5;
  RunToNextTenth();
  EXPECT_EQ(RailJointsOn, 7);
}

TEST_F(ProcessTick, ElementInspectorPrintsOneLineAndForgetsTheId) {
  InspectElementId = 4711;
  // Tick 41 is the first every-second block, where the request is answered. Clearing the id keeps
  // the line from being printed again each second.
  for (int tick = 1; tick <= 41; ++tick) EngineProcessProc();
  ASSERT_EQ(engine_.Count("AddStringToConsole"), 1);
  EXPECT_EQ(engine_.Calls("AddStringToConsole")[0].args[0], "Element Not found");
  EXPECT_EQ(InspectElementId, 0);

  RegisterCircuitElement(4711, -15, 3, 1, 20, 21, 5, 31);
  ElementById(4711).Potential = -1;
  ElementById(4711).Flow = 2;
  EXPECT_EQ(InspectElementText(4711), "Opened=1, Prev=-15 R=3 DependZ=20 DependO=21 Sw=31 U=-1 I=2");
  EXPECT_EQ(InspectElementText(9'900'001), "Element Not found");
}

TEST_F(ProcessTick, DrivingFromCabTwoGetsNoCabSignalUnlessAnEventForcesOne) {
  FillEventRows();
  ActiveCab = 1;
  for (int tick = 0; tick < 10; ++tick) {
    // Set again before each tick because the tick clears it; otherwise only the first pass would
    // prove anything.
    CabSignalCode = 3;
    EngineProcessProc();
    EXPECT_EQ(CabSignalCode, 0);
  }
  SetTriggerEventActive(EventCodeYellow, 1);
  EngineProcessProc();
  EXPECT_EQ(CabSignalCode, 2);

  ActiveCab = 0;
  // Yellow is switched off so that only green and red compete.
  SetTriggerEventActive(EventCodeYellow, 0);
  SetTriggerEventActive(EventCodeGreen, 1);
  SetTriggerEventActive(EventCodeRed, 1);
  EngineProcessProc();
  EXPECT_EQ(CabSignalCode, 3);  // the last override tested wins
}

TEST_F(ProcessTick, JoltLastsUntilTheNextTenthAndAnImpactMarksRow37) {
  FillEventRows();
  SetTriggerEventActive(EventJoltDown, 1);
  EngineProcessProc();
  // The jolt tilts the view; the train's move puts the section back on the track in the same tick.
  EXPECT_DOUBLE_EQ(ViewPitch, 2.0 * 3.0 / TicksPerSecond);
  RunToNextTenth();
  EXPECT_EQ(TriggerEventActive(EventJoltDown), 0);

  ImpactShock = 0.5f;
  EngineProcessProc();
  // An impact marks the row with 2 instead of 1, which records the jolt without moving the
  // section. The next tenth clears either value.
  EXPECT_EQ(TriggerEventActive(EventJoltUp), 2);
  EXPECT_EQ(LastImpactShock, 0.5f);
  const double pitch = LocoSections[1].Pitch;
  EngineProcessProc();  // 2 does not tilt the view
  EXPECT_EQ(LocoSections[1].Pitch, pitch);
  RunToNextTenth();
  EXPECT_EQ(TriggerEventActive(EventJoltUp), 0);
}

TEST_F(ProcessTick, EventRowsMissingFromTheTableReadAsInactive) {
  // Before the start-up fills the event table, the tick still runs.
  SetTriggerEventActive(EventJoltDown, 1);
  // Both directions are checked against the table: the write above is dropped and the read gives
  // 0.
  EXPECT_EQ(TriggerEventActive(EventJoltDown), 0);
  EngineProcessProc();
  EXPECT_EQ(LocoSections[1].Pitch, 0.0);
}

TEST_F(ProcessTick, PointerFadesWhileTheMouseRests) {
  engine_.SetResult("GetMousePos", TScreenPoint{100, 200});
  std::vector<int> alphas;
  for (int second = 0; second < 50; ++second) {
    // 41 ticks hold one every-second block, so each pass of the outer loop is one fading step.
    for (int tick = 0; tick < 41; ++tick) EngineProcessProc();
    alphas.push_back(PointerAlpha);
  }
  // Movement is noticed by comparing the sum of the coordinates, 100 + 200, with the last one. The
  // first pass sees it change from 0 and sets 250. Each pass at rest then takes off 5, which
  // reaches 10 on the 49th; the 50th shows that it stops there.
  EXPECT_EQ(LastPointerSum, 300);
  EXPECT_EQ(alphas[0], 250);
  EXPECT_EQ(alphas[1], 245);
  EXPECT_EQ(alphas.back(), 10);  // and stays there
  engine_.SetResult("GetMousePos", TScreenPoint{101, 200});
  for (int tick = 0; tick < 41; ++tick) EngineProcessProc();
  EXPECT_EQ(PointerAlpha, 250);
}

TEST_F(ProcessTick, FiveSecondBlockSetsFrameScaleOnlyInTheCab) {
  engine_.SetResult("GetFPS", std::int32_t{84});
  FrameScale = 0;
  CurrentPage = 3;
  // 201 ticks reach the five-second block once. On page 3 it leaves the scale at 0, on page 0 it
  // sets it.
  for (int tick = 1; tick <= 201; ++tick) EngineProcessProc();
  EXPECT_EQ(FrameScale, 0.0f);
  CurrentPage = 0;
  for (int tick = 1; tick <= 201; ++tick) EngineProcessProc();
  EXPECT_FLOAT_EQ(FrameScale, 10.0f);
  // The same block also puts the separator back to a dot, the one TimeToStrDot's texts use.
  TimeSeparator = ':';
  for (int tick = 1; tick <= 201; ++tick) EngineProcessProc();
  EXPECT_EQ(TimeSeparator, '.');
}

TEST_F(ProcessTick, MessageFadesByTwoEveryTenth) {
  MessageTimer = 255;
  RunToNextTenth();
  EXPECT_EQ(MessageTimer, 253);
  // A value below zero is brought up to 0, not lowered by another 2.
  MessageTimer = -3;
  RunToNextTenth();
  EXPECT_EQ(MessageTimer, 0);
}

TEST_F(ProcessTick, PantographsFollowTheirCommandsOnlyWhereTheSectionHasThem) {
  TLocoSection& s = LocoSections[1];
  // SectionParam5 enables the first pantograph and SectionParam6 the second. Both get the same
  // command, so only these settings can make the difference.
  s.SectionParam5 = 1;
  s.SectionParam6 = 0;
  s.PantographCommand1 = 1.0;
  s.PantographCommand2 = 1.0;
  // Ten seconds of easing come close to 1 but not exactly onto it, hence the tolerance. The
  // disabled one must stay at exactly 0.
  for (int tick = 0; tick < 400; ++tick) EngineProcessProc();
  EXPECT_NEAR(s.PantographSymbols[0].Raised, 1.0, 1e-3);
  EXPECT_EQ(s.PantographSymbols[1].Raised, 0.0);
}

// The signal is lost only if the voltage is under a partly random limit and the battery is
// discharging. The voltages 10 and 31 lie on either side of the limit's whole range, so the result
// does not depend on the draw.
TEST_F(ProcessTick, WeakDischargingBatteryDropsTheCabSignal) {
  TLocoSection& s = LocoSections[1];
  s.BatteryVoltage = 10.0;  // below 31 whatever Random(10) gives
  s.ChargeRate = -5.0;
  CabSignalCode = 3;
  RunToNextTenth();
  EXPECT_EQ(CabSignalCode, 0);

  s.ChargeRate = 1.0;  // charging: kept
  CabSignalCode = 3;
  RunToNextTenth();
  EXPECT_EQ(CabSignalCode, 3);
  // The code is still 3 from the step before, so it needs no new value here.
  s.BatteryVoltage = 31.0;  // strong enough for any draw
  s.ChargeRate = -5.0;
  RunToNextTenth();
  EXPECT_EQ(CabSignalCode, 3);
}

}  // namespace
