// The F9 diagnostic lines: fixed positions, the lists capped near 250 characters, and the trouble
// entries running into a second column.
#include "sim/main/diag_lines.h"

#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/keypad_codes.h"
#include "sim/world/event_table.h"
#include "sim/world/scenario.h"
#include "sim/world/vehicles.h"
#include "tests/onscreen/draw_calls.h"

namespace {

// The drawing functions take no arguments and read global simulator state, so the fixture puts the
// globals they depend on into a known state before a test and clears the shared ones afterwards.
// The calls they make are picked up by engine_, which lives as long as the test object.
class Diag : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCabTables();
    FillEventTable();
    ClearFaults();
    ClearScenario();
    ScreenWidth = 800;
    ScreenHeight = 300;
    WagonsAmount = 0;
    TrackSegmentCount = 0;
    CurrentSegment = 0;
    // A non-empty code text makes the join visible: the line puts one space after it, then the
    // numbered events, each followed by a comma and a space.
    EventCodeText = "12";
    FaultCodeText.clear();
  }
  void TearDown() override {
    ResetCabTables();
    ClearFaults();
    ClearScenario();
    EventCodeText.clear();
  }
  orvtest::FakeEngine engine_;
};

// The rows are expected at 5, 50, 65 and 80. The gap after 5 is where the air lines would stand,
// so leaving them out must not pull the later rows up.
TEST_F(Diag, WithoutWagonsTheAirLinesAreMissingAndTheRestKeepTheirPlaces) {
  DrawDiagnosticLines();
  const auto texts = m8test::Texts(engine_);
  std::vector<int> ys;
  for (const auto& t : texts) ys.push_back(t.y);
  EXPECT_EQ(ys, (std::vector<int>{5, 50, 65, 80}));
  EXPECT_EQ(texts[0].x, 5);
  EXPECT_EQ(texts[0].alpha, 227);
  EXPECT_DOUBLE_EQ(texts[0].scale, 0.675);
  // rfind with position 0 can match only at the start of the string, so this is a prefix test; the
  // rest of the line is left open.
  EXPECT_EQ(texts[1].text.rfind("sum elem=", 0), 0u);
  EXPECT_NE(texts[1].text.find(" Engine data Udy=0.00 Udrt=0.00 Udr=0.00 Ud=0.00"), std::string::npos);
  EXPECT_EQ(texts[3].text, "Troubles:12  Loc.troubles: ");
}

// An event is listed when its value is above 0, whether 1 or 2. Both lists start with their own
// code text, here 12 and 55, and then append the numbers.
TEST_F(Diag, ActiveEventsAndAppliedFaults) {
  SetTriggerEventActive(3, 1);
  SetTriggerEventActive(58, 2);
  SetTriggerEventActive(60, -1);  // not above 0
  FaultCodeText = "55";
  ScheduleFault(22112, 0, 0);
  ScheduleFault(3112, 0, 5);  // not applied yet
  EXPECT_EQ(DiagnosticTroublesLine(), "Troubles:12 3, 58,  Loc.troubles:55 22112, ");
}

TEST_F(Diag, TheEventListStopsOnceItReaches250Characters) {
  EventCodeText = std::string(240, '9');
  for (int i = 1; i <= 76; ++i) SetTriggerEventActive(i, 1);
  const std::string line = DiagnosticTroublesLine();
  // "Troubles:" (9) + 240 + " " = 250: nothing more of the events.
  EXPECT_EQ(line, "Troubles:" + EventCodeText + "  Loc.troubles: ");
  // The length is checked before an entry is added, so the line may pass the limit: 9 + 230 + 1 =
  // 240, then 243, 246 and 249 still allow another entry, and "4, " ends it at 252.
  EventCodeText = std::string(230, '9');
  const std::string longer = DiagnosticTroublesLine();
  EXPECT_EQ(longer, "Troubles:" + EventCodeText + " 1, 2, 3, 4,  Loc.troubles: ");
}

