// The ChS4 circuit description through the real loader and propagation: the chains the unit's
// logic relies on conduct where it expects them to, and the protective chains open the main
// switch. The contacts the logic writes are written by the bench's stand-in.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/locos/chs4/chs4_circuit_bench.h"

namespace orvtest::chs4 {
namespace {

// One expected value of one circuit element. Rows come from the tables written in the tests and,
// through PhaseStates, from the manifest; Check compares both kinds in the same way.
struct Expect {
  std::uint32_t Id;
  char Field;  // 'P' potential, 'F' flow, 'C' contact
  int Value;
};

void Check(const std::vector<Expect>& rows, const std::string& where) {
  for (const Expect& x : rows) {
    const TCircuitElement& e = ElementById(x.Id);
    // A letter other than P or F reads the contact, so C needs no branch of its own. The fields
    // are narrow integers and are widened to int, so a failure prints them as numbers.
    const int got = x.Field == 'P' ? e.Potential : x.Field == 'F' ? e.Flow : e.Contact;
    EXPECT_EQ(got, x.Value) << where << ": " << x.Field << "(" << x.Id << ")";
  }
}

// The steps below build on one another: each sets control positions and then runs passes, because
// a relay picked up in one pass may be needed by a chain in a later one. Tests call either the
// single steps, to look at the state between them, or ToTraction for the whole sequence.
class Chs4Circuit : public Chs4CircuitBench {
 public:
  // The driver's steps that bring the locomotive to traction, each checked on the way.
  void CloseMainSwitch() {
    // Position 1 feeds the holding coil 61, position 2 adds the closing coil 62, and back at 1 the
    // holding coil alone keeps the switch in. Position 2 gets four passes because the coil
    // conducts within the first two and the contact of 6 is closed by the fourth.
    ControlPosition(368) = 1;
    Passes(2, "368 at 1");
    ControlPosition(368) = 2;
    Passes(4, "368 at 2");
    ControlPosition(368) = 1;
    Passes(2, "368 back at 1");
  }
  void RaisePantograph() {
    ControlPosition(402) = 1;
    Passes(8, "pantograph 2");
  }
  void AuxiliaryMachines() {
    ControlPosition(418) = 1;
    ControlPosition(420) = 1;
    ControlPosition(414) = 1;
    ControlPosition(1505) = 1;
    Passes(4, "compressors, fans, safety device");
  }
  void ReverserForward() {
    // Position 0 is forward and 2 is backward; ReverserForwardGivesMotorPotential shows them as
    // directions 1 and -1.
    ControlPosition(3401) = 0;
    Passes(4, "reverser forward");
  }
  // Starts from freshly loaded tables. The three dark passes let the battery circuits settle
  // before the first control is touched.
  void ToTraction() {
    Passes(3, "dark");
    CloseMainSwitch();
    RaisePantograph();
    AuxiliaryMachines();
    ReverserForward();
  }
  // Handle held at a position for some passes, then released to 0.
  void Handle(int position, int passes, const std::string& where) {
    ControlPosition(34021) = static_cast<std::int8_t>(position);
    Passes(passes, where);
    // No pass runs after the release, so the circuit sees position 0 only in the caller's next
    // pass, usually the first one of UntilDrumRests.
    ControlPosition(34021) = 0;
  }
  // Passes until the drum rests (two passes in a row at the same whole position).
  void UntilDrumRests(const std::string& where) {
    // The value -1 is no drum position, so the first pass cannot count as rest.
    int last = -1;
    for (int i = 0; i < 40; ++i) {
      Passes(1, where);
      // The flag gathers over the passes and is not cleared here, so a lamp that is lit only while
      // the drum moves is still noticed after it has stopped.
      transitLamp = transitLamp || E(3380).Flow == 1;
      // Standing still is not enough: 25, 25 keeps the loop going, while 25, 30, 30 ends it. A
      // drum stuck between whole positions therefore runs through the 40 passes and fails below.
      if (logic.Drum == last && (last == 10 || last == 30)) return;
      last = logic.Drum;
    }
    ADD_FAILURE() << where << ": the drum does not come to rest";
  }
  // Both notching relays released: the drum passes a position where neither holds.
  void ReleaseNotchingRelays() {
    ControlPosition(34021) = 0;
    // The drum is placed by hand and is left at 25, so the caller sets its own position
    // afterwards. The caller has also switched DrumAir off, which keeps the drum where it is put
    // during the passes.
    for (int drum : {15, 25}) {
      logic.Drum = drum;
      Passes(2, "releasing the notching relays");
    }
  }
  bool transitLamp = false;
};

// The states the manifest's "state <phase>" lines demand, read from the committed manifest.
std::vector<Expect> PhaseStates(const std::string& phase) {
  // Without ORV_SOURCE the path is taken relative to the working directory. If the file does not
  // open, the loop reads nothing and the result is empty, which the caller catches by the number
  // of rows.
  const char* src = std::getenv("ORV_SOURCE");
  std::ifstream in(std::string(src ? src : "..") + "/sim/locos/" + kFamilyUnit + "/" + kFamilyUnit + ".bind");
  std::vector<Expect> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, which, item;
    if (!(words >> kind >> which) || kind != "state" || which != phase) continue;
    while (words >> item) {
      const auto colon = item.find(':');
      // An item such as 809:P1 becomes id 809, field P, value 1. The value is a single digit
      // directly after the letter.
      out.push_back(
          {static_cast<std::uint32_t>(std::stoul(item.substr(0, colon))), item[colon + 1], item[colon + 2] - '0'});
    }
  }
  return out;
}

// The phases of the manifest, each reached as a driver would reach it.
TEST_F(Chs4Circuit, PhasesShowTheStatesOfTheManifest) {
  // The phases are cumulative: each starts from the state the one before it left, so their order
  // in the array matters. The lambdas capture nothing, which lets them convert to plain function
  // pointers, and they get the fixture as an argument.
  struct Phase {
    const char* name;
    void (*reach)(Chs4Circuit&);
  } phases[] = {{"dark", [](Chs4Circuit& t) { t.Passes(5, "dark"); }},
                {"hv",
                 [](Chs4Circuit& t) {
                   t.CloseMainSwitch();
                   t.RaisePantograph();
                 }},
                {"aux", [](Chs4Circuit& t) { t.AuxiliaryMachines(); }},
                {"run", [](Chs4Circuit& t) {
                   t.ReverserForward();
                   t.Handle(1, 3, "first notch");
                   t.UntilDrumRests("first notch");
                 }}};
  for (const Phase& p : phases) {
    p.reach(*this);
    const std::vector<Expect> want = PhaseStates(p.name);
    // Check passes on an empty list, so a manifest that was not found or a misspelt phase name
    // would go unnoticed without this count.
    EXPECT_GT(want.size(), 10u) << p.name;
    Check(want, p.name);
    // The check puts contacts, potentials and flows back when it is done, so the next phase
    // continues from an undisturbed state.
    ExpectScheduleSufficient(p.name);
  }
}

TEST_F(Chs4Circuit, LoadsWithTheCountsOfTheDescription) {
  // The family's sources are built for more than one unit, and the numbers below hold for this one
  // only. The skip leaves the test body at once.
  if (std::string(kFamilyUnit) != "chs4") GTEST_SKIP() << "the variant's own tests check its counts";
  EXPECT_EQ(CircuitElementCount, 684);
  EXPECT_EQ(CircuitLinkCount, 176);
  EXPECT_EQ(CircuitBlockCount, 1);
  EXPECT_EQ(CircuitBlocks[1].FirstIndex, 2);
  EXPECT_EQ(CircuitBlocks[1].LastIndex, 670);
  // Element 150 is the last record of block 1, and 6180 further down is the last record of the
  // table, so its index equals the element count of 684.
  EXPECT_EQ(ElementIndexOf(150), 670);
  EXPECT_EQ(ElementIndexOf(1), 3);
  EXPECT_EQ(ElementIndexOf(6180), 684);
  EXPECT_EQ(ElementTimers[3561].Limit, 5);
  EXPECT_EQ(ElementTimers[2630].Limit, 30);
  // Index 0 means that the id has no record. Two of these ids still appear just below as the
  // parents of 442 and 444, so a parent id need not have a record of its own.
  for (std::uint32_t id : {153, 33034, 330910}) EXPECT_EQ(ElementIndexOf(id), 0) << id;
  EXPECT_EQ(E(442).ParentId, 33034);
  EXPECT_EQ(E(444).ParentId, 330910);
  for (std::uint32_t id : {8, 145, 146}) EXPECT_LT(E(id).ParentId, 0) << id;
}

TEST_F(Chs4Circuit, DarkLocomotiveSettlesWithTheDrumAtZero) {
  Passes(3, "dark");
  Check(
      {{809, 'P', 1},  {823, 'P', 1},  {822, 'P', 1},   {3800, 'F', 1}, {38034, 'C', 1}, {500, 'P', 1}, {3810, 'F', 0},
       {3490, 'F', 1}, {3403, 'F', 1}, {1580, 'F', 0},  {1590, 'F', 0}, {3750, 'F', 0},  {61, 'F', 0},  {62, 'F', 0},
       {8504, 'P', 0}, {8501, 'P', 1}, {85234, 'C', 0}, {667, 'P', 1},  {80312, 'P', 0}, {896, 'P', 1}},
      "dark");
  // Drum position 10 belongs to notch 0, which is why both are checked together.
  EXPECT_EQ(logic.Drum, 10);
  EXPECT_EQ(logic.P, 0.0);
  // The slow-rotation relay 3561 and its contact are looked at after two more passes, five in all,
  // the same number the manifest's dark phase uses.
  Passes(2, "dark");
  EXPECT_GE(E(3561).Flow, 1);
  EXPECT_EQ(E(356134).Contact, 1);
  ExpectScheduleSufficient("dark");
}

TEST_F(Chs4Circuit, MainSwitchClosesWithoutLineVoltageAndHolds) {
  Passes(3, "dark");
  ControlPosition(368) = 1;
  Passes(3, "368 at 1");
  Check({{3750, 'F', 1}, {37556, 'C', 1}, {37578, 'C', 1}, {61, 'F', 1}, {62, 'F', 0}}, "368 at 1");
  ControlPosition(368) = 2;
  // The four passes are split in two because the closing coil carries current only for a short
  // time: after two passes it conducts, after four the switch has closed and cut it off.
  Passes(2, "368 at 2");
  EXPECT_EQ(E(62).Flow, 1) << "closing coil while 368 is at 2, the switch open and the drum at zero";
  Passes(2, "368 at 2");
  EXPECT_EQ(E(6).Contact, 1);
  EXPECT_EQ(E(62).Flow, 0) << "the switch's own contact cuts the closing coil";
  ControlPosition(368) = 1;
  Passes(3, "368 back at 1");
  // Lamp 3782 is lit with the switch closed and 3781 with it open; the last line of the test sees
  // the change to 3781 after the switch has dropped out.
  Check({{6, 'C', 1}, {61, 'F', 1}, {3782, 'F', 1}, {3781, 'F', 0}, {3750, 'F', 1}}, "held");
  ExpectScheduleSufficient("held");
  ControlPosition(368) = 0;
  Passes(4, "368 at 0");
  EXPECT_EQ(E(6).Contact, 0);
  EXPECT_EQ(E(3781).Flow, 1);
}

TEST_F(Chs4Circuit, ClosingCoilNeedsTheZeroPositionAndTheTopPosition) {
  Passes(3, "dark");
  ControlPosition(368) = 1;
  // Six passes are more than the closing takes at position 2, so a switch still open here is not
  // just late.
  Passes(6, "368 held at 1");
  EXPECT_EQ(E(6).Contact, 0) << "368 at 1 alone never closes the switch";
  // Only the notch is changed, while the drum stays at 10. The notch alone must therefore be
  // enough to block the closing coil.
  logic.P = 1;  // a notch taken by hand
  ControlPosition(368) = 2;
  Passes(4, "368 at 2 off zero");
  EXPECT_EQ(E(62).Flow, 0);
  EXPECT_EQ(E(6).Contact, 0);
}

TEST_F(Chs4Circuit, HighVoltageFeedsTheAuxiliaryMachinesAndTheCharger) {
  Passes(3, "dark");
  CloseMainSwitch();
  RaisePantograph();
  // Element 15 is listed twice on purpose: it has potential but carries no current. Of the two
  // auxiliary contactors, 25112 is closed with line voltage present and 25212 is open.
  Check({{3990, 'F', 1},
         {2, 'C', 1},
         {15, 'P', 1},
         {8531, 'F', 1},
         {853112, 'C', 1},
         {25112, 'C', 1},
         {25212, 'C', 0},
         {205, 'P', 1},
         {210, 'P', 1},
         {2600, 'P', 1},
         {2610, 'P', 1},
         {4240, 'F', 0},
         {80312, 'P', 1},
         {20, 'P', 1},
         {22, 'P', 1},
         {15, 'F', 0},
         {6, 'C', 1}},
        "high voltage");
  EXPECT_GT(logic.LineVoltage, 27.0);
  ExpectScheduleSufficient("high voltage");
}

TEST_F(Chs4Circuit, AuxiliaryMachinesRunAndTheFanRelayPicksUp) {
  Passes(3, "dark");
  CloseMainSwitch();
  RaisePantograph();
  // These values are the reverse of those checked after the switches are turned on, which proves
  // that the change comes from AuxiliaryMachines and was not there before.
  Check({{2430, 'P', 0}, {2390, 'P', 0}, {4850, 'F', 1}}, "before");
  AuxiliaryMachines();
  Check({{2230, 'F', 1},
         {2260, 'F', 1},
         {2430, 'P', 1},
         {2480, 'P', 1},
         {2390, 'P', 1},
         {2400, 'P', 1},
         {2410, 'P', 1},
         {2420, 'P', 1},
         {2440, 'P', 1},
         {2450, 'P', 1},
         {2460, 'P', 1},
         {2470, 'P', 1},
         {3710, 'F', 1},
         {37112, 'C', 1},
         {4850, 'F', 0},
         {4860, 'F', 0},
         {4870, 'F', 0},
         {150, 'P', 1},
         {15012, 'C', 1}},
        "machines");
  ExpectScheduleSufficient("machines");
}

TEST_F(Chs4Circuit, ReverserForwardGivesMotorPotential) {
  ToTraction();
  EXPECT_EQ(logic.Direction[0], 1);
  EXPECT_EQ(logic.Direction[1], 1);
  EXPECT_EQ(logic.Traction[0], 1);
  EXPECT_EQ(logic.Traction[1], 1);
  for (std::uint32_t id : {50, 51, 52, 53, 54, 55}) EXPECT_EQ(E(id).Potential, 1) << id;
  ExpectScheduleSufficient("traction");
  // The reverser goes from 0 to 2 with no pass in between. Both directions must turn round and the
  // motors must have potential again within four passes.
  ControlPosition(3401) = 2;
  Passes(4, "reverser backward");
  EXPECT_EQ(logic.Direction[0], -1);
  EXPECT_EQ(logic.Direction[1], -1);
  for (std::uint32_t id : {50, 51, 52, 53, 54, 55}) EXPECT_EQ(E(id).Potential, 1) << id;
}

TEST_F(Chs4Circuit, OneNotchPerTapAndTheDrumRestsAtWholePositions) {
  ToTraction();
  for (int notch = 1; notch <= 4; ++notch) {
    const std::string where = "notch " + std::to_string(notch);
    ControlPosition(34021) = 1;
    // The handle is held for three passes and then released; the circuit has to complete the
    // started notch without beginning another. The lamp is sampled here as well, since
    // UntilDrumRests starts looking only after the release.
    for (int i = 0; i < 3; ++i) {
      Passes(1, where);
      transitLamp = transitLamp || E(3380).Flow == 1;
    }
    ControlPosition(34021) = 0;
    UntilDrumRests(where);
    EXPECT_EQ(logic.P, notch) << where;
    EXPECT_EQ(E(356134).Contact, 1) << where << ": slow-rotation relay released in a normal notch";
    EXPECT_EQ(E(6).Contact, 1) << where;
  }
  EXPECT_TRUE(transitLamp);
  ExpectScheduleSufficient("notched");
  // E runs the drum back to zero and stops there.
  ControlPosition(34021) = -2;
  Passes(60, "E latched");
  // The handle is still at -2 here, so it is the circuit that stops the drum at zero and not a
  // release of the handle.
  EXPECT_EQ(logic.P, 0.0);
  EXPECT_EQ(logic.Drum, 10);
  EXPECT_EQ(E(6).Contact, 1);
  EXPECT_EQ(E(3490).Flow, 1);
}

TEST_F(Chs4Circuit, HeldHandleRunsOnAndFieldWeakeningOnlyAtTheTop) {
  ToTraction();
  ControlPosition(34021) = 2;
  int passes = 0;
  // The limit of 200 passes turns a drum that never gets there into a failed check instead of an
  // endless loop.
  while (logic.P < 12 && passes < 200) {
    Passes(1, "Q held");
    ++passes;
  }
  EXPECT_EQ(logic.P, 12.0);
  ControlPosition(34021) = 0;
  UntilDrumRests("Q released");
  EXPECT_TRUE(logic.P == 12.0 || logic.P == 13.0) << "a started notch is completed: " << logic.P;
  EXPECT_EQ(E(428).Potential, 0);
  // Starting at 31 saves running through the notches in between. With one notch left, 40 passes
  // leave ample time to overrun 32 if nothing stopped it.
  logic.P = 31;
  ControlPosition(34021) = 2;
  Passes(40, "Q at the top");
  EXPECT_EQ(logic.P, 32.0) << "the last notch is 32";
  EXPECT_EQ(E(428).Potential, 1);
  EXPECT_EQ(E(6).Contact, 1);
}

// The drum valves for each drum position and handle command, from rest (no relay held).
TEST_F(Chs4Circuit, DrumValvePatternsFollowTheCommand) {
  ToTraction();
  // In each pair the first letter stands for valve 1580 and the second for 1590; H means current,
  // L none.
  struct Row {
    int drum;
    const char* up;    // (1580, 1590) for handle 1 and 2
    const char* down;  // for handle -1 and -2
  } rows[] = {{10, "HL", "LH"}, {15, "HL", "LL"}, {20, "HH", "LL"}, {25, "HH", "HL"},
              {30, "LH", "HL"}, {35, "LH", "HH"}, {40, "LL", "HH"}, {45, "LL", "LH"}};
  logic.DrumAir = false;  // the drum stands still while the patterns are read
  for (const Row& r : rows) {
    for (int handle : {1, 2, -1, -2, 0}) {
      const std::string where = "drum " + std::to_string(r.drum) + ", handle " + std::to_string(handle);
      // The order matters: releasing the relays leaves the drum at 25, so the row's own position
      // is set after it. Notch 5 is clear of both ends, where the limits at 0 and 32 would change
      // the pattern.
      ReleaseNotchingRelays();
      logic.Drum = r.drum;
      logic.P = 5;
      Passes(3, where + " (at rest)");
      EXPECT_EQ(E(1580).Flow, 0) << where << ": valve at rest";
      EXPECT_EQ(E(1590).Flow, 0) << where << ": valve at rest";
      ControlPosition(34021) = static_cast<std::int8_t>(handle);
      Passes(3, where);
      // With the drum at 25 and the handle at -1 the pattern is HL: 1580 carries current and 1590
      // does not. Handle 0 expects LL at every drum position, as no relay is held.
      const char* want = handle > 0 ? r.up : handle < 0 ? r.down : "LL";
      EXPECT_EQ(E(1580).Flow >= 1 ? 'H' : 'L', want[0]) << where << ": 1580";
      EXPECT_EQ(E(1590).Flow >= 1 ? 'H' : 'L', want[1]) << where << ": 1590";
    }
  }
}

TEST_F(Chs4Circuit, ProtectiveChainsOpenTheMainSwitch) {
  // The faults are kept as std::function because some of the lambdas below capture an element id,
  // which a plain function pointer cannot hold.
  struct Row {
    std::string what;
    std::function<void(Chs4Circuit&)> fault;
    int within;
    std::uint32_t lamp;  // lit after the trip, 0 none
  };
  std::vector<Row> rows = {
      {"brake pipe below 3.8 bar", [](Chs4Circuit& t) { t.logic.Pressure377 = false; }, 5, 0},
      {"STOP pressed", [](Chs4Circuit&) { ControlPosition(366) = 1; }, 5, 0},
      {"368 to 0", [](Chs4Circuit&) { ControlPosition(368) = 0; }, 5, 0},
      {"main-switch air below 6.9 bar", [](Chs4Circuit& t) { t.logic.Pressure906 = false; }, 5, 0},
  };
  // A door or grid opened (its interlock held open as a due fault holds it).
  for (std::uint32_t id : {3802, 22000, 3740, 3730, 3290, 20000, 3801, 3281, 3282})
    rows.push_back(
        {"interlock " + std::to_string(id) + " open", [id](Chs4Circuit&) { ScheduleFault(id, 0, 0); }, 5, 3810});
  // A traction motor overloaded: its relay's contact feeds the final relay of block 850.
  for (std::uint32_t id : {250112, 260112, 270112, 270212, 260212, 250212})
    rows.push_back(
        {"overload contact " + std::to_string(id), [id](Chs4Circuit& t) { t.logic.Overload = id; }, 5, 8890});
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    ClearFaults();
    logic = LogicStandIn{};
    ToTraction();
    // Without this the loop below would run zero passes on a switch that never closed, and the row
    // would pass without testing its fault.
    ASSERT_EQ(E(6).Contact, 1) << r.what;
    r.fault(*this);
    int passes = 0;
    // Counts the passes up to the trip: a switch that opens in the third pass gives 3. One that
    // stays closed ends at 20 and fails the limit of 5.
    while (E(6).Contact == 1 && passes < 20) {
      Passes(1, r.what);
      ++passes;
    }
    EXPECT_LE(passes, r.within) << r.what;
    if (r.lamp) {
      EXPECT_EQ(E(r.lamp).Flow, 1) << r.what;
    }
    ClearFaults();
  }
}

