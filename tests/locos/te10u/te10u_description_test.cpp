// The 2TE10U's circuit description as data: the generator's checks over its sources, the opening
// rows where the drawing begins, and section 2's sheet repeating section 1's coordinates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/locos/shared/generator_report.h"
#include "tests/locos/te10u/te10u_fixture.h"

namespace te10utest {
namespace {

TEST(Te10uSources, PassEveryCheckOfTheGenerator) {
  const orvtest::GeneratorReport r = orvtest::ReadGeneratorReport("te10u");
  ASSERT_TRUE(r.Read) << r.Path;
  EXPECT_TRUE(r.Errors.empty()) << r.Text;
  // The warnings name only the dead relay 822001 (whose return hangs on the undeclared 11711) and
  // the return collectors that are roots of their own.
  for (const std::string& w : r.Warnings) {
    const bool deadRelay = w.find("coil 82200") != std::string::npos;
    const bool collector = w.find("fed without a consumer") != std::string::npos;
    const bool unrouted = w.find("no free way") != std::string::npos;
    EXPECT_TRUE(deadRelay || collector || unrouted) << w;
  }
}

using Line = std::tuple<int, int, int, int, int>;  // kind, x1, y1, x2, y2

std::multiset<Line> LinesOf(int sheet) {
  std::multiset<Line> out;
  for (int i = 1; i <= SchemeLineCount; ++i) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
    if (l.Sheet == sheet) out.insert({l.Kind, l.X1, l.Y1, l.X2, l.Y2});
  }
  return out;
}

TEST_F(Te10u, OpeningRowsAndSectionTwosSheet) {
  Load("001");
  // The battery's six wires come first, owned by the root of section 1.
  const Line root[6] = {{2, 1511, 1867, 1445, 1867}, {2, 1465, 1866, 1465, 1850}, {2, 1465, 1850, 1439, 1850},
                        {2, 1439, 1850, 1439, 1824}, {2, 1439, 1813, 1439, 1782}, {2, 1439, 1782, 1480, 1782}};
  for (int i = 0; i < 6; ++i) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(l.OwnerId, 8291u) << i;
    EXPECT_EQ(l.Sheet, 1) << i;
    EXPECT_EQ(Line(l.Kind, l.X1, l.Y1, l.X2, l.Y2), root[i]) << i;
  }
  const auto sheet1 = LinesOf(1), sheet2 = LinesOf(2);
  // The coil 183101, the fuel pump motor and the battery switch's blades where the sheet shows them.
  EXPECT_EQ(sheet1.count({3, 1090, 655, 1104, 685}), 1u);
  EXPECT_EQ(sheet1.count({6, 1621, 1416, 1643, 1437}), 1u);
  EXPECT_EQ(sheet1.count({0, 1413, 1664, 1401, 1682}), 1u);
  EXPECT_EQ(sheet2.count({3, 1090, 655, 1104, 685}), 1u);
  // Every primitive of section 2 repeats one of section 1 at the same place; every primitive lies
  // inside the sheet's area.
  for (const Line& l : sheet2) EXPECT_GE(sheet1.count(l), 1u);
  for (int i = 1; i <= SchemeLineCount; ++i) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
    EXPECT_TRUE(l.X1 >= 20 && l.X2 <= 1918 && l.Y1 >= 58 && l.Y2 <= 1922 && l.X1 <= 1918 && l.Y1 <= 1922 &&
                l.X2 >= 20 && l.Y2 >= 58)
        << "line " << i;
  }
}

}  // namespace
}  // namespace te10utest
