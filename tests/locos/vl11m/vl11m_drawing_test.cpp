// The VL11M's drawing on the recording engine: the cab's parts, section 1's outside only in the
// outside views, the see-through handles, the toggles and needles, the lamps, the headlight glow,
// section 2's outside at twice its pitch, and the overlay's status line and plan symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/world/shared_resources.h"
#include "tests/locos/vl11m/vl11m_fixture.h"
#include "tests/support/drawn_models.h"

namespace vl11mtest {
namespace {

constexpr int kCommon = 500;  // shared model slot n is handle 500 + n
// With the base of 500, a wheelset is looked up as handle 526 and a pantograph as 520.
constexpr int kWheelSlot = 26, kPantographSlot = 20;
// Drawings are counted by handle alone, so the two ranges must not meet: the highest unit model
// used here is 41, handle 141, well below 500.
constexpr int kModel = 100;  // unit model n is handle 100 + n

// What Draw recovers about one drawn model from the recorded calls. The rotations are kept in the
// order they were called, so index 0 is the first turn and back() the last; an axis that was not
// turned has no entry.
struct Drawn {
  std::vector<float> position, rotate;  // x, y, z; angles about x, y, z
  // Stays -1 when no colour was set between the start of the block and the drawing.
  int alpha = -1;
  bool found = false;
};

// Sets up a known screen, mouse and animation state on top of the loaded unit, and reads the
// drawing back from the engine's call log.
class Vl11mDrawing : public Vl11m {
 protected:
  void SetUp() override {
    Vl11m::SetUp();
    orvtest::NumberSharedModels(kCommon);
    // The mouse tests depend on this size: a third of 1200 is 400. The pointer starts in the
    // middle, away from the strip that makes the handles see-through.
    ScreenWidth = 1200;
    ScreenHeight = 900;
    engine_.SetResult("GetMousePos", TScreenPoint{600, 450});
    for (double& v : CabAnimValues) v = 0;
    // Must come last, so that the counts in the tests hold nothing from the loading.
    engine_.ClearCalls();
  }
  int TimesDrawn(int model) const { return orvtest::TimesDrawn(engine_, model); }
  // The n-th drawing of a model: the placement of its block and the alpha it was coloured with.
  Drawn Draw(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    Drawn d;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      // The counter is reached only for a drawing of the wanted model, because the earlier
      // conditions short-circuit. With n = 2 the first two matches are skipped (2, then 1) and the
      // third is taken at 0.
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != model || n-- > 0) continue;
      d.found = true;
      // Walks back from the drawing to the nearest block start, so the placement is the block's
      // own and leaves out what enclosing blocks add. Going backwards, a repeated position ends as
      // the earliest one, while the alpha keeps the first found, which is the colour set last
      // before the drawing.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "Position3D") d.position = {c.Value<float>(0), c.Value<float>(1), c.Value<float>(2)};
        if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
          d.rotate.insert(d.rotate.begin(), c.Value<float>(0));
        if (c.name == "Color3D" && d.alpha < 0) d.alpha = c.Value<std::uint8_t>(1);
      }
      break;
    }
    return d;
  }
  // The glow is recognised by its colour alone, so a change of that colour must be made here too.
  // The result is -1 if it was not drawn, which differs from a glow drawn with alpha 0.
  int GlowAlpha() const {
    for (const auto& c : engine_.Calls("Color3D"))
      if (c.Value<TEngineColor>(0) == 0xCCEEFF) return c.Value<std::uint8_t>(1);
    return -1;
  }
  // Whether some block was placed at (x, y, z).
  bool PlacedAt(float x, float y, float z) const {
    // The comparison is exact and uses the coordinates as passed, relative to any enclosing block.
    for (const auto& c : engine_.Calls("Position3D"))
      if (c.Value<float>(0) == x && c.Value<float>(1) == y && c.Value<float>(2) == z) return true;
    return false;
  }
  int Balance() const { return orvtest::BlockBalance(engine_); }
  void Redraw() {
    engine_.ClearCalls();
    Vl11mDrawCab();
  }
};

