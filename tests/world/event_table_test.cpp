// The instructor event table: 76 rows whose number is the event's identity.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/world/event_table.h"

namespace {

// Checks the instructor event table row by row: number, name, the two key codes and the starting
// Active value. A row's number is its index in TriggerEvents, counted from 1, so a row put in the
// middle would shift every later event and fail the comparison. The tables are globals, so each
// test begins with a reset and a fresh fill and ends with another reset.
class EventTable : public ::testing::Test {
 protected:
  // The reset comes before the fill, so marks left in the globals by whatever ran earlier cannot
  // reach the rows under test.
  void SetUp() override {
    ResetCabTables();
    FillEventTable();
  }
  // One test writes into row 54, so the tables are reset again to leave nothing behind for other
  // suites in the same program.
  void TearDown() override { ResetCabTables(); }
};

struct Row {
  int number;
  const char* name;
  int key1, key2;
};

TEST_F(EventTable, EveryRowByNumberNameAndKeys) {
  // The number is written out in each row so that it can serve as the index below. The pair 0, 0
  // stands for a row without keys.
  const Row expected[] = {
      {1, "strelka", 49, 50},
      {2, "ks_rock", 49, 51},
      {3, "rail_1500", 49, 52},
      {4, "rail_750", 17, 52},
      {5, "V_KS_down", 17, 53},
      {6, "V_KS_up", 17, 54},
      {7, "avto", 49, 55},
      {8, "human", 49, 56},
      {9, "puteec", 17, 56},
      {10, "wagon_1500", 49, 57},
      {11, "wagon_750", 17, 57},
      {12, "yellow_board", 49, 48},
      {13, "nachalo", 49, 189},
      {14, "konec", 49, 187},
      {15, "ponab", 49, 220},
      {16, "no_signal", 50, 51},
      {17, "signal_red", 0, 0},
      {18, "signal_yellow", 0, 0},
      {19, "signal_green", 0, 0},
      {20, "epk", 50, 220},
      {21, "no_code", 0, 0},
      {22, "code_red", 0, 0},
      {23, "code_yellow", 0, 0},
      {24, "code_green", 0, 0},
      {25, "kran_over_reduktor", 51, 52},
      {26, "kran_slow_down_p", 51, 53},
      {27, "kran_quick_down_p", 51, 54},
      {28, "brake_release", 51, 55},
      {29, "ept_down", 51, 56},
      {30, "brake_wags", 51, 57},
      {31, "konc_kran", 51, 48},
      {32, "low_brake_pressure", 51, 189},
      {33, "fog-", 52, 54},
      {34, "fog+", 52, 53},
      {35, "adhesion", 52, 55},
      {36, "tolk_nz", 52, 56},
      {37, "tolk_vp", 52, 57},
      {38, "bok_tolk", 52, 48},
      {39, "reset_traffic", 53, 54},
      {40, "traffic_speed+20", 53, 55},
      {41, "traffic_speed-20", 53, 56},
      {42, "traf_iskrenie", 53, 57},
      {43, "mvps_navstrechu", 53, 48},
      {44, "td_prig_down_up", 53, 189},
      {45, "tp_down", 53, 187},
      {46, "tp_up", 53, 220},
      {47, "petarda", 54, 55},
      {48, "signalist_yel_fl", 54, 56},
      {49, "signalist_red_fl", 54, 57},
      {50, "signalist_stop", 54, 48},
      {51, "signal_white", 0, 0},
      {52, "polzun", 54, 187},
      {53, "privod_skor", 54, 220},
      {54, "ugol_ogr", 55, 56},
      {55, "ugol", 55, 57},
      {56, "ugol_sosed", 55, 48},
      {57, "enter_signal", 55, 189},
      {58, "exit_signal", 55, 187},
      {59, "abnormal_signal", 55, 220},
      {60, "poezd_iskren", 56, 57},
      {61, "rain -", 56, 48},
      {62, "rain +", 56, 189},
      {63, "tp1 propyl", 56, 187},
      {64, "tp2 propyl", 56, 220},
      {65, "perekos opor", 57, 48},
      {66, "priglasitelniy", 57, 189},
      {67, "znak_svistok", 57, 187},
      {68, "runaway_wagons", 57, 220},
      {69, "udalenie", 48, 189},
      {70, "probka_TM", 48, 187},
      {71, "zagraditelniy", 48, 220},
      {72, "norm svetofor", 0, 0},
      {73, "norm alsn", 0, 0},
      {74, "kran_over_zolotnik", 0, 0},
      {75, "KS_null", 0, 0},
      {76, "rout signal", 0, 0},
  };
  // Both counts are asserted, not just expected: the loop uses the row numbers as indexes up to
  // 76, which makes sense only if the table has that many rows.
  ASSERT_EQ(TriggerEventCount, 76);
  ASSERT_EQ(std::size(expected), 76u);
  for (const Row& r : expected) {
    // Adds the row number to every failure below, which otherwise would show only the differing
    // values.
    SCOPED_TRACE(r.number);
    const TTriggerEvent& e = TriggerEvents[static_cast<std::size_t>(r.number)];
    EXPECT_EQ(e.Name, r.name);
    EXPECT_EQ(e.Key1, r.key1);
    EXPECT_EQ(e.Key2, r.key2);
    EXPECT_EQ(e.Active, 0);
  }
}

TEST_F(EventTable, RowsWithoutKeysAreExactlyTheSignalAndCodeOverridesAndTheLastFive) {
  std::set<int> unbound;
  for (int i = 1; i <= TriggerEventCount; ++i) {
    const TTriggerEvent& e = TriggerEvents[static_cast<std::size_t>(i)];
    // One zero key is enough to enter this branch, and then both must be zero. A half-bound row
    // such as 49, 0 therefore fails here and again in the set comparison.
    if (e.Key1 == 0 || e.Key2 == 0) {
      EXPECT_EQ(e.Key1, 0) << i;
      EXPECT_EQ(e.Key2, 0) << i;
      unbound.insert(i);
    }
  }
  // Comparing whole sets catches both a row that lost its keys and one of these 13 that gained
  // some.
  EXPECT_EQ(unbound, (std::set<int>{17, 18, 19, 21, 22, 23, 24, 51, 72, 73, 74, 75, 76}));
}

TEST_F(EventTable, NamesAreUniqueAndFitTheirField) {
  std::set<std::string> names;
  for (int i = 1; i <= TriggerEventCount; ++i) {
    const std::string& n = TriggerEvents[static_cast<std::size_t>(i)].Name;
    EXPECT_LE(n.size(), TriggerEventNameMaxLength) << i;
    // The set drops duplicates, so its size reaches 76 only if no two names are equal.
    names.insert(n);
  }
  EXPECT_EQ(names.size(), 76u);
}

TEST_F(EventTable, ActiveKeepsTheVoiceMessageMarkAsMinusOne) {
  // The voice message marks row 54 with 65535 in the 16-bit word; as a signed value it is not
  // "above 0", so the list of active troubles does not show it.
  TriggerEvents[54].Active = static_cast<std::int16_t>(65535);
  // The field holds -1, and the cast back to unsigned gives 65535 again. Without that cast the
  // comparison would be -1 against 65535 and fail.
  EXPECT_EQ(static_cast<std::uint16_t>(TriggerEvents[54].Active), 65535);
  EXPECT_LT(TriggerEvents[54].Active, 1);
}

}  // namespace
