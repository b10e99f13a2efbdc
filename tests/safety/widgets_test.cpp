// Pause-menu items and the cab screen widgets against the recording fake engine.
#include "sim/world/shared_resources.h"
#include "tests/safety/safety_fixture.h"
#include "tests/support/fake_engine.h"

namespace orvtest {
namespace {

// The fake engine answers queries with preset results and records each drawing call with its
// arguments as text. Tests set the mouse, draw a widget once per simulated frame and then inspect
// the recorded calls.
class WidgetsTest : public SafetyTest {
 protected:
  void SetUp() override {
    SafetyTest::SetUp();
    // Common texture 56 is the change-cab button, 40 x 20 pixels.
    for (int i = 1; i <= 56; ++i) CommonTextures.Append() = static_cast<std::uint16_t>(100 + i);
    CommonTextureCount = 56;
    // The handle 156 is what the loop above stores as entry 56. Text measures 50 by 16 whatever
    // the caption, which fixes the layout sums below.
    engine_.SetResult("GetTextureInfo", TTextureInfo{156, 40, 20, 0, 3});
    engine_.SetResult("GetTextWidth", std::int32_t{50});
    engine_.SetResult("GetTextHeight", std::int32_t{16});
  }
  // The state stays until the next call, so drawing several times after one Mouse call acts as
  // holding the button down.
  void Mouse(int x, int y, bool left) {
    engine_.SetResult("GetMousePos", TScreenPoint{x, y});
    engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{left ? std::uint8_t{1} : std::uint8_t{0}});
  }

  FakeEngine engine_;
};

TEST_F(WidgetsTest, MenuItemsKeepTheirCaptionCutAt100) {
  AddMenuItem("Resume", 0);
  AddMenuItem(std::string(150, 'x'), 2);
  ASSERT_EQ(MenuItemCount, 2);
  // Items are numbered from 1 in the order they were added.
  EXPECT_EQ(MenuItems[1].Caption, "Resume");
  EXPECT_EQ(MenuItems[2].Caption.size(), 100u);
  EXPECT_EQ(MenuItems[2].State, 2);
}

TEST_F(WidgetsTest, ChangeCabButtonChangesOncePerPress) {
  CurrentPage = 3;
  Mouse(110, 110, true);
  // The press is taken on the first frame and stays latched while the button is held, so five
  // frames change the cab once.
  for (int frame = 0; frame < 5; ++frame) DrawChangeCabButton(100, 100);
  EXPECT_EQ(ActiveCab, 1);
  EXPECT_EQ(CurrentPage, 0);
  Mouse(110, 110, false);
  // The widget sees the mouse only while it is drawn, so the release needs a frame of its own
  // before the next press can count.
  DrawChangeCabButton(100, 100);
  Mouse(110, 110, true);
  DrawChangeCabButton(100, 100);
  DrawChangeCabButton(100, 100);
  EXPECT_EQ(ActiveCab, 0);
  const auto draws = engine_.Calls("DrawTexture2D");
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().args[0], "156");
  EXPECT_EQ(draws.back().args[6], "255");

  // Moving at 1 km/h, or a press on the border, changes nothing.
  Mouse(110, 110, false);
  DrawChangeCabButton(100, 100);
  SpeedKmh = 1.0;
  Mouse(110, 110, true);
  DrawChangeCabButton(100, 100);
  EXPECT_EQ(ActiveCab, 0);
  // The button is still drawn while moving, but with 64 in place of 255 for this argument.
  EXPECT_EQ(engine_.Calls("DrawTexture2D").back().args[6], "64");
  SpeedKmh = 0;
  // Drawing a released frame first makes sure the next press is refused for its position at x =
  // 100, the button's left edge, and not for a latch.
  Mouse(100, 110, false);
  DrawChangeCabButton(100, 100);
  Mouse(100, 110, true);
  DrawChangeCabButton(100, 100);
  EXPECT_EQ(ActiveCab, 0);
}