TEST_F(Vl11mDrawing, FromTheSeatTheCabWithoutTheOutside) {
  Vl11mDrawCab();
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(TimesDrawn(kModel + 1), 0) << "no body";
  EXPECT_EQ(TimesDrawn(kCommon + kWheelSlot), 0) << "no wheelsets";
  EXPECT_EQ(TimesDrawn(kModel + 2), 1) << "the machine room, once";
  for (const int m : {3, 4, 5, 6, 7, 8, 10}) EXPECT_EQ(TimesDrawn(kModel + m), 1) << m;
  EXPECT_EQ(TimesDrawn(kModel + 9), 12) << "twelve toggles";
  EXPECT_EQ(TimesDrawn(kModel + 11), 5) << "five meter needles";
  EXPECT_EQ(TimesDrawn(kModel + 12), 4) << "four pressure needles";
  // Lamps that depend on the state, such as 14 and 21, are left out of this list;
  // LampsByTheirConditions covers them.
  for (const int never : {13, 16, 19, 29, 30, 31, 32, 34, 35, 36, 38, 39, 40, 41})
    EXPECT_EQ(TimesDrawn(kModel + never), 0) << never;
  // The cab stands 0.3 above section 1's place.
  const auto positions = engine_.Calls("Position3D");
  // Entry 0 is the place of section 1 and entry 1 the cab inside it, so at least two are needed.
  ASSERT_GE(positions.size(), 2u);
  EXPECT_EQ(positions[1].args, (std::vector<std::string>{"0", "0", "0.3"}));
  // The glass comes last.
  EXPECT_EQ(engine_.Calls("DrawModel").back().Value<TModelHandle>(0), kModel + 5);
}

TEST_F(Vl11mDrawing, SectionOnesOutsideOnlyInTheOutsideViews) {
  struct Case {
    double viewX;
    std::uint8_t mode;
    bool outside;
  };
  Vl11mPantograph1 = 1.0f;
  // The seat view covers -0.8 to 2.0 with both ends included, and one hundredth beyond either end
  // is already outside. Mode 1 counts as outside even at 0.
  for (const Case& c : {Case{2.0, 0, false}, {2.01, 0, true}, {-0.8, 0, false}, {-0.81, 0, true}, {0, 1, true}}) {
    CabViewX = c.viewX;
    CameraMode = c.mode;
    Redraw();
    EXPECT_EQ(TimesDrawn(kModel + 1), c.outside ? 1 : 0) << c.viewX << " " << int(c.mode);
    // The machine room is drawn once for the cab and once more with the outside.
    EXPECT_EQ(TimesDrawn(kModel + 2), c.outside ? 2 : 1) << c.viewX << " " << int(c.mode);
    EXPECT_EQ(TimesDrawn(kCommon + kWheelSlot), c.outside ? 4 : 0) << c.viewX << " " << int(c.mode);
    EXPECT_EQ(TimesDrawn(kCommon + kPantographSlot) > 0, c.outside) << c.viewX << " " << int(c.mode);
  }
  CameraMode = 1;
  Redraw();
  const std::vector<float> ys = {5.297f, 2.274f, -2.215f, -5.238f};
  for (const float y : ys) EXPECT_TRUE(PlacedAt(0, y, 0.625f)) << y;
}

