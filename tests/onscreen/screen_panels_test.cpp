// The sliding screen panels with their keys, and the mouse pointer's shapes.
#include "sim/main/screen_panels.h"

#include <gtest/gtest.h>

#include "sim/core/cab_tables.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/process_tick.h"
#include "tests/onscreen/draw_calls.h"

namespace {

// Runs the panel and pointer drawing against a fake engine that returns a set mouse position and
// button state and records the draw calls made. The fixture fills the global tables with one panel
// and one key on an 800 x 600 screen. A test places the mouse, draws one or more frames, then
// compares the globals and the recorded calls. Slide carries over from frame to frame, so the
// number of draws before a check matters.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCabTables();
    ScreenWidth = 800;
    ScreenHeight = 600;
    CurrentPage = 0;
    FrameScale = 10.0f;  // a quarter of the way per frame
    TicksPerSecond = 40.0;
    // The tables are used from index 1, so one panel needs two slots.
    ScreenPanels.Resize(2);
    ScreenPanelCount = 1;
    TScreenPanel& p = ScreenPanels[1];
    p.Mode = 1;
    p.X = 450;  // top edge
    p.Width = 200;
    p.Height = 100;
    // Slide is the visible width in pixels: the panel's left edge is at 800 - Slide, here 780, so
    // a mouse at x 790 touches it.
    p.Slide = 20.0;
    KlubButtons.Resize(2);
    KlubButtonCount = 1;
    // The key's place is relative to the panel's corner: 30 across and 40 down from (600, 450)
    // gives (630, 490) once the panel is fully out.
    KlubButtons[1] = {0, 1, 30, 40, 20, 10};
    ScreenPanelHover = 0;
  }
  void TearDown() override { ResetCabTables(); }
  // The values stay set until the next call, so loops of many frames see the same mouse.
  void Mouse(int x, int y, bool left = false) {
    engine_.SetResult("GetMousePos", TScreenPoint{x, y});
    engine_.SetResult("IsLeftMouseButtonPressed", static_cast<std::uint8_t>(left ? 1 : 0));
  }
  orvtest::FakeEngine engine_;
};

TEST_F(Panels, SlidesOutWhileHoveredAndBackWhenLeft) {
  Mouse(790, 500);
  DrawScreenPanels();
  EXPECT_EQ(ScreenPanelHover, 1);
  EXPECT_DOUBLE_EQ(ScreenPanels[1].Slide, 65.0);  // 20 + 180 x 10 / 40
  const auto tex = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(tex.size(), 1u);
  // 800 - 65, the left edge after one step.
  EXPECT_EQ(tex[0].args[1], "735");
  EXPECT_EQ(tex[0].args[2], "450");
  // At a quarter of the way per frame, 60 frames leave far less than the tolerance.
  for (int i = 0; i < 60; ++i) DrawScreenPanels();
  EXPECT_NEAR(ScreenPanels[1].Slide, 200.0, 1e-3);
  Mouse(100, 500);
  for (int i = 0; i < 60; ++i) DrawScreenPanels();
  EXPECT_EQ(ScreenPanelHover, 0);
  EXPECT_NEAR(ScreenPanels[1].Slide, 20.0, 1e-3);
}

TEST_F(Panels, AFastFrameRateNeverOvershoots) {
  // Unlimited, the step would be 180 x 2.5 = 450 and Slide would end at 470.
  FrameScale = 100.0f;  // 2.5 times the distance in one frame
  Mouse(790, 500);
  DrawScreenPanels();
  EXPECT_DOUBLE_EQ(ScreenPanels[1].Slide, 200.0);
}

TEST_F(Panels, KeyUnderTheMouseLightsAndAClickMarksItPressed) {
  ScreenPanels[1].Slide = 200.0;  // fully out: the panel starts at x 600
  Mouse(640, 495);                // inside the key at 630..650, 490..500
  DrawScreenPanels();
  auto rects = m8test::Rects(engine_);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (m8test::RectCall{630, 490, 20, 10, 0xffffff, 128, 0}));
  EXPECT_EQ(KlubButtons[1].Pressed, 0);
  // Drops the first frame's calls so that the count below covers the second frame alone.
  engine_.ClearCalls();
  Mouse(640, 495, true);
  DrawScreenPanels();
  rects = m8test::Rects(engine_);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (m8test::RectCall{630, 490, 20, 10, 0x00ffff, 64, 1}));
  EXPECT_EQ(KlubButtons[1].Pressed, 1);
  // A click beside the key sets nothing.
  KlubButtons[1].Pressed = 0;
  engine_.ClearCalls();
  // Still on the panel and level with the key, but 50 pixels right of its end.
  Mouse(700, 495, true);
  DrawScreenPanels();
  EXPECT_TRUE(m8test::Rects(engine_).empty());
  EXPECT_EQ(KlubButtons[1].Pressed, 0);
}

TEST_F(Panels, A2dPageNeitherDrawsNorSlides) {
  // Set beforehand so that an untouched value can be told from one reset to 0.
  ScreenPanelHover = 1;
  CurrentPage = 4;
  Mouse(790, 500);
  DrawScreenPanels();
  EXPECT_TRUE(engine_.Calls().empty());
  EXPECT_DOUBLE_EQ(ScreenPanels[1].Slide, 20.0);
  EXPECT_EQ(ScreenPanelHover, 1);
}

TEST_F(Panels, PointerShapesAtTheEdges) {
  struct Case {
    int x, y;
    std::array<TScreenPoint, 3> s;
  } cases[] = {
      {400, 300, {{{400, 300}, {410, 310}, {400, 310}}}},  // default arrow
      {0, 300, {{{0, 300}, {10, 290}, {10, 310}}}},        // left edge
      {799, 300, {{{799, 300}, {789, 290}, {789, 310}}}},  // right edge
      {400, 0, {{{400, 0}, {410, 10}, {390, 10}}}},        // top edge
      {400, 599, {{{400, 599}, {410, 589}, {390, 589}}}},  // bottom edge
      {0, 0, {{{0, 0}, {10, 10}, {0, 10}}}},               // a corner: default
      {0, 200, {{{0, 200}, {10, 210}, {0, 210}}}},         // the band's edge is outside it
  };
  for (const Case& c : cases) {
    // The first point is the tip and lies on the mouse position itself.
    const auto s = PointerShapeAt(c.x, c.y, 800, 600);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s[i].X, c.s[i].X) << c.x << "," << c.y << " point " << i;
      EXPECT_EQ(s[i].Y, c.s[i].Y) << c.x << "," << c.y << " point " << i;
    }
  }
}

TEST_F(Panels, PointerIsFilledAndOutlinedAtItsAlpha) {
  PointerAlpha = 120;
  Mouse(400, 300);
  DrawMousePointer();
  const auto poly = engine_.Calls("DrawPolygon2D");
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_EQ(poly[0].args[1], "2");
  EXPECT_EQ(poly[0].args[2], std::to_string(0x0000ff));
  EXPECT_EQ(poly[0].args[3], "120");
  const auto lines = m8test::Lines(engine_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (m8test::LineCall{400, 300, 410, 310, 0xdddddd, 120, 1.0}));
  // The third line runs back to the tip and closes the outline.
  EXPECT_EQ(lines[2], (m8test::LineCall{400, 310, 400, 300, 0xdddddd, 120, 1.0}));
  PointerAlpha = 0;
}

}  // namespace
