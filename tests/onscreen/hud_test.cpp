// The head-up display against the recording engine: the force rows, the text lines, the mood
// face and the brake-pressure chart from fixed values.
#include "sim/main/hud.h"

#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/main/circuit_viewer.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "sim/main/process_tick.h"
#include "tests/onscreen/draw_calls.h"

namespace {

using m8test::LineCall;

// The starting values are picked to reach different cases in one drawing: a negative sum, values
// ending in .5 that show the rounding, and separate wagon and locomotive shares that show whether
// they are added.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenWidth = 800;
    ScreenHeight = 600;
    InfoOverlay = 1;
    HudCompact = 0;
    SchemeViewerSheet = 0;
    CurrentPage = 0;
    // Keeps the hint box away, which would otherwise add calls of its own when a hint is set.
    Professional = true;
    // While coupled, the rows show wagons and locomotive together: resistance 20 + 5 = 25, grade
    // force -30 - 10 = -40, net force 60 + 42.5 = 102.5.
    TrainCoupled = 1;
    CouplerSlack = 0.03f;
    WagonsResistance = 20;
    LocoResistance = 5;
    WagonsGradeForce = -30;
    LocoGradeForce = -10;
    TotalTractionForce = 150.4;
    WagonsBrakeForce = 0;
    TotalBrakeForce = 12.5;
    WagonsNetForce = 60;
    LocoNetForce = 42.5;
    SmoothedAcceleration = 0;
    ImpactShock = 0;
    SpeedKmh = 42.5;
    TrainAcceleration = 0.1234;
    RouteCoordinate = 1234.5;
    CurrentSegment = 77;
    HourText = "09";
    MinuteText = "05";
    LocoSectionCount = 1;
    LocoSections[1] = TLocoSection{};
    LocoSections[1].Pitch = 0.0042;
    // Each label becomes its own index, so an expected string such as "L106= 42L108" proves which
    // language entries are used and does not depend on a translation.
    for (int i : {9, 50, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 85})
      LangText[i] = "L" + std::to_string(i);
    WagonsAmount = 0;
    WagonCount = 0;
    // Wagon entries count from 1; a size of 1 leaves just the filler element 0, which means no
    // wagons.
    Wagons.Resize(1);
    WheelsetCount = 0;
    TrainMass = 0;
  }
  void TearDown() override {
    Wagons.Resize(1);
    WagonCount = 0;
    WagonsAmount = 0;
    LocoSectionCount = 0;
    InfoOverlay = 1;
    HintLine.Clear();
  }
  orvtest::FakeEngine engine_;
};

// Bars start at x 600 and run one pixel per unit shown, 20 pixels below the top of their text. The
// traction force of 150.4 therefore ends at 750.
TEST_F(Hud, ForceRowsTextsAndBars) {
  DrawHud();
  const auto texts = m8test::Texts(engine_);
  const auto lines = m8test::Lines(engine_);
  const std::string kN = ORV_CP1251("кН");
  struct Row {
    std::string text;
    int y;
    unsigned colour;
    int alpha;
    int barEnd;
  } rows[] = {
      {"L99= 3", 45, 0xffffff, 128, 603},          // slack x 100, no unit, to the right
      {"L100= 25" + kN, 60, 0xffffff, 128, 575},   // resistance to the left
      {"L101= -40" + kN, 75, 0xffffff, 128, 560},  // a negative value draws the other way
      {"L102= 150" + kN, 90, 0x33ff33, 128, 750},
      {"L103= 12" + kN, 105, 0x3366ff, 196, 588},   // 12.5 shows as 12, the bar ends at 587.5 -> 588
      {"L104= 102" + kN, 120, 0xffffff, 128, 702},  // 102.5 -> 102
  };
  for (const Row& r : rows) {
    const auto* t = m8test::FindText(texts, r.text);
    // Stops before a null pointer is used and names the row that is missing.
    ASSERT_NE(t, nullptr) << r.text;
    EXPECT_EQ(t->x, 600);
    EXPECT_EQ(t->y, r.y);
    EXPECT_EQ(t->colour, r.colour);
    EXPECT_EQ(t->alpha, r.alpha);
    EXPECT_DOUBLE_EQ(t->scale, 0.5);
    EXPECT_TRUE(m8test::HasLine(lines, {600, r.y + 20, r.barEnd, r.y + 20, r.colour, r.alpha, 2.0})) << r.text;
  }
  // The pitch of 0.0042 is shown in thousandths, hence 4.2.
  const auto* gradient = m8test::FindText(texts, "L105= 4.2");
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->y, 85);
  const auto* speed = m8test::FindText(texts, "L106= 42L108");  // 42.5 rounds to the even 42
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->y, 100);
  ASSERT_NE(m8test::FindText(texts, "L107= 0.123L109"), nullptr);
  // The coordinate 1234.5 also rounds to the even number, 1234; the segment and the clock texts
  // follow on the same line.
  const auto* position = m8test::FindText(texts, "1234  77  09:05");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->y, 130);
  // Ten are the six force rows plus gradient, speed, acceleration and position.
  EXPECT_EQ(engine_.Count("DrawText2D"), 10);  // no mass and car count without wagons
}

