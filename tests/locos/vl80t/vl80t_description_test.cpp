// The VL80T's circuit description as data: the generator's checks over its sources, the records
// the load replays (blocks, timers, links, the variant at the end, the first primitive), the
// drawing (section 2 repeats section 1 on the same pictures, everything inside the sheet areas)
// and the terminal pins (ten blocks, section 2 repeating section 1 with its twins).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/locos/shared/generator_report.h"
#include "tests/locos/vl80t/vl80t_fixture.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_ink.h"

namespace vl80ttest {
namespace {

TEST(Vl80tSources, PassEveryCheckOfTheGenerator) {
  const orvtest::GeneratorReport r = orvtest::ReadGeneratorReport("vl80t");
  ASSERT_TRUE(r.Read) << r.Path;
  EXPECT_TRUE(r.Errors.empty()) << r.Text;
  // The only warnings are the six parents the description declares after their children.
  std::set<std::string> warnings(r.Warnings.begin(), r.Warnings.end());
  EXPECT_EQ(warnings.size(), 6u) << r.Text;
  for (const std::string& w : warnings) EXPECT_NE(w.find("declared later"), std::string::npos) << w;
}

TEST_F(Vl80t, RecordsTheLoadReplays) {
  for (bool variant : {false, true}) {
    SCOPED_TRACE(variant ? "equipped" : "plain");
    Load(variant ? "1422" : "001");
    // Blocks over the two motor groups, each listed twice.
    ASSERT_EQ(CircuitBlockCount, 4);
    for (int b : {1, 2}) {
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(b)].FirstIndex, 63);
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(b)].LastIndex, 122);
    }
    for (int b : {3, 4}) {
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(b)].FirstIndex, 188);
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(b)].LastIndex, 241);
    }
    EXPECT_EQ(CircuitElements[63].Id, 3551u);
    EXPECT_EQ(CircuitElements[122].Id, 181121u);
    EXPECT_EQ(CircuitElements[188].Id, 3552u);
    EXPECT_EQ(CircuitElements[241].Id, 642278u);
    // The three contacts of 1261 among the five after block 1; section 2 has no twins of them.
    for (std::uint32_t id : {126112u, 126134u, 126156u}) {
      EXPECT_GT(ElementIndexOf(id), 122) << id;
      EXPECT_LE(ElementIndexOf(id), 127) << id;
    }
    // The opening rows and the first primitive, the catenary wire of element 100.
    const std::uint32_t opening[] = {11, 21, 261, 61, 41, 101, 131, 161, 105112, 18101, 111156, 1821};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(CircuitElements[static_cast<std::size_t>(i + 3)].Id, opening[i]);
    const TSchemeLine& first = SchemeLines[1];
    EXPECT_EQ(first.OwnerId, 100u);
    EXPECT_EQ(std::tie(first.Sheet, first.X1, first.Y1, first.X2, first.Y2, first.Kind),
              std::make_tuple(std::uint8_t{1}, std::uint16_t{10}, std::uint16_t{26}, std::uint16_t{29},
                              std::uint16_t{26}, std::uint8_t{2}));
    // Relay hold times: the two servo-running relays only.
    EXPECT_EQ(ElementTimers[20401].Limit, 10);
    EXPECT_EQ(ElementTimers[20402].Limit, 10);
    EXPECT_EQ(ElementTimers[21101].Limit, 0);
    EXPECT_EQ(ElementTimers[12501].Limit, 0);
    // The 15 one-way links.
    std::set<std::pair<std::uint32_t, std::uint32_t>> oneWay;
    int returns = 0, twoWay = 0;
    for (int i = 1; i <= CircuitLinkCount; ++i) {
      const TCircuitLink& l = CircuitLinks[static_cast<std::size_t>(i)];
      if (l.IdB == 999) {
        ++returns;
        EXPECT_EQ(l.Flag, 1) << l.IdA;
      } else if (l.Flag == 1) {
        oneWay.insert({l.IdA, l.IdB});
      } else {
        ++twoWay;
      }
    }
    const std::set<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {10411, 18201},   {10412, 18202}, {3116, 31107},  {3117, 31107},  {4101, 15901},
        {4201, 15901},    {4102, 15902},  {4202, 15902},  {124112, 3158}, {124212, 3158},
        {150121, 150131}, {31291, 15311}, {31292, 15312}, {31301, 15321}, {31302, 15322}};
    EXPECT_EQ(oneWay, expected);
    EXPECT_EQ(returns, variant ? 157 : 156);
    EXPECT_EQ(twoWay, variant ? 149 : 148);
    // The variant's nine elements come last, undrawn.
    if (variant) {
      const std::uint32_t nine[] = {8240, 819112, 81901, 896, 819212, 8962, 819412, 8963, 819312};
      for (int i = 0; i < 9; ++i) EXPECT_EQ(CircuitElements[static_cast<std::size_t>(1103 + i)].Id, nine[i]);
      EXPECT_EQ(ElementById(81901).Load, 10);
      EXPECT_EQ(ElementById(819312).ControlId, 8192u);
    }
    EXPECT_EQ(Declared(8963), variant);
    // Every coil named by a contact is a declared element with load 1; no element has both a coil
    // and a control, nor a make and a break coil.
    std::set<std::uint32_t> coils;
    int clicking = 0;
    for (int i = 3; i <= CircuitElementCount; ++i) {
      const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
      EXPECT_FALSE(e.TimerId && e.InverseTimerId) << e.Id;
      EXPECT_FALSE((e.TimerId || e.InverseTimerId) && e.ControlId) << e.Id;
      if (e.TimerId) coils.insert(e.TimerId);
      if (e.InverseTimerId) coils.insert(e.InverseTimerId);
      if (e.ClickGain) {
        ++clicking;
        EXPECT_EQ(e.ClickGain, 10) << e.Id;
      }
      EXPECT_GT(e.ParentId, 0) << e.Id;
    }
    EXPECT_EQ(coils.size(), 67u);
    for (std::uint32_t c : coils) {
      ASSERT_TRUE(Declared(c)) << c;
      EXPECT_EQ(ElementById(c).Load, 1) << c;
    }
    EXPECT_EQ(clicking, 24);
    // Only 11 and 12 hang on the supply.
    int onSupply = 0;
    for (int i = 3; i <= CircuitElementCount; ++i)
      onSupply += CircuitElements[static_cast<std::size_t>(i)].ParentId == 100;
    EXPECT_EQ(onSupply, 2);
  }
}

