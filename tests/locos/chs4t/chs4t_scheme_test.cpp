// The ChS4T's circuit description: the generator's checks over its sources, and the tables the
// builder registers for each locomotive number (counts, blocks, the variant on wire 552, relay
// timers, every control contact's positions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/core/circuits.h"
#include "sim/core/settings.h"
#include "sim/locos/chs4t/chs4t.h"
#include "tests/locos/shared/generator_report.h"
#include "tests/support/tempdir.h"

namespace chs4ttest {
namespace {

// With ORV_DIST unset the result is a relative path, so what it names depends on the working
// directory at the time it is used; SetUp resolves it from the directory the test was started in.
std::filesystem::path DistFolder() {
  const char* dist = std::getenv("ORV_DIST");
  return dist ? std::filesystem::path(dist) : std::filesystem::path("../dist");
}

// The Read assertion comes first because a report that could not be read might also have an empty
// error list, and would then pass.
TEST(Chs4tSources, PassEveryCheckOfTheGenerator) {
  const orvtest::GeneratorReport r = orvtest::ReadGeneratorReport("chs4t");
  ASSERT_TRUE(r.Read) << r.Path;
  EXPECT_TRUE(r.Errors.empty()) << r.Text;
}

// Builds the circuit tables from a locomotive number alone, without the unit's load, so the tests
// see the elements as the builder declares them. The tables and the settings are globals: Build
// clears them before filling, which lets one test build several numbers in a row, and TearDown
// clears them for whatever runs next.
class Chs4tScheme : public ::testing::Test {
 protected:
  void SetUp() override { cwd_ = std::make_unique<orvtest::ScopedCwd>(DistFolder()); }
  void TearDown() override {
    ResetCircuitTables();
    SettingsItems = {TSettingsItem{}};
    SettingsItemCount = 0;
  }
  // As the init callback does: the supply and the return node, then the builder; nullptr leaves
  // the setting out.
  static void Build(const char* locNum) {
    ResetCircuitTables();
    SettingsItems = {TSettingsItem{}};
    if (locNum) SettingsItems.push_back(TSettingsItem{"LocNum", locNum, StrToIntVal(locNum), 0.0});
    // Slot 0 is a placeholder and real settings start at 1, so the count is one less than the
    // size: with LocNum the size is 2 and the count 1, without it 1 and 0.
    SettingsItemCount = static_cast<std::uint16_t>(SettingsItems.size() - 1);
    // These two must be registered before the builder runs: they take indexes 1 and 2, so the
    // builder's first element, id 1, lands at index 3, as the tests expect.
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Chs4tBuildScheme();
  }
  // Index 0 means the id was not found, since real elements are numbered from 1.
  static bool Declared(std::uint32_t id) { return ElementIndexOf(id) != 0; }
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
};

TEST_F(Chs4tScheme, LocomotiveNumberChoosesTheBranchOnWire552) {
  // The branch changes between 395 and 396. A missing setting, text that is no number and a
  // negative number all take the low branch; 1000 takes the high one, which a comparison as text
  // would get wrong, as "1000" sorts before "396".
  struct Row {
    const char* locNum;
    bool high;
  } rows[] = {{nullptr, false}, {"", false},   {"0", false},  {"abc", false}, {"395", false},
              {"-5", false},    {"396", true}, {"478", true}, {"1000", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.locNum ? r.locNum : "(no setting)");
    Build(r.locNum);
    // The high branch declares two elements, 26612 and 26734, where the low one declares only
    // 25312. That is one more in total, so the count goes from 1082 to 1083 and the elements
    // checked below move up by one index, while the number of links stays the same.
    const int shift = r.high ? 1 : 0;
    EXPECT_EQ(CircuitElementCount, 1082 + shift);
    EXPECT_EQ(CircuitLinkCount, 362);
    EXPECT_EQ(Declared(25312), !r.high);
    EXPECT_EQ(Declared(26612), r.high);
    EXPECT_EQ(Declared(26734), r.high);
    ASSERT_TRUE(Declared(384256));
    // The contact after the branch hangs on the last element of whichever branch was built, so its
    // parent shows that the chosen branch is really connected.
    EXPECT_EQ(ElementById(384256).ParentId, r.high ? 26734 : 25312);
    EXPECT_EQ(ElementIndexOf(1), 3);
    EXPECT_EQ(ElementIndexOf(5650), 281 + shift);
    EXPECT_EQ(ElementIndexOf(3781), 513 + shift);
    EXPECT_EQ(ElementIndexOf(8740), 982 + shift);
    ASSERT_EQ(CircuitBlockCount, 3);
    // Block limits are table indexes, not ids, so they shift with the branch. Block 1 runs from
    // element 5650 to 8740, and blocks 2 and 3 both run from 5650 to 3781: 281 to 513 on the low
    // branch, 282 to 514 on the high one.
    EXPECT_EQ(CircuitBlocks[1].FirstIndex, 281 + shift);
    EXPECT_EQ(CircuitBlocks[1].LastIndex, 982 + shift);
    for (int b : {2, 3}) {
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(b)].FirstIndex, 281 + shift);
      EXPECT_EQ(CircuitBlocks[static_cast<std::size_t>(b)].LastIndex, 513 + shift);
    }
    // The drawing: the same primitives in both runs, node 100's two wires first, the late blade
    // of 851312 owned by it.
    ASSERT_EQ(SchemeLineCount, 3524);
    // Sheets run from 1 to 3, leaving entry 0 unused, and kinds from 0 to 6. The range checks in
    // the loop are assertions because both values index these arrays. The sheet totals and the
    // kind totals each add up to 3524.
    int perSheet[4] = {}, perKind[7] = {};
    bool lateBlade = false;
    for (int i = 1; i <= SchemeLineCount; ++i) {
      const TSchemeLine& l = SchemeLines[static_cast<std::size_t>(i)];
      ASSERT_GE(l.Sheet, 1);
      ASSERT_LE(l.Sheet, 3);
      ASSERT_LE(l.Kind, 6);
      ++perSheet[l.Sheet];
      ++perKind[l.Kind];
      // The blade is recognised by its sheet, kind and end points rather than by its index; the
      // flag makes the test fail if no such line exists, since the owner check would then never
      // run.
      if (l.Sheet == 2 && l.Kind == 1 && l.X1 == 1241 && l.Y1 == 1247 && l.X2 == 1258 && l.Y2 == 1247) {
        lateBlade = true;
        EXPECT_EQ(l.OwnerId, 851312u);
      }
    }
    EXPECT_EQ(SchemeLines[1].OwnerId, 100u);
    EXPECT_EQ(SchemeLines[2].OwnerId, 100u);
    EXPECT_TRUE(lateBlade);
    EXPECT_EQ(perSheet[1], 1166);
    EXPECT_EQ(perSheet[2], 2018);
    EXPECT_EQ(perSheet[3], 340);
    const int kinds[7] = {52, 560, 2609, 116, 84, 79, 24};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(perKind[k], kinds[k]) << "kind " << k;
  }
}

