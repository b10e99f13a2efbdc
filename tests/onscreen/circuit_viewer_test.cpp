// The circuit-diagram viewer on a small hand-made circuit and sheet: state colours, blade
// positions under paper, timer counts, the inspection ids, zoom steps and the hover labels.
#include "sim/main/circuit_viewer.h"

#include <gtest/gtest.h>

#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/onscreen/draw_calls.h"
#include "tests/support/tempdir.h"

namespace {

using m8test::LineCall;

// A lamp behind a switch: wire 11 from the supply, switch 12 with its two blades, lamp 13, and a
// wire 14 back to the return; one device label over the switch. Sheet 2 holds one wire only.
constexpr const char* kCircuit =
    "element\t11\t100\t0\t1\t0\t0\t0\t0\n"
    "line\t1\t10\t10\t50\t10\t2\n"
    "element\t12\t11\t0\t1\t0\t0\t0\t0\n"
    "line\t1\t50\t10\t70\t20\t0\n"
    "line\t1\t50\t10\t70\t10\t1\n"
    "element\t13\t12\t1\t1\t0\t0\t0\t0\n"
    "line\t1\t80\t0\t100\t20\t4\n"
    "line\t1\t80\t40\t100\t60\t3\n"
    "element\t14\t13\t0\t1\t0\t0\t0\t0\n"
    "line\t1\t100\t10\t140\t10\t2\n"
    "line\t1\t140\t10\t140\t30\t2\n"
    "line\t2\t0\t0\t10\t0\t2\t11\n";

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCircuitTables();
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    dir_.Write("circuit.txt", kCircuit);
    std::string error;
    ASSERT_TRUE(LoadCircuitDescription("circuit.txt", false, &error)) << error;
    RegisterSchemeSheet("", "Lamp");
    RegisterSchemeSheet("", "");
    SchemeSheets[1].Width = 400;
    SchemeSheets[1].Height = 300;
    SchemeSheets[1].OriginX = 0;
    SchemeSheets[1].OriginY = 0;
    RegisterSchemeLabel(1, 45, 5, 75, 25, "QS1");
    SchemeViewerSheet = 1;
    InfoOverlay = 1;
    SchemeSettled.store(1);
    ScreenWidth = 800;
    ScreenHeight = 600;
  }
  void TearDown() override {
    for (std::uint32_t id : {11u, 12u, 13u, 14u}) ElementTimers[id] = {};
    ResetCircuitTables();
    SchemeViewerSheet = 0;
    InfoOverlay = 1;
    SchemeSettled.store(1);
  }
  static void State(std::uint32_t id, int potential, int flow, int contact) {
    TCircuitElement& e = ElementById(id);
    e.Potential = static_cast<std::int8_t>(potential);
    e.Flow = static_cast<std::uint8_t>(flow);
    e.Contact = static_cast<std::uint8_t>(contact);
  }
  void Mouse(int x, int y) { engine_.SetResult("GetMousePos", TScreenPoint{x, y}); }

  orvtest::TempDir dir_;
  orvtest::ScopedCwd cwd_{dir_.Path()};
  orvtest::FakeEngine engine_;
};

TEST_F(Viewer, StateColourRules) {
  struct Case {
    int potential, flow;
    TEngineColor colour;
  } cases[] = {{0, 0, 0x000000}, {1, 0, 0xff5555}, {1, 1, 0x0000ff},
               {1, 2, 0x00aa00}, {0, 2, 0x00aa00}, {0, 1, 0x0000ff}};
  for (const Case& c : cases) {
    State(11, c.potential, c.flow, 1);
    EXPECT_EQ(SchemeStateColour(ElementById(11)), c.colour) << c.potential << " " << c.flow;
  }
}

