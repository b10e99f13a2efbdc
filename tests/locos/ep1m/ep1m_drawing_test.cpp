// The EP1M's display, overlay and cab on the recording engine: the dial needles, page 1 by its
// conditions, page 4's bar caps, the other pages and the clock, the enlarged display and the
// plan's symbols, and the cab's needles, lamps, display model, exterior and glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/settings.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/ep1m/ep1m_fixture.h"

namespace ep1mtest {
namespace {

// Model checks below are written as kModel + n, so they name the unit's model number and not a raw
// handle.
constexpr int kModel = 100;  // unit model n is handle 100 + n
constexpr TEngineColor kDarkRed = 0xA8;

// One recorded DrawText2D call, taken from its arguments 1 to 4; argument 3 arrives in CP1251 and
// is kept as UTF-8 so that it compares equal to the literals in this source.
struct Text {
  int x, y;
  std::string text;
  TEngineColor colour;
};
// One recorded DrawRectangle2D call, arguments 0 to 4, in screen pixels after scaling.
struct Box {
  int x, y, w, h;
  TEngineColor colour;
};

// Runs the drawing code against the recording engine and reads the result back from the call log.
// At 518 by 384 the display grid maps one to one to pixels, so the coordinates in the tests are
// grid coordinates unless a test changes the screen size.
class Ep1mDrawing : public Ep1m {
 protected:
  void SetUp() override {
    Ep1m::SetUp();
    ScreenWidth = 518;
    ScreenHeight = 384;
    // Drops whatever the base set-up recorded, so that a test's counts start from nothing.
    engine_.ClearCalls();
  }
  void TearDown() override {
    // The clock is global state that outlives the fixture; without this, the time set by one test
    // would show on the next test's pages.
    Hour = Minute = ClockSecond = 0;
    Ep1m::TearDown();
  }

  std::vector<Text> Texts() const {
    std::vector<Text> out;
    for (const auto& c : engine_.Calls("DrawText2D"))
      out.push_back({c.Value<std::int32_t>(1), c.Value<std::int32_t>(2), orv::Cp1251ToUtf8(c.args.at(3)),
                     c.Value<TEngineColor>(4)});
    return out;
  }
  // Matches the whole string, not a part of it, so a word drawn inside a longer text does not
  // count.
  bool HasText(const std::string& utf8) const {
    const auto t = Texts();
    return std::any_of(t.begin(), t.end(), [&](const Text& x) { return x.text == utf8; });
  }
  const Text* TextAt(int x, int y) const {
    // Static, so that the returned pointer outlives the call. The next TextAt refills the vector
    // and invalidates earlier pointers: read one result before asking for another.
    static std::vector<Text> kept;
    kept = Texts();
    for (const Text& t : kept)
      if (t.x == x && t.y == y) return &t;
    // Null means that nothing was drawn at exactly this point; a caller must check for it before
    // reading the text.
    return nullptr;
  }
  std::vector<Box> Boxes() const {
    std::vector<Box> out;
    for (const auto& c : engine_.Calls("DrawRectangle2D"))
      out.push_back({c.Value<std::int32_t>(0), c.Value<std::int32_t>(1), c.Value<std::int32_t>(2),
                     c.Value<std::int32_t>(3), c.Value<TEngineColor>(4)});
    return out;
  }
  const Box* BoxAt(int x, int y) const {
    // Same lifetime rule as in TextAt, with a separate vector: a Box pointer survives calls of
    // TextAt but not another BoxAt.
    static std::vector<Box> kept;
    kept = Boxes();
    for (const Box& b : kept)
      if (b.x == x && b.y == y) return &b;
    return nullptr;
  }
  int TimesDrawn(int model) const {
    int n = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching draws.
    for (const auto& c : engine_.Calls("DrawModel")) n += c.Value<TModelHandle>(0) == static_cast<TModelHandle>(model);
    return n;
  }
  // The Y turn of the n-th drawing of the model (its block's RotateY).
  float TurnYOf(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    // The n-- is reached just for draws of the wanted model, so n counts those alone: with n = 2
    // the first two matches are skipped and the third is examined.
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != static_cast<TModelHandle>(model) ||
          n-- > 0)
        continue;
      // Searches back from the draw to the start of its block and takes the nearest RotateY, the
      // last one set before the model. The test j-- > 0 comes before the decrement takes effect in
      // the body, so the unsigned index cannot wrap at 0.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";)
        if (calls[j].name == "RotateY") return calls[j].Value<float>(0);
    }
    // NAN fails every EXPECT_NEAR, so a missing model or a missing turn shows up as a failure and
    // not as an angle of 0.
    return NAN;
  }
  // The log is cleared just before the drawing, so what Texts and Boxes return afterwards belongs
  // to this one render.
  void Render(int page) {
    Ep1mDisplayPage = static_cast<std::int8_t>(page);
    engine_.ClearCalls();
    Ep1mRenderDisplay();
  }
};

