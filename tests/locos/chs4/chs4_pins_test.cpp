// The ChS4's terminal pins: 418 terminals at fixed indexes, four groups wired crosswise at
// random, and jumpers that join only registered nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/locos/chs4/chs4_scheme.h"
#include "tests/locos/chs4/chs4_circuit_bench.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs4 {
namespace {

// ORV_DIST names the distribution directory. When it is unset the path starts at the current
// directory, so the test then has to be run from the distribution.
std::string PinPath() {
  const char* dist = std::getenv("ORV_DIST");
  return std::string(dist ? dist : ".") + "/data/chs4/chs4_pins.tab";
}

// The nodes expected on one group's consecutive pins, for both ways of wiring. Entry k belongs to
// pin first + k, so both lists must have the same length.
struct GroupPins {
  int group;
  int first;  // index of its first pin
  std::vector<std::uint32_t> usual, crossed;
};
// Group 1 swaps two pairs: pins 213 and 214 trade 551, 552 for 320, 321 with pins 215 and 216. The
// other groups swap two single pins.
const GroupPins kGroups[] = {{1, 213, {551, 552, 320, 321}, {320, 321, 551, 552}},
                             {2, 247, {816, 817}, {817, 816}},
                             {3, 265, {482, 484}, {484, 482}},
                             {4, 268, {835, 397}, {397, 835}}};

// The pin and circuit tables are global, so they are cleared both before and after each test;
// otherwise one test's pins would be counted in the next.
class Chs4Pins : public ::testing::Test {
 protected:
  void SetUp() override { ResetCircuitTables(); }
  void TearDown() override { ResetCircuitTables(); }
  static const TTerminalPin& Pin(int i) { return TerminalPins[static_cast<std::size_t>(i)]; }
};

TEST_F(Chs4Pins, FourHundredEighteenTerminalsAtTheirIndexes) {
  ScopedCwd cwd(DistDir());
  Chs4AddTerminalPins();
  ASSERT_EQ(TerminalPinCount, 418);
  // Indexed directly by page number, with 12 as the highest page that is expected to carry pins.
  int perPage[13] = {};
  int zero = 0, ret = 0;
  for (int i = 1; i <= TerminalPinCount; ++i) {
    ++perPage[Pin(i).Page];
    zero += Pin(i).ElementId == 0;
    ret += Pin(i).ElementId == 999;
  }
  // The six page counts add up to 418, the full total, so together they also show that no pin lies
  // on another page.
  EXPECT_EQ(perPage[3], 114);
  EXPECT_EQ(perPage[12], 76);
  EXPECT_EQ(perPage[4], 31);
  EXPECT_EQ(perPage[11], 16);
  EXPECT_EQ(perPage[5], 37);
  EXPECT_EQ(perPage[8], 144);
  EXPECT_EQ(zero, 27);
  EXPECT_EQ(ret, 17);
  // Samples at the borders of runs, where a missing or extra row would show: pins 1 to 114 fill
  // page 3 and 115 to 190 page 12. The first pins of the four crossing groups are here too.
  struct Place {
    int index, page, x, y, radius;
  } places[] = {{1, 3, 26, 422, 9},    {114, 3, 131, 757, 9}, {115, 12, 559, 422, 9}, {190, 12, 625, 757, 9},
                {213, 4, 691, 53, 9},  {216, 4, 665, 62, 9},  {247, 5, 181, 552, 7},  {248, 5, 253, 549, 7},
                {265, 5, 489, 199, 5}, {268, 5, 381, 201, 5}, {270, 8, 36, 63, 9},    {281, 8, 36, 448, 9},
                {282, 8, 74, 63, 9},   {413, 8, 471, 448, 9}, {414, 4, 402, 32, 7},   {418, 4, 607, 259, 7}};
  for (const Place& p : places) {
    EXPECT_EQ(int{Pin(p.index).Page}, p.page) << "pin " << p.index;
    EXPECT_EQ(int{Pin(p.index).X}, p.x) << "pin " << p.index;
    EXPECT_EQ(int{Pin(p.index).Y}, p.y) << "pin " << p.index;
    EXPECT_EQ(int{Pin(p.index).Radius}, p.radius) << "pin " << p.index;
  }
  const std::uint32_t lastFive[] = {8501, 480, 489, 85038, 8501};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Pin(414 + k).ElementId, lastFive[k]);
}

TEST_F(Chs4Pins, ACrossedDrawCrossesExactlyItsGroup) {
  for (const GroupPins& g : kGroups) {
    ResetCircuitTables();
    TerminalPinDraws draws;
    // A draw of 3 has to cross a group and 0 has to leave it as usual. Just one group gets 3 in
    // each round.
    draws.Draw = [&](int group, int) { return group == g.group ? 3 : 0; };
    std::string error;
    ASSERT_TRUE(LoadTerminalPins(PinPath(), draws, &error)) << error;
    ASSERT_EQ(TerminalPinCount, 418);
    // All four groups are checked in each round, so a draw that also crossed a neighbouring group
    // would fail.
    for (const GroupPins& other : kGroups) {
      const auto& want = other.group == g.group ? other.crossed : other.usual;
      for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_EQ(Pin(other.first + static_cast<int>(k)).ElementId, want[k])
            << "group " << other.group << " pin " << k << " with group " << g.group << " drawn crossed";
    }
  }
}

// Jumpers on the running locomotive: pins of node 0 or of an unregistered node join nothing.
class Chs4Jumpers : public Chs4CircuitBench {};

TEST_F(Chs4Jumpers, UnregisteredOrEmptyTerminalsJoinNothing) {
  std::string error;
  ASSERT_TRUE(LoadTerminalPins(PinPath(), {}, &error)) << error;
  Passes(3, "dark");
  // Pin 6 is a node-0 terminal; pin 9 carries 475 (dead while the main switch control is off);
  // pin 47 carries the unregistered 270; pin 3 the bus 822.
  ASSERT_EQ(TerminalPins[6].ElementId, 0u);
  ASSERT_EQ(TerminalPins[9].ElementId, 475u);
  ASSERT_EQ(TerminalPins[47].ElementId, 270u);
  ASSERT_EQ(TerminalPins[3].ElementId, 822u);
  // Each terminal that should join nothing is tried against the live bus 822 and against the dead
  // 475. Slot 1 is rewritten each round, so only one jumper is in place at a time.
  for (auto [a, b] : {std::pair{6, 3}, std::pair{47, 3}, std::pair{6, 9}, std::pair{47, 9}}) {
    JumperCount = 1;
    Jumpers[1] = {a, b, 1};
    Passes(3, "jumper");
    EXPECT_EQ(E(475).Potential, 0) << "jumper " << a << "-" << b;
    // Slot 0 stands for no element. If it took a potential, unregistered nodes could become joined
    // through it.
    EXPECT_EQ(CircuitElements[0].Potential, 0);
  }
  // A jumper between two registered nodes does join them.
  Jumpers[1] = {3, 9, 1};
  // The counter-check: JumperCount is still 1, and 475 now goes live from 822. The zeros above are
  // therefore due to the terminals, not to jumpers having no effect.
  Passes(2, "jumper 822-475");
  EXPECT_EQ(E(475).Potential, 1);
  JumperCount = 0;
}

}  // namespace
}  // namespace orvtest::chs4