using Line = std::tuple<int, int, int, int, int>;  // kind, x1, y1, x2, y2

std::multiset<Line> LinesOf(int sheet, const std::set<std::uint32_t>& leaveOut = {}) {
  std::multiset<Line> out;
  for (int i = 1; i <= SchemeLineCount; ++i) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
    if (l.Sheet == sheet && !leaveOut.count(l.OwnerId)) out.insert({l.Kind, l.X1, l.Y1, l.X2, l.Y2});
  }
  return out;
}

TEST_F(Vl80t, DrawingRepeatsSectionOneForSectionTwo) {
  Load("001");
  int perSheet[5] = {};
  std::set<std::uint32_t> drawn;
  std::map<std::uint32_t, std::set<int>> sheetsOf;
  for (int i = 1; i <= SchemeLineCount; ++i) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
    ++perSheet[l.Sheet];
    sheetsOf[l.OwnerId].insert(l.Sheet);
    const bool power = l.Sheet <= 2;
    const int x1 = power ? 8 : 121, y1 = power ? 26 : 111, x2 = power ? 1271 : 1933, y2 = power ? 910 : 1518;
    EXPECT_TRUE(std::min(l.X1, l.X2) >= x1 && std::max(l.X1, l.X2) <= x2 && std::min(l.Y1, l.Y2) >= y1 &&
                std::max(l.Y1, l.Y2) <= y2)
        << "owner " << l.OwnerId << " on sheet " << int{l.Sheet};
  }
  EXPECT_EQ(perSheet[1], 513);
  EXPECT_EQ(perSheet[2], 510);
  EXPECT_EQ(perSheet[3], 1497);
  EXPECT_EQ(perSheet[4], 1086);
  // 24 elements have no primitive (15 without the variant); 38 are on both control sheets.
  int undrawn = 0, both = 0;
  for (int i = 3; i <= CircuitElementCount; ++i) {
    const std::uint32_t id = CircuitElements[static_cast<std::size_t>(i)].Id;
    const auto it = sheetsOf.find(id);
    undrawn += it == sheetsOf.end();
    both += it != sheetsOf.end() && it->second == std::set<int>{3, 4};
  }
  EXPECT_EQ(undrawn, 15);
  EXPECT_EQ(both, 38);
  for (std::uint32_t id : {50101u, 50201u, 44269u, 64101u, 64201u, 7401u, 7601u, 22201u, 49102u, 49202u, 63102u, 63202u,
                           7402u, 7602u, 22202u})
    EXPECT_FALSE(sheetsOf.count(id)) << id;

  // Sheet 2 is sheet 1 without the catenary wire and the switch 1261's contacts, with section
  // 2's motor bus drawn once more over the same place.
  auto sheet1 = LinesOf(1, {100, 126112, 126134, 126156});
  sheet1.insert({2, 1048, 190, 1048, 238});
  EXPECT_EQ(sheet1, LinesOf(2));
  // Every primitive of sheet 4 lies on one of sheet 3 (the same picture).
  const auto sheet3 = LinesOf(3);
  for (const Line& l : LinesOf(4)) EXPECT_TRUE(sheet3.count(l)) << std::get<0>(l) << " at " << std::get<1>(l);
}

