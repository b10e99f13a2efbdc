// The every-second step: thermal elements heat, trip and cool; day and night; scheduled faults
// fall due; random faults only in multiplayer; the line voltage follows the electrification;
// wheel slip; the route coordinate; pantographs raised at speed break.
#include <gtest/gtest.h>

#include <mutex>

#include "sim/core/Train_Phisic.h"
#include "sim/core/random.h"
#include "tests/dynamics/dynamics_fixture.h"

namespace {

// The tests here write the simulator's global state directly, call RunEverySecondStep or
// UpdateThermalElements a counted number of times, and read the globals back. No clock runs, so
// one call stands for one second and a delay or temperature can be worked out from the number of
// passes. The fixture registers one circuit element, kHeater, which the thermal, fault and switch
// tests all attach to. Because the state is global, every value a test depends on is set in SetUp
// or in the test itself, and what the base class does not restore is put back in TearDown.
constexpr std::uint32_t kHeater = 700;

class EverySecond : public DynamicsFixture {
 protected:
  void SetUp() override {
    // The base goes first because it resets the circuit tables; the heater registered below has to
    // come after that reset.
    DynamicsFixture::SetUp();
    MultiPlayer = false;
    Hour = 12;
    SunriseHour = 5;
    SunsetHour = 22;
    // Nonzero lets the step update wheel slip; the slip test sets it to zero to show the states
    // then stay put.
    DynamicsIdle = 1;
    WheelSlide = 0;
    RegisterCircuitElement(kHeater, 100, 1, 1, 0, 0, 0, 0);
  }
  void TearDown() override {
    ClearFaults();
    MultiPlayer = false;
    Winter = 0;
    SunriseHour = 5;
    SunsetHour = 22;
    DynamicsIdle = 0;
    DynamicsFixture::TearDown();
  }
  // The thermal element is given this variable's address, so a test can switch the fan on after
  // registration.
  std::uint8_t fan_ = 0;
};

TEST_F(EverySecond, ThermalElementHeatsTripsAndCools) {
  RegisterThermalElement(1, 0, 0, 10, 10, 10.0f, 2.0f, kHeater, &fan_);
  TThermalElement& t = ThermalElements[1];
  ElementById(kHeater).Potential = 1;
  // Each energised pass adds the registered 10 degrees, so nine give 90 and the tenth reaches 100
  // and trips.
  for (int i = 0; i < 9; ++i) UpdateThermalElements();
  EXPECT_FLOAT_EQ(t.Temperature, 90.0f);
  EXPECT_EQ(t.State, 0);
  // Zeroed just before the tripping pass, so the count of 1 comes from that pass alone.
  OverheatCount = 0;
  UpdateThermalElements();
  EXPECT_EQ(t.State, 1);
  EXPECT_EQ(OverheatCount, 1);
  // Overheated and energised: it conducts straight to the return.
  EXPECT_EQ(ElementById(kHeater).Flow, 2);

  // Put out by the extinguisher, de-energised: it cools by 0.5 and by its fan.
  t.State = 2;
  ElementById(kHeater).Potential = 0;
  fan_ = 1;
  UpdateThermalElements();
  EXPECT_FLOAT_EQ(t.Temperature, 100.0f - 0.5f - 2.0f);
  EXPECT_EQ(t.State, 2);
  // Energised again, it burns again.
  ElementById(kHeater).Potential = 1;
  UpdateThermalElements();
  EXPECT_EQ(t.State, 1);
}

TEST_F(EverySecond, ElementJustBelowTheLimitTripsInTheSamePassAndShortsHeatFaster) {
  RegisterThermalElement(1, 0, 0, 10, 10, 1.0f, 0.0f, kHeater, nullptr);
  ElementById(kHeater).Potential = 1;
  // One degree of heating gives 100.5, and the limit is tested after the heat is added, so a
  // single pass is enough. This element has no fan, hence the null pointer.
  ThermalElements[1].Temperature = 99.5f;
  UpdateThermalElements();
  EXPECT_FLOAT_EQ(ThermalElements[1].Temperature, 100.5f);
  EXPECT_EQ(ThermalElements[1].State, 1);

  ThermalElements[1].State = 0;
  ThermalElements[1].Temperature = 0;
  // A flow of 2 makes the element heat at five times its rate: 1 degree registered, 5 gained in
  // one pass.
  ElementById(kHeater).Flow = 2;
  UpdateThermalElements();
  EXPECT_FLOAT_EQ(ThermalElements[1].Temperature, 5.0f);
}

TEST_F(EverySecond, OverheatLevelFollowsItsTargetByTen) {
  // The level moves 10 per step in either direction: 0, 10, 20, then back to 10 once the target
  // drops.
  OverheatTarget = 100;
  RunEverySecondStep();
  RunEverySecondStep();
  EXPECT_EQ(OverheatLevel, 20);
  OverheatTarget = 0;
  RunEverySecondStep();
  EXPECT_EQ(OverheatLevel, 10);
}

struct NightCase {
  std::uint8_t winter;
  std::int32_t hour;
  std::uint8_t night;
};

class NightFlag : public EverySecond, public ::testing::WithParamInterface<NightCase> {};

TEST_P(NightFlag, FromTheHourAndTheSeason) {
  Winter = GetParam().winter;
  Hour = GetParam().hour;
  RunEverySecondStep();
  EXPECT_EQ(IsNight, GetParam().night);
}

// Summer rows use the fixture's sunrise at 5 and sunset at 22, and the sunrise hour itself already
// counts as day. With the same two settings, winter is still dark at 7 and already dark at 21.
INSTANTIATE_TEST_SUITE_P(Hours, NightFlag,
                         ::testing::Values(NightCase{0, 23, 1}, NightCase{0, 21, 0}, NightCase{1, 21, 1},
                                           NightCase{1, 7, 1}, NightCase{1, 8, 0}, NightCase{0, 4, 1},
                                           NightCase{0, 5, 0}));

TEST_F(EverySecond, ScheduledFaultFallsDueAfterItsDelay) {
  ScheduleFault(kHeater, 0, 3);
  for (int pass = 1; pass <= 3; ++pass) {
    RunEverySecondStep();
    // The lock lives only for the loop body, so it is released before the next step runs;
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(PendingFaultsMutex);
    EXPECT_EQ(PendingFaults[1].Delay, 3 - pass) << pass;
  }
  // A fourth step shows the delay resting at 0 instead of going negative.
  RunEverySecondStep();
  std::lock_guard<std::mutex> lock(PendingFaultsMutex);
  EXPECT_EQ(PendingFaults[1].Delay, 0);
}

TEST_F(EverySecond, DueFaultOnAClickClosedSwitchIsPutOff) {
  RegisterPanelSwitch(static_cast<std::int32_t>(kHeater), 1, 1, 0, 1, 0, 0, 1.0f);
  SetRandomSeed(7);
  ScheduleFault(kHeater, 0, 0);
  int rescheduled = 0;
  for (int pass = 0; pass < 3; ++pass) {
    RunEverySecondStep();
    std::lock_guard<std::mutex> lock(PendingFaultsMutex);
    // The fault was scheduled with delay 0, so a positive delay can only mean it was put off. The
    // new delay is random, so only its sign is checked.
    if (PendingFaults[1].Delay > 0) ++rescheduled;
  }
  EXPECT_GT(rescheduled, 0);
}

TEST_F(EverySecond, RandomFaultsOnlyInMultiplayerAndNeverTheLastCandidate) {
  AddFaultCandidate(kHeater, 0);
  // This second candidate is the last in the list and must never be drawn, so every pending fault
  // has to name kHeater.
  AddFaultCandidate(kHeater + 1, 1);
  SetRandomSeed(11);
  for (int pass = 0; pass < 30000; ++pass) RunEverySecondStep();
  EXPECT_EQ(PendingFaultCount, 0);

  MultiPlayer = true;
  // Draws are rare, so the loop runs until three faults are pending, with a cap on passes so that
  // it ends even if none come.
  for (int pass = 0; pass < 200000 && PendingFaultCount < 3; ++pass) RunEverySecondStep();
  std::lock_guard<std::mutex> lock(PendingFaultsMutex);
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_GE(PendingFaultCount, 1);
  for (int i = 1; i <= PendingFaultCount; ++i) EXPECT_EQ(PendingFaults[static_cast<std::size_t>(i)].ElementId, kHeater);
}

TEST_F(EverySecond, NoFaultCandidatesDrawNothing) {
  // Multiplayer is on so that only the empty candidate list can keep faults from appearing.
  MultiPlayer = true;
  SetRandomSeed(3);
  for (int pass = 0; pass < 30000; ++pass) RunEverySecondStep();
  EXPECT_EQ(PendingFaultCount, 0);
}

TEST_F(EverySecond, LineVoltageFollowsAChangeOfElectrification) {
  // Segments 1 to 4 keep the 25 given by BuildTrack, so the track has three stretches: 25, then 3,
  // then 0 on the last segment.
  for (int i = 5; i <= kSegments; ++i) TrackSegments[1][static_cast<std::size_t>(i)].Electrification = 3;
  TrackSegments[1][10].Electrification = 0;
  CurrentSegment = 3;
  RunEverySecondStep();
  EXPECT_EQ(CatenaryVoltage, 27.5);
  CatenaryVoltage = 3.3;  // set by an instructor event: stays while the code stays
  RunEverySecondStep();
  EXPECT_EQ(CatenaryVoltage, 3.3);
  // Cleared first, so the 3.3 expected next must come from entering segment 5 and not from the
  // value set by hand.
  CatenaryVoltage = 0;
  CurrentSegment = 5;
  RunEverySecondStep();
  EXPECT_EQ(CatenaryVoltage, 3.3);
  CurrentSegment = 10;
  RunEverySecondStep();
  EXPECT_EQ(CatenaryVoltage, 0.0);
}

TEST_F(EverySecond, WheelSlipStartsAboveTheLimitAndEndsBelowAFifthOfIt) {
  Adhesion = 0.25;
  LocoSectionCount = 1;
  LocoSectionMass = 120;
  WheelsetCount = 2;
  Wheelsets[1] = Wheelsets[2] = TWheelset{};
  const double psi = 3.0 / 50.0 + GetAdhesion(Adhesion);
  // The weight of all sections is shared equally between the two wheelsets, which gives the force
  // limit for one.
  const double limit = psi * 120 * 1 * 10 / 2;
  // The threshold rises with the wheelset's index, so each force sits 0.01 to one side of its own
  // threshold, a margin wide enough to survive rounding to float.
  Wheelsets[1].TractionForce = static_cast<float>(limit + 1.0) + 0.01f;
  Wheelsets[2].TractionForce = static_cast<float>(limit + 2.0) - 0.01f;  // not above i + limit: no slip
  RunEverySecondStep();
  EXPECT_EQ(Wheelsets[1].SlipState, 2);
  EXPECT_EQ(Wheelsets[2].SlipState, 0);
  Wheelsets[1].TractionForce = static_cast<float>(limit / 2);  // between a fifth and the limit: kept
  RunEverySecondStep();
  EXPECT_EQ(Wheelsets[1].SlipState, 2);
  Wheelsets[1].TractionForce = static_cast<float>(limit / 10);
  RunEverySecondStep();
  EXPECT_EQ(Wheelsets[1].SlipState, 0);
  // Before the first dynamics step has finished, nothing changes.
  Wheelsets[1].TractionForce = static_cast<float>(limit * 2);
  DynamicsIdle = 0;
  RunEverySecondStep();
  EXPECT_EQ(Wheelsets[1].SlipState, 0);
}

TEST_F(EverySecond, RouteCoordinateFromTheSegmentAndTheDistanceIntoIt) {
  CurrentSegment = 3;
  // Segment 3 starts at 200 m and the section is 50 m into it, giving 250.
  LocoSections[1].X = 250.0;
  RunEverySecondStep();
  EXPECT_DOUBLE_EQ(RouteCoordinate, 250.0);
  CurrentSegment = kSegments;  // the last segment: its own coordinate
  LocoSections[1].X = 950.0;
  RunEverySecondStep();
  EXPECT_DOUBLE_EQ(RouteCoordinate, 900.0);
}

TEST_F(EverySecond, PantographRaisedAboveEightyFiveKmhBreaks) {
  LocoSections[1].PantographCommand1 = 1.0;
  // Both pantographs are commanded up, but the first has barely risen and the second is nearly at
  // full height. Only the first breaks, and only strictly above 85 km/h; its command then becomes
  // -1.
  LocoSections[1].PantographSymbols[0].Raised = 0.1;
  LocoSections[1].PantographCommand2 = 1.0;
  LocoSections[1].PantographSymbols[1].Raised = 0.9;
  SpeedKmh = 85.0;
  RunEverySecondStep();
  EXPECT_EQ(LocoSections[1].PantographCommand1, 1.0);
  SpeedKmh = 86.0;
  RunEverySecondStep();
  EXPECT_EQ(LocoSections[1].PantographCommand1, -1.0);
  EXPECT_EQ(LocoSections[1].PantographCommand2, 1.0);
}

TEST_F(EverySecond, RequestedChargingPressureIsTakenOver) {
  // The request is in tenths, so 52 becomes 5.2, and it is zeroed once taken over.
  PendingChargingPressure = 52;
  RunEverySecondStep();
  EXPECT_FLOAT_EQ(ChargingPressure, 5.2f);
  EXPECT_EQ(PendingChargingPressure, 0);
}

}  // namespace
