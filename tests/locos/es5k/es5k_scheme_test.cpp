// The 2ES5K's circuit description and terminal pins as data: the generator's checks over the
// sources, the records the load replays (counts, the first and last registrations, owners,
// section 2 drawn over section 1), every primitive on the print, and the pins' structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "tests/locos/es5k/es5k_fixture.h"
#include "tests/locos/shared/generator_report.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_ink.h"

namespace es5ktest {
namespace {

TEST(Es5kSources, PassEveryCheckOfTheGenerator) {
  const orvtest::GeneratorReport r = orvtest::ReadGeneratorReport("es5k");
  ASSERT_TRUE(r.Read) << r.Path;
  EXPECT_TRUE(r.Errors.empty()) << r.Text;
  // The only warnings are links whose wire found no free way on the sheet, and the four children
  // declared before the wire they hang on.
  int later = 0;
  for (const std::string& w : r.Warnings) {
    // A warning passes only if it speaks of the parent of one of the four children or of a link
    // without a free way; any other kind fails. The children's warnings are also counted, so that
    // all four must still be there.
    bool child = false;
    for (const char* id : {"122134", "122156", "122234", "122256"})
      child = child || w.find(std::string("element ") + id + ": parent") != std::string::npos;
    later += child && w.find("is declared later") != std::string::npos;
    EXPECT_TRUE(child || w.find("no free way") != std::string::npos) << w;
  }
  EXPECT_EQ(later, 4);
}

TEST_F(Es5k, RecordsTheLoadReplays) {
  Load();
  // The description's own elements start at slot 3, so loops over them begin there: 1210 slots
  // hold 1208 such elements. The figures by load below add up to the same, 1034 + 134 + 40.
  ASSERT_EQ(CircuitElementCount, 1210);
  EXPECT_EQ(SchemeLineCount, 3394);
  EXPECT_EQ(CircuitLinkCount, 321);
  EXPECT_EQ(ElementIndexOf(150601), 3);
  // An element that names itself as parent is a root of the feeding tree.
  EXPECT_EQ(E(150601).ParentId, 150601);
  const TCircuitElement& last = CircuitElements[1210];
  EXPECT_EQ(last.Id, 1916237u);
  EXPECT_EQ(last.ParentId, 154972);
  const TCircuitLink& lastLink = CircuitLinks[static_cast<std::size_t>(CircuitLinkCount)];
  EXPECT_EQ(std::tie(lastLink.IdA, lastLink.IdB, lastLink.Flag), std::make_tuple(1916237u, 31109u, std::uint8_t{0}));
  EXPECT_EQ(CircuitBlockCount, 0);
  // Figures of the tables after the replay (the breakers are the load's now: load 100, open).
  std::map<int, int> loads;
  int make = 0, brk = 0, control = 0, roots = 0, returns = 0, oneway = 0, twoway = 0;
  std::set<std::uint32_t> coils;
  for (int i = 3; i <= CircuitElementCount; ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    ++loads[e.Load];
    // Both fields name the coil that moves the contact, and the set keeps each coil once however
    // many contacts it moves. So 128 and 46 contacts share 75 coils.
    if (e.TimerId) ++make, coils.insert(e.TimerId);
    if (e.InverseTimerId) ++brk, coils.insert(e.InverseTimerId);
    if (e.ControlId) ++control;
    if (e.ParentId == static_cast<std::int32_t>(e.Id)) ++roots;
  }
  EXPECT_EQ(loads[0], 1038 - 4);
  EXPECT_EQ(loads[1], 134);
  EXPECT_EQ(loads[100], 40);
  EXPECT_EQ(make, 128);
  EXPECT_EQ(brk, 46);
  EXPECT_EQ(coils.size(), 75u);
  // The train-wire relays drive sixteen contacts each, one further coil nine.
  std::map<std::uint32_t, int> perCoil;
  for (int i = 3; i <= CircuitElementCount; ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    if (e.TimerId) ++perCoil[e.TimerId];
    if (e.InverseTimerId) ++perCoil[e.InverseTimerId];
  }
  EXPECT_EQ(perCoil[191601], 16);
  EXPECT_EQ(perCoil[191602], 16);
  EXPECT_EQ(perCoil[122101], 9);
  EXPECT_EQ(control, 34);
  EXPECT_EQ(roots, 79);
  for (int k = 1; k <= CircuitLinkCount; ++k) {
    const TCircuitLink& l = CircuitLinks[static_cast<std::size_t>(k)];
    // A link to 999 counts as a return whatever its flag, so this has to be asked first. The three
    // groups make 130 + 121 + 70 = 321, the whole table.
    if (l.IdB == 999)
      ++returns;
    else if (l.Flag == 1)
      ++oneway;
    else
      ++twoway;
  }
  EXPECT_EQ(returns, 130);
  EXPECT_EQ(oneway, 121);
  EXPECT_EQ(twoway, 70);
  // Nodes 100 and 999 feed: the catenary relays hang on 100.
  EXPECT_EQ(E(3451).ParentId, 100);
  EXPECT_EQ(E(3452).ParentId, 100);
}

// The feeding tree: the roots and what each roots, the widest nodes, the depth, and what the
// elements of block 2 (section 2) hang on.
TEST_F(Es5k, FeedingTreeOfBothSections) {
  Load();
  std::map<std::uint32_t, std::uint32_t> parent;
  for (int i = 3; i <= CircuitElementCount; ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    ASSERT_GT(e.ParentId, 0) << e.Id;
    ASSERT_TRUE(Declared(static_cast<std::uint32_t>(e.ParentId))) << e.Id;
    parent[e.Id] = static_cast<std::uint32_t>(e.ParentId);
  }
  std::map<std::uint32_t, int> treeSize, children;
  int deepest = 0;
  for (const auto& [id, p] : parent) {
    // Climbs from the element to its root. The walk ends at an element that is its own parent, or
    // at one without an entry in the map, such as node 100, which lies before slot 3. The limit of
    // 100 steps keeps a ring of parents from running for ever; such a ring would then fail the
    // depth bound of 37. From 3451 it takes one step to 100, so that tree gains one member.
    std::uint32_t r = id;
    int depth = 0;
    while (parent.count(r) && parent[r] != r && depth < 100) r = parent[r], ++depth;
    ++treeSize[r];
    deepest = std::max(deepest, depth);
    if (p != id) ++children[p];
  }
  EXPECT_LE(deepest, 37);
  const std::pair<std::uint32_t, int> trees[] = {{150601, 781}, {150602, 19}, {12761, 56}, {12762, 56}, {3131, 33},
                                                 {152661, 23},  {152662, 23}, {15312, 14}, {3128, 11},  {15202, 10}};
  std::set<std::uint32_t> named{100};
  for (const auto& [root, size] : trees) {
    EXPECT_EQ(treeSize[root], size) << root;
    named.insert(root);
  }
  // The rest root six or fewer (node 100 the two catenary relays and what they feed).
  for (const auto& [root, size] : treeSize)
    if (!named.count(root)) {
      EXPECT_LE(size, 6) << root;
    }
  // 79 elements are their own parent, and node 100 is the one root without an entry among the
  // elements walked.
  EXPECT_EQ(treeSize.size(), 79u + 1u);
  EXPECT_EQ(children[3103], 24);
  EXPECT_EQ(children[154101], 18);
  EXPECT_EQ(children[154102], 18);
  EXPECT_EQ(children[3101], 14);
  for (const auto& [id, n] : children) {
    if (id == 3103 || id == 154101 || id == 154102) continue;
    EXPECT_LE(n, 14) << id;
  }
  // Block 2 hangs on section-2 elements, on common elements, on itself, never on section 1.
  std::set<std::uint32_t> block2;
  // Slot 695 is where section 2's block begins, and 1210 - 694 = 516 gives the total checked at
  // the end. An element added ahead of it shifts this number.
  for (int i = 695; i <= CircuitElementCount; ++i) block2.insert(CircuitElements[static_cast<std::size_t>(i)].Id);
  int onTwins = 0, onCommon = 0, roots = 0;
  for (std::uint32_t id : block2) {
    const std::uint32_t p = parent[id];
    // A root is a member of the block as well, so it has to be picked out before the membership
    // test. Whatever fits neither branch falls under common, and the fixed 44 is what notices a
    // parent that moved.
    if (p == id)
      ++roots;
    else if (block2.count(p) || p == 191602 || p == 100)
      ++onTwins;
    else
      ++onCommon;
  }
  EXPECT_EQ(roots, 35);
  EXPECT_EQ(onCommon, 44);
  EXPECT_EQ(onTwins + onCommon + roots, 516);
}

// In the description, a link follows the element it starts from, but for seventeen declared further on.
TEST_F(Es5k, LinksFollowTheirFirstElement) {
  const std::string text = orvtest::ReadFileBytes("data/2es5k/es5k.tab");
  ASSERT_FALSE(text.empty());
  int following = 0, later = 0;
  std::string last;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string kind = line.substr(0, tab);
    // If no second tab follows, find gives npos and the length becomes huge; substr then takes the
    // rest of the line, which is the whole field.
    const std::string first = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    if (kind == "element") last = first;
    if (kind == "link") (first == last ? following : later) += 1;
  }
  EXPECT_EQ(following, 304);
  EXPECT_EQ(later, 17);
}

TEST_F(Es5k, EveryPrimitiveBelongsToAnElementDeclaredBeforeIt) {
  Load();
  std::set<std::uint32_t> owners;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_NE(ElementIndexOf(l.OwnerId), 0) << "primitive " << k;
    owners.insert(l.OwnerId);
    // The bounds use X1 and Y1 for the low corner and X2 and Y2 for the high one. The picture has
    // to be at least one pixel larger, 2677 by 2114, since pixels count from 0.
    EXPECT_TRUE(l.X1 >= 131 && l.X2 <= 2676 && l.Y1 >= 37 && l.Y2 <= 2113) << "primitive " << k;
  }
  EXPECT_FALSE(owners.count(1915121));
  EXPECT_FALSE(owners.count(1915221));
}