// The two generated pictures against the drawing: every primitive of the four sheets lies on the
// printed ink, so that the viewer's live colours cover the print at zoom 1 wherever the sheet is
// scrolled; the section-2 sheets are drawn on the section-1 pictures.
TEST_F(Vl80t, EveryPrimitiveLiesOnThePrint) {
  Load("1422");  // the variant too: its elements draw nothing, the rest is the same
  ASSERT_EQ(SchemeLineCount, 3606);
  orvtest::BmpPicture power, control;
  ASSERT_TRUE(power.Load("data/vl80t/sch_vl80t_silov.bmp"));
  ASSERT_TRUE(control.Load("data/vl80t/sch_vl80t_cu.bmp"));
  for (const orvtest::BmpPicture* pic : {&power, &control}) EXPECT_TRUE(orvtest::Paper(*pic, 1, 1));
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_TRUE(l.Sheet >= 1 && l.Sheet <= 4) << "primitive " << k;
    const std::string off = orvtest::PrimitiveOffPrint(l, l.Sheet <= 2 ? power : control, checked);
    ASSERT_TRUE(off.empty()) << "primitive " << k << ": " << off;
  }
  EXPECT_GT(checked, 20000);
}

TEST_F(Vl80t, TerminalPinsInTheirBlocks) {
  Load("001");
  ASSERT_EQ(TerminalPinCount, 1024);
  // The pages in block order, each section-1 page followed by its section-2 page.
  struct Block {
    int page, pins;
  };
  const Block blocks[] = {{2, 12}, {2, 36}, {2, 2}, {2, 48}, {2, 55}, {8, 64}, {12, 60}, {6, 66}, {16, 145}, {10, 24}};
  int k = 1;
  std::set<std::uint32_t> undeclared;
  for (const Block& b : blocks) {
    for (int i = 0; i < b.pins; ++i) {
      const TTerminalPin& a = TerminalPins[static_cast<std::size_t>(k + i)];
      const TTerminalPin& twin = TerminalPins[static_cast<std::size_t>(k + b.pins + i)];
      EXPECT_EQ(a.Page, b.page);
      EXPECT_EQ(twin.Page, b.page + 1);
      EXPECT_EQ(std::tie(a.X, a.Y), std::tie(twin.X, twin.Y));
      EXPECT_TRUE(twin.ElementId == a.ElementId || twin.ElementId == a.ElementId + 1) << a.ElementId;
      EXPECT_EQ(a.Radius, 7);
      for (const TTerminalPin* p : {&a, &twin})
        if (p->ElementId != 999 && !Declared(p->ElementId)) undeclared.insert(p->ElementId);
    }
    k += 2 * b.pins;
  }
  EXPECT_EQ(undeclared.size(), 84u);
  for (std::uint32_t id : {3168u, 3169u, 3170u, 3194u, 3195u, 150122u, 15012u, 15042u})
    EXPECT_TRUE(undeclared.count(id)) << id;
  // The telling rows: block 1 opens on element 3168, block 5 on element 311.
  EXPECT_EQ(TerminalPins[1].ElementId, 3168u);
  EXPECT_EQ(std::tie(TerminalPins[1].X, TerminalPins[1].Y), std::make_tuple(std::uint16_t{36}, std::uint16_t{555}));
  EXPECT_EQ(std::tie(TerminalPins[2].X, TerminalPins[2].Y), std::make_tuple(std::uint16_t{70}, std::uint16_t{563}));
  EXPECT_EQ(TerminalPins[197].ElementId, 311u);
  EXPECT_EQ(std::tie(TerminalPins[197].X, TerminalPins[197].Y),
            std::make_tuple(std::uint16_t{948}, std::uint16_t{689}));
  EXPECT_EQ(std::tie(TerminalPins[198].X, TerminalPins[198].Y),
            std::make_tuple(std::uint16_t{985}, std::uint16_t{690}));
}

}  // namespace
}  // namespace vl80ttest
