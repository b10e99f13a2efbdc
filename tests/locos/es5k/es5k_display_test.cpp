// The 2ES5K's MSUD display on the recording engine at 1024 x 768: the call order, page 1 in both
// forms with every item's scaled place, size and colour, the common part's words and boxes by
// their conditions, the bar page, the sub-page number, an unknown page and the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/cab_tables.h"
#include "sim/core/settings.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/es5k/es5k_fixture.h"

namespace es5ktest {
namespace {

// The low byte is red and the third byte blue, so 0x00FFFF is yellow and 0x00AAFF (red 255, green
// 170, blue 0) is orange.
constexpr TEngineColor kRed = 0x0000FF, kBlack = 0, kYellow = 0x00FFFF, kOrange = 0x00AAFF, kLightRed = 0x5555FF,
                       kLightGreen = 0x55FF55, kPaleYellow = 0x55FFFF, kWhite = 0xFFFFFF, kGrey = 0x999999;

// The page is laid out in units of 518 by 389, and these factors stretch it to the 1024 x 768
// screen that SetUp sets. They are floats, so the expected places carry single-precision factors;
// a change of screen size in SetUp needs the same change here.
const float kx = 1024.0f / 518.0f, ky = 768.0f / 389.0f;
// Scales first and rounds once at the end: X(25) is 49.42, so 49. In the default rounding mode an
// exact half goes to the even number. Y does the same with its own factor.
int X(double u) {
  return static_cast<int>(std::nearbyint(u * kx));
}
int Y(double u) {
  return static_cast<int>(std::nearbyint(u * ky));
}

// One DrawText2D call as recorded: the place in screen pixels, already scaled, and the text turned
// into UTF-8 so that it compares with the literals here.
struct Text {
  int x, y;
  std::string text;
  TEngineColor colour;
};
// One DrawRectangle2D call in screen pixels. The width is signed, since a bar for a negative value
// has a negative width.
struct Box {
  int x, y, w, h;
  TEngineColor colour;
};
// One DrawLine2D call. The order of the ends matters to ExpectLine: for needles the first end is
// the dial's centre, for arcs the inner end.
struct Line {
  int x1, y1, x2, y2;
  TEngineColor colour;
};

// Fixture that renders one page into the recorder and turns the recorded calls into texts, boxes
// and lines. Tests set the simulator's globals, call Render, then compare with places worked out
// from design units through X and Y.
class Es5kDisplay : public Es5k {
 protected:
  // The base set-up and Load run first, so the values below are the ones the test starts from. The
  // texture number 777 only has to be nonzero and recognisable, because a zero target stops the
  // rendering. Motor mode 1 selects the automatic form of page 1.
  void SetUp() override {
    Es5k::SetUp();
    Load("001");
    ScreenWidth = 1024;
    ScreenHeight = 768;
    Es5kDisplayTexture = 777;
    Es5kSpeedSetting = 0;
    Es5kCurrentLimit = 0;
    Es5kMotorMode = 1;
    Es5kDisplaySubPage = 1;
    SpeedKmh = 0;
    LocoSections[1].FieldWeakeningStep = 0;
  }
  // These are globals that outlive the fixture object, so they are put back here before the base
  // class tears down; otherwise a page or speed set by one test would reach the next one in the
  // same process.
  void TearDown() override {
    Hour = Minute = ClockSecond = 0;
    Es5kDisplayPage = 0;
    Es5kDisplaySubPage = 1;
    Es5kMotorMode = 0;
    Es5kSpeedSetting = 0;
    Es5kCurrentLimit = 0;
    SpeedKmh = 0;
    Es5k::TearDown();
  }
  // Clearing the recorder just before the drawing means that Texts, Boxes, Lines and CallNames
  // describe this one render. Read what you need from a page before rendering the next.
  void Render(int page) {
    Es5kDisplayPage = static_cast<std::int8_t>(page);
    engine_.ClearCalls();
    Es5kRenderDisplay();
  }
  // Copies the recorded calls in drawing order. The recorder keeps arguments by position: 1 and 2
  // are the place, 3 the text in code page 1251, 4 the colour.
  std::vector<Text> Texts() const {
    std::vector<Text> out;
    for (const auto& c : engine_.Calls("DrawText2D"))
      out.push_back({c.Value<std::int32_t>(1), c.Value<std::int32_t>(2), orv::Cp1251ToUtf8(c.args.at(3)),
                     c.Value<TEngineColor>(4)});
    return out;
  }
  // Counts whole-string matches wherever they stand on the page, which serves to show that a word
  // is absent or appears twice.
  int CountText(const std::string& utf8) const {
    const auto t = Texts();
    return static_cast<int>(std::count_if(t.begin(), t.end(), [&](const Text& x) { return x.text == utf8; }));
  }
  // The text at a place in design units, or "" with colour 1 when there is none.
  Text TextAt(double x, double y) const {
    // The place must match to the pixel after scaling. If two texts share a place, the one drawn
    // first is returned.
    for (const Text& t : Texts())
      if (t.x == X(x) && t.y == Y(y)) return t;
    // Colour 1 is none of the colours named above, so ExpectText fails on a missing text by its
    // colour as well.
    return {0, 0, "", 1};
  }
  std::vector<Box> Boxes() const {
    std::vector<Box> out;
    for (const auto& c : engine_.Calls("DrawRectangle2D"))
      out.push_back({c.Value<std::int32_t>(0), c.Value<std::int32_t>(1), c.Value<std::int32_t>(2),
                     c.Value<std::int32_t>(3), c.Value<TEngineColor>(4)});
    return out;
  }
  std::vector<Line> Lines() const {
    std::vector<Line> out;
    for (const auto& c : engine_.Calls("DrawLine2D"))
      out.push_back({c.Value<std::int32_t>(0), c.Value<std::int32_t>(1), c.Value<std::int32_t>(2),
                     c.Value<std::int32_t>(3), c.Value<TEngineColor>(4)});
    return out;
  }
  // A dial needle as the page draws it.
  static Line Needle(double cx, double cy, double l, double a, TEngineColor colour) {
    // Angle 0 points left from the centre, and a growing angle turns the needle clockwise, because
    // y runs downwards. The tip is worked out in design units and scaled afterwards; scaling the
    // length first could round to another pixel.
    return {X(cx), Y(cy), X(cx - l * std::cos(a)), Y(cy - l * std::sin(a)), colour};
  }
  // A stroke along one ray of the dial, from radius r out to radius outer, with the same sense of
  // angle as Needle. Neither end is the centre.
  static Line Arc(double cx, double cy, double a, double r, double outer, TEngineColor colour) {
    return {X(cx - r * std::cos(a)), Y(cy - r * std::sin(a)), X(cx - outer * std::cos(a)), Y(cy - outer * std::sin(a)),
            colour};
  }
  static void ExpectLine(const Line& got, const Line& want, const char* what) {
    EXPECT_EQ(got.x1, want.x1) << what;
    EXPECT_EQ(got.y1, want.y1) << what;
    EXPECT_EQ(got.x2, want.x2) << what;
    EXPECT_EQ(got.y2, want.y2) << what;
    EXPECT_EQ(got.colour, want.colour) << what;
  }
  static void ExpectText(const Text& t, const std::string& text, TEngineColor colour) {
    EXPECT_EQ(t.text, text);
    EXPECT_EQ(t.colour, colour) << text;
  }
};

// Fixes which engine calls each kind of page makes and in what order, with all drawing enclosed by
// the render target and the 2D mode.
TEST_F(Es5kDisplay, CallOrderForEveryKindOfPage) {
  using Names = std::vector<std::string>;
  // Page 0 is the dark display: the target is opened and closed with neither a picture nor the
  // clock between, unlike the unknown pages below.
  Render(0);
  EXPECT_EQ(engine_.CallNames(), (Names{"StartRenderToTexture", "Begin2D", "End2D", "EndRenderToTexture"}));
  EXPECT_EQ(engine_.Calls("StartRenderToTexture")[0].Value<TTextureHandle>(0), 777u);
  for (int page : {2, 8}) {
    Render(page);  // no such page: the clock alone
    EXPECT_EQ(engine_.CallNames(),
              (Names{"StartRenderToTexture", "Begin2D", "DrawText2D", "End2D", "EndRenderToTexture"}))
        << page;
  }
  Render(3);
  const auto names = engine_.CallNames();
  // The list must have its full length before names[2] is read, so this check ends the test
  // instead of letting the index run past the end. The six calls are the four enclosing ones, the
  // picture and the clock.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[2], "DrawTexture2D_Simple");
  const auto picture = engine_.Calls("DrawTexture2D_Simple")[0];
  // Pages 3 to 7 take their background from LocoTextures at page + 3, so page 3 uses entry 6. Page
  // 1 is the exception, with entry 5 in the automatic form and 11 in the manual one.
  EXPECT_EQ(picture.Value<TTextureHandle>(0), LocoTextures[6]);
  EXPECT_EQ(picture.Value<std::int32_t>(3), 1024);
  EXPECT_EQ(picture.Value<std::int32_t>(4), 768);

  // Every line 3 pixels wide, unsmoothed; every text at 0.9 ky.
  Render(1);
  for (const auto& c : engine_.Calls("DrawLine2D")) {
    EXPECT_DOUBLE_EQ(c.Value<double>(6), 3.0);
    EXPECT_EQ(c.Value<std::uint8_t>(5), 255);
  }
  for (const auto& c : engine_.Calls("DrawText2D")) EXPECT_NEAR(c.Value<double>(6), 0.9 * ky, 1e-6);
  EXPECT_EQ(engine_.CallNames().back(), "EndRenderToTexture");

  // Without a render target nothing is drawn.
  Es5kDisplayTexture = 0;
  // Page 1 would draw plenty with a target, so an empty list shows that the zero handle stops the
  // work before the target is even opened.
  Render(1);
  EXPECT_TRUE(engine_.CallNames().empty());
}

// Currents and voltage are rounded to tens before use, with halves going to the even ten, and both
// needle and number take the rounded value. The speed needle keeps the fraction (40.4) while its
// number shows 40.
TEST_F(Es5kDisplay, PageOneAutomaticDialsAndNumbers) {
  Es5kSpeedSetting = 60;
  SpeedKmh = 40.4;
  Es5kCurrentLimit = 1235;  // 1240: Round(123.5) = 124
  Gauges[5].Needle = 1245;  // 1240: Round(124.5) = 124
  Gauges[7].Needle = 1234;  // 1230
  Render(1);
  EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple")[0].Value<TTextureHandle>(0), LocoTextures[5]);
  const auto lines = Lines();
  // The lines are told apart by their order alone, so a new line on the page shifts the indices
  // below.
  ASSERT_EQ(lines.size(), 5u);
  // Each dial turns value into angle by a factor less 0.84 radians. A setting of 60 gives 2.07 -
  // 0.84 = 1.23, a little short of straight up at 1.57.
  ExpectLine(lines[0], Needle(90, 202, 67, 0.0345 * 60 - 0.84, kRed), "speed setting");
  ExpectLine(lines[1], Needle(90, 202, 67, 0.0345 * 40.4 - 0.84, kBlack), "speed");
  ExpectLine(lines[2], Needle(260, 202, 67, 0.00344 * 1240 - 0.84, kRed), "current limit");
  ExpectLine(lines[3], Needle(260, 202, 67, 0.00344 * 1240 - 0.84, kBlack), "current");
  ExpectLine(lines[4], Needle(430, 202, 67, 0.00345 * 1230 - 0.84, kBlack), "voltage");
  ExpectText(TextAt(25, 267), "60", kYellow);
  ExpectText(TextAt(130, 267), "40", kYellow);
  ExpectText(TextAt(195, 267), "1240", kYellow);
  ExpectText(TextAt(295, 267), "1240", kYellow);
  ExpectText(TextAt(412, 267), "1230", kYellow);
  ExpectText(TextAt(30, 76), "АВТОРЕГ_НИЕ", kPaleYellow);
  ExpectText(TextAt(40, 323), "РУЧНОЕ", kPaleYellow);
  // The automatic form has this word once; the manual form shows it a second time as the mode, in
  // place of the other word.
  EXPECT_EQ(CountText("РУЧНОЕ"), 1);
  ExpectText(TextAt(141, 323), "1      2      3", kWhite);

  // At 0 the speed needle points down and to the left.
  Es5kSpeedSetting = 0;
  Render(1);
  EXPECT_EQ(Lines()[0].x2, X(90 - 67 * std::cos(-0.84)));
  EXPECT_EQ(Lines()[0].y2, Y(202 - 67 * std::sin(-0.84)));
  EXPECT_LT(Lines()[0].x2, X(90));
  EXPECT_GT(Lines()[0].y2, Y(202));
}

// Motor mode 0 swaps in another background and replaces the five needles with two radial strokes,
// for voltage and current, and adds a bar for the field current.
TEST_F(Es5kDisplay, PageOneManualArcsAndFieldBar) {
  Es5kMotorMode = 0;
  Wheelsets[1].FieldCurrent = 300.4f;
  // Needle values of gauges 7 and 5, each followed by the inner radius expected for its stroke.
  // The radius depends on the value: 99 at 0, 69 at 600 (700 for the current) and 70 at 620 (723).
  struct Row {
    double g7, r7, g5, r5;
  };
  for (const Row& r : {Row{600, 69, 700, 69}, Row{620, 70, 723, 70}, Row{0, 99, 0, 99}}) {
    Gauges[7].Needle = r.g7;
    Gauges[5].Needle = r.g5;
    Render(1);
    EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple")[0].Value<TTextureHandle>(0), LocoTextures[11]);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The angle starts at 0.77 and grows with the value: 600 gives 0.78 + 0.77 = 1.55, nearly
    // straight up. The outer end stays at radius 140.
    ExpectLine(lines[0], Arc(133, 325, 0.0013 * r.g7 + 0.77, r.r7, 140, kBlack), "voltage arc");
    ExpectLine(lines[1], Arc(388, 325, 0.00111 * r.g5 + 0.77, r.r5, 140, kBlack), "current arc");
  }
  // The loop's last row left gauge 5 at 0, so this reads the number of that last render.
  ExpectText(TextAt(370, 263), "0", kYellow);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x, X(282));
  EXPECT_EQ(boxes[0].y, Y(123));
  // The bar takes the unrounded current: 0.21 * 300.4 is 63.08 units, so 125 pixels, while the
  // number beside it is rounded to 300.
  EXPECT_EQ(boxes[0].w, X(0.21 * 300.4f));
  EXPECT_EQ(boxes[0].h, Y(21));
  EXPECT_EQ(boxes[0].colour, kOrange);
  ExpectText(TextAt(445, 129), "300", kBlack);
  EXPECT_EQ(CountText("РУЧНОЕ"), 2);
  EXPECT_EQ(CountText("АВТОРЕГ_НИЕ"), 0);
}

// Checks that each word is absent at rest and appears, in its place and colour, once its condition
// is met.
TEST_F(Es5kDisplay, PageOneWordsAndFieldBoxesByCondition) {
  struct Row {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing; a row
    // can therefore only change globals.
    void (*set)();
    const char* word;  // shown after the change
    double x, y;
    TEngineColor colour;
  };
  const Row rows[] = {
      {"cylinder 2", [] { ElementById(154431).Potential = 1; }, "ТЦ", 18, 27, kLightRed},
      {"slip over 1 km/h", [] { Wheelsets[8].WheelSpeedKmh = 1.1f; }, "ДБ", 60, 27, kLightRed},
      {"compressor", [] { ElementById(154321).Potential = 1; }, "МК", 100, 27, kLightRed},
      {"compressor too", [] { ElementById(154321).Potential = 1; }, "ДМ", 140, 27, kLightRed},
      {"weakening", [] { LocoSections[1].FieldWeakeningStep = 0.4f; }, "ОВ", 300, 27, kLightGreen},
      {"motor 3 off", [] { ElementById(154171).Potential = 1; }, "ТД", 382, 27, kLightRed},
      {"forward", [] { Bogies[1].Direction = 1; }, "ВПЕРЕД", 230, 76, kPaleYellow},
      {"backward", [] { Bogies[1].Direction = -1; }, "НАЗАД", 230, 76, kPaleYellow},
      {"regeneration", [] { Bogies[1].RheostaticBrake = 1; }, "РЕКУПЕРАЦИЯ", 370, 76, kPaleYellow},
  };
  // Direction 0 shows neither direction word, and brake value 2 shows neither regeneration nor
  // traction, so the first render starts with all these words off.
  Bogies[1].Direction = 0;
  Bogies[1].RheostaticBrake = 2;
  Wheelsets[1].WheelSpeedKmh = 0;
  Wheelsets[8].WheelSpeedKmh = 1.0f;  // exactly 1 apart: no slip
  Render(1);
  for (const Row& r : rows) EXPECT_EQ(CountText(r.word), 0) << r.what;
  EXPECT_EQ(CountText("ТЯГА"), 0);
  // The changes add up, as no row undoes an earlier one. The backward row therefore also shows
  // that its word takes the place where the forward word stood.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.set();
    Render(1);
    ExpectText(TextAt(r.x, r.y), r.word, r.colour);
  }
  Bogies[1].RheostaticBrake = 0;
  Render(1);
  ExpectText(TextAt(370, 76), "ТЯГА", kPaleYellow);