TEST_F(Chs4Circuit, SecondaryWindingFaultTripsThroughTheCurrentTransformer) {
  for (std::uint32_t bus : {20, 22}) {
    TearDown();
    SetUp();
    ClearFaults();
    logic = LogicStandIn{};
    ToTraction();
    // Switched off only now, so the way to traction is still checked. This also drops the schedule
    // check in Passes, and the flag is set back at the end of the loop for the next bus.
    checkInvariants = false;  // the fault puts current on a rectifier bus
    ScheduleFault(bus, 2, 0);
    int passes = 0;
    bool hint = false;
    while (E(6).Contact == 1 && passes < 20) {
      Passes(1, "kind 2 on " + std::to_string(bus));
      // The contact may be closed for only some of the passes, so it is gathered over all of them.
      // If the switch had never closed, no pass would run and the hint would stay false, which
      // fails the test.
      hint = hint || E(85234).Contact == 1;
      ++passes;
    }
    EXPECT_LE(passes, 6) << bus;
    EXPECT_TRUE(hint) << bus << ": 85234 closes while the protection acts";
    ClearFaults();
    checkInvariants = true;
  }
}

TEST_F(Chs4Circuit, StalledDrumTripsThroughTheSlowRotationRelay) {
  for (int stopAt : {15, 25, 35, 45}) {
    TearDown();
    SetUp();
    logic = LogicStandIn{};
    ToTraction();
    // Positions 35 and 45 lie beyond the rest position of the first notch, so that notch is
    // completed before the drum is stopped in the second.
    if (stopAt >= 35) {
      Handle(1, 3, "first notch");
      UntilDrumRests("first notch");
    }
    ControlPosition(34021) = 1;
    int guard = 0;
    while (logic.Drum != stopAt && guard++ < 20) Passes(1, "to the stall");
    logic.DrumAir = false;  // cock 996 closed
    ControlPosition(34021) = 0;
    int passes = 0;
    // Two stages are timed separately: the slow-rotation relay has to let go within four passes of
    // the stall, and the main switch gets four more to open.
    while (E(356134).Contact == 1 && passes < 10) {
      Passes(1, "stalled");
      ++passes;
    }
    EXPECT_LE(passes, 4) << "stalled at " << stopAt;
    Passes(4, "after the release");
    EXPECT_EQ(E(6).Contact, 0) << "stalled at " << stopAt;
  }
}