TEST_F(Viewer, SettledFrameColoursEveryPrimitiveByItsOwner) {
  State(11, 1, 0, 1);  // energised, no current: blue
  State(12, 1, 1, 1);  // closed switch carrying a load's current: red
  State(13, 1, 1, 1);
  State(14, 1, 2, 1);  // on the path back: green
  DrawSchemeViewer();
  const auto tex = engine_.Calls("DrawTexture2D_Simple");
  ASSERT_EQ(tex.size(), 1u);
  EXPECT_EQ(tex[0].args[3], "400");
  const auto lines = m8test::Lines(engine_);
  // Paper over the open blade (kind 0) first, then the closed blade in colour.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (LineCall{50, 10, 70, 20, 0xeeeeff, 255, 5.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {10, 10, 50, 10, 0xff5555, 255, 2.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {50, 10, 70, 10, 0x0000ff, 255, 2.0}));
  EXPECT_FALSE(m8test::HasLine(lines, {50, 10, 70, 20, 0x0000ff, 255, 2.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {100, 10, 140, 10, 0x00aa00, 255, 2.0}));
  // The coil: a rectangle and its diagonal.
  EXPECT_TRUE(m8test::HasLine(lines, {80, 60, 100, 40, 0x0000ff, 255, 2.0}));
  // The lamp: three circles around its centre (radius 10) and a cross.
  const auto circles = engine_.Calls("DrawCircle2D");
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(circles[0].args[0], "90");
  EXPECT_EQ(circles[0].args[1], "10");
  EXPECT_EQ(circles[0].args[2], "10");
  EXPECT_EQ(circles[1].args[2], "11");
  EXPECT_EQ(circles[2].args[2], "9");
  EXPECT_TRUE(m8test::HasLine(lines, {83, 3, 97, 17, 0x0000ff, 255, 2.0}));
  // Sheet 2's wire is not drawn, its colour stays untouched.
  EXPECT_EQ(SchemeLines[SchemeLineCount].Color, 0u);
  const auto texts = m8test::Texts(engine_);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Lamp");
  EXPECT_EQ(texts[0].x, 10);
}

TEST_F(Viewer, UnsettledFrameKeepsColoursButFollowsTheBlades) {
  State(12, 1, 1, 1);
  DrawSchemeViewer();
  engine_.ClearCalls();
  State(12, 0, 0, 0);  // opened while the step propagates
  SchemeSettled.store(0);
  DrawSchemeViewer();
  const auto lines = m8test::Lines(engine_);
  EXPECT_TRUE(m8test::HasLine(lines, {50, 10, 70, 10, 0xeeeeff, 255, 5.0}));  // paper over the closed blade
  EXPECT_TRUE(m8test::HasLine(lines, {50, 10, 70, 20, 0x0000ff, 255, 2.0}));  // open blade, last colour
  SchemeSettled.store(1);
  engine_.ClearCalls();
  DrawSchemeViewer();
  EXPECT_TRUE(m8test::HasLine(m8test::Lines(engine_), {50, 10, 70, 20, 0x000000, 255, 2.0}));
}

TEST_F(Viewer, ABladeWithAnUnknownContactValueShowsNeitherPosition) {
  State(12, 1, 1, 7);
  DrawSchemeViewer();
  for (const auto& l : m8test::Lines(engine_)) EXPECT_FALSE(l.x1 == 50 && l.y1 == 10) << l.x2 << "," << l.y2;
}

TEST_F(Viewer, TimerCountsRoundHalvesToEven) {
  struct Case {
    std::int16_t count;
    const char* shown;
  } cases[] = {{25, "2"}, {-25, "2"}, {35, "4"}, {4, "0"}, {123, "12"}};
  for (const Case& c : cases) {
    ElementTimers[11].Counter = c.count;
    engine_.ClearCalls();
    DrawSchemeViewer();
    const auto texts = m8test::Texts(engine_);
    ASSERT_EQ(texts.size(), 2u) << c.count;
    EXPECT_EQ(texts[0].text, c.shown);
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[0].y, 10);
    EXPECT_EQ(texts[0].colour, 0x0000aau);
  }
}