TEST_F(Vl11mDrawing, HandlesGoSeeThroughInTheBottomStripOfTheLeftThird) {
  Vl11mControllerPos = 48;
  Vl11mReverser = 1;
  Vl11mFieldStep = -2;
  struct Case {
    int mx, my;
    bool seeThrough;
  };
  // On the 1200 by 900 screen the strip is x below 400 and y above 895, so each edge is tried on
  // both sides. The last row must stay outside the strip: it leaves the controller's slot at 1.76
  // x 48 = 84.48, where the slow-frame check below begins.
  for (const Case& c :
       {Case{399, 896, true}, {400, 896, false}, {10, 895, false}, {10, 899, true}, {600, 896, false}}) {
    engine_.SetResult("GetMousePos", TScreenPoint{c.mx, c.my});
    Redraw();
    const Drawn controller = Draw(kModel + 6);
    ASSERT_TRUE(controller.found);
    const int alpha = c.seeThrough ? 64 : 255;
    EXPECT_EQ(controller.alpha, alpha) << c.mx << "," << c.my;
    for (const int m : {7, 8, 10}) EXPECT_EQ(Draw(kModel + m).alpha, alpha) << m;
    // 1.76 or 1.85 degrees a notch, taken at once at this frame rate: 84 or 89 at notch 48.
    EXPECT_FLOAT_EQ(controller.rotate.back(), c.seeThrough ? 89 : 84) << c.mx << "," << c.my;
    EXPECT_EQ(controller.position, (std::vector<float>{0.363f, 6.56f, 2.991f}));
    EXPECT_FLOAT_EQ(Draw(kModel + 7).rotate.back(), -20);
    EXPECT_FLOAT_EQ(Draw(kModel + 10).rotate.back(), -4);  // 2.2 x -2 = -4.4 to the nearest
  }
  // Below 25 the slots move by the frame's share.
  FrameScale = 20;
  engine_.SetResult("GetMousePos", TScreenPoint{600, 450});
  Vl11mControllerPos = 0;
  Redraw();
  // The target is now 0 and a frame scale of 20 covers 20/40 of the gap, so the slot goes from
  // 84.48 to 42.24. The slot keeps the fraction; only the angle sent to the engine is rounded.
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 84.48 - 84.48 * 20 / 40);
}

TEST_F(Vl11mDrawing, TogglesShowTheControlsAndTheFansByTwoSwitches) {
  // Collects the first turn of all twelve toggles in drawing order: 0 is on, -30 is off.
  const auto angles = [this] {
    std::vector<float> a;
    for (int k = 0; k < 12; ++k) a.push_back(Draw(kModel + 9, k).rotate.at(0));
    return a;
  };
  Redraw();
  EXPECT_EQ(angles(), std::vector<float>(12, -30.0f));
  for (const std::uint32_t id : {Vl11mBreakerOnButtonId, Vl11mBreakerSwitchId, Vl11mPantoMasterId, Vl11mPanto1SwitchId,
                                 Vl11mPanto2SwitchId, Vl11mCompressorSwitchId})
    SetControl(id, 1);
  SetControl(Vl11mFanSwitchId, 1);
  Redraw();
  // The six controls switched on above turn entries 0 to 4 and 6. The fan switch has two toggles:
  // position 1 turns entry 7, and position 2 turns entry 8 instead.
  EXPECT_EQ(angles(), (std::vector<float>{0, 0, 0, 0, 0, -30, 0, 0, -30, -30, -30, -30}));
  SetControl(Vl11mFanSwitchId, 2);
  Redraw();
  EXPECT_EQ(angles(), (std::vector<float>{0, 0, 0, 0, 0, -30, 0, -30, 0, -30, -30, -30}));
  EXPECT_FLOAT_EQ(Draw(kModel + 9, 0).position[0], 1.066f);
  EXPECT_FLOAT_EQ(Draw(kModel + 9, 11).position[0], 0.56f);
}

TEST_F(Vl11mDrawing, NeedlesFromTheGaugesAndTheTremorOfTheReservoirNeedle) {
  // Each gauge gets a different value, so the expected angles also prove which gauge feeds which
  // needle: the 10 in the first one can only come from gauge 5, the 4 in the first pressure needle
  // only from gauge 2.
  for (int g = 1; g <= 8; ++g) Gauge(g).Needle = 2.0 * g;
  BlinkPhase = 0.3;
  Redraw();
  // The second turn carries the reading; the first is the fixed tilt, checked as 30 below.
  const auto needle = [this](int model, int k) { return Draw(kModel + model, k).rotate.at(1); };
  EXPECT_NEAR(needle(11, 0), 114 - 56 * 10.0, 1e-3);
  EXPECT_FLOAT_EQ(needle(11, 1), 0) << "always at 0";
  EXPECT_NEAR(needle(11, 2), -0.15 * 14, 1e-4);
  EXPECT_NEAR(needle(11, 3), -0.15 * 12, 1e-4);
  EXPECT_NEAR(needle(11, 4), 116 - 0.3 * 16, 1e-4);
  EXPECT_NEAR(needle(12, 0), 129 - 16.6 * 4, 1e-4) << "still";
  EXPECT_NEAR(needle(12, 1), 134 - 27.4 * 8, 1e-4);
  EXPECT_NEAR(needle(12, 2), 134 - 27.4 * 2, 1e-4);
  EXPECT_NEAR(needle(12, 3), 134 - 27.4 * 6, 1e-4);
  EXPECT_FLOAT_EQ(Draw(kModel + 11).rotate.at(0), 30);

  // The compressor running (switch, request and power) or the horn makes it tremble.
  SetControl(Vl11mCompressorSwitchId, 1);
  Vl11mCompressorRequest = 1;
  Vl11mMainBreaker = 1;
  LocoSections[1].LineVoltage = 3.0f;
  Redraw();
  // The tremor is added to the still angle: 129 - 66.4 = 62.6, plus cos(1.5), about 0.07. The 1.5
  // is five times the blink phase of 0.3.
  EXPECT_NEAR(needle(12, 0), 129 - 16.6 * 4 + std::cos(1.5), 1e-4);
  // Opening the breaker takes the compressor's power away, so the tremor in the next drawing comes
  // from the horn alone.
  Vl11mMainBreaker = 0;
  HornOn = 1;
  Redraw();
  EXPECT_NEAR(needle(12, 0), 129 - 16.6 * 4 + std::cos(1.5), 1e-4);
}

