// The on-screen texts: briefing and timetable with delays, the message, the score, the pause
// menu's option states, the loading progress and the network lines.
#include "sim/main/onscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/net_client.h"
#include "sim/core/resources.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "sim/world/scenario.h"
#include "sim/world/world_drawing.h"
#include "tests/onscreen/draw_calls.h"

namespace {

// Times are kept as fractions of a day, so 9:00 is 0.375 and adding 1.0 means the next day.
double At(int h, int m) {
  return (h * 3600.0 + m * 60.0) / 86400.0;
}

// Resets the globals shared by the panels, so that stations, briefing and message state do not
// carry over from one test to the next. A test that changes anything beyond this set restores it
// at its own end.
class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenWidth = 800;
    ScreenHeight = 600;
    InfoOverlay = 1;
    HudCompact = 0;
    BriefingMode = 0;
    StationColumnX = 0;
    ClearScenario();
    Stations.clear();
    StationCount = 0;
    NextStationIndex = 0;
    Route = 1;
    TrackSegmentCount = 3;
    // Four elements for three segments, as segments count from 1. Segment 2 lies at 12345, which
    // the timetable shows as kilometre 13.
    TrackSegments[1].assign(4, TTrackSegment{});
    TrackSegments[1][2].Coordinate = 12345;
    // Every text measures 40 wide, whatever it says. The column and right-aligned positions
    // expected in these tests are built on that number.
    engine_.SetResult("GetTextWidth", int32_t{40});
  }
  void TearDown() override {
    ClearScenario();
    Stations.clear();
    StationCount = 0;
    TrackSegments[1].clear();
    TrackSegmentCount = 0;
    MessageTimer = 0;
    ScoreAlpha = 0;
    ScoreMessage.Clear();
    Score = 0;
    WorldLoadPercent = 0;
    MissingFileCount = 0;
    BriefingMode = 0;
  }
  // Times come in the order planned arrival, actual arrival, planned departure, actual departure;
  // 0 stands for a time that does not exist. The first call adds a filler at index 0, so real
  // stations start at 1 and StationCount is one less than the vector's size.
  void AddStation(const std::string& name, std::int32_t position, double arr, double actArr, double dep,
                  double actDep) {
    if (Stations.empty()) Stations.emplace_back();
    TStation s;
    s.Name = name;
    s.Position = position;
    s.ArrivalTime = arr;
    s.ActualArrival = actArr;
    s.DepartureTime = dep;
    s.ActualDeparture = actDep;
    Stations.push_back(s);
    StationCount = static_cast<std::int32_t>(Stations.size()) - 1;
  }
  orvtest::FakeEngine engine_;
};

// A delay is written as hours and minutes, not as a decimal: 7 minutes late is +0.07, and 23:50 to
// 1:20 of the next day is 90 minutes, so +1.30. Colours have red in the lowest byte, which makes
// 0xff red.
TEST_F(OnScreen, DelaysLateEarlyAndOnTime) {
  struct Case {
    double dep, act;
    std::string text;
    unsigned colour;
  } cases[] = {
      {At(9, 5), At(9, 12), "+0.07", 0xff},         // late: red
      {At(9, 5), At(9, 1), "-0.04", 0xeeff},        // early: yellow, one minus sign only
      {At(9, 5), At(9, 5), "", 0},                  // on time: nothing
      {0, At(9, 5), "", 0},                         // no timetable time: nothing
      {At(23, 50), At(1, 20) + 1.0, "+1.30", 0xff}  // past midnight
  };
  for (const Case& c : cases) {
    const TStationDelay d = StationDelay(c.dep, c.act);
    EXPECT_EQ(d.Text, c.text);
    EXPECT_EQ(d.Colour, c.colour);
  }
  // The hour has no leading zero, the minutes keep two digits.
  EXPECT_EQ(TimetableTime(At(9, 5)), "9.05");
}