TEST_F(Ep1mDrawing, DialLineEndsAtBothRadiiForTwoScreens) {
  struct Case {
    double value, k;
    float sx, sy;
  };
  // The second three rows use a tenth of the factor with ten times the value, so they give the
  // same angles as the first three and differ just in the screen scale.
  for (const Case c : {Case{0, 0.0092, 1, 1},
                       {100, 0.0092, 1, 1},
                       {200, 0.0092, 1, 1},
                       {0, 0.00092, 2, 2.5f},
                       {1000, 0.00092, 2, 2.5f},
                       {2000, 0.00092, 2, 2.5f}}) {
    engine_.ClearCalls();
    Ep1mDrawDialLine(0x123456, 200, 3.0, c.k, 0.84, 80, 144, 325, 129, c.value, c.sx, c.sy);
    const auto lines = engine_.Calls("DrawLine2D");
    ASSERT_EQ(lines.size(), 1u);
    // The angle is in radians. For value 100 and factor 0.0092 it is 0.92 + 0.84 = 1.76, which
    // puts the inner end at 129 + 15.05 = 144 and 325 - 78.57 = 246.
    const double a = c.value * c.k + 0.84;
    // The scale is applied before rounding; rounding first would shift the ends by up to a pixel
    // or more on the larger screen.
    EXPECT_EQ(lines[0].Value<std::int32_t>(0), std::lrint((129 - std::cos(a) * 80) * c.sx)) << c.value;
    EXPECT_EQ(lines[0].Value<std::int32_t>(1), std::lrint((325 - std::sin(a) * 80) * c.sy)) << c.value;
    EXPECT_EQ(lines[0].Value<std::int32_t>(2), std::lrint((129 - std::cos(a) * 144) * c.sx)) << c.value;
    EXPECT_EQ(lines[0].Value<std::int32_t>(3), std::lrint((325 - std::sin(a) * 144) * c.sy)) << c.value;
    EXPECT_EQ(lines[0].Value<TEngineColor>(4), 0x123456u);
    EXPECT_EQ(lines[0].Value<std::uint8_t>(5), 200);
  }
  // Value 0 points up and to the left.
  engine_.ClearCalls();
  // At 0.84 rad the outer end falls near x 33, y 218, with the centre at 129, 325.
  Ep1mDrawDialLine(0, 255, 1, 0.0092, 0.84, 80, 144, 325, 129, 0, 1, 1);
  const auto zero = engine_.Calls("DrawLine2D")[0];
  EXPECT_LT(zero.Value<std::int32_t>(2), 129);
  EXPECT_LT(zero.Value<std::int32_t>(3), 325);
}

TEST_F(Ep1mDrawing, PageOneShowsTheControlModeAndItsSettings) {
  Ep1mSpeedSetting = 60;
  // Chosen between round numbers: the display reads 610 and not 608, so the setpoint is shown more
  // coarsely than in whole units.
  Ep1mForceSetpoint = 607.5f;
  for (const int automatic : {1, 0}) {
    SetControl(Ep1mAutoSpeedControlId, static_cast<std::int8_t>(automatic));
    Render(1);
    EXPECT_EQ(HasText("АВТОРЕГ_НИЕ"), automatic == 1);
    EXPECT_EQ(HasText("РУЧНОЕ"), automatic == 0);
    EXPECT_EQ(TextAt(72, 251) != nullptr, automatic == 1) << "the speed setting's number";
    EXPECT_EQ(TextAt(320, 251) != nullptr, automatic == 1) << "the setpoint's number";
    // Manual control leaves four lines; the two extra ones under automatic control belong to the
    // speed setting and the force setpoint.
    EXPECT_EQ(engine_.Count("DrawLine2D"), automatic == 1 ? 6 : 4) << "two needles each, the setting ones dark red";
    if (automatic == 1) {
      EXPECT_EQ(TextAt(72, 251)->text, "60");
      EXPECT_EQ(TextAt(320, 251)->text, "610");
    }
  }
  EXPECT_TRUE(HasText("МПК2"));
  EXPECT_TRUE(HasText("1      2      3"));
}

