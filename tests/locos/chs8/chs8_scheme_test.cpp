// The ChS8's circuit description as its load registers it: replayed from the distribution after
// the supply 100 and the return node 999, with the breakers on top.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_ink.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs8 {
namespace {

class Chs8Scheme : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCircuitTables();
    ResetCabTables();
  }
  void TearDown() override {
    ResetCircuitTables();
    ResetCabTables();
  }
  // As the init callback does: the supply and the return node first, then the description.
  static void Build() {
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Chs8BuildScheme();
  }
  static const TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
};

TEST_F(Chs8Scheme, DescriptionRegistersItsTables) {
  ScopedCwd cwd(DistDir());
  Build();
  EXPECT_EQ(CircuitElementCount, 1467);
  EXPECT_EQ(ElementIndexOf(8021), 3);
  EXPECT_EQ(ElementIndexOf(284), 1467);
  EXPECT_EQ(SchemeLineCount, 4630);
  EXPECT_EQ(CircuitLinkCount, 389);
  // The sweep ranges by slot, as element indexes.
  ASSERT_EQ(CircuitBlockCount, 5);
  const int ranges[5][2] = {{925, 1077}, {925, 1077}, {477, 489}, {665, 677}, {803, 816}};
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(s + 1)].FirstIndex, ranges[s][0]) << "slot " << s + 1;
    EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(s + 1)].LastIndex, ranges[s][1]) << "slot " << s + 1;
  }
  struct Timer {
    std::uint32_t coil;
    int limit;
    std::uint32_t linked;
  } timers[] = {{32801, 20, 3001}, {3621, 60, 3001}, {32802, 20, 3002}, {3622, 60, 3002}, {3561, 4, 0},
                {3562, 4, 0},      {3711, 80, 550},  {3712, 80, 510},   {8851, 10, 0}};
  for (const Timer& t : timers) {
    EXPECT_EQ(ElementTimers[t.coil].Limit, t.limit) << t.coil;
    EXPECT_EQ(ElementTimers[t.coil].LinkedId, t.linked) << t.coil;
  }
}

// The description's figures as the tables hold them after the replay: loads, contacts, the coils
// and controls that work contacts, roots and followers, and on how many sheets each element is drawn.
TEST_F(Chs8Scheme, TheTablesHoldTheDescriptionsFigures) {
  ScopedCwd cwd(DistDir());
  Build();
  ASSERT_EQ(CircuitElementCount, 1467);
  std::map<int, int> loads;
  int closed = 0, make = 0, brk = 0, control = 0, roots = 0, followers = 0;
  std::set<std::uint32_t> makeCoils, breakCoils, controls;
  for (int i = 3; i <= CircuitElementCount; ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    ++loads[e.Load];
    closed += e.Contact;
    if (e.TimerId != 0) {
      ++make;
      makeCoils.insert(e.TimerId);
    }
    if (e.InverseTimerId != 0) {
      ++brk;
      breakCoils.insert(e.InverseTimerId);
    }
    if (e.ControlId != 0) {
      ++control;
      controls.insert(e.ControlId);
    }
    roots += e.ParentId == static_cast<std::int32_t>(e.Id) ? 1 : 0;
    followers += e.ParentId < 0 ? 1 : 0;
  }
  EXPECT_EQ(loads, (std::map<int, int>{{0, 1219}, {1, 242}, {10, 3}, {20, 1}}));
  // Two closed contacts more and two make contacts fewer than the figures handed over: the main
  // switches' closing chains do not wait for the line relays, which see the line only through the
  // closed main switch.
  EXPECT_EQ(closed, 1080);
  EXPECT_EQ(make, 151);
  for (std::uint32_t id : {8513112u, 8513212u}) {
    EXPECT_EQ(ElementById(id).TimerId, 0u) << id;
    EXPECT_EQ(ElementById(id).Contact, 1) << id;
  }
  EXPECT_EQ(makeCoils.size(), 113u);
  EXPECT_EQ(brk, 43);
  EXPECT_EQ(breakCoils.size(), 31u);
  EXPECT_EQ(control, 167);
  EXPECT_EQ(controls.size(), 44u);
  EXPECT_EQ(roots, 14);
  EXPECT_EQ(followers, 10);

  std::map<std::uint32_t, std::set<int>> sheetsOf;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    sheetsOf[l.OwnerId].insert(l.Sheet);
  }
  int undrawn = 0;
  for (int i = 3; i <= CircuitElementCount; ++i)
    undrawn += sheetsOf.count(CircuitElements[static_cast<std::size_t>(i)].Id) == 0;
  EXPECT_EQ(undrawn, 78);
  EXPECT_EQ(sheetsOf.size(), 1388u) << "the 1387 declared elements drawn and the catenary supply 100";
  // The catenary's two wires on the power sheets make element 100 one of the 55 on two sheets;
  // the control supplies 822 and 823 are drawn on five sheets, 864 on four.
  std::map<std::size_t, int> bySheets;
  for (const auto& [id, sheets] : sheetsOf) ++bySheets[sheets.size()];
  EXPECT_EQ(sheetsOf[100], (std::set<int>{7, 8}));
  EXPECT_EQ(bySheets, (std::map<std::size_t, int>{{1, 1330}, {2, 55}, {4, 1}, {5, 2}}));
  EXPECT_EQ(sheetsOf[822].size(), 5u);
  EXPECT_EQ(sheetsOf[823].size(), 5u);
  EXPECT_EQ(sheetsOf[864].size(), 4u);
}

