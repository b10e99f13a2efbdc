// The equipment step around the propagation: due faults, seeding, batteries, valves and their
// air, pressure switches, panel switches, breakers and the jump to a segment.
#include <cmath>

#include "sim/core/sim_state.h"
#include "sim/world/event_table.h"
#include "tests/circuits/circuit_fixture.h"
#include "tests/support/fake_engine.h"

namespace orvtest {
namespace {

// Two loads of 200 between the supply and the return node.
void TwoHeavyLoads() {
  CircuitTest::Add(1, 100, 200);
  CircuitTest::Add(2, 100, 200);
  AddCircuitLink(1, 999, 0);
  AddCircuitLink(2, 999, 0);
}

TEST_F(CircuitTest, ElectricalLoadIsDividedAndLimited) {
  // Two loads of 200 make 400: divided by 4 that is 100, divided by 2 it is 200 and limited to
  // 150. Divisor 0 also ends at the limit.
  struct Row {
    std::int8_t divisor;
    float load;
  } rows[] = {{0, 150.0f}, {2, 150.0f}, {4, 100.0f}};
  for (const Row& r : rows) {
    ResetAll();
    SetUp();
    TwoHeavyLoads();
    ElectricalLoadDivisor = r.divisor;
    Passes(1);
    EXPECT_EQ(E(1).Flow, 1);
    EXPECT_FLOAT_EQ(ElectricalLoad, 0.0f) << "the load is summed at the start of the next pass";
    Passes(1);
    EXPECT_FLOAT_EQ(ElectricalLoad, r.load) << int{r.divisor};
  }
}

TEST_F(CircuitTest, ContactWireSupplyNeedsLineVoltageElectrificationAndNoKsNull) {
  Passes(1);
  EXPECT_EQ(E(100).Potential, 1) << "no event table yet: the row reads as inactive";
  FillEventTable();
  ASSERT_EQ(TriggerEvents[EventKsNull].Name, "KS_null");
  Passes(1);
  EXPECT_EQ(E(100).Potential, 1);
  TriggerEvents[EventKsNull].Active = 1;
  Passes(1);
  EXPECT_EQ(E(100).Potential, 0);
  // The event is switched off again so that the low voltage alone must account for the dead
  // supply.
  TriggerEvents[EventKsNull].Active = 0;
  CatenaryVoltage = 1.0;
  Passes(1);
  EXPECT_EQ(E(100).Potential, 0);
  CatenaryVoltage = 3.3;
  TrackSegments[1][1].Electrification = 0;
  Passes(1);
  EXPECT_EQ(E(100).Potential, 0);
  CurrentSegment = 99;  // off the table: no supply, no fault
  Passes(1);
  EXPECT_EQ(E(100).Potential, 0);
}

TEST_F(CircuitTest, DueFaultsActByKind) {
  Add(1, 100);
  Add(2, 1);
  Add(3, 100);
  Add(4, 4);
  RegisterAirVolume(77, 2.0f, 5.0f);
  ScheduleFault(1, 0, 0);  // held open
  ScheduleFault(4, 1, 0);  // held closed
  ScheduleFault(3, 2, 0);  // forced return flow
  ScheduleFault(2, 1, 5);  // not due
  ScheduleFault(77, 3, 0);
  E(4).Contact = 0;
  Passes(1);
  EXPECT_EQ(E(1).Contact, 0);
  EXPECT_EQ(E(2).Potential, 0);
  EXPECT_EQ(E(4).Contact, 1);
  // Element 3 has no link to the return node, so its flow 2 comes from the fault.
  EXPECT_EQ(E(3).Flow, 2);
  // The drop is sqrt(3e-5) * 900 * 20 / 2, about 49.3, far more than the 5.0 in the volume, so the
  // pressure is held at 0.
  const double expected = 5.0 - std::sqrt(6e-6 * 5.0) * 900 * 20 / 2.0;
  EXPECT_NEAR(AirVolumes[1].Pressure, std::max(expected, 0.0), 1e-5);
}

TEST_F(CircuitTest, AirLeakOnlyOnARegisteredVolumeWithSize) {
  RegisterAirVolume(78, 0.0f, 5.0f);     // no size
  // The same drop divided by size 1000 is about 0.1 a pass, which leaves roughly 4.7 after three
  // passes.
  RegisterAirVolume(79, 1000.0f, 5.0f);  // leaks slowly
  ScheduleFault(78, 3, 0);
  ScheduleFault(79, 3, 0);
  ScheduleFault(4242, 3, 0);       // no such volume
  ScheduleFault(9'000'000, 3, 0);  // beyond the id map
  Passes(3);
  EXPECT_FLOAT_EQ(AirVolumes[1].Pressure, 5.0f);
  EXPECT_LT(AirVolumes[2].Pressure, 5.0f);
  EXPECT_GT(AirVolumes[2].Pressure, 4.0f);
  EXPECT_FLOAT_EQ(AirVolumes[0].Pressure, 0.0f);
  EXPECT_FALSE(std::isnan(AirVolumes[0].Pressure));
}

TEST_F(CircuitTest, PanelSwitchesForceContacts) {
  Add(1, 100);
  Add(2, 100);
  RegisterPanelSwitch(1, 1, 1, 1, 0, 0, 0, 1.0f);
  // A negative id drives element 2 inverted: position 1 opens it, while 0 and 2 close it.
  RegisterPanelSwitch(-2, 1, 1, 1, 0, 0, 0, 1.0f);
  struct Row {
    std::uint8_t position;
    int plain, inverted;
  } rows[] = {{1, 1, 0}, {2, 0, 1}, {0, 0, 1}};
  for (const Row& r : rows) {
    PanelSwitches[1].Position = r.position;
    PanelSwitches[2].Position = r.position;
    Passes(1);
    EXPECT_EQ(E(1).Contact, r.plain) << int{r.position};
    EXPECT_EQ(E(2).Contact, r.inverted) << int{r.position};
  }
}

TEST_F(CircuitTest, PressureSwitches) {
  Add(5, 100);
  RegisterAirVolume(60, 10.0f, 4.0f);
  TAirVolume& v = AirVolumes[1];
  v.SwitchElementId = 5;
  v.SwitchPressure = 5.0f;
  v.SwitchOffPressure = 8.0f;
  // The contact is closed from 5.0 up to just below 8.0, and a limit counts once it is reached:
  // 5.0 closes it, 7.9 keeps it closed, 8.0 opens it.
  struct Row {
    float pressure;
    int contact;
  } rows[] = {{4.0f, 0}, {5.0f, 1}, {7.9f, 1}, {8.0f, 0}};
  for (const Row& r : rows) {
    v.Pressure = r.pressure;
    Passes(1);
    EXPECT_EQ(E(5).Contact, r.contact) << r.pressure;
  }
}

TEST_F(CircuitTest, BatteryWithoutChargeAndChargerGivesNoSupply) {
  Add(809, 809);
  Add(80312, 80312);
  AddLocoSection(2, 809, 80312, 5'760'000, 0, 0);
  TwoHeavyLoads();
  // The second pass is needed because the load is summed from the flows the first one left: 400
  // limited to 150 becomes the drain of -150. The charge is already 0 and must not go below it.
  Passes(2);
  const TLocoSection& s = LocoSections[1];
  EXPECT_DOUBLE_EQ(s.ChargeRate, -150.0);
  EXPECT_FLOAT_EQ(s.Charge, 0.0f);
  EXPECT_LT(s.BatteryVoltage, 24.0);
  EXPECT_EQ(E(809).Potential, 0);
}

TEST_F(CircuitTest, BatteryChargesFromTheChargerAndSuppliesItsElement) {
  Add(809, 809);
  Add(80312, 100);
  Add(810, 809, 1);
  AddCircuitLink(810, 999, 0);
  AddLocoSection(2, 809, 80312, 5'760'000, 0, 0);
  TLocoSection& s = LocoSections[1];
  s.Charge = 0.99f * s.ChargeCapacity;
  Passes(1);
  EXPECT_NEAR(s.BatteryVoltage, 56.0 * 0.99, 1e-3);
  EXPECT_EQ(E(809).Potential, 1);
  EXPECT_EQ(E(810).Flow, 1);
  // One hundredth of the capacity is missing. With the 5,760,000 passed above that is 57,600 / 800
  // = 72, so the charging current is limited to 40.
  const double current = (s.ChargeCapacity - 0.99 * s.ChargeCapacity) / 800.0;
  EXPECT_NEAR(s.ChargeRate, std::min(current, 40.0), 1e-3);
  // A full battery on a working charger: no current, no change.
  s.Charge = s.ChargeCapacity;
  Passes(1);
  EXPECT_DOUBLE_EQ(s.ChargeRate, 0.0);
  EXPECT_FLOAT_EQ(s.Charge, s.ChargeCapacity);
}

// Valve 50 fed from volume 902 through cock 9700; its coil 50 is switched by element 10.
class ValveTest : public CircuitTest {
 protected:
  void Build(std::int32_t valveId, std::uint8_t cockOpen) {
    Add(10, 100);
    Add(50, 10, 1);
    AddCircuitLink(50, 999, 0);
    RegisterAirVolume(902, 100.0f, 8.0f);
    RegisterAirCock(9700, 0, 0, cockOpen, 0, 1, 1.0, 1);
    RegisterSolenoidValve(valveId, 902, 9700, 1, 0, 0, 0, 1.0);
    // The valve's own pressure starts between 0 and the 8.0 of volume 902, so both filling and
    // venting can be seen.
    Own().Pressure = 3.0f;
  }
  static TAirVolume& Own() { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(50))]; }
};