TEST_F(Ep1mDrawing, PageOneWordsByCondition) {
  struct Case {
    const char* what;
    void (*set)();
    const char* word;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case;
  // they work on global state.
  const Case cases[] = {
      {"cylinders", [] { Air(92).Pressure = 1.1f; }, "ТЦ"},
      {"slip", [] { W(6).WheelSpeedKmh = 1.5f; }, "ДБ"},
      {"weakening", [] { LocoSections[1].FieldWeakeningStep = 1; }, "ОВ"},
      {"forward", [] { Ep1mReverser = 1; }, "ВПЕРЕД"},
      {"back", [] { Ep1mReverser = -1; }, "НАЗАД"},
      {"regen", [] { Bogies[1].RheostaticBrake = 1; }, "РЕКУПЕРАЦИЯ"},
      {"assembled", [] { Bogies[1].TractionEnabled = 1; }, "СОБРАНА"},
  };
  // The baseline comes before any condition is set, so a word that is drawn regardless of its
  // condition fails here.
  Render(1);
  for (const Case& c : cases) EXPECT_FALSE(HasText(c.word)) << c.what;
  EXPECT_TRUE(HasText("ТЯГА"));
  EXPECT_TRUE(HasText("РАЗОБРАНА"));
  // Conditions pile up from case to case, as nothing is reset in between. The order matters for
  // the checks after the loop, which rely on the last two cases still being in force.
  for (const Case& c : cases) {
    c.set();
    Render(1);
    EXPECT_TRUE(HasText(c.word)) << c.what;
  }
  // Regeneration and the assembled circuit replace their opposite words instead of adding to them.
  EXPECT_FALSE(HasText("ТЯГА"));
  EXPECT_FALSE(HasText("РАЗОБРАНА"));
  // Just under the pressure that showed the word above (1.1), and a wheel speed of 1.0 against
  // 1.5.
  Air(92).Pressure = 1.09f;
  W(6).WheelSpeedKmh = 1.0f;
  Render(1);
  EXPECT_FALSE(HasText("ТЦ"));
  EXPECT_FALSE(HasText("ДБ"));
}

TEST_F(Ep1mDrawing, PageOneHandleBarFieldBoxesAndCurrents) {
  struct Handle {
    float pos;
    int width;
    const char* number;
  };
  // A width of -1 stands for no bar. Position 4 reads 0 and 36 reads 100, so 20 gives (20 - 4) /
  // 32 = 50 %; half of the full width 169 is 84.5, drawn as 84.
  for (const Handle h : {Handle{4, -1, "0"}, {-20, -1, "0"}, {20, 84, "50"}, {36, 169, "100"}}) {
    Ep1mControllerPos = h.pos;
    Render(1);
    const Box* bar = BoxAt(14, 114);
    EXPECT_EQ(bar != nullptr, h.width >= 0) << h.pos;
    if (bar) {
      EXPECT_EQ(bar->w, h.width) << h.pos;
      EXPECT_EQ(bar->colour, kDarkRed);
    }
    // The number is drawn even when the bar is absent.
    ASSERT_NE(TextAt(205, 117), nullptr);
    EXPECT_EQ(TextAt(205, 117)->text, h.number) << h.pos;
  }

  for (int step = 0; step <= 3; ++step) {
    LocoSections[1].FieldWeakeningStep = static_cast<float>(step);
    Render(1);
    // The boxes stand at x 73, 108 and 143 and fill up from the left: step 2 shows the first two.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(BoxAt(35 * i + 38, 314) != nullptr, i <= step) << step << " " << i;
  }

  struct Ept {
    double amps;
    bool bar;
  };
  // The bar is absent at 0 and again at 10, so both ends of the range are tried from either side.
  for (const Ept e : {Ept{0, false}, {0.5, true}, {9.9, true}, {10, false}}) {
    EptLineCurrent = e.amps;
    Render(1);
    EXPECT_EQ(BoxAt(280, 285) != nullptr, e.bar) << e.amps;
  }

  // The battery bar reaches left from x 280 when the value is negative, always drawn upright. It
  // shows the battery ammeter, never the control-circuit voltmeter.
  BatteryCurrent = 64;
  ControlVoltmeterValue = -20;
  Render(1);
  ASSERT_NE(BoxAt(280, 328), nullptr);
  EXPECT_EQ(BoxAt(280, 328)->w, 109);
  EXPECT_EQ(TextAt(467, 331)->text, "64");
  BatteryCurrent = -20;
  ControlVoltmeterValue = 64;
  Render(1);
  // The bar for -20 is 34 wide, so its left edge moves to 280 - 34 = 246 while its right edge
  // stays at 280.
  ASSERT_NE(BoxAt(246, 328), nullptr);
  EXPECT_EQ(BoxAt(246, 328)->w, 34);
  EXPECT_EQ(TextAt(467, 331)->text, "-20");
}

TEST_F(Ep1mDrawing, TheGridScalesToTheScreen) {
  // Twice the base width and three times the base height. Unequal factors expose a swapped axis:
  // the handle bar at 14, 114 moves to 28, 342 and its width goes from 169 to 338.
  ScreenWidth = 1036;
  ScreenHeight = 1152;
  Ep1mControllerPos = 36;
  Render(1);
  ASSERT_NE(BoxAt(28, 342), nullptr);
  EXPECT_EQ(BoxAt(28, 342)->w, 338);
  EXPECT_EQ(BoxAt(28, 342)->h, 51);
  const auto texts = engine_.Calls("DrawText2D");
  ASSERT_FALSE(texts.empty());
  // The text size follows the horizontal factor 2, not the vertical 3.
  EXPECT_DOUBLE_EQ(texts[0].Value<double>(6), 0.8 * 2.0);
  const auto pictures = engine_.Calls("DrawTexture2D_Simple");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Value<std::int32_t>(3), 1036);
  EXPECT_EQ(pictures[0].Value<std::int32_t>(4), 1152);
}

