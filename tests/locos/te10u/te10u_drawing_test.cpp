// The 2TE10U's drawing on the recording engine: the handles at their angles, the start buttons
// that go while held, the mirror only with its render target, the outside view's running gear,
// section 2's procedure, the status line after the load and the plan page's puffs.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/sim_state.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/te10u/te10u_fixture.h"

namespace te10utest {
namespace {

// Indexes into LocoModels, not engine handles; Unit looks up the handle that the current load
// stored there.
constexpr int kController = 3, kReverser = 4, kButton = 13, kBody = 2;

// Starts each test with unit 001 loaded and the view inside the cab. The load's own engine calls
// are cleared, so what a test counts comes from its own drawing.
class Te10uDrawing : public Te10u {
 protected:
  void SetUp() override {
    Te10u::SetUp();
    Load("001");
    CameraMode = 0;
    CabViewX = 0;
    FrameScale = 100;  // a slow frame: every part takes its target at once
    engine_.ClearCalls();
  }
  // The tests change these globals, which outlive the fixture, so they go back to 0 before the
  // base class unloads.
  void TearDown() override {
    CameraMode = 0;
    CurrentPage = 0;
    MirrorTexture = 0;
    Te10u::TearDown();
  }
  static TModelHandle Unit(int model) { return static_cast<TModelHandle>(LocoModels[static_cast<std::size_t>(model)]); }
  // Counts over everything recorded since the last ClearCalls, so it means one frame only after
  // Draw.
  int Drawn(TModelHandle handle) const {
    int n = 0;
    for (const auto& c : engine_.Calls("DrawModel")) n += c.Value<TModelHandle>(0) == handle ? 1 : 0;
    return n;
  }
  // The Z turn of the n-th drawing of a model (the last RotateZ before it).
  float TurnZ(TModelHandle handle, int n = 0) const {
    // The turn carries over from call to call, even past EndObj3D: a model drawn without a RotateZ
    // of its own reports the turn of an earlier part. The short circuit lowers n only on drawings
    // of the wanted model.
    const auto calls = engine_.Calls();
    float turn = 0;
    for (const auto& c : calls) {
      if (c.name == "RotateZ") turn = c.Value<float>(0);
      if (c.name == "DrawModel" && c.Value<TModelHandle>(0) == handle && n-- == 0) return turn;
    }
    ADD_FAILURE() << "model " << handle << " not drawn";
    return 0;
  }
  void Draw() {
    engine_.ClearCalls();
    Te10uDrawCab();
    EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  }
};

TEST_F(Te10uDrawing, HandlesTurnByNotchAndReverser) {
  // The notch stays at 15 while the reverser moves, so the controller must keep its 225 degrees.
  // The reverser turns 15 degrees to each side of 50: -1 gives 35, 1 gives 65.
  Te10uControllerNotch = 15;
  struct Case {
    std::int8_t reverser;
    float angle;
  };
  for (const Case c : {Case{-1, 35}, {0, 50}, {1, 65}}) {
    Control(Te10uReverserHandleId).Position = c.reverser;
    Draw();
    EXPECT_FLOAT_EQ(TurnZ(Unit(kController)), 225.0f);
    // The cast prints the position as a number; an int8_t would be streamed as a character.
    EXPECT_FLOAT_EQ(TurnZ(Unit(kReverser)), c.angle) << int(c.reverser);
  }
}

TEST_F(Te10uDrawing, StartButtonsGoWhileHeld) {
  Draw();
  EXPECT_EQ(Drawn(Unit(kButton)), 3);  // both start buttons and the release button
  Control(Te10uStartButton1Id).Position = 1;
  Draw();
  EXPECT_EQ(Drawn(Unit(kButton)), 2);
  // Button 1 is still held here, so the one model left is the release button.
  Control(Te10uStartButton2Id).Position = 1;
  Draw();
  EXPECT_EQ(Drawn(Unit(kButton)), 1);
}

TEST_F(Te10uDrawing, MirrorOnlyWithItsTargetAndTheBodyOnlyOutside) {
  Draw();
  bool textured = false;
  for (const auto& c : engine_.Calls("SetTexture")) textured = textured || c.Value<TTextureHandle>(0) == 77;
  EXPECT_FALSE(textured);
  MirrorTexture = 77;
  Draw();
  textured = false;
  for (const auto& c : engine_.Calls("SetTexture")) textured = textured || c.Value<TTextureHandle>(0) == 77;
  EXPECT_TRUE(textured);

  EXPECT_EQ(Drawn(Unit(kBody)), 0);
  CameraMode = 1;
  Draw();
  EXPECT_EQ(Drawn(Unit(kBody)), 1);
  CameraMode = 0;
  // The camera mode is back at 0, so the view offset alone has to bring the body in.
  CabViewX = 2.5;
  Draw();
  EXPECT_EQ(Drawn(Unit(kBody)), 1);
}

TEST_F(Te10uDrawing, SectionTwoAloneDrawsItsRunningGear) {
  engine_.ClearCalls();
  // Section 1 must leave no engine call at all, so the counts below belong to section 2 alone.
  Te10uDrawSection(1);
  EXPECT_TRUE(engine_.Calls().empty());
  Te10uDrawSection(2);
  EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  EXPECT_EQ(Drawn(Unit(kBody)), 0) << "the consist drawing draws section 2's body";
}

TEST_F(Te10uDrawing, StatusLineAfterTheLoad) {
  EXPECT_EQ(Te10uStatusLine(),
            "Diesel=0.0 / 0.0  Pos=0 / 0  RPM=0 / 0  U=0 / 0  OP=1.00 / 1.00  Igen=0 / 0  Pow=0 / 0  Pcompr=0 / 0  "
            "KGpH=0.0 / 0.0  Twater=60.00 / 60.00  Toil=60.00 / 60.00");
  CurrentPage = 0;
  engine_.ClearCalls();
  Te10uDrawOverlay();
  ASSERT_EQ(engine_.Count("DrawText2D"), 1);
  CurrentPage = 1;
  engine_.ClearCalls();
  Te10uDrawOverlay();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0) << "the status line only over the cab";
}

TEST_F(Te10uDrawing, PlanPagePuffOnlyOverARunningDiesel) {
  CurrentPage = 1;
  TickCounter = 10;
  // Redraws the overlay and returns the x and y of each puff, told from the other textures by
  // arguments 3 and 5 being 128 and 90.
  const auto puffs = [this] {
    engine_.ClearCalls();
    Te10uDrawOverlay();
    std::vector<std::pair<int, int>> at;
    for (const auto& c : engine_.Calls("DrawTexture2D"))
      if (c.Value<std::int32_t>(3) == 128 && c.Value<std::int32_t>(5) == 90)
        at.emplace_back(c.Value<std::int32_t>(1), c.Value<std::int32_t>(2));
    return at;
  };
  const std::int32_t x0 = CabPages[1].OriginX, y0 = CabPages[1].OriginY;
  EXPECT_TRUE(puffs().empty());
  // Diesel 2 runs alone first, so the single puff's place is certainly its own; with both running
  // only the number is checked.
  Te10uDiesel2Running = 1.0f;
  EXPECT_EQ(puffs(), (std::vector<std::pair<int, int>>{{x0 + 393, y0 + 427 - 20}}));
  Te10uDiesel1Running = 1.0f;
  EXPECT_EQ(puffs().size(), 2u);
  // TearDown does not reset the tick, so the test does.
  TickCounter = 0;
}

}  // namespace
}  // namespace te10utest