TEST_F(ValveTest, DirectValveBehindAClosedCockNeitherFillsNorVentsWhileEnergised) {
  Build(50, 0);
  Passes(3);
  // The valve opens with its coil, but the closed cock keeps the air out, and an energised valve
  // does not vent either, so the pressure stays at 3.0. With the coil off it vents although the
  // cock is still closed.
  EXPECT_EQ(SolenoidValves[1].Open, 1);
  EXPECT_FLOAT_EQ(Own().Pressure, 3.0f);
  E(10).Contact = 0;
  Passes(3);
  EXPECT_EQ(SolenoidValves[1].Open, 0);
  EXPECT_LT(Own().Pressure, 3.0f);
}

TEST_F(ValveTest, DirectValveFillsThroughAnOpenCock) {
  Build(50, 1);
  Passes(3);
  EXPECT_GT(Own().Pressure, 3.0f);
}

TEST_F(ValveTest, InverseValveFeedsWhileItsCoilIsOff) {
  Build(-50, 1);
  Passes(3);
  // Open follows the coil for an inverse valve too: it reads 1 here while the valve vents, so it
  // does not tell which way the air goes.
  EXPECT_EQ(SolenoidValves[1].Open, 1);
  EXPECT_LT(Own().Pressure, 3.0f);
  const float vented = Own().Pressure;
  E(10).Contact = 0;
  Passes(3);
  EXPECT_GT(Own().Pressure, vented);
}