TEST_F(Ep1mDrawing, PageFourCapsItsBars) {
  struct Case {
    float speed, current;
    int speedWidth, currentWidth;
  };
  // The widths are proportional up to the cap: 60 / 124 of 159 is 76.9, drawn as 77, and 500 /
  // 1160 of 148 is 63.8, drawn as 64. The rows at 123.9 and 1159 already round to the full width.
  for (const Case c : {Case{60, 500, 77, 64}, {123.9f, 1159, 159, 148}, {124, 1160, 159, 148}, {200, 3000, 159, 148}}) {
    W(3).WheelSpeedKmh = -c.speed;  // rim speeds are shown as magnitudes
    W(3).MotorCurrent = c.current;
    Render(4);
    const int y = 33 * 3 + 118;
    ASSERT_NE(BoxAt(20, y), nullptr);
    ASSERT_NE(BoxAt(295, y), nullptr);
    EXPECT_EQ(BoxAt(20, y)->w, c.speedWidth) << c.speed;
    EXPECT_EQ(BoxAt(295, y)->w, c.currentWidth) << c.current;
    EXPECT_EQ(BoxAt(20, y)->h, 20);
    // The cap holds for the bar alone; at 200 km/h the number still reads 200.
    EXPECT_EQ(TextAt(193, y + 5)->text, std::to_string(static_cast<int>(std::nearbyint(c.speed))));
  }
  // Values were set for row 3 alone, so rows without speed or current must draw their boxes too.
  EXPECT_EQ(static_cast<int>(Boxes().size()), 16) << "two columns of eight";
}