// The seven pictures against the drawing: every primitive lies on the printed ink, so the viewer's
// live colours cover the print at zoom 1; sheet 8 is drawn on sheet 7's picture.
TEST_F(Chs8Scheme, EveryPrimitiveLiesOnThePrint) {
  ScopedCwd cwd(DistDir());
  Build();
  ASSERT_EQ(SchemeLineCount, 4630);
  const char* files[] = {"sch_ab_osv.bmp", "sch_gv_380.bmp",    "sch_revers.bmp", "sch_blok850.bmp",
                         "sch_nabor.bmp",  "sch_vspommash.bmp", "sch_silov.bmp"};
  BmpPicture sheets[9];
  for (int s = 1; s <= 7; ++s) {
    ASSERT_TRUE(sheets[s].Load(std::string("data/chs8/") + files[s - 1])) << files[s - 1];
    EXPECT_EQ(sheets[s].w, 1985) << files[s - 1];
    EXPECT_EQ(sheets[s].h, 971) << files[s - 1];
    EXPECT_TRUE(Paper(sheets[s], 1, 1)) << files[s - 1];
  }
  sheets[8] = sheets[7];
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_TRUE(l.Sheet >= 1 && l.Sheet <= 8) << "primitive " << k;
    const std::string off = PrimitiveOffPrint(l, sheets[l.Sheet], checked);
    ASSERT_TRUE(off.empty()) << "primitive " << k << ": " << off;
  }
  EXPECT_GT(checked, 20000);
}

TEST_F(Chs8Scheme, TellingElements) {
  ScopedCwd cwd(DistDir());
  Build();
  // The master controller's notching contact closes at -2, 0, 2 and 5 to 9.
  const TCircuitElement& c = E(3402110);
  EXPECT_EQ(c.ControlId, 340211u);
  for (int p = -2; p <= 9; ++p) {
    const bool closed = p == -2 || p == 0 || p == 2 || p >= 5;
    EXPECT_EQ(c.ContactAtPosition[static_cast<std::size_t>(p + 2)], closed ? 1 : 0) << "position " << p;
  }
  // Relay contacts, followers, roots, the undeclared node of 819134 resolved to 809.
  EXPECT_EQ(E(328112).TimerId, 32801u);
  EXPECT_EQ(E(328112).Contact, 0);
  EXPECT_EQ(E(885112).InverseTimerId, 8851u);
  EXPECT_EQ(E(8501).ParentId, -151);
  EXPECT_EQ(E(85041).ParentId, 85041);
  EXPECT_EQ(E(819134).ParentId, 809);
  EXPECT_EQ(E(81201).Load, 20);
  EXPECT_EQ(E(3403156).ClickGain, 10);
  EXPECT_EQ(E(810121).ClickGain, 5);
  EXPECT_EQ(E(380112).ClickGain, 1);
}

TEST_F(Chs8Scheme, BreakersOpenTheirElements) {
  ScopedCwd cwd(DistDir());
  Build();
  Chs8RegisterBreakers();
  ASSERT_EQ(BreakerCount, 48);
  int elements = 0;
  for (int i = 1; i <= BreakerCount; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    if (ElementIndexOf(b.Id) == 0) continue;
    ++elements;
    EXPECT_EQ(E(b.Id).Load, 100) << b.Id;
    EXPECT_EQ(E(b.Id).Contact, 0) << b.Id;
  }
  EXPECT_EQ(elements, 37);
  // The battery switches start off and are the kind that does not trip.
  EXPECT_EQ(Breakers[1].Id, 80101u);
  EXPECT_EQ(Breakers[1].State, 0);
  EXPECT_EQ(Breakers[1].Kind, 1);
  EXPECT_EQ(Breakers[2].Id, 80102u);
  EXPECT_EQ(Breakers[2].State, 0);
  EXPECT_EQ(Breakers[48].Id, 20902u);
  EXPECT_EQ(Breakers[48].Kind, 2);
}

TEST_F(Chs8Scheme, FaultCandidatesInTheirOrder) {
  ScopedCwd cwd(DistDir());
  Build();
  Chs8AddFaultCandidates();
  ASSERT_EQ(FaultCandidateCount, 137);
  struct Row {
    int row;
    std::uint32_t id;
    int kind;
  } rows[] = {{1, 22201, 0},    {23, 1851, 2},    {61, 5601910, 0}, {88, 822, 2},  {90, 5601910, 0},
              {117, 364112, 1}, {135, 819112, 2}, {136, 9061, 3},   {137, 9062, 3}};
  for (const Row& r : rows) {
    EXPECT_EQ(FaultCandidates[static_cast<std::size_t>(r.row)].ElementId, r.id) << "row " << r.row;
    EXPECT_EQ(int{FaultCandidates[static_cast<std::size_t>(r.row)].Kind}, r.kind) << "row " << r.row;
  }
  int kinds[4] = {};
  for (int i = 1; i <= FaultCandidateCount; ++i) {
    const TFaultCandidate& f = FaultCandidates[static_cast<std::size_t>(i)];
    ++kinds[f.Kind];
    if (f.Kind != 3) {
      EXPECT_NE(ElementIndexOf(f.ElementId), 0) << "row " << i << ": " << f.ElementId;
    }
  }
  EXPECT_EQ(kinds[0], 104);
  EXPECT_EQ(kinds[1], 2);
  EXPECT_EQ(kinds[2], 29);
  EXPECT_EQ(kinds[3], 2);
}

}  // namespace
}  // namespace orvtest::chs8