  // 0.4: the word but no box; 2: boxes 1 and 2 at the scaled places.
  LocoSections[1].FieldWeakeningStep = 0.4f;
  Render(1);
  EXPECT_TRUE(std::none_of(Boxes().begin(), Boxes().end(), [](const Box& b) { return b.y == Y(317); }));
  LocoSections[1].FieldWeakeningStep = 2;
  Render(1);
  std::vector<Box> field;
  // Boxes are picked by their row on the page, so boxes drawn elsewhere do not upset the count.
  for (const Box& b : Boxes())
    if (b.y == Y(317)) field.push_back(b);
  ASSERT_EQ(field.size(), 2u);
  for (int i = 1; i <= 2; ++i) {
    const Box& b = field[static_cast<std::size_t>(i - 1)];
    // Box i starts at 90 + 39 * i units: 129 gives pixel 255 and 168 gives pixel 332. The two
    // terms are scaled separately and rounded together.
    EXPECT_EQ(b.x, static_cast<int>(std::nearbyint(39.0 * i * kx + 90.0 * kx)));
    EXPECT_EQ(b.w, X(30));
    EXPECT_EQ(b.h, Y(24));
    EXPECT_EQ(b.colour, kBlack);
  }
  LocoSections[1].FieldWeakeningStep = 0;
  Render(1);
  EXPECT_EQ(CountText("ОВ"), 0);
}

