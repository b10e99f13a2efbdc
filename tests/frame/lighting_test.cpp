// Fog, the section lights by the hour, headlight and lamps, and the screen layers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/main/lighting.h"
#include "sim/world/world_drawing.h"
#include "tests/frame/frame_fixture.h"

namespace {

// Places section 1 so that its position and its drawn position differ by a metre in x and y. The
// expected numbers then show which is used: the sun lights stand around 1000, 2000, the headlight
// is measured from 1001, 2001.
class Lights : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    TLocoSection& s = LocoSections[1];
    s.X = 1000;
    s.Y = 2000;
    s.Z = 10;
    s.DrawX = 1001;
    s.DrawY = 2001;
  }
  // The SetLight call for light k, or an empty call.
  orvtest::EngineCall Light(int k) const {
    // Returns the first match, which matters at night, when lights 5 and 6 are set twice and the
    // sun's setting comes first.
    for (const auto& c : engine_.Calls("SetLight"))
      if (c.args[0] == std::to_string(k)) return c;
    return {};
  }
  // Arguments are recorded as text. The checked access throws on the empty call that Light returns
  // for a missing light, so the test fails there.
  static float Arg(const orvtest::EngineCall& c, int i) { return std::stof(c.args.at(static_cast<std::size_t>(i))); }
};

TEST_F(Lights, FogStartsAtTheEyeAndEndsAtTheFogDistance) {
  FogDistance = 1234.5;
  FogColour = 0x333333;
  ApplyFog();
  ASSERT_EQ(engine_.Count("SetFog"), 1);
  EXPECT_EQ(engine_.Calls("SetFog")[0].args, (std::vector<std::string>{std::to_string(0x333333), "0", "1234.5"}));
}