TEST_F(Ep1mDrawing, OtherPagesTheClockAndTheDarkPage) {
  Hour = 9;
  Minute = 5;
  ClockSecond = 7;
  struct Case {
    int page;
    int picture;  // texture slot drawn, 0 none
    bool one;
  };
  // For these lit pages the texture slot is the page number plus 3. Page 0 still opens and closes
  // the render target, but puts nothing on it.
  for (const Case c : {Case{0, 0, false}, {3, 6, false}, {5, 8, true}, {6, 9, true}, {7, 10, false}}) {
    Render(c.page);
    EXPECT_EQ(engine_.Count("StartRenderToTexture"), 1);
    EXPECT_EQ(engine_.Count("EndRenderToTexture"), 1);
    EXPECT_EQ(engine_.Count("DrawTexture2D_Simple"), c.picture != 0 ? 1 : 0) << c.page;
    EXPECT_EQ(HasText("1"), c.one) << c.page;
    EXPECT_EQ(c.page > 0, TextAt(433, 363) != nullptr) << c.page;
    if (c.page > 0) {
      // The parts of the time are not padded with zeros.
      EXPECT_EQ(TextAt(433, 363)->text, "9.5.7");
    } else {
      EXPECT_EQ(engine_.Count("DrawText2D") + engine_.Count("DrawRectangle2D") + engine_.Count("DrawLine2D"), 0);
    }
  }
}

TEST_F(Ep1mDrawing, WithoutARenderTargetNothingIsRendered) {
  Ep1mDisplayTexture = 0;
  Render(1);
  // Not even StartRenderToTexture may be called when the target handle is 0.
  EXPECT_EQ(engine_.Calls().size(), 0u);
}

TEST_F(Ep1mDrawing, TheOverlayEnlargesTheDisplayInTheCornerAndDrawsThePlanOnPageOne) {
  ScreenWidth = 1200;
  ScreenHeight = 900;
  Ep1mDisplayTexture = 77;
  struct Case {
    int x, y;
    bool shown;
  };
  // Both limits are exclusive: x must be beyond 800 and y beyond 880. The second and third rows
  // each miss by standing exactly on one limit.
  for (const Case c : {Case{801, 881, true}, {800, 899, false}, {1199, 880, false}, {1000, 899, true}}) {
    engine_.SetResult("GetMousePos", TScreenPoint{c.x, c.y});
    engine_.ClearCalls();
    Ep1mDrawOverlay();
    const auto drawn = engine_.Calls("DrawTexture2D_Simple");
    ASSERT_EQ(drawn.size(), c.shown ? 1u : 0u) << c.x << " " << c.y;
    if (c.shown) {
      EXPECT_EQ(drawn[0].Value<TTextureHandle>(0), 77u);
      EXPECT_EQ(drawn[0].Value<std::int32_t>(1), 800);
      EXPECT_EQ(drawn[0].Value<std::int32_t>(2), 600);
      EXPECT_EQ(drawn[0].Value<std::int32_t>(3), 399);
      EXPECT_EQ(drawn[0].Value<std::int32_t>(4), 300);
      EXPECT_EQ(drawn[0].Value<std::uint8_t>(5), 0);
      EXPECT_EQ(drawn[0].Value<std::uint8_t>(6), 1) << "upside down: the render target's rows run upward";
    }
  }
  // With the mouse in the opposite corner the enlarged display is off, so any remaining drawing
  // comes from the plan.
  engine_.SetResult("GetMousePos", TScreenPoint{0, 0});
  for (const int page : {0, 1, 2}) {
    CurrentPage = page;
    engine_.ClearCalls();
    Ep1mDrawOverlay();
    // Asking for the mouse position is a query, not drawing, so it is taken out of the count.
    const std::size_t calls = engine_.Calls().size() - static_cast<std::size_t>(engine_.Count("GetMousePos"));
    EXPECT_EQ(calls > 0, page == 1) << page;
  }
}

TEST_F(Ep1mDrawing, TheManometersRedNeedleStopsAtPointThreeAndTheBlackOneTrembles) {
  // At or below 0.3 the red needle rests where 0.3 puts it.
  for (const double g4 : {0.0, 0.2, 0.3, 0.31, 2.0}) {
    Gauges[4].Needle = g4;
    engine_.ClearCalls();
    Ep1mDrawCab();
    // 137 - 16.9 * 0.3 = 131.93 is the resting angle; 0.31 already turns the needle on to 131.76.
    EXPECT_NEAR(TurnYOf(kModel + 11, 0), g4 > 0.3 ? 137 - 16.9 * g4 : 131.93, 1e-4) << g4;
  }

  BlinkPhase = 1.0f;
  Gauges[3].Needle = 5.0;
  struct Tremor {
    float line;
    int request, compressor, whistle;
    bool trembles;
  };
  // Either the whistle alone shakes the needle, or line voltage, compressor request and compressor
  // switch together; rows two to four each take away one of these three.
  for (const Tremor t : {Tremor{25, 1, 1, 0, true},
                         {19, 1, 1, 0, false},
                         {25, 0, 1, 0, false},
                         {25, 1, 0, 0, false},
                         {0, 0, 0, 1, true}}) {
    LocoSections[1].LineVoltage = t.line;
    Ep1mCompressorRequest = static_cast<std::uint8_t>(t.request);
    SetControl(Ep1mCompressorSwitchId, static_cast<std::int8_t>(t.compressor));
    WhistleOn = static_cast<std::uint8_t>(t.whistle);
    engine_.ClearCalls();
    Ep1mDrawCab();
    // The needle at 5.0 rests at 52.5, and the tremor adds cos(5) = 0.28, far above the tolerance
    // of 0.001.
    const float still = 137 - 16.9f * 5;
    EXPECT_NEAR(TurnYOf(kModel + 12, 0), t.trembles ? still + std::cos(5.0) : still, 1e-3) << t.line;
  }
}