// With the train uncoupled the wagon shares drop out of the sums, leaving 5, -10 and 42.5, and the
// slack reads 0 although CouplerSlack is still 0.03.
TEST_F(Hud, UncoupledTrainShowsOnlyTheLocomotive) {
  TrainCoupled = 0;
  DrawHud();
  const auto texts = m8test::Texts(engine_);
  EXPECT_NE(m8test::FindText(texts, "L99= 0"), nullptr);
  // The space before the digit matters in a substring search: "= 5" cannot match the coupled value
  // "= 25".
  EXPECT_NE(m8test::FindText(texts, "L100= 5"), nullptr);
  EXPECT_NE(m8test::FindText(texts, "L101= -10"), nullptr);
  EXPECT_NE(m8test::FindText(texts, "L104= 42"), nullptr);  // 42.5 -> 42
}

TEST_F(Hud, MoodFaceByAcceleration) {
  struct Case {
    double a;
    float shock;
    int mood, y;
  } cases[] = {{0.8, 0, 2, 61},    {1.2, 0, 3, 65},    {-1.5, 0, 3, 25},
               {0.1, 1.0f, 3, 47}, {0.0, 0.5f, 2, 45}, {0.3, 0, 1, 51}};
  for (const Case& c : cases) {
    EXPECT_EQ(HudMood(c.a, c.shock), c.mood) << c.a;
    EXPECT_EQ(HudMoodY(c.a), c.y) << c.a;
  }
}

// The chart has its zero at y 80 and takes 10 pixels per bar, upwards. The locomotive's 5.0 bar is
// therefore at 80 - 50 = 30, and the grid lines from 80 to 10 stand for 0 to 7 bar.
TEST_F(Hud, BrakeChartWithoutWagonsShowsGridAndTheLocomotive) {
  LocoSections[1].Brake.AuxReservoir.Pressure = 5.0f;
  DrawHud();
  const auto lines = m8test::Lines(engine_);
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(m8test::HasLine(lines, {23, 10 * k, 33, 10 * k, 0xffffff, 64, 1.0})) << k;
  EXPECT_TRUE(m8test::HasLine(lines, {23, 30, 33, 30, 0x00ff00, 128, 2.0}));
  for (const auto& l : lines) EXPECT_NE(l.colour, 0x0000ffu);  // no brake pipe
  EXPECT_TRUE(m8test::Rects(engine_).empty());
}

