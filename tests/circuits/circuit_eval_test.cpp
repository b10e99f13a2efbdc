// Tiny hand-made circuits, registered through the real registration procedures and run through
// whole equipment steps: (circuit, contact changes, passes) -> potential, flow and contact.
#include <functional>

#include "tests/circuits/circuit_fixture.h"

namespace orvtest {
namespace {

// Builds small circuits, runs them through whole equipment steps and compares the potential, flow
// and contact of chosen elements with expected values. For each row of the case table the runner
// resets the tables, builds the circuit and takes its steps in turn: make a change, run some
// passes, compare. Contacts, delay counts and the click total carry over between the steps of a
// case, so their order matters. The tests after the table cover what rows cannot express, such as
// links run alone on prepared states.
struct Step {
  std::function<void()> Change;  // what the units or the driver do before the passes
  int Passes;
  std::vector<ElementState> Expect;
  int Clicks = -1;  // relay clicks so far; -1 not checked
};

struct Case {
  const char* Name;
  std::function<void()> Build;
  std::vector<Step> Steps;
};

void Nothing() {}

// A switch 10 feeding relay coil 20 (a load toward the return node) and timed contact 21 of it.
void RelayCircuit(std::int16_t limit, std::uint8_t muted) {
  CircuitTest::Add(10, 100);
  CircuitTest::Add(20, 10, 1);
  AddCircuitLink(20, 999, 0);
  RegisterCircuitElement(21, 100, 0, 0, 20, 0, 5, 0);
  ElementById(21).ClickMuted = muted;
  // A positive limit delays the release, a negative one the pick-up. With 5 the contact closes in
  // the first pass and opens in the fifth after the switch opens; with -5 it closes in the sixth
  // pass and opens without delay.
  ElementTimers[20].Limit = limit;
}

void OpenSwitch() {
  ElementById(10).Contact = 0;
}

// A chain 100 -> 201 -> ... -> 207 registered so that every sweep direction carries it one hop
// only: two rounds reach 204, a block over the chain two hops more.
void ZigzagChain(bool withBlock) {
  // Indexes 3 to 9 hold 202, 204, 201, 203, 206, 205, 207. The first forward sweep feeds 201, the
  // backward one 202, and the second round 203 and then 204. A block's forward sweep adds 205 and
  // its backward sweep 206, which leaves 207 dead. Reordering these lines changes the reach.
  CircuitTest::Add(202, 201);
  CircuitTest::Add(204, 203);
  CircuitTest::Add(201, 100);
  CircuitTest::Add(203, 202);
  CircuitTest::Add(206, 205);
  CircuitTest::Add(205, 204);
  CircuitTest::Add(207, 206);
  if (withBlock) {
    CircuitBlockCount = 1;
    CircuitBlocks[1] = {3, 9};
  }
}

// Expected rows read id, potential, flow, contact. Flow 2 marks a live element joined to the
// return node without a load, 1 one whose load carries current; the supply and closed relay
// outputs also read 1.
const Case kCases[] = {
    {"source through closed and open contacts",
     [] {
       CircuitTest::Add(1, 100);
       CircuitTest::Add(2, 1);
       CircuitTest::Add(3, 2);
     },
     {{Nothing, 1, {{100, 1, 1, 1}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 1, 0, 1}}},
      {[] { ElementById(2).Contact = 0; }, 1, {{1, 1, 0, 1}, {2, 0, 0, 0}, {3, 0, 0, 1}}}}},
    {"a load to the return node",
     [] {
       // The return mark runs back from 999: 4 takes 2, the load on 3 turns it into 1, and 2 and 1
       // on the supply side stay at 0.
       CircuitTest::Add(1, 100);
       CircuitTest::Add(2, 1);
       CircuitTest::Add(3, 2, 1);
       CircuitTest::Add(4, 3);
       AddCircuitLink(4, 999, 0);
     },
     {{Nothing, 1, {{1, 1, 0, 1}, {2, 1, 0, 1}, {3, 1, 1, 1}, {4, 1, 2, 1}, {999, 1, 2, 1}}},
      {[] { ElementById(2).Contact = 0; }, 1, {{3, 0, 0, 1}, {4, 0, 0, 1}}},
      {[] {
         ElementById(2).Contact = 1;
         ElementById(4).Contact = 0;
       },
       1,
       {{3, 1, 0, 1}, {4, 0, 0, 0}}}}},
    {"a chain registered in reverse order is reached by the backward sweep",
     [] {
       // The forward sweep meets 3 and 2 while their parents are still dead and feeds just 1; the
       // backward sweep then goes 1, 2, 3 and feeds the other two.
       CircuitTest::Add(3, 2);
       CircuitTest::Add(2, 1);
       CircuitTest::Add(1, 100, 1);
       AddCircuitLink(3, 999, 0);
     },
     {{Nothing, 1, {{3, 1, 2, 1}, {2, 1, 2, 1}, {1, 1, 1, 1}}}}},
    {"a two-way link joins two branches",
     [] {
       CircuitTest::Add(1, 100);
       CircuitTest::Add(5, 5);
       CircuitTest::Add(6, 5, 1);
       AddCircuitLink(5, 1, 0);
       AddCircuitLink(6, 999, 0);
     },
     {{Nothing, 1, {{5, 1, 0, 1}, {6, 1, 1, 1}}}}},
    {"a directed link carries potential one way only",
     [] {
       CircuitTest::Add(5, 5);
       CircuitTest::Add(1, 100);
       AddCircuitLink(5, 1, 1);
     },
     {{Nothing, 1, {{1, 1, 0, 1}, {5, 0, 0, 1}}}}},
    {"a jumper wire between two pins",
     [] {
       CircuitTest::Add(1, 100);
       CircuitTest::Add(7, 7);
       CircuitTest::Add(8, 7, 1);
       AddCircuitLink(8, 999, 0);
     },
     {{Nothing, 1, {{7, 0, 0, 1}, {8, 0, 0, 1}}},
      {[] { CircuitTest::AddJumper(1, 7); }, 1, {{7, 1, 0, 1}, {8, 1, 1, 1}}},
      {[] { JumperCount = 0; }, 1, {{7, 0, 0, 1}, {8, 0, 0, 1}}}}},
    {"a jumper to an unregistered pin or one being drawn joins nothing",
     [] {
       CircuitTest::Add(1, 100);
       CircuitTest::Add(7, 7);
       CircuitTest::AddJumper(1, 4242);
       CircuitTest::AddJumper(4242, 7);
       CircuitTest::AddJumper(1, 7);
       Jumpers[3].PinB = 0;
     },
     {{Nothing, 1, {{7, 0, 0, 1}}}}},
    {"a jumper to the return node only feeds toward it",
     [] {
       CircuitTest::Add(1, 100);
       CircuitTest::Add(9, 1, 1);
       CircuitTest::Add(11, 1, 1);
       CircuitTest::Add(12, 12);
       CircuitTest::AddJumper(9, 999);
       CircuitTest::AddJumper(999, 11);
       // The return node has potential 1 from 9 and 11, yet 12 stays dead, because a wire on 999
       // carries no potential away from it, whichever end it is named at.
       CircuitTest::AddJumper(999, 12);
     },
     {{Nothing, 1, {{9, 1, 1, 1}, {11, 1, 1, 1}, {12, 0, 0, 1}, {999, 1, 2, 1}}}}},
    {"a relay output closes only on a coil with return flow",
     [] {
       CircuitTest::Add(1, 100);
       CircuitTest::Add(2, 1);
       AddCircuitLink(2, 999, 0);
       // A negative parent names a coil, which must be live with flow 2. Coil 2 is, so 3 closes;
       // coil 4 has a load and flow 1, so 5 is opened although registered closed.
       CircuitTest::Add(3, -2, 0, 0);
       CircuitTest::Add(4, 1, 1);
       AddCircuitLink(4, 999, 0);
       CircuitTest::Add(5, -4, 0, 1);
     },
     {{Nothing, 1, {{2, 1, 2, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}, {5, 0, 0, 0}}}}},
    {"a relay with a release delay",
     [] { RelayCircuit(5, 0); },
     {{Nothing, 1, {{20, 1, 1, 1}, {21, 0, 0, 1}}, 1},
      {OpenSwitch, 4, {{20, 0, 0, 1}, {21, 1, 0, 1}}, 1},
      {Nothing, 1, {{21, 1, 0, 0}}, 2}}},
    {"a relay with a pick-up delay clicks on every pass of the delay",
     [] { RelayCircuit(-5, 0); },
     {{Nothing, 5, {{21, 0, 0, 0}}, 5}, {Nothing, 1, {{21, 0, 0, 1}}, 6}, {OpenSwitch, 1, {{21, 1, 0, 0}}, 7}}},
    {"a muted relay does not click",
     [] { RelayCircuit(5, 1); },
     {{Nothing, 1, {{21, 0, 0, 1}}, 0}, {OpenSwitch, 5, {{21, 1, 0, 0}}, 0}}},
    {"a break contact opens with its coil; two contacts of one coil count its delay down twice a pass",
     [] {
       RelayCircuit(4, 0);
       // The limit 4 is counted once by 21 and once by 22 in each pass. After the switch opens,
       // pass one leaves 2; in pass two 22 uses up the last count and closes, while 21, handled
       // before it, opens in pass three.
       RegisterCircuitElement(22, 100, 0, 1, 0, 20, 5, 0);
     },
     {{Nothing, 1, {{21, 0, 0, 1}, {22, 1, 0, 0}}, 2},
      {OpenSwitch, 1, {{21, 1, 0, 1}, {22, 0, 0, 0}}, 2},
      {Nothing, 1, {{21, 1, 0, 1}, {22, 0, 0, 1}}, 3},
      {Nothing, 1, {{21, 1, 0, 0}, {22, 1, 0, 1}}, 4}}},
    {"a timed contact whose linked element has no potential stays open",
     [] {
       RelayCircuit(5, 0);
       CircuitTest::Add(13, 13);
       ElementTimers[20].LinkedId = 13;
     },
     {{Nothing, 3, {{21, 0, 0, 0}}},
      {[] { ElementById(13).ParentId = 100; }, 1, {{13, 1, 0, 1}, {21, 0, 0, 1}}},
      {[] { ElementById(13).ParentId = 13; }, 1, {{21, 1, 0, 0}}}}},
    {"control positions override the timers",
     [] {
       RelayCircuit(5, 0);
       RegisterCabControl(31, 2, 0, 9, 0, 0, 0, 1.0f);
       RegisterCircuitElement(30, 100, 0, 0, 20, 0, 0, 31);
       *ElementById(30).PositionFlag(3) = 1;
       *ElementById(30).PositionFlag(-2) = 1;
     },
     {{Nothing, 1, {{30, 0, 0, 0}}},
      {[] { CabControls[1].Position = 3; }, 1, {{30, 0, 0, 1}}},
      {[] { CabControls[1].Position = 12; }, 1, {{30, 1, 0, 0}}},
      {[] { CabControls[1].Position = -2; }, 1, {{30, 0, 0, 1}}},
      {[] { CabControls[1].Position = -3; }, 1, {{30, 1, 0, 0}}}}},
    {"two rounds of sweeps without a block",
     [] { ZigzagChain(false); },
     {{Nothing, 1, {{201, 1, 0, 1}, {204, 1, 0, 1}, {205, 0, 0, 1}, {206, 0, 0, 1}}}}},
    {"a block's extra sweeps carry the states further",
     [] { ZigzagChain(true); },
     {{Nothing, 1, {{204, 1, 0, 1}, {205, 1, 0, 1}, {206, 1, 0, 1}, {207, 0, 0, 1}}}}},
};

TEST_F(CircuitTest, Cases) {
  for (const Case& c : kCases) {
    // The framework calls SetUp once for the whole loop, so each case must rebuild the tables or
    // it would inherit its predecessor's elements and jumpers.
    ResetAll();
    SetUp();
    sink_->ClearCounts();
    c.Build();
    int stepNo = 0;
    for (const Step& step : c.Steps) {
      ++stepNo;
      step.Change();
      Passes(step.Passes);
      const std::string where = std::string(c.Name) + ", step " + std::to_string(stepNo);
      ExpectStates(step.Expect, where);
      if (step.Clicks >= 0) {
        EXPECT_EQ(Clicks(), step.Clicks) << where;
      }
    }
  }
}

TEST_F(CircuitTest, LinkRulesOnPreparedStates) {
  Add(5, 5);
  Add(6, 6);
  AddCircuitLink(5, 999, 0);  // stored one-way
  AddCircuitLink(6, 1, 0);
  Add(1, 1);
  TCircuitElement& open = E(5);
  open.Potential = 1;
  open.Flow = 1;
  open.Contact = 0;
  // A one-way link from an open element to the return node takes its current away.
  PropagateSchemeLinks();
  // Without a load the flow is 2 times the contact, here 2 * 0, which overwrites the prepared 1.
  EXPECT_EQ(open.Flow, 0);
  EXPECT_EQ(E(999).Flow, 2);
  EXPECT_EQ(E(999).Contact, 1);
  EXPECT_EQ(E(999).Potential, 0);
  // A two-way link with an open end changes nothing; closed, the higher potential wins.
  E(6).Potential = 1;
  E(6).Contact = 0;
  PropagateSchemeLinks();
  EXPECT_EQ(E(1).Potential, 0);
  E(6).Contact = 1;
  PropagateSchemeLinks();
  EXPECT_EQ(E(1).Potential, 1);
}

TEST_F(CircuitTest, RelayClickGainIsTenthsOfFull) {
  RelayCircuit(5, 0);
  Passes(1);
  EXPECT_FLOAT_EQ(sink_->Slots[kRelaySlot].Gain, 0.5f);
}

TEST_F(CircuitTest, ElementsWithUnknownParentsUseThePlaceholder) {
  // An element hanging from an id no element has meets record 0, which no step resets.
  Add(1, 100);
  Add(2, 33034);
  CircuitElements[0].Potential = 1;
  CircuitElements[0].Contact = 1;
  Passes(1);
  EXPECT_EQ(E(2).Potential, 1);
  EXPECT_EQ(CircuitElements[0].Potential, 1);
}

TEST_F(CircuitTest, ReRegistrationIsSeenByTheNextPass) {
  Add(1, 100);
  Add(2, 1);
  AddCircuitLink(2, 999, 0);
  Passes(1);
  EXPECT_EQ(E(2).Flow, 2);
  // A fresh load with other ids at the same indexes must not use the old resolution.
  ResetCircuitTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  // Elements 3 and 4 take the indexes that 1 and 2 had, and the counts match too, so a stale
  // resolution would not stand out by size. The load has moved to 4, which therefore shows flow 1
  // and leaves 3 at 0.
  Add(3, 100);
  Add(4, 3, 1);
  AddCircuitLink(4, 999, 0);
  Passes(1);
  EXPECT_EQ(E(4).Potential, 1);
  EXPECT_EQ(E(4).Flow, 1);
  EXPECT_EQ(E(3).Flow, 0);
}

}  // namespace
}  // namespace orvtest