TEST_F(Chs4Circuit, FansMustRunAboveTheFirstNotch) {
  ToTraction();
  ControlPosition(414) = 0;
  Passes(2, "fans off");
  Handle(1, 3, "first notch");
  UntilDrumRests("first notch");
  EXPECT_EQ(logic.P, 1.0);
  EXPECT_EQ(E(6).Contact, 1) << "the first notch goes without fans";
  Handle(1, 3, "second notch");
  UntilDrumRests("second notch");
  EXPECT_EQ(logic.P, 2.0);
  int passes = 0;
  // The loop ends at the trip or after 120 passes. The lower bound of 30 proves that the relay
  // delays the trip, and the upper one that the trip comes at all.
  while (E(6).Contact == 1 && passes < 120) {
    Passes(1, "fans off at notch 2");
    ++passes;
  }
  EXPECT_GE(passes, 30) << "the fan relay holds";
  EXPECT_LT(passes, 120);
}

TEST_F(Chs4Circuit, EarthRelayLatchesTheLampButNeverTrips) {
  ToTraction();
  logic.Pressure377 = true;
  logic.HighMotorVoltage = true;  // the logic then closes 190 and 191
  Passes(4, "earth relay");
  EXPECT_EQ(E(860212).Contact, 1);
  EXPECT_EQ(E(8880).Flow, 1);
  EXPECT_EQ(E(6).Contact, 1);
  // Element 8504 has no potential, just as on the dark locomotive, so the latched earth relay does
  // not reach it.
  EXPECT_EQ(E(8504).Potential, 0);
}

TEST_F(Chs4Circuit, AuxiliaryContactorsAreInterlocked) {
  ToTraction();
  for (int i = 0; i < 3; ++i) {
    // Line voltage lost and back: the contactors change over, never both closed (invariant).
    logic.CatenaryKv = 0;
    CatenaryVoltage = 0;
    Passes(4, "no line voltage");
    EXPECT_EQ(E(25212).Contact, 1);
    logic.CatenaryKv = 27.5;
    CatenaryVoltage = 27.5;
    Passes(6, "line voltage back");
    EXPECT_EQ(E(25112).Contact, 1);
  }
}

}  // namespace
}  // namespace orvtest::chs4
