// The VL82M's circuit description as data: the generator's checks over its sources, and the
// drawing the load registers (the section-2 sheets repeat the section-1 coordinates, the telling
// symbols stand at their places, every primitive lies in its sheet's area).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/locos/shared/generator_report.h"
#include "tests/locos/vl82/vl82_fixture.h"

namespace vl82test {
namespace {

TEST(Vl82Sources, PassEveryCheckOfTheGenerator) {
  const orvtest::GeneratorReport r = orvtest::ReadGeneratorReport("vl82");
  ASSERT_TRUE(r.Read) << r.Path;
  EXPECT_TRUE(r.Errors.empty()) << r.Text;
  // The only warnings are the three parents the description declares after their children.
  EXPECT_EQ(std::set<std::string>(r.Warnings.begin(), r.Warnings.end()).size(), 3u) << r.Text;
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

TEST_F(Vl82, SectionTwoSheetsRepeatSectionOne) {
  Load("001");
  // Sheet 2 is sheet 1 without the coupling contact 1512 and the supply's wire.
  const auto sheet1 = LinesOf(1, {1512, 100});
  const auto sheet2 = LinesOf(2);
  EXPECT_EQ(sheet1, sheet2);
  EXPECT_EQ(LinesOf(1).size(), 593u);
  // Every primitive of sheet 4 lies on one of sheet 3.
  const auto sheet3 = LinesOf(3);
  for (const Line& l : LinesOf(4)) EXPECT_TRUE(sheet3.count(l)) << std::get<0>(l) << " at " << std::get<1>(l);
}

TEST_F(Vl82, DrawingInsideTheAreasWithItsTellingSymbols) {
  Load("001");
  std::map<std::uint32_t, std::vector<const TSchemeLine*>> byOwner;
  for (int i = 1; i <= SchemeLineCount; ++i) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
    byOwner[l.OwnerId].push_back(&l);
    const bool power = l.Sheet <= 2;
    const int x1 = power ? 14 : 25, y1 = power ? 41 : 66, x2 = power ? 1091 : 1592, y2 = power ? 615 : 1187;
    EXPECT_TRUE(std::min(l.X1, l.X2) >= x1 && std::max(l.X1, l.X2) <= x2 && std::min(l.Y1, l.Y2) >= y1 &&
                std::max(l.Y1, l.Y2) <= y2)
        << "owner " << l.OwnerId << " on sheet " << int{l.Sheet};
  }
  const auto symbol = [&](std::uint32_t id, int kind, int sheet) -> const TSchemeLine* {
    for (const TSchemeLine* l : byOwner[id])
      if (l->Kind == kind && l->Sheet == sheet) return l;
    return nullptr;
  };
  // The eleven cab lamps in one column, 131910 on top and 1319120 at the bottom.
  const TSchemeLine* top = symbol(131910, 4, 3);
  const TSchemeLine* bottom = symbol(1319120, 4, 3);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(top->Y1, 132);
  EXPECT_EQ(top->Y2, 146);
  EXPECT_EQ(bottom->Y1, 447);
  EXPECT_EQ(bottom->Y2, 461);
  EXPECT_GE(top->X1, 159);
  EXPECT_LE(top->X2, 175);
  const TSchemeLine* lamp14 = symbol(131914, 4, 3);
  ASSERT_NE(lamp14, nullptr);
  EXPECT_EQ(std::tie(lamp14->X1, lamp14->Y1, lamp14->X2, lamp14->Y2), std::make_tuple(809, 262, 822, 276));
  for (auto [id, sheet] : {std::pair{1412201u, 3}, std::pair{1412202u, 4}}) {
    const TSchemeLine* c = symbol(id, 6, sheet);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(std::tie(c->X1, c->Y1, c->X2, c->Y2), std::make_tuple(1530, 1048, 1543, 1062)) << id;
  }
  // The variant's elements and the section-1 feeds of section-2 lamps are not drawn.
  for (std::uint32_t id : {8963u, 81901u, 4278u, 82256u, 1751102u}) EXPECT_FALSE(byOwner.count(id)) << id;
  // Elements 10401 and 10402 also show on the control sheets, by three wires each.
  for (auto [id, sheet] : {std::pair{10401u, 3}, std::pair{10402u, 4}}) {
    int wires = 0;
    for (const TSchemeLine* l : byOwner[id]) wires += l->Sheet == sheet && l->Kind == 2;
    EXPECT_EQ(wires, 3) << id;
  }
}

}  // namespace
}  // namespace vl82test