TEST_F(Chs4tScheme, ElementsOfTheBuildAsTheLoadFindsThem) {
  Build("001");
  EXPECT_EQ(ElementById(6).Contact, 1) << "the main switch is declared closed; the load opens it";
  // Links to the return node are stored one-way.
  int returns = 0;
  for (int i = 1; i <= CircuitLinkCount; ++i) {
    const TCircuitLink& l = CircuitLinks[static_cast<std::size_t>(i)];
    if (l.IdB == 999) {
      ++returns;
      EXPECT_EQ(l.Flag, 1) << l.IdA;
    }
  }
  EXPECT_EQ(returns, 165);
  EXPECT_EQ(ElementTimers[3710].Limit, 50);
  EXPECT_EQ(ElementTimers[3710].LinkedId, 552u);
  EXPECT_EQ(ElementTimers[3280].Limit, 10);
  EXPECT_EQ(ElementTimers[3280].LinkedId, 357u);
  EXPECT_EQ(ElementTimers[3561].Limit, 5);
  EXPECT_EQ(ElementTimers[3561].LinkedId, 0u);
  // The followers and what the logic writes but the scheme does not declare.
  EXPECT_EQ(ElementById(1517).ParentId, -15);
  EXPECT_EQ(ElementById(1518).ParentId, -15);
  EXPECT_EQ(ElementById(15215).ParentId, -20);
  EXPECT_EQ(ElementById(15226).ParentId, -22);
  // An id that gained a declaration in the scheme would fail here, so this list has to change
  // together with the circuit sources.
  for (std::uint32_t id : {153u, 2410u, 2420u, 2460u, 2470u, 340134u, 7100u, 6970u, 563180u, 567180u})
    EXPECT_FALSE(Declared(id)) << id;
}