TEST_F(Es5k, SectionTwoDrawsOverSectionOne) {
  Load();
  std::map<std::uint32_t, std::multiset<std::tuple<int, int, int, int, int>>> sheet1, sheet2;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    auto& m = l.Sheet == 1 ? sheet1 : sheet2;
    m[l.OwnerId].insert({l.X1, l.Y1, l.X2, l.Y2, l.Kind});
  }
  // Every twin's drawing on sheet 2 is its pair's on sheet 1 (a twin's own links aside).
  int twins = 0;
  for (const auto& [id, lines] : sheet2) {
    // Below a million a twin ends in 2 and its pair in 1: 154102 gives 154101. Otherwise the pair
    // lies 100 lower, so 1201234 gives 1201134.
    const std::uint32_t pair = id % 10 == 2 && id < 1000000 ? id - 1 : id - 100;
    // An id such as 1962102 ends in 02, and if 1962101 is drawn on sheet 1 that is its pair, not
    // the 1962002 worked out above, so it is skipped. So is an element whose supposed pair draws
    // nothing there.
    if (!sheet1.count(pair) || (id >= 1000000 && id % 100 == 2 && sheet1.count(id - 1))) continue;
    for (const auto& line : lines)
      if (sheet1[pair].count(line)) {
        ++twins;
        break;
      }
  }
  EXPECT_GT(twins, 400);
}