TEST_F(Ep1mDrawing, TheLowerMetersShowTheEptLineAndTheBatteryAmmeter) {
  struct Case {
    double ept, battery;
  };
  ControlVoltmeterValue = 64;  // the battery meter never shows the control-circuit voltmeter
  for (const Case c : {Case{0, 0}, {4, -8}, {0.4, 30}}) {
    EptLineCurrent = c.ept;
    BatteryCurrent = c.battery;
    engine_.ClearCalls();
    Ep1mDrawCab();
    // Model 13 is drawn several times, one needle after another, and is told apart just by order:
    // index 2 is the EPT line, index 3 the battery. A changed drawing order in the cab breaks
    // these indices.
    EXPECT_NEAR(TurnYOf(kModel + 13, 2), -2 - 11.5 * c.ept, 1e-4) << c.ept;
    EXPECT_NEAR(TurnYOf(kModel + 13, 3), 114 - 1.53 * c.battery, 1e-4) << c.battery;
  }
}

TEST_F(Ep1mDrawing, TheDisplayModelOnlyForALitPageAndPicturesOnAWeakComputer) {
  for (const int page : {0, 1, 4}) {
    Ep1mDisplayPage = static_cast<std::int8_t>(page);
    engine_.ClearCalls();
    Ep1mDrawCab();
    EXPECT_EQ(TimesDrawn(kModel + 19), page > 0 ? 1 : 0) << page;
  }
  WeakComputer = true;
  // Gives each slot its own handle, 905 to 910, so a wrong slot cannot pass unnoticed.
  for (int slot = 5; slot <= 10; ++slot)
    LocoTextures[static_cast<std::size_t>(slot)] = static_cast<std::uint32_t>(900 + slot);
  for (const int page : {1, 3, 4, 5, 6, 7}) {
    Ep1mDisplayPage = static_cast<std::int8_t>(page);
    engine_.ClearCalls();
    Ep1mDrawCab();
    const auto calls = engine_.Calls();
    std::uint32_t bound = 0;
    // Follows the texture bindings up to the display model's draw, so bound ends as the texture in
    // force at that moment.
    for (const auto& c : calls) {
      if (c.name == "SetTexture") bound = c.Value<TTextureHandle>(0);
      if (c.name == "DrawModel" && c.Value<TModelHandle>(0) == static_cast<TModelHandle>(kModel + 19)) break;
    }
    const int slot = page == 1 ? 5 : page + 3;
    EXPECT_EQ(bound, LocoTextures[static_cast<std::size_t>(slot)]) << page;
  }
}