// Every control contact of the scheme with the positions at which it is closed; no other
// element has a position flag.
TEST_F(Chs4tScheme, ControlContactsCloseAtTheirPositions) {
  // Maps a contact's id to its control and the positions at which it is closed; at positions not
  // listed it must be open. For example, 3402178 belongs to control 34021 and closes at -2, -1 and
  // 0 only. The control is spelled out because the id alone does not show where its number ends:
  // 35 has no tail at all, while 3681112 is 368 with four more digits.
  std::map<std::uint32_t, std::pair<std::uint32_t, std::set<int>>> want = {
      {3112, {31, {1}}},
      {3113, {31, {0}}},
      {3134, {31, {1}}},
      {3212, {32, {1}}},
      {3213, {32, {0}}},
      {3234, {32, {1}}},
      {35, {35, {1}}},
      {36, {36, {1}}},
      {20112, {201, {1}}},
      {20145, {201, {1}}},
      {20178, {201, {1}}},
      {2011011, {201, {1}}},
      {2711, {271, {0}}},
      {31812, {318, {1}}},
      {32456, {324, {2}}},
      {32478, {324, {2}}},
      {32412, {324, {1, 2}}},
      {33078, {330, {0}}},
      {33012, {330, {0}}},
      {33056, {330, {1}}},
      {3301112, {330, {1}}},
      {33112, {331, {1, 2}}},
      {33156, {331, {2, 3}}},
      {34456, {344, {0}}},
      {34434, {344, {1}}},
      {34412, {344, {0}}},
      {34612, {346, {0}}},
      {34634, {346, {1}}},
      {36612, {366, {0}}},
      {3681112, {368, {2}}},
      {368910, {368, {1, 2}}},
      {3681314, {368, {1}}},
      {3681516, {368, {1}}},
      {36812, {368, {1, 2}}},
      {36834, {368, {1, 2}}},
      {36856, {368, {1, 2}}},
      {36878, {368, {1, 2}}},
      {39634, {396, {1}}},
      {40234, {402, {1}}},
      {41412, {414, {2}}},
      {41434, {414, {1, 2}}},
      {41856, {418, {0}}},
      {41812, {418, {3}}},
      {41834, {418, {2}}},
      {42056, {420, {0}}},
      {42012, {420, {3}}},
      {42034, {420, {2}}},
      {42612, {426, {1, 2}}},
      {42634, {426, {2}}},
      {45656, {456, {0}}},
      {45612, {456, {3}}},
      {45634, {456, {2}}},
      {45812, {458, {1}}},
      {53612, {536, {1}}},
      {53812, {538, {1}}},
      {60612, {606, {1}}},
      {60634, {606, {0, 2}}},
      {60812, {608, {1}}},
      {60834, {608, {2}}},
      {60934, {609, {2}}},
      {60912, {609, {0}}},
      {61034, {610, {2}}},
      {610112, {610, {0}}},
      {61156, {611, {0, 4}}},
      {61121, {611, {3}}},
      {611910, {611, {0, 1}}},
      {63512, {635, {1}}},
      {63534, {635, {0, 2}}},
      {80734, {807, {2}}},
      {80736, {807, {0}}},
      {83212, {832, {0}}},
      {85000, {850, {0}}},
      {15034, {1503, {0}}},
      {15056, {1505, {1}}},
      {15078, {1505, {0}}},
      {340112, {3401, {0}}},
      {340123, {3401, {2}}},
      {819112, {8191, {1}}},
      {819134, {8191, {2}}},
      {819212, {8192, {1}}},
      {3402112, {34021, {-2, 0, 2, 5, 6, 7, 8, 9}}},
      {3402134, {34021, {0, 1, 2, 5, 6, 7, 8, 9}}},
      {3402156, {34021, {1, 2}}},
      {3402178, {34021, {-2, -1, 0}}},
      {3402191, {34021, {-2, -1}}},
      {3402219, {34021, {5, 8}}},
      {3402223, {34021, {6, 9}}},
      {3402221, {34021, {7, 8, 9}}},
      // the lamp panel and the controller interlock
      {56056, {560, {1, 2, 3, 4, 5, 6, 7}}},
      {56013, {560, {1}}},
      {56017, {560, {2}}},
      {56021, {560, {3}}},
      {56011, {560, {4}}},
      {56015, {560, {5}}},
      {56019, {560, {6}}},
      {56023, {560, {7}}},
      {560910, {560, {0}}},
      {56012, {560, {0}}},
      {56412, {564, {0}}},
      {56434, {564, {0}}}};
  const int suffix[17] = {43, 56, 78, 91, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35};
  // Joins the two numbers as decimal digits, so control 5611 with tail 43 gives contact 561143.
  auto id = [](std::uint32_t control, int tail) { return std::stoul(std::to_string(control) + std::to_string(tail)); };
  // The three controls share one list of tails but use different lengths of it: 5611 takes all 17,
  // 5612 the first 15 and 5613 the first 10.
  for (int r = 0; r < 17; ++r) want[id(5611, suffix[r])] = {5611, {1}};
  for (int r = 0; r < 15; ++r) want[id(5612, suffix[r])] = {5612, {1}};
  for (int r = 0; r < 10; ++r) want[id(5613, suffix[r])] = {5613, {1}};
  for (std::uint32_t c : {5611u, 5612u, 5613u}) {
    want[id(c, 39)] = {c, {1}};
    want[id(c, 41)] = {c, {1}};
  }
  for (std::uint32_t c : {5614u, 5615u, 5616u, 5617u}) want[id(c, 39)] = {c, {1}};
  // Tail 12 is the opposite contact of these seven controls, closed at 0 while their other
  // contacts close at 1. For the controls from 5661 on, below, tail 12 closes at 1 instead.
  for (std::uint32_t c = 5611; c <= 5617; ++c) want[id(c, 12)] = {c, {0}};
  for (std::uint32_t c : {5661u, 5662u, 5663u, 5664u, 5665u, 5666u, 5667u, 5668u, 5669u, 56610u, 56611u, 56612u, 56613u,
                          56614u, 56615u, 56616u, 56617u}) {
    want[id(c, 12)] = {c, {1}};
    want[id(c, 34)] = {c, {1}};
  }
  // The table gives 100 entries and the loops 93. Two joined ids that came out equal would
  // overwrite each other in the map, and this count would reveal it.
  ASSERT_EQ(want.size(), 193u);
  Build("001");
  std::set<std::uint32_t> controls;
  // Starts after the supply and return nodes that Build registered itself.
  for (int i = 3; i <= CircuitElementCount; ++i) {
    TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    const auto it = want.find(e.Id);
    if (it == want.end()) {
      // A contact the table does not know shows up here, as it would carry a control id or a
      // position flag.
      EXPECT_EQ(e.ControlId, 0u) << e.Id;
      for (int p = MinControlPosition; p <= MaxControlPosition; ++p) EXPECT_EQ(*e.PositionFlag(p), 0) << e.Id;
      continue;
    }
    EXPECT_EQ(e.ControlId, it->second.first) << e.Id;
    controls.insert(e.ControlId);
    for (int p = MinControlPosition; p <= MaxControlPosition; ++p)
      EXPECT_EQ(*e.PositionFlag(p), it->second.second.count(p) ? 1 : 0) << e.Id << " at " << p;
    // Removing each match leaves only the missing contacts at the end. It also catches a contact
    // declared twice, because the second one is no longer found and fails the check for elements
    // without a control.
    want.erase(it);
  }
  // The message is evaluated only when the expectation fails, that is when the map still has an
  // entry, so reading its first element is valid.
  EXPECT_TRUE(want.empty()) << want.size() << " control contacts missing, the first " << want.begin()->first;
  EXPECT_EQ(controls.size(), 65u);
}

}  // namespace
}  // namespace chs4ttest