TEST_F(CircuitTest, ManualOpenOpensAValve) {
  RegisterSolenoidValve(51, 0, 0, 1, 0, 0, 0, 1.0);
  SolenoidValves[1].ManualOpen = 1;
  Passes(1);
  EXPECT_EQ(SolenoidValves[1].Open, 1);
}

class BreakerTest : public CircuitTest {
 protected:
  void Build(std::uint8_t kind) {
    Add(40, 100);
    AddCircuitLink(40, 999, 0);
    RegisterBreaker(40, 100, 200, 1, 0, kind, 1.0f);
  }
  static TBreaker& B() { return Breakers[1]; }
  void Click(int x, int y) {
    engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{1});
    engine_.SetResult("GetMousePos", TScreenPoint{x, y});
  }
  void Release() { engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{0}); }
  FakeEngine engine_;
};

TEST_F(BreakerTest, HeatsWithCurrentAndTripsAfterFortyOnePasses) {
  Build(0);
  Passes(1);  // the registration left the contact open: no current yet
  EXPECT_EQ(B().Heat, 0);
  EXPECT_EQ(E(40).Contact, 1);
  Passes(40);
  EXPECT_EQ(B().Heat, 120);
  EXPECT_EQ(B().State, 1);
  // Heat grows by 3 in each pass with current: 40 passes give 120, which still holds, and the next
  // gives 123 and trips. The contact follows one pass later.
  Passes(1);
  EXPECT_EQ(B().Heat, 123);
  EXPECT_EQ(B().State, 0);
  Passes(1);
  EXPECT_EQ(E(40).Contact, 0);
  // Too hot to switch on: a click leaves it off; once cooled below 40 it goes on.
  Click(110, 210);
  Passes(1);
  EXPECT_EQ(B().State, 0);
  // The button would otherwise still be down in the passes below and could switch the breaker on
  // before the cooling is checked.
  Release();
  Passes(90);
  EXPECT_LT(B().Heat, 40);
  Click(110, 210);
  Passes(1);
  EXPECT_EQ(B().State, 1);
  EXPECT_EQ(B().ClickTimer, 2);
}