TEST_F(WidgetsTest, TextButtonReportsTrueOnlyWhileHeldOverIt) {
  struct Case {
    int x, y;
    bool left, result;
    const char* boxAlpha;
    const char* textAlpha;
  };
  // The box is 50 + 7 wide and 16 high at scale 1, borders included.
  const Case cases[] = {{10, 10, true, true, "154", "254"},
                        {67, 26, true, true, "154", "254"},
                        {30, 20, false, false, "154", "254"},
                        {68, 20, true, false, "100", "200"},
                        {30, 9, true, false, "100", "200"}};
  // The box spans 10 to 67 across and 10 to 26 down, and both end corners count as inside.
  // Hovering alone adds 54 to both opacities, 100 to 154 and 200 to 254, but true also needs the
  // button down.
  for (const Case& c : cases) {
    // Old calls are dropped so that each case finds exactly one rectangle and one text.
    engine_.ClearCalls();
    Mouse(c.x, c.y, c.left);
    EXPECT_EQ(DrawTextButton("Go", 10, 10, 0xFFFFFF, 0, 200, 100, 1.0), c.result) << c.x << "," << c.y;
    const auto rect = engine_.Calls("DrawRectangle2D");
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_EQ(rect[0].args[2], "57");
    EXPECT_EQ(rect[0].args[3], "16");
    EXPECT_EQ(rect[0].args[5], c.boxAlpha);
    const auto text = engine_.Calls("DrawText2D");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].args[1], "14");  // 10 - 7 + 11
    EXPECT_EQ(text[0].args[2], "10");  // 10 - 14 + 14
    EXPECT_EQ(text[0].args[5], c.textAlpha);
  }
  engine_.ClearCalls();
  Mouse(30, 20, true);
  DrawTextBox("Go", 10, 10, 0xFFFFFF, 0, 200, 100, 1.0);  // no mouse handling
  EXPECT_EQ(engine_.Calls("DrawRectangle2D")[0].args[5], "100");
}

TEST_F(WidgetsTest, HoldingTheSlackSpotUncouples) {
  WagonsAmount = 5;
  CouplerSlackMax = 0.3f;
  CouplerSlack = 0.1f;
  CouplingGap = 10;
  Mouse(205, 205, true);
  // Slack of 0.1 is below the maximum of 0.3, and that is enough to uncouple even with the gap at
  // 10.
  DrawClickSpot(200, 200, 1.0f);
  EXPECT_EQ(TrainCoupled, 0);
  auto lines = engine_.Calls("DrawLine2D");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].args[0], "207");  // pulled by 7
  EXPECT_EQ(lines[1].args[4], "255");
  EXPECT_EQ(lines[1].args[6], "3");

  // Slack taken up and the gap at 7 or more: the lever only moves a little.
  TrainCoupled = 1;
  CouplerSlack = 0.3f;
  CouplingGap = 7.0;
  engine_.ClearCalls();
  // Slack equal to the maximum and a gap of exactly 7 both count as blocking, so the train stays
  // coupled and the middle line shifts by 1 instead of 7.
  DrawClickSpot(200, 200, 1.0f);
  EXPECT_EQ(TrainCoupled, 1);
  lines = engine_.Calls("DrawLine2D");
  EXPECT_EQ(lines[1].args[0], "201");
  // Away from the spot: thin and dark.
  engine_.ClearCalls();
  // An offset of 15 is outside the spot, while 5 in both directions was inside; the pressed button
  // then has no effect.
  Mouse(215, 200, true);
  DrawClickSpot(200, 200, 1.0f);
  lines = engine_.Calls("DrawLine2D");
  EXPECT_EQ(lines[0].args[4], "170");
  EXPECT_EQ(lines[0].args[6], "2");
  EXPECT_EQ(TrainCoupled, 1);
}

}  // namespace
}  // namespace orvtest