TEST_F(Vl11mDrawing, LampsByTheirConditions) {
  struct Case {
    int breaker;
    float line;
    int fans, traction, light;
    std::vector<int> lit;
  };
  // Lamp 33 follows forbidden traction, 21 and 25 the cab light at 1 and 2. Lamps 17, 18 and 20
  // are lit with the fans off, at 0 as well as at 3.0. Lamps 14, 15 and 37 appear only in the
  // first row, with the breaker open and no line voltage.
  const Case cases[] = {
      {0, 0, 0, 0, 0, {14, 15, 17, 18, 20, 33, 37}},
      {1, 2.0f, 1, 0, 1, {21, 33}},  // the fans' lamps dark at P = 2.0, traction still forbidden
      {1, 2.01f, 1, 1, 2, {25}},
      {1, 3.0f, 0, 1, 0, {17, 18, 20}},
  };
  for (const Case& c : cases) {
    Vl11mMainBreaker = static_cast<std::int8_t>(c.breaker);
    LocoSections[1].LineVoltage = c.line;
    SetControl(Vl11mFanSwitchId, static_cast<std::int8_t>(c.fans));
    Bogies[1].TractionEnabled = static_cast<std::int8_t>(c.traction);
    SetControl(Vl11mCabLightSwitchId, static_cast<std::int8_t>(c.light));
    Redraw();
    std::vector<int> lit;
    // The models are tried in ascending order, so the lists in the table must be ascending too.
    for (const int m : {14, 15, 17, 18, 20, 21, 25, 27, 28, 33, 37})
      if (TimesDrawn(kModel + m) > 0) lit.push_back(m);
    EXPECT_EQ(lit, c.lit) << c.breaker << " " << c.line << " " << c.fans << " " << c.traction << " " << c.light;
  }
  SetControl(Vl11mCabLightSwitchId, 2);
  Redraw();
  EXPECT_EQ(Draw(kModel + 25).alpha, 200);
  SetControl(Vl11mCabLightSwitchId, 1);
  VigilanceAlarm = 1;
  VigilanceRepeat = 1;
  Redraw();
  EXPECT_EQ(Draw(kModel + 21).alpha, 140);
  EXPECT_EQ(TimesDrawn(kModel + 27), 1);
  EXPECT_EQ(TimesDrawn(kModel + 28), 1);
}

TEST_F(Vl11mDrawing, HeadlightGlowAlpha) {
  struct Case {
    double brightness, fog;
    std::uint8_t mode;
    int alpha;
  };
  // From the seat at full brightness the alpha falls by 1 for every 37.5 of fog distance: 240 at
  // 0, 120 at 4500, 80 at 6000. Mode 1 gives twice the seat's value at 4500. A brightness of 0.2
  // already gives half of the full alpha, and 0 still draws the glow, with alpha 0.
  for (const Case& c : {Case{0, 4500, 0, 0},
                        {0.2, 4500, 0, 60},
                        {1.0, 4500, 0, 120},
                        {1.0, 6000, 0, 80},
                        {1.0, 0, 0, 240},
                        {1.0, 4500, 1, 240},
                        {0.2, 4500, 1, 120}}) {
    HeadlightBrightness = c.brightness;
    FogDistance = c.fog;
    CameraMode = c.mode;
    Redraw();
    EXPECT_EQ(GlowAlpha(), c.alpha) << c.brightness << " " << c.fog << " " << int(c.mode);
  }
}