TEST_F(Diag, OncomingTrafficLines) {
  // Entries count from 1, so three elements hold two trains and OncomingTrafficCount is 2.
  OncomingTraffic.resize(3);
  OncomingTraffic[1].FirstValue = 6001;
  OncomingTraffic[1].Speed = 12.5f;
  OncomingTraffic[1].Elapsed = 10.0;
  OncomingTraffic[2].FirstValue = 6003;
  OncomingTraffic[2].Speed = 13.5f;
  OncomingTrafficCount = 2;
  TrafficPathIndex = 1;
  PathCoordinate = 2.5;
  SecondTrain.Segment = 44;
  SetTriggerEventActive(43, 2);
  DrawDiagnosticLines();
  const auto texts = m8test::Texts(engine_);
  const auto* path = m8test::FindText(texts, "OnComing traffic=");
  ASSERT_NE(path, nullptr);
  // The 125 is speed times elapsed time of entry 1, 12.5 x 10.0. The own path of 2.5 shows as 2,
  // since halves round to the even number.
  EXPECT_EQ(path->text, "OnComing traffic=2 track=44 traf path=125 my path=2");
  EXPECT_EQ(path->y, 95);
  const auto* first = m8test::FindText(texts, ORV_CP1251("п.6001"));
  const auto* second = m8test::FindText(texts, ORV_CP1251("п.6003"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->text, ORV_CP1251("п.6001 V=12.00"));  // speeds round halves to even
  EXPECT_EQ(second->text, ORV_CP1251("п.6003 V=14.00"));
  EXPECT_EQ(first->y, 110);
  EXPECT_EQ(first->alpha, 227);
  EXPECT_EQ(second->alpha, 128);
  // TearDown does not touch these three, so the test puts them back itself.
  SecondTrain = TTrainConsist{};
  PathCoordinate = 0;
  TrafficPathIndex = 0;
}

TEST_F(Diag, TroubleEntriesContinueInASecondColumn) {
  // Element 0 is a filler; the entries start at 1 and SceneryTroubleCount leaves it out.
  SceneryTroubles.emplace_back();
  for (int i = 1; i <= 14; ++i) {
    TSceneryTrouble t;
    t.Segment = static_cast<std::int16_t>(100 + i);
    t.EventIndex = 20;
    t.EventValue = -1;
    t.Delay = i;
    t.Message = i == 1 ? "AB message" : "A";
    // Entry 2 alone is marked done, and its row is the one expected at the weaker opacity of 128.
    t.Done = i == 2 ? 1 : 0;
    SceneryTroubles.push_back(t);
  }
  SceneryTroubleCount = 14;
  DrawDiagnosticLines();
  std::vector<m8test::TextCall> rows;
  for (const auto& t : m8test::Texts(engine_))
    if (t.text.rfind("tr=", 0) == 0) rows.push_back(t);
  // An ASSERT rather than an EXPECT, because the checks below index up to rows[13].
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0].text, "tr=101" + ORV_CP1251("  № ") + "20 status=-1 delay=1 text=AB");
  EXPECT_EQ(rows[1].text, "tr=102" + ORV_CP1251("  № ") + "20 status=-1 delay=2");
  EXPECT_EQ(rows[1].alpha, 128);
  EXPECT_EQ(rows[0].y, 125);
  // y0 = 110; rows reach 285 at i = 12: from there at x 400, from the top of the list on.
  EXPECT_EQ(rows[10].x, 5);
  // Rows are 15 apart: entry 11 stands at 110 + 15 x 11 = 275. Entry 12 would come to 290, past
  // the limit, so it moves over and restarts at 115; entry 14, two rows on, is at 145.
  EXPECT_EQ(rows[10].y, 275);
  EXPECT_EQ(rows[11].x, 400);
  EXPECT_EQ(rows[11].y, 115);
  EXPECT_EQ(rows[13].y, 145);
}

}  // namespace