TEST_F(OnScreen, TimetableRowsWithKilometreTimesAndDelay) {
  BriefingMode = 2;
  // Alpha is the next station and its name is expected at opacity 200; Beta's name is at 100.
  NextStationIndex = 1;
  AddStation("Alpha", 2, At(9, 0), At(9, 3), At(9, 5), At(9, 12));
  AddStation("Beta", 99, At(10, 0), 0, 0, 0);  // not on the track: no kilometre
  DrawInfoPanel();
  const auto bg = engine_.Calls("DrawRectangle2D_Fill_VertexColor");
  ASSERT_EQ(bg.size(), 1u);
  // Recorded arguments are strings, hence the quoted numbers.
  EXPECT_EQ(bg[0].args[1], "150");  // 130 with the panel open, + 20
  EXPECT_EQ(bg[0].args[3], "42");
  const auto texts = m8test::Texts(engine_);
  std::vector<std::string> shown;
  for (const auto& t : texts) shown.push_back(t.text);
  // Missing times leave no text at all, so Beta contributes just its name and planned arrival.
  // This fixes the indexes used below: 0 to 6 belong to Alpha, 7 and 8 to Beta.
  EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "13", "9.00", "9.03", "9.05", "9.12", "+0.07", "Beta", "10.00"}));
  EXPECT_EQ(texts[0].y, 146);
  EXPECT_EQ(texts[0].alpha, 200);
  EXPECT_EQ(texts[1].x, 42);
  EXPECT_EQ(texts[1].alpha, 168);
  EXPECT_EQ(texts[3].x, 100);  // column at name width + 10, then + 50
  EXPECT_EQ(texts[7].alpha, 100);
  // The measured column stays in the global after drawing: name width 40 + 10. SetUp zeroes it so
  // that an earlier, wider table cannot affect this result.
  EXPECT_EQ(StationColumnX, 50);
}

// The mode must survive, because it records which sheet was chosen and compact display merely
// hides it.
TEST_F(OnScreen, TimetableHiddenWhileCompactButTheModeStays) {
  BriefingMode = 2;
  HudCompact = 1;
  AddStation("Alpha", 2, At(9, 0), 0, 0, 0);
  DrawInfoPanel();
  EXPECT_TRUE(engine_.Calls().empty());
  EXPECT_EQ(BriefingMode, 2);
}

// SetUp has cleared the scenario, so there is no briefing line to show. The call moves on to mode
// 2 by itself and, with no stations either, writes no text.
TEST_F(OnScreen, EmptyBriefingSwitchesToTheTimetable) {
  BriefingMode = 1;
  DrawInfoPanel();
  EXPECT_EQ(BriefingMode, 2);
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
}

TEST_F(OnScreen, BriefingSizedByTheWidestText) {
  BriefingMode = 1;
  // Element 0 is a filler, so the count is 2 for three strings; the restriction texts start at 1
  // as well.
  BriefingLines = {"", "one", "two"};
  BriefingLineCount = 2;
  RestrictionTexts[1] = "60 km/h";
  RestrictionCount = 1;
  LangText[120] = "end";
  DrawInfoPanel();
  const auto paper = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(paper.size(), 1u);
  // The measured text width of 40 plus 5.
  EXPECT_EQ(paper[0].args[3], "45");
  EXPECT_EQ(paper[0].args[4], "90");
  const auto texts = m8test::Texts(engine_);
  // Two briefing lines, one restriction and the closing line, in that order.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2].text, "60 km/h");
  EXPECT_EQ(texts[2].y, 40);
  EXPECT_EQ(texts[3].text, "end");
  EXPECT_EQ(texts[3].colour, 0xddu);
}

