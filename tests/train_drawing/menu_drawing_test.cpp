// The pause menu against the recording engine: its box, the item under the mouse, the tick
// boxes and the opacities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/settings.h"
#include "sim/core/widgets.h"
#include "sim/world/menu_drawing.h"
#include "tests/support/fake_engine.h"

namespace {

// Every caption measures 100 x 20 at scale 1, so the menu of the three items below is
// 100 + 10 + 20 = 130 wide and 60 high, at (335, 270) on an 800 x 600 screen.
class PauseMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWidgets();
    MenuHoverItem = 0;
    ScreenWidth = 800;
    ScreenHeight = 600;
    engine_.SetResult("GetTextWidth", 100);
    engine_.SetResult("GetTextHeight", 20);
    Mouse(-1, -1);
  }
  void TearDown() override {
    ResetWidgets();
    MenuHoverItem = 0;
  }
  static void ThreeItems() {
    AddMenuItem("Resume", 0);
    AddMenuItem("Lighting", 1);
    AddMenuItem("Shading", 2);
  }
  void Mouse(std::int32_t x, std::int32_t y) { engine_.SetResult("GetMousePos", TScreenPoint{x, y}); }
  std::vector<std::vector<std::string>> Args(std::string_view name) const {
    std::vector<std::vector<std::string>> v;
    for (const auto& c : engine_.Calls(name)) v.push_back(c.args);
    return v;
  }
  orvtest::FakeEngine engine_;
};

TEST_F(PauseMenu, ItemUnderTheMouseFromItsPosition) {
  ThreeItems();
  struct Case {
    std::int32_t x, y;
    std::int8_t item;
  };
  const Case cases[] = {
      {336, 271, 1}, {464, 289, 1},  // just inside item 1
      {335, 280, 0}, {465, 280, 0},  // on the box's left and right edges
      {400, 270, 0}, {400, 290, 0},  // on the top edge and the row boundary
      {400, 291, 2}, {400, 329, 3},  //
      {400, 330, 0}, {10, 10, 0},    // below the last row, far outside
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PauseMenuItemAt(c.x, c.y), c.item) << c.x << "," << c.y;
    Mouse(c.x, c.y);
    engine_.ClearCalls();
    DrawPauseMenu(160);
    EXPECT_EQ(MenuHoverItem, c.item) << c.x << "," << c.y;
  }
}

TEST_F(PauseMenu, WhereRowsOverlapTheLastOneWins) {
  ThreeItems();
  // The menu measures four heights per layout: item 1's as the line, then items 1, 2 and 3. A
  // caption of item 2 twice as high moves item 3's row up into item 2's: item 2 spans 310..350,
  // item 3 310..330 (rows start at y0 + (i - 1) x their own height).
  const int heights[4] = {20, 20, 40, 20};
  int calls = 0;
  engine_.OnCall("GetTextHeight", [&, this] { engine_.SetResult("GetTextHeight", heights[++calls % 4]); });
  EXPECT_EQ(PauseMenuItemAt(400, 320), 3);
  EXPECT_EQ(PauseMenuItemAt(400, 340), 2);
  EXPECT_EQ(PauseMenuItemAt(400, 300), 0);
}

TEST_F(PauseMenu, BoxesTextsAndTickBoxes) {
  ThreeItems();
  Mouse(400, 300);  // item 2
  DrawPauseMenu(160);
  EXPECT_EQ(MenuHoverItem, 2);
  const auto frame = Args("DrawRectangle2D_Fill_VertexColor");
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(frame[0].begin(), frame[0].begin() + 4),
            (std::vector<std::string>{"330", "265", "140", "70"}));
  EXPECT_EQ(frame[0][8], "160");
  // Text boxes and tick boxes in item order: the command's caption at x0, the options' one tick
  // box further right; the hovered box at the menu's alpha, the others invisible.
  const std::vector<std::vector<std::string>> rects = {
      {"335", "270", "107", "20", std::to_string(0x777777), "0", "1"},
      {"355", "290", "107", "20", std::to_string(0x222222), "160", "1"},
      {"340", "295", "10", "10", std::to_string(0xFFFFFF), "160", "0"},
      {"355", "310", "107", "20", std::to_string(0x777777), "0", "1"},
      {"340", "315", "10", "10", std::to_string(0xFFFFFF), "160", "0"},
      {"344", "319", "2", "2", std::to_string(0xFFFFFF), "160", "1"},
  };
  EXPECT_EQ(Args("DrawRectangle2D"), rects);
  // The hovered caption at full opacity, the others at the menu's.
  const auto texts = Args("DrawText2D");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0][5], "160");
  EXPECT_EQ(texts[1][5], "255");
  EXPECT_EQ(texts[1][3], "Lighting");
  EXPECT_EQ(texts[2][5], "160");
}

TEST_F(PauseMenu, OpeningFrameShowsOnlyTheHoveredText) {
  ThreeItems();
  Mouse(400, 280);
  DrawPauseMenu(0);
  std::vector<std::string> alphas;
  for (const auto& t : Args("DrawText2D")) alphas.push_back(t[5]);
  EXPECT_EQ(alphas, (std::vector<std::string>{"255", "0", "0"}));
  EXPECT_EQ(Args("DrawRectangle2D_Fill_VertexColor")[0][8], "0");
}

TEST_F(PauseMenu, EmptyMenuIsASmallBoxAroundTheCentre) {
  Mouse(400, 300);
  MenuHoverItem = 3;
  DrawPauseMenu(160);
  EXPECT_EQ(MenuHoverItem, 0);
  const auto frame = Args("DrawRectangle2D_Fill_VertexColor");
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(frame[0].begin(), frame[0].begin() + 4),
            (std::vector<std::string>{"395", "295", "10", "10"}));
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  EXPECT_EQ(PauseMenuItemAt(400, 300), 0);
}

}  // namespace