// Page 4 shows speeds on the left, armature currents on the right and two field currents below,
// each as a bar with its number.
TEST_F(Es5kDisplay, BarPageColumnsAndNumbers) {
  Es5kSpeedSetting = 70;
  Es5kCurrentLimit = -700;  // a negative width goes to the engine as it is
  for (std::size_t k = 1; k <= 8; ++k) {
    // The wheel speeds are negative on purpose: the bars and numbers expected below are positive,
    // so the page must drop the sign. The current limit keeps its sign.
    Wheelsets[k].WheelSpeedKmh = -10.0f * static_cast<float>(k);
    Wheelsets[k].MotorCurrent = 100.0f * static_cast<float>(k);
  }
  Wheelsets[1].FieldCurrent = 700;
  Wheelsets[8].FieldCurrent = 1400;
  Render(4);
  EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple")[0].Value<TTextureHandle>(0), LocoTextures[7]);
  const auto boxes = Boxes();
  // One setting and eight wheelsets in each of two columns, plus two field bars, make 20. The
  // check must stop the test, since the loop below indexes boxes by the expected list.
  ASSERT_EQ(boxes.size(), 20u);
  EXPECT_EQ(engine_.Count("DrawText2D"), 21);  // 20 numbers and the clock
  // The width is the full length in pixels times value over full scale, rounded once: 70 of 140 is
  // half of 320.25, so 160. The colour here is a filler; the expected one is the pair's second
  // member.
  const auto bar = [](double x, double y, double scale, double value, double full) {
    return Box{X(x), Y(y), static_cast<int>(std::nearbyint(scale * kx * value / full)), Y(19), 0};
  };
  // The list follows the drawing order: the speed setting, wheelsets 1 to 4 and 5 to 8, then the
  // current limit and the currents in the same way, then the field currents of wheelsets 1 and 8.
  std::vector<std::pair<Box, TEngineColor>> want = {{bar(31, 41, 162, 70, 140), kYellow}};
  for (int i = 1; i <= 4; ++i) want.push_back({bar(31, 50 + 23 * i, 162, 10.0 * i, 140), kOrange});
  for (int i = 1; i <= 4; ++i) want.push_back({bar(31, 164 + 23 * i, 162, 10.0 * (i + 4), 140), kOrange});
  want.push_back({bar(271, 41, 162, -700, 1400), kYellow});
  for (int i = 1; i <= 4; ++i) want.push_back({bar(271, 50 + 23 * i, 162, 100.0 * i, 1400), kOrange});
  for (int i = 1; i <= 4; ++i) want.push_back({bar(271, 164 + 23 * i, 162, 100.0 * (i + 4), 1400), kOrange});
  want.push_back({bar(6, 328, 174, 700, 1400), kOrange});
  want.push_back({bar(282, 327, 174, 1400, 1400), kOrange});
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes[i].x, want[i].first.x);
    EXPECT_EQ(boxes[i].y, want[i].first.y);
    EXPECT_EQ(boxes[i].w, want[i].first.w);
    EXPECT_EQ(boxes[i].h, want[i].first.h);
    EXPECT_EQ(boxes[i].colour, want[i].second);
  }
  // Index 9 comes after the speed setting and its eight wheelsets, so it is the current limit's
  // bar, -160 pixels wide.
  EXPECT_LT(boxes[9].w, 0);
  ExpectText(TextAt(200, 45), "70", kYellow);
  // Wheelset 3 runs at -30 and reads 30. In the lower group the row number is the wheelset less 4,
  // so row 4 below is wheelset 8 and reads 80.
  ExpectText(TextAt(200, 53 + 23 * 3), "30", kOrange);
  ExpectText(TextAt(200, 167 + 23 * 4), "80", kOrange);
  ExpectText(TextAt(442, 45), "-700", kYellow);
  ExpectText(TextAt(442, 167 + 23 * 1), "500", kOrange);
  ExpectText(TextAt(186, 331), "700", kOrange);
  ExpectText(TextAt(464, 330), "1400", kOrange);
}

// The clock joins hours, minutes and seconds with dots and adds no leading zeros, so 9:05:03 reads
// 9.5.3.
TEST_F(Es5kDisplay, SubPageNumberAndTheClock) {
  Hour = 9;
  Minute = 5;
  ClockSecond = 3;
  // Both pages print the sub-page number in grey at the same place over their own background.
  for (int page : {5, 6}) {
    Es5kDisplaySubPage = 2;
    Render(page);
    EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple")[0].Value<TTextureHandle>(0), LocoTextures[page == 5 ? 8 : 9]);
    ExpectText(TextAt(475, 17), "2", kGrey);
    ExpectText(TextAt(435, 369), "9.5.3", kPaleYellow);
  }
  Hour = 10;
  Minute = 0;
  ClockSecond = 0;
  // Page 7 has its own background too, and zero minutes and seconds are still written out as
  // single digits.
  Render(7);
  EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple")[0].Value<TTextureHandle>(0), LocoTextures[10]);
  ExpectText(TextAt(435, 369), "10.0.0", kPaleYellow);
}

}  // namespace
}  // namespace es5ktest