TEST_F(OnScreen, MessageScoreAndLoadingProgress) {
  MessageText.Set("hello");
  MessageTimer = 255;  // just posted: not yet shown
  MessageScale = 1.5f;
  DrawScreenMessage();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  // The call that holds the message back also halves its scale. The scale is set to 1.5 again
  // below so that the drawn size can be checked on its own.
  EXPECT_FLOAT_EQ(MessageScale, 0.75f);
  MessageTimer = 253;
  MessageScale = 1.5f;
  DrawScreenMessage();
  auto texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].y, 300);
  // The timer doubles as the opacity, so the message fades as it counts down.
  EXPECT_EQ(texts[0].alpha, 253);
  EXPECT_DOUBLE_EQ(texts[0].scale, 1.5);

  engine_.ClearCalls();
  Score = -7;
  ScoreMessage.Set("+1 whistle");
  ScoreAlpha = 100;
  DrawScore();
  texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "-7");
  // Aligned to the right edge: the screen width less the text width and a margin of 2.
  EXPECT_EQ(texts[0].x, 800 - 40 - 2);
  EXPECT_EQ(texts[1].colour, 0x33ff33u);
  EXPECT_EQ(texts[1].y, 15);

  engine_.ClearCalls();
  WorldLoadPercent = 10;
  MissingFileCount = 20;
  for (int i = 1; i <= 20; ++i) MissingFiles[static_cast<std::size_t>(i)] = "file" + std::to_string(i);
  // With rows 15 apart, the tenth file stands at 540 + 15 x 9 = 675 and the eleventh would be at
  // 690. Ten of the twenty names fit, which with the progress line makes 11 texts.
  ScreenHeight = 700;  // lines from 540 on; 685 and below are left out
  DrawLoadingProgress();
  texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0].text, "Loading 10%");
  EXPECT_EQ(texts[1].text, "file20");  // the newest first
  // The list loses 2 of opacity per percent: 128 - 2 x 10 = 108, and at 64 percent it reaches 0.
  EXPECT_EQ(texts[1].alpha, 108);
  EXPECT_EQ(texts[10].y, 525 + 15 + 15 * 9);
  engine_.ClearCalls();
  WorldLoadPercent = 64;  // the list has faded out
  DrawLoadingProgress();
  EXPECT_EQ(engine_.Count("DrawText2D"), 1);
  engine_.ClearCalls();
  // Close to the end the progress line goes too.
  WorldLoadPercent = 99;
  DrawLoadingProgress();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
}

TEST_F(OnScreen, NetworkLogAndVersionOutsideMultiplayer) {
  MultiPlayer = false;
  VersionText = "52.005  R";
  DrawNetworkLines();
  const auto texts = m8test::Texts(engine_);
  // Ten log rows and the version, which comes last and stands 18 above the bottom edge.
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0].x, 500);
  EXPECT_EQ(texts[0].y, 37);
  EXPECT_EQ(texts[10].text, "52.005  R");
  EXPECT_EQ(texts[10].y, 582);
}

TEST_F(OnScreen, MultiplayerLinesShowTheOwnNumberAndTheOtherTrain) {
  MultiPlayer = true;
  LangText[127] = "Train ";
  NetHello.TrainNum = 2041;
  {
    // The inner block releases the mutex before the drawing call, so a lock taken there by the
    // same thread cannot deadlock.
    std::lock_guard lock(NetPeerMutex);
    NetPeerData = {};
    // Numbers lie in the buffer with the low byte first: 0x39, 0x30 is 0x3039, or 12345.
    NetPeerData[0] = 0x39, NetPeerData[1] = 0x30;  // 12345
    NetPeerData[2] = 0x0b, NetPeerData[3] = 0x02;  // 523
    NetPeerData[6] = 0xe8, NetPeerData[7] = 0x03;  // 1000
    const float speed = 16.666f;
    // Copying the bytes puts the float into the raw buffer without an aliasing or alignment
    // problem; it is shown with two decimals, 16.67.
    std::memcpy(&NetPeerData[8], &speed, sizeof speed);
    NetPeerData[12] = 40;
  }
  DrawNetworkLines();
  const auto texts = m8test::Texts(engine_);
  // Two more than outside multiplayer: the own train number and the other train's data come first.
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts[0].text, "Train 2041");
  EXPECT_EQ(texts[0].x, 500);
  EXPECT_EQ(texts[0].y, 2);
  EXPECT_EQ(texts[1].text, "12345 523 1000 40 16.67");
  EXPECT_EQ(texts[1].y, 20);
  MultiPlayer = false;
  NetHello = {};
  std::lock_guard lock(NetPeerMutex);
  NetPeerData = {};
}