TEST_F(Viewer, ZoomScalesPositionsAndWidths) {
  SchemeSheets[1].OriginX = -15;
  SchemeSheets[1].OriginY = 4;
  ZoomSchemeViewerSheet(+1);
  ZoomSchemeViewerSheet(+1);
  EXPECT_FLOAT_EQ(SchemeSheets[1].Zoom, 1.4f);
  State(12, 0, 0, 1);
  DrawSchemeViewer();
  const auto tex = engine_.Calls("DrawTexture2D_Simple");
  EXPECT_EQ(tex[0].args[3], "560");
  EXPECT_EQ(tex[0].args[4], "420");
  const auto lines = m8test::Lines(engine_);
  EXPECT_EQ(lines[0], (LineCall{55, 18, 83, 32, 0xeeeeff, 255, 7.0}));
  EXPECT_TRUE(m8test::HasLine(lines, {-1, 18, 55, 18, 0x000000, 255, 3.0}));
  // Back down in steps of 0.2, never below 1.0.
  for (int i = 0; i < 5; ++i) ZoomSchemeViewerSheet(-1);
  EXPECT_FLOAT_EQ(SchemeSheets[1].Zoom, 1.0f);
}

TEST_F(Viewer, SheetStepsOpenAtZoomOneAndClose) {
  SchemeViewerSheet = 0;
  SchemeSheets[2].Zoom = 2.6f;
  StepSchemeViewerSheet(-1);  // below 0: the last sheet
  EXPECT_EQ(SchemeViewerSheet, 2);
  EXPECT_FLOAT_EQ(SchemeSheets[2].Zoom, 1.0f);
  StepSchemeViewerSheet(+1);  // past the last: closed
  EXPECT_EQ(SchemeViewerSheet, 0);
  StepSchemeViewerSheet(+1);
  EXPECT_EQ(SchemeViewerSheet, 1);
  StepSchemeViewerSheet(-1);  // down from sheet 1: closed
  EXPECT_EQ(SchemeViewerSheet, 0);
}

TEST_F(Viewer, NoSheetsMeansNothingOpensAndNothingIsDrawn) {
  ResetCircuitTables();
  SchemeViewerSheet = 0;
  StepSchemeViewerSheet(+1);
  EXPECT_EQ(SchemeViewerSheet, 0);
  StepSchemeViewerSheet(-1);
  EXPECT_EQ(SchemeViewerSheet, 0);
  SchemeViewerSheet = 3;  // a stale number draws nothing either
  DrawSchemeViewer();
  EXPECT_TRUE(engine_.Calls().empty());
}

TEST_F(Viewer, HoverLabelBoundsAreInclusive) {
  SchemeSheets[1].Zoom = 2.0f;
  SchemeSheets[1].OriginX = 10;
  // The label spans x 100..160 and y 10..50 on screen.
  struct Case {
    int x, y;
    bool shown;
  } cases[] = {{100, 10, true}, {160, 50, true}, {130, 30, true}, {99, 30, false}, {161, 30, false}, {130, 51, false}};
  for (const Case& c : cases) {
    engine_.ClearCalls();
    Mouse(c.x, c.y);
    DrawSchemeViewer();
    const auto texts = m8test::Texts(engine_);
    const auto* label = m8test::FindText(texts, "QS1");
    EXPECT_EQ(label != nullptr, c.shown) << c.x << "," << c.y;
    if (label) {
      const auto rects = m8test::Rects(engine_);
      ASSERT_EQ(rects.size(), 1u);
      EXPECT_EQ(rects[0].x, c.x + 5);
      EXPECT_EQ(rects[0].y, c.y + 5);
      EXPECT_EQ(rects[0].colour, 0xffffffu);
      EXPECT_EQ(rects[0].alpha, 200);
    }
  }
}

TEST_F(Viewer, InspectionWritesEachElementIdOnceNearTheMouse) {
  InfoOverlay = 0;
  Mouse(60, 10);
  DrawSchemeViewer();
  EXPECT_TRUE(m8test::Lines(engine_).empty());  // no paper, no colours
  std::vector<std::string> ids;
  std::vector<int> ys;
  for (const auto& t : m8test::Texts(engine_))
    if (t.text != "Lamp" && t.text != "QS1") ids.push_back(t.text), ys.push_back(t.y);
  // A run of primitives of one element is labelled once; an id less than 12 pixels from the
  // previous one moves 12 down.
  EXPECT_EQ(ids, (std::vector<std::string>{"11", "12", "13", "14"}));
  EXPECT_EQ(ys, (std::vector<int>{22, 27, 10, 22}));
}

}  // namespace