TEST_F(Es5k, EveryPrimitiveLiesOnThePrint) {
  Load();
  orvtest::BmpPicture sheet;
  ASSERT_TRUE(sheet.Load("data/2es5k/2es5k_cu.bmp"));
  EXPECT_GE(sheet.w, 2677);
  EXPECT_GE(sheet.h, 2114);
  EXPECT_TRUE(orvtest::Paper(sheet, 1, 1));
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    const std::string off = orvtest::PrimitiveOffPrint(l, sheet, checked);
    ASSERT_TRUE(off.empty()) << "primitive " << k << ": " << off;
  }
  // Guards against a pass in which hardly a point was looked at.
  EXPECT_GT(checked, 10000);
}

TEST_F(Es5k, TerminalPinsInPairsOfPages) {
  Load();
  ASSERT_EQ(TerminalPinCount, 392);
  std::map<std::string, int> categories;
  std::set<std::uint32_t> unregistered;
  std::map<std::uint32_t, int> places;
  for (int k = 1; k <= 196; ++k) {
    // Pins come in pairs, the odd slot on page 6 and the even one on page 7: k = 196 gives slots
    // 391 and 392.
    const TTerminalPin& a = TerminalPins[static_cast<std::size_t>(2 * k - 1)];
    const TTerminalPin& b = TerminalPins[static_cast<std::size_t>(2 * k)];
    EXPECT_EQ(a.Page, 6);
    EXPECT_EQ(b.Page, 7);
    EXPECT_EQ(std::tie(a.X, a.Y, a.Radius), std::tie(b.X, b.Y, b.Radius));
    EXPECT_EQ(a.Radius, 7);
    EXPECT_TRUE(a.X >= 46 && a.X <= 936 && a.Y >= 52 && a.Y <= 2269) << k;
    ++places[a.ElementId];
    const bool ra = Declared(a.ElementId), rb = Declared(b.ElementId);
    std::string c;
    // Asked first, because two returns also have equal ids and would otherwise count as common.
    if (a.ElementId == 999 && b.ElementId == 999)
      c = "return";
    else if (a.ElementId == b.ElementId)
      c = ra ? "common" : "common unregistered";
    else if (b.ElementId == a.ElementId + 1 || (a.ElementId == 3121 && b.ElementId == 3122))
      c = ra && rb ? "twins" : ra ? "section 1 only" : "unregistered";
    else
      c = "other";
    ++categories[c];
    for (const TTerminalPin* p : {&a, &b}) {
      if (p->ElementId != 999 && !Declared(p->ElementId)) unregistered.insert(p->ElementId);
      if (Declared(p->ElementId) && p->ElementId != 999) {
        // A jumper only ever joins plain wires.
        const TCircuitElement& e = E(p->ElementId);
        EXPECT_EQ(e.Load, 0) << p->ElementId;
        EXPECT_EQ(e.TimerId + e.InverseTimerId + e.ControlId, 0u) << p->ElementId;
        EXPECT_EQ(e.Contact, 1) << p->ElementId;
      }
    }
  }
  // The six counts add up to 196, the number of pairs, so none is left for the group called other.
  EXPECT_EQ(categories["twins"], 85);
  EXPECT_EQ(categories["section 1 only"], 20);
  EXPECT_EQ(categories["unregistered"], 33);
  EXPECT_EQ(categories["return"], 28);
  EXPECT_EQ(categories["common"], 22);
  EXPECT_EQ(categories["common unregistered"], 8);
  // The set holds each id once, so this is smaller than the number of pins in the groups with
  // unregistered ids, which can reach 2 * 33 + 20 + 8 = 94.
  EXPECT_EQ(unregistered.size(), 70u);
  EXPECT_EQ(places[3119], 4);
  EXPECT_EQ(places[3121], 4);
  for (std::uint32_t id : {15441u, 15301u, 153351u, 153311u, 151101u, 153361u, 3129u}) EXPECT_EQ(places[id], 3) << id;
  // The telling rows.
  const std::tuple<int, int, std::uint32_t, std::uint32_t> telling[] = {
      {52, 56, 15401, 15402}, {50, 72, 15391, 15392},   {142, 56, 15411, 15412}, {140, 72, 15441, 15442},
      {94, 351, 999, 999},    {176, 346, 15391, 15392}, {270, 52, 316, 316},     {270, 73, 15431, 15432}};
  for (int k = 0; k < 8; ++k) {
    const TTerminalPin& a = TerminalPins[static_cast<std::size_t>(2 * k + 1)];
    const TTerminalPin& b = TerminalPins[static_cast<std::size_t>(2 * k + 2)];
    EXPECT_EQ(std::make_tuple(int(a.X), int(a.Y), a.ElementId, b.ElementId), telling[k]) << k;
  }
  // No two hit squares of one page overlap.
  for (int i = 1; i <= 392; ++i)
    for (int j = i + 2; j <= 392; j += 2) {
      // Pages alternate from slot to slot, so steps of two keep j on the page of i.
      const TTerminalPin& a = TerminalPins[static_cast<std::size_t>(i)];
      const TTerminalPin& b = TerminalPins[static_cast<std::size_t>(j)];
      // With radius 7 a square covers 15 pixels, from x - 7 to x + 7. Centres at 100 and 115 give
      // 93 to 107 and 108 to 122, which just miss each other; being apart in one direction is
      // enough.
      EXPECT_TRUE(std::abs(a.X - b.X) >= 15 || std::abs(a.Y - b.Y) >= 15) << i << " " << j;
    }
}

}  // namespace
}  // namespace es5ktest