TEST_F(Ep1mDrawing, EptLampsFadeAndTheIndicatorLamps) {
  // A rate this high carries the fade to its end in a single frame, which gives the full 255 to
  // start from.
  FrameScale = 100;
  EptPower = 1;
  EptCommand = 2;
  Ep1mDrawCab();
  EXPECT_EQ(TimesDrawn(kModel + 15), 1);
  EXPECT_DOUBLE_EQ(CabAnimValues[3], 255);
  EXPECT_DOUBLE_EQ(CabAnimValues[4], 0);
  EXPECT_DOUBLE_EQ(CabAnimValues[5], 255);
  EptPower = 0;
  FrameScale = 10;
  Ep1mDrawCab();
  EXPECT_NEAR(CabAnimValues[3], 255 - 255 * 10.0 / 40, 1e-9) << "a quarter of the way per frame at rate 10";
  // Each frame keeps three quarters of the value, so it approaches 0 without a jump; after 61
  // frames it is far below 0.5.
  for (int i = 0; i < 60; ++i) Ep1mDrawCab();
  EXPECT_LT(CabAnimValues[3], 0.5);

  struct Vip {
    float pos;
    bool lit;
  };
  // The lamp is lit strictly between -4 and 4; both limits themselves leave it dark.
  for (const Vip v : {Vip{4, false}, {-4, false}, {3, true}, {0, true}, {-3.5f, true}, {10, false}}) {
    Ep1mControllerPos = v.pos;
    engine_.ClearCalls();
    Ep1mDrawCab();
    EXPECT_EQ(TimesDrawn(kModel + 22), v.lit ? 1 : 0) << v.pos;
  }
  Ep1mMainSwitch = 0;
  LocoSections[1].LineVoltage = 0;
  engine_.ClearCalls();
  Ep1mDrawCab();
  for (int m = 45; m <= 50; ++m) EXPECT_EQ(TimesDrawn(kModel + m), 1) << "traction motor lamp " << m;
  EXPECT_EQ(TimesDrawn(kModel + 21), 1) << "no line voltage";
  EXPECT_EQ(TimesDrawn(kModel + 20), 0) << "a lamp that is never drawn";
}

TEST_F(Ep1mDrawing, TheMirrorOnlyWithItsTexture) {
  // The shared models: slot n is 700 + n; 43 the mirror, 44 its housing.
  CommonModels.Resize(1);
  for (int i = 1; i <= SharedModelSlotCount; ++i) CommonModels.Append() = static_cast<std::uint16_t>(700 + i);
  CommonModelCount = SharedModelSlotCount;
  const auto mirrorParts = [this] { return TimesDrawn(743) + TimesDrawn(744); };
  for (const std::uint32_t texture : {0u, 55u}) {
    MirrorTexture = texture;
    engine_.ClearCalls();
    Ep1mDrawCab();
    EXPECT_EQ(mirrorParts(), texture != 0 ? 2 : 0) << texture;
  }
  // The shared model table is global, so it is emptied again for the tests that follow.
  MirrorTexture = 0;
  CommonModels.Resize(1);
  CommonModelCount = 0;
}

TEST_F(Ep1mDrawing, TheExteriorOnlyFromOutsideAndTheGlow) {
  struct Case {
    double viewX;
    std::uint8_t mode;
    bool body;
  };
  // From -0.8 to 2.0, limits included, the view counts as inside and the body is left out; camera
  // mode 1 draws it even at x 0.
  for (const Case& c : {Case{2.0, 0, false}, {2.01, 0, true}, {-0.81, 0, true}, {-0.8, 0, false}, {0, 1, true}}) {
    engine_.ClearCalls();
    CabViewX = c.viewX;
    CameraMode = c.mode;
    Ep1mDrawCab();
    EXPECT_EQ(TimesDrawn(kModel + 1), c.body ? 1 : 0) << c.viewX << " " << int(c.mode);
    // Checked for each view, since a block left open on one branch would carry its transforms into
    // later drawing.
    EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  }
  // Returns the alpha set with the glow's colour, or -1 when that colour was not used. The first
  // row below expects 0, so at zero brightness the colour must still be set.
  const auto glow = [this] {
    for (const auto& c : engine_.Calls("Color3D"))
      if (c.Value<TEngineColor>(0) == 0xCCEEFF) return static_cast<int>(c.Value<std::uint8_t>(1));
    return -1;
  };
  struct Glow {
    double brightness;
    std::uint8_t mode;
    int alpha;
  };
  FogDistance = 4500;
  // CabViewX is still 0 from the last case above, so the glow is checked from inside as well;
  // camera mode 1 doubles its alpha from 120 to 240.
  for (const Glow g : {Glow{0, 0, 0}, {1, 0, 120}, {1, 1, 240}}) {
    HeadlightBrightness = g.brightness;
    CameraMode = g.mode;
    engine_.ClearCalls();
    Ep1mDrawCab();
    EXPECT_EQ(glow(), g.alpha) << g.brightness << " " << int(g.mode);
  }
}

}  // namespace
}  // namespace ep1mtest
