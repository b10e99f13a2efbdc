// The ChS4 KVR's circuit description through the real loader and propagation: its counts and
// telling rows, the train-heating circuit and its protection, the fan relay's random link, the
// terminal pins and the fault candidates. The ChS4's contract (chs4_circuit_test.cpp) runs on the
// same description in this binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/random.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "tests/locos/chs4/chs4_circuit_bench.h"
#include "tests/support/e2e.h"
#include "tests/support/screenshot.h"
#include "tests/support/sheet_ink.h"
#include "tests/support/tempdir.h"

namespace orvtest::chs4kvr {
namespace {

using orvtest::chs4::Chs4CircuitBench;
using orvtest::chs4::ControlPosition;

class Chs4kvrCircuit : public Chs4CircuitBench {
 public:
  void ToHighVoltage() {
    Passes(3, "dark");
    ControlPosition(368) = 1;
    Passes(2, "368 at 1");
    ControlPosition(368) = 2;
    Passes(4, "368 at 2");
    ControlPosition(368) = 1;
    Passes(2, "368 back at 1");
    ControlPosition(402) = 1;
    Passes(8, "pantograph 2");
  }
};

TEST_F(Chs4kvrCircuit, LoadsWithTheCountsAndRowsOfTheDescription) {
  EXPECT_EQ(CircuitElementCount, 705);  // 703 and the supply and return nodes before them
  EXPECT_EQ(SchemeLineCount, 2087);
  EXPECT_EQ(CircuitLinkCount, 183);
  EXPECT_EQ(SchemeLabelCount, 318);
  EXPECT_EQ(CircuitBlockCount, 1);
  EXPECT_EQ(CircuitBlocks[1].FirstIndex, 2);
  EXPECT_EQ(CircuitBlocks[1].LastIndex, 691);
  EXPECT_EQ(ElementIndexOf(150), 691);
  // The end lamps follow the block, in their order.
  const std::uint32_t endLamps[] = {6020, 657,   60934, 653,  6150,   60912, 654,
                                    6160, 61034, 655,   6170, 610112, 6560,  6180};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(ElementIndexOf(endLamps[k]), 692 + k) << endLamps[k];
  // The first declarations.
  const std::uint32_t first[] = {1, 3102, 3109, 3112, 3113, 2,    3212, 3213, 3,
                                 6, 4,    15,   153,  700,  1521, 1522, 154,  20112};
  for (int k = 0; k < 18; ++k) EXPECT_EQ(ElementIndexOf(first[k]), 3 + k) << first[k];
  // The two wires of node 100 come first, at their places on the power sheet.
  EXPECT_EQ(SchemeLines[1].OwnerId, 100u);
  EXPECT_EQ(SchemeLines[1].X1, 590);
  EXPECT_EQ(SchemeLines[1].X2, 611);
  EXPECT_EQ(SchemeLines[2].Y1, 5);
  EXPECT_EQ(SchemeLines[2].X2, 774);

  EXPECT_EQ(E(153).ParentId, 15);
  EXPECT_EQ(E(153).Load, 1);
  EXPECT_EQ(E(153).Contact, 0);
  EXPECT_EQ(E(153).ControlId, 7001u);
  EXPECT_EQ(E(700).ParentId, 153);
  EXPECT_EQ(E(7010).ParentId, -700);
  EXPECT_EQ(E(3710).ParentId, 568);
  EXPECT_EQ(E(22112).ParentId, 219);
  EXPECT_EQ(E(38012).ClickGain, 1);
  EXPECT_EQ(E(3112).Contact, 0);
  // Never declared: the parents of 442 and 444, and the fan relay's link no draw chooses.
  for (std::uint32_t id : {33034, 330910, 661}) EXPECT_EQ(ElementIndexOf(id), 0) << id;
  for (std::uint32_t id : {8, 145, 146, 7010}) EXPECT_LT(E(id).ParentId, 0) << id;
}

TEST_F(Chs4kvrCircuit, HeatingCableFeedsTheTrainHeating) {
  ToHighVoltage();
  EXPECT_EQ(E(153).Potential, 1);
  EXPECT_EQ(E(153).Flow, 1);
  EXPECT_EQ(E(700).Potential, 1);
  EXPECT_EQ(E(700).Flow, 0) << "no current through the heating circuit but the train's";
  EXPECT_EQ(E(7010).Contact, 0);
  Passes(2, "heating contactor");
  EXPECT_EQ(E(84412).Contact, 1);
  EXPECT_EQ(E(4311).Flow, 1) << "the rotary switch's needle shows the train heating";
  EXPECT_EQ(E(15).Flow, 0) << "the transformer stays off every return path";

  ControlPosition(7001) = 0;
  Passes(3, "cable off");
  EXPECT_EQ(E(153).Potential, 0);
  EXPECT_EQ(E(700).Potential, 0);
  EXPECT_EQ(E(4311).Flow, 0);
  EXPECT_EQ(E(6).Contact, 1) << "the main switch stays closed";
}

TEST_F(Chs4kvrCircuit, ShortedHeatingCircuitTripsThroughItsCurrentTransformer) {
  ToHighVoltage();
  ASSERT_EQ(E(6).Contact, 1);
  checkInvariants = false;  // the fault puts current on the heating circuit
  ScheduleFault(700, 2, 0);
  bool transformer = false, blinker = false;
  int passes = 0;
  while (E(6).Contact == 1 && passes < 20) {
    Passes(1, "kind 2 on 700");
    transformer = transformer || E(7010).Contact == 1;
    blinker = blinker || E(701212).Contact == 1;
    ++passes;
  }
  EXPECT_LE(passes, 6);
  EXPECT_TRUE(transformer) << "7010 closes while 700 carries the short";
  EXPECT_TRUE(blinker) << "the blinker relay's contact feeds block 850";
  EXPECT_EQ(E(85234).Contact, 1);
  ClearFaults();
}

TEST_F(Chs4kvrCircuit, FanRelayHoldsOnTheBreakerOfItsRandomLink) {
  // 660 and 664 lie behind breaker 6000, which the bench switches on; 822 is the protection bus.
  Passes(3, "dark");
  for (std::uint32_t id : {822, 660, 664}) EXPECT_EQ(E(id).Potential, 1) << id;
  for (std::uint32_t id : {660, 664}) EXPECT_EQ(E(id).ParentId, 6000) << id;
}

// Element rows whose fields the terminal pins depend on: every node of a pin is an element of the
// description but the 33 the pins name without one.
void BuildScheme() {
  ResetCircuitTables();
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4kvrBuildScheme();
}

TEST(Chs4kvrPins, TwoHundredSixtyThreeTerminalsOnTheirNodes) {
  ScopedCwd cwd(DistDir());
  BuildScheme();
  const std::set<std::uint32_t> unregistered = {0,   322, 386, 398, 400, 401, 402, 424, 426, 427, 429,
                                                434, 526, 527, 528, 555, 563, 565, 574, 584, 585, 586,
                                                587, 588, 784, 786, 807, 808, 813, 824, 863, 864, 880};
  for (std::uint32_t id : unregistered) {
    if (id != 0) {
      EXPECT_EQ(ElementIndexOf(id), 0) << id << " must be no element";
    }
  }
  // Every draw: none crossed, all crossed, every terminal dead.
  struct Case {
    const char* what;
    int group, dead;
  } cases[] = {{"usual", 0, 1}, {"crossed", 3, 1}, {"dead", 0, 0}};
  std::vector<TTerminalPin> first;
  for (const Case& c : cases) {
    BuildScheme();
    TerminalPinDraws draws;
    draws.Draw = [&](int group, int) { return group == 0 ? c.dead : c.group; };
    std::string error;
    ASSERT_TRUE(LoadTerminalPins("data\\chs4kvr\\chs4kvr_pins.tab", draws, &error)) << error;
    ASSERT_EQ(TerminalPinCount, 263) << c.what;
    int perPage[13] = {};
    for (int i = 1; i <= TerminalPinCount; ++i) {
      const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
      ++perPage[p.Page];
      if (p.ElementId != 999 && !unregistered.contains(p.ElementId)) {
        EXPECT_GT(ElementIndexOf(p.ElementId), 0) << c.what << ": pin " << i << " on " << p.ElementId;
      }
      if (first.size() < 263) {
        first.push_back(p);
      } else {
        const TTerminalPin& q = first[static_cast<std::size_t>(i - 1)];
        EXPECT_TRUE(p.X == q.X && p.Y == q.Y && p.Page == q.Page && p.Radius == q.Radius)
            << c.what << ": pin " << i << " moved";
      }
    }
    EXPECT_EQ(perPage[4], 80);
    EXPECT_EQ(perPage[5], 39);
    EXPECT_EQ(perPage[8], 144);
    auto node = [](int i) { return TerminalPins[static_cast<std::size_t>(i)].ElementId; };
    // Group 1 (pins 9 to 14) and group 2 (pins 33 to 38).
    const bool crossed = c.group == 3;
    EXPECT_EQ(node(9), crossed ? 320u : 551u) << c.what;
    EXPECT_EQ(node(12), crossed ? 551u : 321u) << c.what;
    EXPECT_EQ(node(13), 809u);
    EXPECT_EQ(node(14), 809u);
    EXPECT_EQ(node(33), crossed ? 817u : 816u) << c.what;
    // The strip's first terminal (500) and its last star (547) die with a draw of 0.
    EXPECT_EQ(node(54), c.dead == 0 ? 0u : 500u) << c.what;
    EXPECT_EQ(node(105), c.dead == 0 ? 0u : 547u) << c.what;
    EXPECT_EQ(node(263), 85046u);
    EXPECT_EQ(TerminalPins[263].X, 439);
    EXPECT_EQ(TerminalPins[263].Radius, 6);
  }
  ResetCircuitTables();
}

class Chs4kvrJumpers : public Chs4CircuitBench {};

TEST_F(Chs4kvrJumpers, DeadAndUnregisteredTerminalsJoinNothing) {
  TerminalPinDraws dead;
  dead.Draw = [](int group, int) { return group == 0 ? 0 : 1; };  // every starred terminal dead
  std::string error;
  ASSERT_TRUE(LoadTerminalPins(DistDir().string() + "/data/chs4kvr/chs4kvr_pins.tab", dead, &error)) << error;
  Passes(3, "dark");
  // Pin 54: the strip's dead 500; pin 25: the unregistered 526; pin 23: 500 in case PR3.
  ASSERT_EQ(TerminalPins[54].ElementId, 0u);
  ASSERT_EQ(TerminalPins[25].ElementId, 526u);
  ASSERT_EQ(TerminalPins[23].ElementId, 500u);
  ASSERT_EQ(E(500).Potential, 1);
  const int before = E(3800).Flow;
  for (auto [a, b] : {std::pair{54, 23}, std::pair{25, 23}}) {
    JumperCount = 1;
    Jumpers[1] = {a, b, 1};
    Passes(3, "jumper");
    EXPECT_EQ(CircuitElements[0].Potential, 0) << "jumper " << a << "-" << b;
    EXPECT_EQ(E(3800).Flow, before) << "jumper " << a << "-" << b;
  }
  JumperCount = 0;
}

// Both generated sheets under the KVR's names, each primitive on the printed ink.
TEST(Chs4kvrSheets, EveryPrimitiveLiesOnThePrint) {
  ScopedCwd cwd(DistDir());
  BuildScheme();
  ASSERT_EQ(SchemeLineCount, 2087);
  orvtest::BmpPicture sheets[3];
  ASSERT_TRUE(sheets[1].Load("data/chs4kvr/chs4_silov.bmp"));
  ASSERT_TRUE(sheets[2].Load(std::filesystem::u8path(u8"data/chs4kvr/chs4_52Е4.bmp")));
  int checked = 0;
  for (int k = 1; k <= SchemeLineCount; ++k) {
    const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(k)];
    ASSERT_TRUE(l.Sheet == 1 || l.Sheet == 2) << "primitive " << k;
    const std::string off = orvtest::PrimitiveOffPrint(l, sheets[l.Sheet], checked);
    ASSERT_TRUE(off.empty()) << "primitive " << k << ": " << off;
  }
  EXPECT_GT(checked, 10000);
  ResetCircuitTables();
}

TEST(Chs4kvrScheme, FanRelayLinkAndDelayFollowTheDraws) {
  int counts[3] = {};  // 822, 660, 664
  SetRandomSeed(7);
  for (int k = 0; k < 3000; ++k) {
    const std::uint32_t id = Chs4kvrDrawFanRelayLink();
    ASSERT_TRUE(id == 822 || id == 660 || id == 664) << id;
    ++counts[id == 822 ? 0 : id == 660 ? 1 : 2];
  }
  EXPECT_NEAR(counts[0] / 3000.0, 14.0 / 15.0, 0.03);
  EXPECT_NEAR(counts[1] / 3000.0, 2.0 / 45.0, 0.02);
  EXPECT_NEAR(counts[2] / 3000.0, 1.0 / 45.0, 0.015);
}

TEST(Chs4kvrScheme, FaultCandidatesAreTheChs4sWithTheHeatingCircuit) {
  ResetCircuitTables();
  Chs4kvrAddFaultCandidates();
  ASSERT_EQ(FaultCandidateCount, 104);
  EXPECT_EQ(FaultCandidates[100].ElementId, 9116u);
  EXPECT_EQ(FaultCandidates[101].ElementId, 700u);
  EXPECT_EQ(FaultCandidates[101].Kind, 2);
  EXPECT_EQ(FaultCandidates[102].ElementId, 484u);
  EXPECT_EQ(FaultCandidates[104].ElementId, 22u);
  EXPECT_EQ(FaultCandidates[1].ElementId, 550u);
  ResetCircuitTables();
}

}  // namespace
}  // namespace orvtest::chs4kvr