TEST_F(BreakerTest, KindTwoTripsThroughArmed) {
  Build(2);
  // One pass to close and 41 with current, as for kind 0, but here the trip clears Armed and
  // leaves State at 1, so State alone does not say whether 40 conducts.
  Passes(42);
  EXPECT_EQ(B().State, 1);
  EXPECT_EQ(B().Armed, 0);
  Passes(1);
  EXPECT_EQ(E(40).Contact, 0);
  // Switched off, it is armed again once it has cooled to the trip heat; on, it conducts.
  B().State = 0;
  Passes(1);
  EXPECT_EQ(B().Armed, 0) << "still too hot";
  Passes(10);
  EXPECT_LE(B().Heat, 120);
  EXPECT_EQ(B().Armed, 1);
  B().State = 1;
  Passes(1);
  EXPECT_EQ(E(40).Contact, 1);
}

TEST_F(BreakerTest, ClickNeedsItsPageTheAreaAndNoKeyRepeat) {
  Build(0);
  B().Heat = 0;
  struct Row {
    const char* what;
    int x, y, page, keyDelay;
    int state;
  } rows[] = {
      {"inside", 101, 201, 0, 0, 0},         {"on the left edge", 100, 201, 0, 0, 1},
      {"past the width", 164, 201, 0, 0, 1}, {"past the height", 101, 359, 0, 0, 1},
      {"another page", 101, 201, 2, 0, 1},   {"key repeat running", 101, 201, 0, 3, 1},
  };
  for (const Row& r : rows) {
    // A hit switches the breaker off, so the state and the click timer are set again for each row;
    // otherwise one row's click could decide the next.
    B().State = 1;
    B().ClickTimer = 0;
    CurrentPage = r.page;
    KeyRepeatDelay = r.keyDelay;
    Click(r.x, r.y);
    HandleBreakerClicks();
    EXPECT_EQ(B().State, r.state) << r.what;
  }
}

TEST_F(CircuitTest, JumpToASegment) {
  FakeEngine engine;
  AddLocoSection(2, 0, 0, 1000, 0, 0);
  GotoSegment = 0;
  Passes(1);
  EXPECT_EQ(CurrentSegment, 1);
  EXPECT_EQ(engine.Count("AddStringToConsole"), 0);

  GotoSegment = 2;
  Passes(1);
  EXPECT_EQ(GotoSegment, 0);
  EXPECT_EQ(CurrentSegment, 2);
  // Segment 2 starts at X 100 with heading 90, so the section lands 1 past its start.
  EXPECT_NEAR(LocoSections[1].X, 101.0, 1e-3);
  EXPECT_NEAR(ViewHeading, 90.0, 1e-6);

  // Segments run from 1 to 3, so 4 is the first number past the end. The request is cleared
  // although it is refused; left standing, it would come up again in the next pass.
  for (std::int32_t bad : {4, 10000}) {
    GotoSegment = bad;
    Passes(1);
    EXPECT_EQ(GotoSegment, 0);
    EXPECT_EQ(CurrentSegment, 2) << bad;
  }
  EXPECT_EQ(engine.Count("AddStringToConsole"), 2);
}

TEST_F(CircuitTest, SchemeSettledAfterThePass) {
  Passes(1);
  EXPECT_EQ(SchemeSettled.load(), 1);
}

}  // namespace
}  // namespace orvtest
