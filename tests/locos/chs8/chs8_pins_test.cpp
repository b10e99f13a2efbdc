// The ChS8's circuit sources through every check of the generator, and its terminal pins as the
// load registers them: two terminal assemblies in order, inside their bounds, no two hit squares
// touching, the rows the locomotive's documents place at their indexes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "sim/core/circuits.h"
#include "sim/locos/chs8/chs8.h"
#include "tests/locos/shared/generator_report.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs8 {
namespace {

// The manifest (counts, telling rows, reference tables, the id lists in declaration order, sweep
// ranges, drawing counts, pins) holds; the only warnings are the sixteen parents the stretches
// declare after their children.
TEST(Chs8Sources, PassEveryCheckOfTheGenerator) {
  const orvtest::GeneratorReport r = orvtest::ReadGeneratorReport("chs8");
  ASSERT_TRUE(r.Read) << r.Path;
  EXPECT_TRUE(r.Errors.empty()) << r.Text;
  EXPECT_EQ(r.Warnings.size(), 16u) << r.Text;
  for (const std::string& w : r.Warnings) EXPECT_NE(w.find("is declared later"), std::string::npos) << w;
}

class Chs8Pins : public ::testing::Test {
 protected:
  void SetUp() override { ResetCircuitTables(); }
  void TearDown() override { ResetCircuitTables(); }
  static const TTerminalPin& Pin(int i) { return TerminalPins[static_cast<std::size_t>(i)]; }
};

TEST_F(Chs8Pins, TwoTerminalAssembliesInOrder) {
  ScopedCwd cwd(DistDir());
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs8BuildScheme();
  Chs8AddTerminalPins();
  ASSERT_EQ(TerminalPinCount, 491);
  int returns[13] = {};
  std::set<std::uint32_t> nodes, elements;
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& p = Pin(i);
    EXPECT_EQ(int{p.Page}, i <= 247 ? 11 : 12) << "pin " << i;
    EXPECT_EQ(p.Radius, 7) << "pin " << i;
    EXPECT_TRUE(p.X >= 139 && p.X <= 825 && p.Y >= 7 && p.Y <= 761) << "pin " << i << " at " << p.X << "," << p.Y;
    EXPECT_NE(p.ElementId, 0u) << "pin " << i;
    nodes.insert(p.ElementId);
    if (p.ElementId == 999)
      ++returns[p.Page];
    else if (ElementIndexOf(p.ElementId) != 0)
      elements.insert(p.ElementId);
    // Hit squares of one page never touch: a click finds one pin.
    for (int k = 1; k < i; ++k) {
      const TTerminalPin& q = Pin(k);
      if (q.Page != p.Page) continue;
      EXPECT_TRUE(std::abs(p.X - q.X) > p.Radius + q.Radius || std::abs(p.Y - q.Y) > p.Radius + q.Radius)
          << "pins " << k << " and " << i;
    }
  }
  EXPECT_EQ(returns[11], 3);
  EXPECT_EQ(returns[12], 11);
  EXPECT_EQ(nodes.size(), 305u);     // 234 elements, the return node, 70 wire numbers
  EXPECT_EQ(elements.size(), 234u);  // the wire numbers are no elements
  struct Row {
    int index, x, y;
    std::uint32_t element;
  } rows[] = {{1, 157, 41, 3001},   {2, 178, 20, 302},   {3, 198, 39, 3001},   {4, 219, 21, 302},
              {5, 236, 38, 3001},   {6, 258, 19, 306},   {7, 278, 39, 301},    {8, 297, 19, 308},
              {9, 315, 37, 301},    {10, 334, 20, 3111}, {248, 167, 27, 3002}, {249, 190, 11, 284},
              {250, 206, 30, 3002}, {251, 227, 11, 309}, {252, 247, 31, 3002}};
  for (const Row& r : rows) {
    EXPECT_EQ(Pin(r.index).ElementId, r.element) << "pin " << r.index;
    EXPECT_EQ(Pin(r.index).X, r.x) << "pin " << r.index;
    EXPECT_EQ(Pin(r.index).Y, r.y) << "pin " << r.index;
  }
}

}  // namespace
}  // namespace orvtest::chs8