TEST_F(Vl11mDrawing, SectionTwoAtTwiceItsPitchAndSectionOneOnlyLifted) {
  // Section 1 gets its place and no models here; its outside is drawn by the cab drawing, and only
  // in the outside views.
  Vl11mDrawSection(1);
  EXPECT_EQ(engine_.Count("DrawModel"), 0);
  ASSERT_EQ(engine_.Count("Position3D"), 1);
  EXPECT_EQ(engine_.Calls("Position3D")[0].args, (std::vector<std::string>{"0", "0", "0.3"}));

  engine_.ClearCalls();
  LocoSections[2].Pitch = 0.01;
  Vl11mPantograph2 = 1.0f;
  Vl11mDrawSection(2);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(TimesDrawn(kModel + 22), 1) << "body";
  EXPECT_EQ(TimesDrawn(kModel + 23), 1) << "windows";
  EXPECT_EQ(TimesDrawn(kModel + 24), 1) << "machine room";
  EXPECT_EQ(TimesDrawn(kCommon + kWheelSlot), 4);
  EXPECT_GE(TimesDrawn(kCommon + kPantographSlot), 1);
  EXPECT_EQ(engine_.Count("DeactiveLight"), 1);
  const auto x = engine_.Calls("RotateX");
  ASSERT_FALSE(x.empty());
  // The first turn about x is the pitch once, negated and converted from radians: 0.01 becomes
  // about -0.573 degrees.
  EXPECT_NEAR(x[0].Value<float>(0), -0.01 * 180 / 3.14159265358979323846, 1e-5);
  // The wheelsets are those of section 1 mirrored end for end: the same distances with the sign
  // changed, in reverse order.
  const std::vector<float> ys = {5.238f, 2.215f, -2.274f, -5.297f};
  for (const float y : ys) EXPECT_TRUE(PlacedAt(0, y, 0.625f)) << y;
}

TEST_F(Vl11mDrawing, TheStatusLineAndThePlanSymbols) {
  LocoSections[1].ControllerPosition = 33;
  LocoSections[1].FieldWeakeningStep = 2;
  Wheelsets[1].FieldCurrent = 300.4f;
  Wheelsets[1].FluxCoefficient = 15.256f;
  Bogies[1].Setpoint = 750;
  // The field current is shown whole (300.4 as 300) and the flux coefficient with two decimals
  // (15.256 as 15.26). The resistance depends on the position: 0.00 at 33, but 2.85 at 19 below.
  EXPECT_EQ(Vl11mStatusLine(), "Pos.N=33  OP=2  Ib=300  R=0.00  cF=15.26  U=750");
  LocoSections[1].ControllerPosition = 19;
  EXPECT_NE(Vl11mStatusLine().find("R=2.85"), std::string::npos) << Vl11mStatusLine();

  CurrentPage = 0;
  Vl11mDrawOverlay();
  const auto texts = engine_.Calls("DrawText2D");
  ASSERT_EQ(texts.size(), 1u);
  // The line sits 20 above the bottom of the 900 high screen set in SetUp.
  EXPECT_EQ(texts[0].args.at(2), "880");
  EXPECT_EQ(texts[0].Value<std::uint8_t>(5), 128);

  engine_.ClearCalls();
  // Page 0 has the status line, page 1 draws symbols without any text, and page 2 must leave the
  // engine untouched.
  CurrentPage = 1;
  Vl11mDrawOverlay();
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  EXPECT_GT(engine_.Calls().size(), 0u);
  engine_.ClearCalls();
  CurrentPage = 2;
  Vl11mDrawOverlay();
  EXPECT_EQ(engine_.Calls().size(), 0u);
}

}  // namespace
}  // namespace vl11mtest