TEST_F(OnScreen, PauseMenuShowsTheCurrentOptionStates) {
  // Leaves just the filler element 0, so that the added items are numbered from 1.
  MenuItems.Resize(1);
  MenuItemCount = 0;
  // Items 4 to 7 start with state 1, which marks them as options; the first three have state 0 and
  // must keep it.
  for (int i = 1; i <= 7; ++i) AddMenuItem("item" + std::to_string(i), i >= 4 ? 1 : 0);
  Lighting = 1;
  CullFaceEnabled = false;
  ShowTrackDebug = 1;
  Professional = false;
  SunShading = 0;
  MenuState.store(1);
  DrawPauseMenuWithOptions();
  // Items 4..7 show on (2) or off (1); item 8, the shading option, is not in this menu.
  std::vector<int> states;
  for (int i = 1; i <= 7; ++i) states.push_back(MenuItems[static_cast<std::size_t>(i)].State);
  // Lighting and ShowTrackDebug are on, CullFaceEnabled and Professional are off, yet only one
  // option reads 1: one of the four shows the opposite of its flag.
  EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 2, 1, 2, 2}));
  // The filler and the seven items: drawing has added none.
  EXPECT_EQ(MenuItems.size(), 8u);
  EXPECT_GT(engine_.Count("DrawText2D"), 0);
  // The menu and these settings are outside what TearDown resets.
  MenuState.store(0);
  MenuItems.Resize(1);
  MenuItemCount = 0;
  Professional = true;
  ShowTrackDebug = 0;
  SunShading = 1;
}

TEST_F(OnScreen, TemperaturesOnTheirPageOnly) {
  CabPages.Resize(2);
  CabPageCount = 1;
  CabPages[1].OriginX = 100;
  CabPages[1].OriginY = 20;
  ThermalElements.Resize(3);
  ThermalElementCount = 2;
  // Page 2 takes its origin from CabPages[1], one below the page number. The text therefore stands
  // at 100 + 10 = 110 and 20 + 30 = 50.
  ThermalElements[1].Page = 2;
  ThermalElements[1].X1 = 10;
  ThermalElements[1].Y1 = 30;
  ThermalElements[1].Temperature = 81.456f;
  // Lies on a page that is not open, so it must not be drawn; the count of one text below depends
  // on it.
  ThermalElements[2].Page = 3;
  CurrentPage = 2;
  DrawThermalTemperatures();
  const auto texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "81.46");
  EXPECT_EQ(texts[0].x, 110);
  EXPECT_EQ(texts[0].y, 50);
  EXPECT_EQ(texts[0].alpha, 128);
  engine_.ClearCalls();
  InfoOverlay = 0;  // the information panel off: none
  DrawThermalTemperatures();
  EXPECT_TRUE(engine_.Calls().empty());
  // Shrinks the tables back to their filler elements, as TearDown does not.
  CurrentPage = 0;
  ThermalElements.Resize(1);
  ThermalElementCount = 0;
  CabPages.Resize(1);
  CabPageCount = 0;
}

TEST_F(OnScreen, ParameterBoxShowsTheChosenValue) {
  // The mode selects which variable the box shows; 3 is ConZ, and 0 draws nothing.
  HudMode = 3;
  ConZ = -42;
  // A fixed pointer position, so that the test does not depend on a real mouse.
  engine_.SetResult("GetMousePos", TScreenPoint{100, 50});
  DrawParameterBox();
  const auto texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "ConZ=-42");
  HudMode = 0;
  engine_.ClearCalls();
  DrawParameterBox();
  EXPECT_TRUE(engine_.Calls().empty());
  ConZ = 0;
}

}  // namespace