TEST_F(Lights, SunColourAndStrengthFollowTheHour) {
  struct Case {
    double clock;
    double daylight;  // seconds of daylight the lights are scaled by
  };
  // Noon counts 12 - 5 = 7 hours from sunrise. At 14:00 the two branches disagree, 9 hours since
  // sunrise against 8 to sunset, so the expected 8 shows which one is taken.
  const Case cases[] = {
      {12 * 3600.0, 7 * 3600.0},  // morning branch: since sunrise at 5
      {14 * 3600.0, 8 * 3600.0},  // 14:00 itself is taken from the sunset branch
      {20 * 3600.0, 2 * 3600.0},  // to sunset at 22
      {5 * 3600.0, 0.0},          // at sunrise: dark
      {22 * 3600.0, 0.0},         // from sunset on
      {2 * 3600.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    engine_.ClearCalls();
    SimClock = c.clock;
    SetSectionLights();
    ASSERT_EQ(engine_.Count("SetLight"), 3);
    // The sun turns one degree in 240 seconds. At noon 43200 / 240 = 180, so the angle is 90 - 180
    // = -90 degrees and the light stands at x 1000, y 2000 - 700 = 1300.
    const double a = (90 - c.clock / 240.0) * frametest::kPi / 180;
    const auto sun = Light(5);
    EXPECT_NEAR(Arg(sun, 1), 1000 + 700 * std::cos(a), 1e-2);
    EXPECT_NEAR(Arg(sun, 2), 2000 + 700 * std::sin(a), 1e-2);
    EXPECT_NEAR(Arg(sun, 3), 210, 1e-4);
    // Scaled so that 7 hours of daylight give exactly 9000; at 14:00 the 8 hours give about 10286,
    // so the value is not capped at 9000.
    EXPECT_NEAR(Arg(sun, 5), 9000 * c.daylight / 25200, 1e-2);
    EXPECT_EQ(sun.args[7], "20");
    const auto side = Light(6);
    // Lights 6 and 7 stand a quarter turn to either side of the sun. At noon that is x 300 and x
    // 1700, both at y 2000.
    EXPECT_NEAR(Arg(side, 1), 1000 + 700 * std::cos(a - frametest::kPi / 2), 1e-2);
    EXPECT_NEAR(Arg(side, 5), 8000 * c.daylight / 25200, 1e-2);
    EXPECT_NEAR(Arg(Light(7), 2), 2000 + 700 * std::sin(a + frametest::kPi / 2), 1e-2);
    // Blue grows from 115 to 230 over 8 hours. At noon 115 * 25200 / 28800 = 100.6 rounds to 101,
    // giving 216. It sits in the third byte, above fixed green and red.
    const auto blue = static_cast<std::uint32_t>(115 + std::nearbyint(115 * c.daylight / 28800));
    EXPECT_EQ(sun.args[4], std::to_string(0x00e6ff + (blue << 16)));
    EXPECT_EQ(sun.args[6], "0");  // never drawn as a point
  }
}

TEST_F(Lights, SunColourStaysInItsByteOnALongAfternoon) {
  EXPECT_EQ(SunColour(0), 0x73e6ffu);
  EXPECT_EQ(SunColour(28800), 0xe6e6ffu);
  // Unlimited, blue would be 115 + 201 = 316, which does not fit in a byte and would spill into
  // the bits above; it is held at 255.
  EXPECT_EQ(SunColour(50400), 0xffe6ffu);  // sunrise at midnight: 14 hours of light
}

TEST_F(Lights, HeadlightShinesAheadOfTheDrivenCab) {
  HeadlightBrightness = 0.5;
  LocoSections[1].Heading = 90;
  for (const std::int8_t cab : {std::int8_t{0}, std::int8_t{1}}) {
    engine_.ClearCalls();
    ActiveCab = cab;
    SetSectionLights();
    const auto h = Light(1);
    ASSERT_FALSE(h.args.empty());
    EXPECT_NEAR(Arg(h, 1), 1001, 1e-3);
    // With heading 90 the light moves along y only, 55 metres from the drawn 2001: forward to 2056
    // for cab 0, back to 1946 for cab 1.
    EXPECT_NEAR(Arg(h, 2), cab == 0 ? 2056 : 1946, 1e-3);
    EXPECT_NEAR(Arg(h, 3), 20, 1e-4);
    EXPECT_EQ(h.args[4], std::to_string(0xcceeff));
    // The reach follows the brightness: 0.5 gives 50.
    EXPECT_EQ(h.args[5], "50");
  }
}

TEST_F(Lights, RouteLampsLightTheNightInPlaceOfTwoSunLights) {
  IsNight = 1;
  SimClock = 23 * 3600.0;
  // Six lamps are filled although five are expected, so the test also shows that the sixth is left
  // out. Their own reach of 40 differs from the expected 100 for the same reason.
  for (int i = 1; i <= 6; ++i) LampLights[static_cast<std::size_t>(i)] = {float(i), float(10 * i), 11, 40};
  SetSectionLights();
  // Lights 5 and 6 are set twice: the dark sun first, then lamps 4 and 5.
  const auto calls = engine_.Calls("SetLight");
  // Three sun lights and five lamps; the headlight is dark and adds none. Lamp i is therefore call
  // 2 + i and takes light i + 1, which leaves light 1 to the headlight and light 7 to the sun.
  ASSERT_EQ(calls.size(), 8u);
  for (int i = 1; i <= 5; ++i) {
    const auto& c = calls[static_cast<std::size_t>(2 + i)];
    EXPECT_EQ(c.args[0], std::to_string(i + 1));
    EXPECT_EQ(Arg(c, 1), float(i));
    EXPECT_EQ(Arg(c, 2), float(10 * i));
    EXPECT_EQ(c.args[5], "100");  // a fixed reach, whatever the lamp says
  }
}

TEST_F(Lights, NoLightWhileLightingIsOffOrSuppressed) {
  HeadlightBrightness = 1;
  IsNight = 1;
  // Either switch alone has to be enough. Headlight and night are on, so sun, headlight and lamps
  // would each have something to set.
  for (const auto& [lighting, off] : {std::pair{0, 0}, std::pair{1, 1}}) {
    Lighting = static_cast<std::uint8_t>(lighting);
    SceneLightsOff = static_cast<std::uint8_t>(off);
    SetSectionLights();
  }
  EXPECT_EQ(engine_.Count("SetLight"), 0);
}

// Adds the numbered texture list that the screen layers draw from, on the state that Lights
// prepares.
class Layers : public Lights {
 protected:
  void SetUp() override {
    Lights::SetUp();
    ResetResourceLists();
    for (int i = 1; i <= 30; ++i) {
      CommonTextures.Append() = static_cast<std::uint16_t>(100 + i);
      ++CommonTextureCount;
    }
  }
  void TearDown() override {
    ResetResourceLists();
    Lights::TearDown();
  }
  // (texture, x, y, w, h, alpha, colour) of every DrawTexture2D call.
  std::vector<std::vector<std::string>> Pictures() const {
    std::vector<std::vector<std::string>> v;
    // Argument 5 is left out, so no expectation here depends on it.
    for (const auto& c : engine_.Calls("DrawTexture2D"))
      v.push_back({c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[6], c.args[7]});
    return v;
  }
};

TEST_F(Layers, RainRunsDownOnceASecondAndSnowEveryFourSeconds) {
  RainIntensity = 120;
  TickCounter = 10;
  BlinkPhase = 10;
  DrawWeatherLayer();
  using V = std::vector<std::vector<std::string>>;
  // Tick 10 of 40 is a quarter of a second, so the picture has moved 600 / 4 = 150 down. The
  // second copy lies one screen height higher, at -450, and fills the gap at the top.
  EXPECT_EQ(Pictures(), (V{{"121", "0", "150", "800", "600", "120", "16777215"},
                           {"121", "0", "-450", "800", "600", "120", "16777215"}}));
  EXPECT_EQ(engine_.CallNames(), (std::vector<std::string>{"Begin2D", "DrawTexture2D", "DrawTexture2D", "End2D"}));

  engine_.ClearCalls();
  Winter = 1;
  IsNight = 1;
  BlinkPhase = 2.5f;  // a quarter of a tick counter's pace
  DrawWeatherLayer();
  // 600 * 2.5 / 40 = 37.5 rounds to 38, with the copy at 38 - 600 = -562. Night halves the opacity
  // from 120 to 60.
  EXPECT_EQ(Pictures(), (V{{"121", "0", "38", "800", "600", "60", "16777215"},
                           {"121", "0", "-562", "800", "600", "60", "16777215"}}));

  engine_.ClearCalls();
  RainIntensity = 1;
  DrawWeatherLayer();
  // At so low an intensity not even the 2D pass is opened.
  EXPECT_EQ(engine_.Calls().size(), 0u);
}

TEST_F(Layers, NightDarkensTheWorldBelowTheCab) {
  DrawNightDarkness();
  EXPECT_EQ(engine_.Calls().size(), 0u);
  IsNight = 1;
  DrawNightDarkness();
  using V = std::vector<std::vector<std::string>>;
  // Black at a low opacity, and twice as high as the 600 row screen.
  EXPECT_EQ(Pictures(), (V{{"108", "0", "0", "800", "1200", "48", "0"}}));
}

TEST_F(Layers, SmokeRisesOnlyWhileEquipmentOverheats) {
  TickCounter = 20;
  OverheatLevel = 10;
  DrawCabSmoke();
  EXPECT_EQ(engine_.Calls().size(), 0u);
  OverheatLevel = 60;
  DrawCabSmoke();
  using V = std::vector<std::vector<std::string>>;
  // Tick 20 is half a second, so the two copies are shifted by half the screen height and stay 600
  // apart. The opacity here equals the overheat level of 60.
  EXPECT_EQ(Pictures(), (V{{"107", "0", "-300", "800", "600", "60", "16777215"},
                           {"107", "0", "300", "800", "600", "60", "16777215"}}));
}

TEST_F(Layers, FireBurnsOverTrippedElementsOnTheMachineRoomPage) {
  ResetCircuitTables();
  for (int i = 1; i <= 2; ++i) {
    TThermalElement e{};
    e.Page = 1;
    e.X1 = static_cast<std::uint16_t>(100 * i);
    e.X2 = static_cast<std::uint16_t>(100 * i + 40);
    e.Y1 = 50;
    e.Y2 = 90;
    // The elements differ in state as well as place, so a single picture at x 100 shows that state
    // 1 burns and state 2 does not.
    e.State = static_cast<std::uint8_t>(i == 1 ? 1 : 2);
    ThermalElements.Append() = e;
    ++ThermalElementCount;
  }
  OverheatLevel = 95;
  TickCounter = 32;  // frame round(4.27) = 4, minus 3: the second picture
  for (const std::int32_t page : {0, 2}) {
    CurrentPage = page;
    DrawEquipmentFire();
  }
  EXPECT_EQ(engine_.Calls().size(), 0u);
  CurrentPage = 1;
  DrawEquipmentFire();
  using V = std::vector<std::vector<std::string>>;
  // Picture numbers start at 118, so index 1 gives 119. Width and height are the differences of
  // the element's corners, 140 - 100 and 90 - 50.
  EXPECT_EQ(Pictures(), (V{{"119", "100", "50", "40", "40", "240", "16777215"}}));
  ResetCircuitTables();
}

TEST(FireFrames, ThreePicturesTwiceASecond) {
  // The index is tick / 7.5 rounded, modulo 3. Tick 4 gives 0.53 and so picture 1, tick 19 gives
  // 2.53, rounds to 3 and wraps to 0. Rounding makes the very first run four ticks long, while
  // later ones last seven or eight.
  const int expected[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 0, 0,
                          0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
  for (int t = 0; t <= 40; ++t) EXPECT_EQ(FireFrame(t), expected[t]) << t;
}

TEST_F(Layers, NightLampFollowsTheMouseOnPlanLinkedPages) {
  ResetCabTables();
  CabPages.Append() = TCabPage{0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0};    // 1: reached from the cab
  CabPages.Append() = TCabPage{0, "", 1, 0, 0, 0, 0, 0, 0, 0, 0};    // 2: reached from page 1
  CabPages.Append() = TCabPage{0, "", 255, 0, 0, 0, 0, 0, 0, 0, 0};  // 3: pop-up page (-1)
  CabPageCount = 3;
  // A fixed cursor position, off the screen's centre, so the expected place can only come from the
  // mouse.
  engine_.SetResult("GetMousePos", TScreenPoint{300, 200});
  IsNight = 1;
  ScreenDimLevel = 2;
  for (const std::int32_t page : {1, 3, 0}) {
    CurrentPage = page;
    DrawNightLamp();
  }
  EXPECT_EQ(engine_.Count("DrawTexture2D"), 0);
  CurrentPage = 2;
  DrawNightLamp();
  using V = std::vector<std::vector<std::string>>;
  // The 1600 wide square is centred on the cursor: 300 - 800 = -500 and 200 - 800 = -600.
  EXPECT_EQ(Pictures(), (V{{"108", "-500", "-600", "1600", "1600", "95", "16777215"}}));
  ResetCabTables();
}

}  // namespace