// WagonsAmount is the number printed, 10, while WagonCount is the number of entries drawn. Each
// entry gets a column 20 pixels wide to the right of the locomotive's, which spans 23 to 33.
TEST_F(Hud, BrakeChartOfTwoWagonGroups) {
  WagonsAmount = 10;
  WagonCount = 2;
  TrainMass = 600;
  Wagons.Resize(3);
  Wagons[1].AuxReservoir.Pressure = 4.5f;
  Wagons[2].AuxReservoir.Pressure = 4.0f;
  Wagons[1].BrakeCylinder.Pressure = 1.5f;
  Wagons[2].BrakeCylinder.Pressure = 0.0f;
  Wagons[1].BrakePipe.Pressure = 4.8f;
  Wagons[2].BrakePipe.Pressure = 4.6f;
  // A reference, so the pressures set below land in the locomotive section itself.
  TWagon& loco = LocoSections[1].Brake;
  loco.AuxReservoir.Pressure = 5.0f;
  loco.BrakeCylinder.Pressure = 2.0f;
  loco.BrakePipe.Pressure = 5.0f;
  DrawHud();
  const auto lines = m8test::Lines(engine_);
  EXPECT_TRUE(m8test::HasLine(lines, {23, 80, 73, 80, 0xffffff, 64, 1.0}));  // grid to 33 + 20 x 2
  EXPECT_TRUE(m8test::HasLine(lines, {33, 35, 53, 35, 0x00ff00, 128, 2.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {53, 40, 73, 40, 0x00ff00, 128, 2.0}));
  // The red stepped brake pipe.
  EXPECT_TRUE(m8test::HasLine(lines, {23, 30, 33, 30, 0x0000ff, 255, 2.0}));
  // Where the pressure changes between columns a thin upright joins the two levels: 5.0 bar at y
  // 30 down to 4.8 at 32, then down to 4.6 at 34.
  EXPECT_TRUE(m8test::HasLine(lines, {33, 30, 33, 32, 0x0000ff, 196, 1.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {33, 32, 53, 32, 0x0000ff, 196, 2.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {53, 32, 53, 34, 0x0000ff, 196, 1.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {53, 34, 73, 34, 0x0000ff, 196, 2.0}));
  const auto rects = m8test::Rects(engine_);
  using R = m8test::RectCall;
  // The whole list is compared, so number and order count as well. Cylinder bars hang from their
  // pressure level down to 80: 2.0 bar gives y 60 and height 20, 1.5 bar gives 65 and 15. An empty
  // cylinder is still drawn, with height 0.
  EXPECT_EQ(rects, (std::vector<R>{{23, 80, 10, 0, 0x00ffff, 255, 1},  // no wheelset: 0 bar
                                   {23, 60, 10, 20, 0x00ffff, 255, 1},
                                   {33, 65, 20, 15, 0x00ffff, 128, 1},
                                   {53, 80, 20, 0, 0x00ffff, 128, 1}}));
  const auto texts = m8test::Texts(engine_);
  const auto* mass = m8test::FindText(texts, "600L50");
  ASSERT_NE(mass, nullptr);
  // The text starts at the right edge of the chart, 33 + 20 x 2.
  EXPECT_EQ(mass->x, 73);
  EXPECT_EQ(mass->y, 5);
  ASSERT_NE(m8test::FindText(texts, "10L9"), nullptr);
}

// The short line adds up both locomotive sections: 100.4 + 50.0 shows as 150, and 0.01 + 0.02 as
// 0.0300.
TEST_F(Hud, PanelOffOrSheetOpenShowsTheFrameRateLineInThe3dView) {
  InfoOverlay = 0;
  Fps = 57;
  LocoSectionCount = 2;
  LocoSections[1].EnergyMeter = 100.4f;
  LocoSections[2].EnergyMeter = 50.0f;
  LocoSections[1].EnergyLastSecond = 0.01f;
  LocoSections[2].EnergyLastSecond = 0.02f;
  DrawHud();
  auto texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "FPS=57  L85=150  0.0300");
  EXPECT_EQ(texts[0].x, 2);
  engine_.ClearCalls();
  // On another page even the short line is gone.
  CurrentPage = 3;
  DrawHud();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  engine_.ClearCalls();
  CurrentPage = 0;
  InfoOverlay = 1;
  // An open sheet replaces the panel although InfoOverlay is on, so the short line comes back.
  SchemeViewerSheet = 1;
  DrawHud();
  EXPECT_EQ(m8test::Texts(engine_).size(), 1u);
}

TEST_F(Hud, HintBoxInTheLearningModeOnly) {
  HintLine.Set("press A");
  // The box is sized from the measured text, so fixed measurements make its place predictable: x
  // is 725 and y is 587.
  engine_.SetResult("GetTextWidth", int32_t{70});
  engine_.SetResult("GetTextHeight", int32_t{12});
  Professional = false;
  InfoOverlay = 1;
  SchemeViewerSheet = 2;  // also over an open sheet
  DrawHud();
  const auto rects = m8test::Rects(engine_);
  // The open sheet keeps the brake chart away, so the hint box is the only rectangle.
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].x, 800 - 70 - 5);
  EXPECT_EQ(rects[0].y, 600 - 12 - 1);
  EXPECT_EQ(rects[0].alpha, 100);
  engine_.ClearCalls();
  // The hint text is still set here; the mode alone suppresses the box.
  Professional = true;
  DrawHud();
  EXPECT_TRUE(m8test::Rects(engine_).empty());
}

}  // namespace
