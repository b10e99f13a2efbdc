// The safety device's two displays against the recording engine: what each item writes, where,
// in which colour, and under which conditions; and the speed-to-arc mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/resources.h"
#include "sim/world/klub_display.h"
#include "tests/klub/klub_fixture.h"

namespace {

using klubtest::Cp;

// The high byte is blue and the low byte red: kRed 0x3333FF has its full FF in the low byte, and
// kYellow 0x33FFFF adds full green.
constexpr TEngineColor kGreen = 0x33FF33, kRed = 0x3333FF, kYellow = 0x33FFFF, kOrange = 0x00BBFF;

// One Write3D with the position, colour and scale in force at that call.
struct Written {
  std::string text;
  TEngineColor colour;
  int alpha;
  float x, y, z;
  float scale;
};

struct ModelDraw {
  TModelHandle model;
  int alpha;
  float x, y, z;
};

// Turns the engine's flat call log into texts, dots and models that a test can compare. Each query
// rereads the log since the last Draw1 or Draw2, while results already copied stay as they were.
class KlubDisplay : public klubtest::KlubFixture {
 protected:
  // The base reset runs first, so the values set here, such as the permitted speed of 80 used by
  // the target dot cases, are what the test starts with.
  void SetUp() override {
    KlubFixture::SetUp();
    KlubPermittedSpeed = 80;
    SimClock = 0;
    IsWriteStrip = 0;
    Stations.assign(1, TStation{});
    StationCount = 0;
    CurrentSegment = 1;
    TrainAcceleration = 0;
    RouteCoordinate = 0;
    LocoSections[1] = TLocoSection{};
    CommonModels.Resize(1);
    CommonModelCount = 0;
    CommonTextures.Resize(1);
    CommonTextureCount = 0;
  }
  void TearDown() override {
    Stations.clear();
    StationCount = 0;
    LocoSections[1] = TLocoSection{};
    CommonModels.Resize(1);
    CommonModelCount = 0;
    CommonTextures.Resize(1);
    CommonTextureCount = 0;
    KlubFixture::TearDown();
  }

  // Clears the log first, so the queries see one pass only. The 1 after show is the power; the
  // zeros are the place and the turn about z; third is the pressure written second.
  void Draw1(std::uint8_t show = 1, std::int8_t direction = 0, float third = 0) {
    engine_.ClearCalls();
    DrawKlubDisplay(show, 1, direction, 0, 0, 0, 0, third);
  }
  void Draw2(std::uint8_t show = 1, std::int8_t direction = 0, float third = 0) {
    engine_.ClearCalls();
    DrawKlubDisplay2(show, 1, direction, 0, 0, 0, 0, 0, third);
  }

  // Every Write3D with the frame and colour it was written in.
  std::vector<Written> Texts() const {
    std::vector<Written> out;
    // Carries the last position, colour and scale forward and is not cleared by BeginObj3D. A text
    // without its own Position3D gets the one before it, and x, y, z are the raw arguments, not a
    // sum over nested frames.
    Written cur{};
    for (const auto& c : engine_.Calls()) {
      if (c.name == "Position3D") {
        cur.x = c.Value<float>(0);
        cur.y = c.Value<float>(1);
        cur.z = c.Value<float>(2);
      } else if (c.name == "Scale3D") {
        cur.scale = c.Value<float>(0);
      } else if (c.name == "Color3D") {
        cur.colour = c.Value<TEngineColor>(0);
        cur.alpha = c.Value<std::uint8_t>(1);
      } else if (c.name == "Write3D") {
        cur.text = c.args[1];  // the recorded copy: the pointer was to a temporary
        out.push_back(cur);
      }
    }
    return out;
  }
  // Gives the first match in drawing order, or nullopt. Where two items can write the same text,
  // such as 000, the test has to hide one of them.
  std::optional<Written> Find(const std::string& text) const {
    for (const auto& w : Texts())
      if (w.text == text) return w;
    return std::nullopt;
  }
  std::vector<Written> Dots(TEngineColor colour) const {
    std::vector<Written> out;
    for (const auto& w : Texts())
      if (w.text == "." && w.colour == colour) out.push_back(w);
    return out;
  }
  std::vector<ModelDraw> Models() const {
    std::vector<ModelDraw> out;
    ModelDraw cur{};
    for (const auto& c : engine_.Calls()) {
      if (c.name == "Position3D") {
        cur.x = c.Value<float>(0);
        cur.y = c.Value<float>(1);
        cur.z = c.Value<float>(2);
      } else if (c.name == "Color3D") {
        cur.alpha = c.Value<std::uint8_t>(1);
      } else if (c.name == "DrawModel") {
        cur.model = c.Value<TModelHandle>(0);
        out.push_back(cur);
      }
    }
    return out;
  }
  // Gives each used slot its own handle: lamp n sits in slot 9 + n with handle 100 + n, so lamp 3
  // is slot 12 and handle 103. Slot 3 holds the vigilance indicator, 30. Sizes are one above the
  // counts because slot 0 is spare.
  static void SharedSlots() {
    CommonModels.Resize(15);
    CommonModelCount = 14;
    CommonModels[3] = 30;
    for (int lamp = 1; lamp <= 5; ++lamp) CommonModels[static_cast<std::size_t>(9 + lamp)] = 100 + lamp;
    CommonTextures.Resize(27);
    CommonTextureCount = 26;
    CommonTextures[26] = 260;
  }
};

TEST(KlubSpeedScale, BothMappings) {
  struct Case {
    float v, first, second;
  };
  // The sign is dropped and the speed rounded to a multiple of 5 before scaling: 42.5 / 5 = 8.5
  // goes to 8, so 40, while 47.5 / 5 = 9.5 goes to 10, so 50. The first scale is 1.2 times the
  // speed up to 40 and again at 145 and 200. The second changes its factor: 1.97 x 60 = 118.2, but
  // 1.91 x 65 = 124.15.
  const std::vector<Case> cases = {
      {0, 0, 0},
      {2.4f, 0, 0},
      {2.6f, 6, 9.75f},  // nearest multiple of 5
      {42.4f, 48, 78.8f},
      {42.5f, 48, 78.8f},
      {47.5f, 61.5f, 98.5f},  // halves go to the even multiple
      {30, 36, 58.5f},
      {35, 42, 68.95f},
      {60, 1.2f * 63.75f, 118.2f},
      {65, 1.2f * 70, 124.15f},
      {95, 129, 178.6f},
      {100, 133.5f, 188},
      {120, 1.2f * 126.25f, 225.6f},
      {125, 1.2f * 130, 237.5f},
      {140, 169.5f, 266},
      {145, 174, 275.5f},
      {200, 240, 380},
      {-100, 133.5f, 188},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MapKlubSpeedToScale(c.v), c.first, 1e-4) << c.v;
    EXPECT_NEAR(MapKlubSpeedToScale2(c.v), c.second, 1e-4) << c.v;
  }
}

TEST_F(KlubDisplay, SpeedDigitsAndTheBarInFiveKilometreSteps) {
  Wheelsets[1].WheelSpeedKmh = -42.4f;
  Draw1(0);
  const auto digits = Find("042");
  ASSERT_TRUE(digits);
  EXPECT_EQ(digits->colour, kGreen);
  EXPECT_FLOAT_EQ(digits->scale, 0.02f);
  EXPECT_FLOAT_EQ(digits->z, 0.237f);
  const auto bar = Dots(kGreen);
  ASSERT_EQ(bar.size(), 9u);  // 0, 5, ... 40
  // The dial's zero lies at 252 degrees and the angle falls as the speed grows: 40 km/h maps to
  // 48, so its dot sits at 204 degrees. The different radii for x and z make the arc an ellipse.
  for (int i = 0; i < 9; ++i) {
    const double a = (252 - MapKlubSpeedToScale(5.0f * i)) * std::numbers::pi / 180;
    EXPECT_NEAR(bar[i].x, -0.005 + 0.0486 * std::cos(a), 1e-6) << i;
    EXPECT_NEAR(bar[i].z, 0.23 + 0.037 * std::sin(a), 1e-6) << i;
    EXPECT_FLOAT_EQ(bar[i].y, 0.001f);
    EXPECT_FLOAT_EQ(bar[i].scale, 0.035f);
  }
  Wheelsets[1].WheelSpeedKmh = 1000;
  Draw2(0);
  EXPECT_TRUE(Find("1000"));  // four digits; no upper stop
  // A speed that is not a number must neither empty the bar nor keep it growing: the dot for 0
  // stays alone.
  Wheelsets[1].WheelSpeedKmh = NAN;
  Draw2(0);
  EXPECT_EQ(Dots(kGreen).size(), 1u);
}

TEST_F(KlubDisplay, SpeedDigitsBlinkNearThePermittedSpeed) {
  // Speed 0 against a limit of 0 is inside the 3 km/h band, so the digits follow the clock. Going
  // dark at pi / 8 fits a cosine of four times the clock: 4 x pi / 8 = pi / 2.
  KlubPermittedSpeed = 0;
  SimClock = 0;  // |cos| = 1
  Draw1(0);      // without the permitted digits, which read 000 too
  EXPECT_TRUE(Find("000"));
  SimClock = std::numbers::pi / 8;  // |cos| = 0
  Draw1(0);                         // without the permitted digits, which read 000 too
  EXPECT_FALSE(Find("000"));
  // The clock stays at the dark moment, so finding the digits here proves they no longer blink.
  KlubPermittedSpeed = 4;  // more than 3 above: steady
  Draw1(0);                // without the permitted digits, which read 000 too
  EXPECT_TRUE(Find("000"));
}

TEST_F(KlubDisplay, PermittedSpeedAndItsDotOnBothArcs) {
  KlubPermittedSpeed = 100;
  Draw1();
  const auto digits = Find("100");
  ASSERT_TRUE(digits);
  EXPECT_EQ(digits->colour, kRed);
  const auto dot1 = Dots(kRed);
  ASSERT_EQ(dot1.size(), 1u);
  // 252 - 133.5, the first scale's value for 100. Both radii are larger than the bar's, so the red
  // dot lies outside it.
  const double a1 = 118.5 * std::numbers::pi / 180;
  EXPECT_NEAR(dot1[0].x, -0.005 + 0.0549 * std::cos(a1), 1e-6);
  EXPECT_NEAR(dot1[0].z, 0.23 + 0.045 * std::sin(a1), 1e-6);
  Draw2();
  const auto dot2 = Dots(kRed);
  ASSERT_EQ(dot2.size(), 1u);
  // The second dial counts down from 242 degrees: 242 - 188 = 54.
  const double a2 = 54 * std::numbers::pi / 180;
  EXPECT_NEAR(dot2[0].x, -0.014 + 0.046 * std::cos(a2), 1e-6);
  EXPECT_NEAR(dot2[0].z, 0.145 + 0.043 * std::sin(a2), 1e-6);
  Draw1(0);  // the device part hidden
  EXPECT_FALSE(Find("100"));
  EXPECT_TRUE(Dots(kRed).empty());
}

TEST_F(KlubDisplay, TargetDotOnlyForALowerTargetAhead) {
  struct Case {
    std::uint16_t target;
    std::int32_t coordinate;
    bool shown;
  };
  // The train is at 0 with 80 permitted. A target of 5 is too low to show and 6 is enough; 80 and
  // 90 are no reduction; a target coordinate of 0 is not ahead of the train.
  const std::vector<Case> cases = {{40, 1200, true},  {6, 1200, true},   {5, 1200, false},
                                   {80, 1200, false}, {90, 1200, false}, {40, 0, false}};
  for (const Case& c : cases) {
    KlubTargetSpeed = c.target;
    KlubTargetCoordinate = c.coordinate;
    Draw1();
    EXPECT_EQ(Dots(kYellow).size(), c.shown ? 1u : 0u) << c.target << " " << c.coordinate;
  }
}

TEST_F(KlubDisplay, LitLampAndVigilanceIndicator) {
  SharedSlots();
  CabSignalLamp = 3;
  Draw1();
  auto models = Models();
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0].model, 103);
  EXPECT_FLOAT_EQ(models[0].z, 0.209f);
  // The glow over it: red-yellow, always blended, at the glow's place.
  bool glow = false;
  // Colour and place are searched for separately, so the checks show that each occurs in the pass,
  // not that both belong to one write.
  for (const auto& c : engine_.Calls("Color3D"))
    if (c.Value<TEngineColor>(0) == 0x33AAFF && c.Value<std::uint8_t>(1) == 254) glow = true;
  EXPECT_TRUE(glow);
  bool glowPlace = false;
  for (const auto& c : engine_.Calls("Position3D"))
    if (c.Value<float>(0) == -0.0865f && c.Value<float>(1) == 0.002f && c.Value<float>(2) == 0.209f) glowPlace = true;
  EXPECT_TRUE(glowPlace);
  CabSignalLamp = 0;
  Draw1();
  EXPECT_TRUE(Models().empty());

  VigilanceAlarm = 1;
  Draw1();
  models = Models();
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0].model, 30);
  EXPECT_EQ(models[0].alpha, 255);
  // Arming makes the alpha follow the clock, by the cosine in the first layout and by the sine in
  // the second, so at clock 0 the same state gives 255 and 0.
  EpkArmed = 1;
  SimClock = 0;  // cos 1, sin 0
  Draw1();
  EXPECT_EQ(Models()[0].alpha, 255);
  Draw2();
  EXPECT_EQ(Models()[0].alpha, 0);
  EXPECT_FLOAT_EQ(Models()[0].z, -0.05f);
}

TEST_F(KlubDisplay, TrackDataDecideFrequencyStationAndRouteCoordinate) {
  Stations.resize(3);
  Stations[1] = {100, 0, 0, 0, 0, "Lesnaya Polyana"};
  Stations[2] = {160, 0, 0, 0, 0, "Ozerki"};
  StationCount = 2;
  // Segment 130 is 30 away from both stations, so both qualify and the later entry wins. At 110
  // the distances are 10 and 50, and 50 is already too far.
  CurrentSegment = 130;
  RouteCoordinate = 12345.6;
  AlsnFrequency = 75;
  Draw1();
  EXPECT_TRUE(Find("75"));
  EXPECT_FALSE(Find(Cp("ЭК")));
  EXPECT_FALSE(Find("12.346"));
  EXPECT_FALSE(Find("Ozerki"));
  // Track 1 with sign 1 counts as valid track data. The frequency then gives way, and the station
  // and the coordinate in kilometres appear: 12345.6 reads 12.346.
  KlubTrackNumber = 1;
  KlubEntryState = 1;
  Draw1();  // the keypad pass marks the data valid first
  EXPECT_TRUE(Find(Cp("ЭК")));
  EXPECT_FALSE(Find("75"));
  const auto station = Find("Ozerki");  // the last one within 50 segments
  ASSERT_TRUE(station);
  EXPECT_EQ(station->colour, kOrange);
  CurrentSegment = 110;
  Draw1();
  EXPECT_TRUE(Find("Lesnaya "));  // cut to 8 characters
  EXPECT_TRUE(Find("12.346"));
}

TEST_F(KlubDisplay, PressuresInBothUnits) {
  LocoSections[1].Brake.BrakePipe.Pressure = 5.2f;
  LocoSections[1].Brake.BrakeCylinder.Pressure = 3.8f;
  Draw1(1, 0, 9.0f);
  auto first = Find("5.2");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->x, -0.092f);
  EXPECT_FLOAT_EQ(first->z, 0.1215f);
  auto second = Find("9.0");
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->x, -0.092 + 0.025, 1e-6);
  // The Pascal setting divides by ten and shows two decimals: 3.8 becomes 0.38. The cylinder flag
  // swaps only the first value; the third argument stays second.
  KlubPressureInPascal = 1;
  KlubShowCylinderPressure = 1;
  Draw2(1, 0, 9.0f);
  first = Find("0.38");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->x, 0.06f);
  second = Find("0.90");
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->z, 0.178 - 0.022, 1e-6);
  LocoSections[1].Brake.BrakePipe.Pressure = 5.2f;
  KlubShowCylinderPressure = 0;
  Draw1();
  EXPECT_TRUE(Find("0.52"));
}

TEST_F(KlubDisplay, TrackNumberSignAndAcceleration) {
  // Pressures that cannot be taken for an acceleration.
  LocoSections[1].Brake.BrakePipe.Pressure = 5;
  const float third = 1.5f;
  struct Case {
    std::uint8_t sign;
    const char* text;
  };
  // States 0 and 1 choose the suffix; 255, the value for a sign not entered, leaves the bare
  // number.
  for (const Case& c : {Case{0, "2НП"}, Case{1, "2ПР"}, Case{255, "2"}}) {
    KlubTrackNumber = 2;
    KlubEntryState = c.sign;
    Draw1(1, 0, third);
    EXPECT_TRUE(Find(Cp(c.text))) << c.text;
  }
  struct Accel {
    double a;
    const char* text;
  };
  // Up to 0.1 either way reads 0.0 without a minus; beyond that the value is rounded to one
  // decimal, so -0.14 gives -0.1.
  for (const Accel& c :
       {Accel{-0.1, "0.0"}, Accel{0.1, "0.0"}, Accel{0.04, "0.0"}, Accel{0.26, "0.3"}, Accel{-0.14, "-0.1"}}) {
    TrainAcceleration = c.a;
    Draw1(1, 0, third);
    EXPECT_TRUE(Find(c.text)) << c.a;
  }
  // Layout 2 moves a braking value 0.021 further right: track x 0.06 + 0.022 - 0.024, then 0.024.
  KlubTrackNumber = 3;
  TrainAcceleration = -0.3;
  Draw2(1, 0, third);
  auto a = Find("-0.3");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->x, 0.06 + 0.022 - 0.024 + 0.024 + 0.021, 1e-6);
  TrainAcceleration = 0.3;
  Draw2(1, 0, third);
  a = Find("0.3");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->x, 0.06 + 0.022 - 0.024 + 0.024, 1e-6);
  // The first layout's offsets run on from the pressures: -0.092 + 0.025, then 0.043, 0.02 and
  // 0.03, which makes 0.026.
  Draw1(1, 0, third);
  a = Find("0.3");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->x, -0.092 + 0.025 + 0.043 + 0.02 + 0.03, 1e-6);
}

TEST_F(KlubDisplay, ModeLetterClockTapeSignAndBrightness) {
  Hour = 7;
  Minute = 4;
  ClockSecond = 3;
  KlubBrightness = 127;
  Draw1();
  auto clock = Find("07:04:03");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->alpha, 127);
  auto letter = Find(Cp("П"));
  ASSERT_TRUE(letter);
  EXPECT_FLOAT_EQ(letter->z, 0.311f);
  EXPECT_FALSE(Find("oo"));
  KlubDisplayMode = 1;
  IsWriteStrip = 1;
  Draw2();
  letter = Find(Cp("М"));
  ASSERT_TRUE(letter);
  EXPECT_FLOAT_EQ(letter->x, -0.02f);
  EXPECT_FALSE(Find(Cp("П")));
  const auto tape = Find("oo");
  ASSERT_TRUE(tape);
  EXPECT_NEAR(tape->x, 0.022 - 0.017, 1e-6);
  EXPECT_NEAR(tape->z, 0.208 + 0.021, 1e-6);
  IsWriteStrip = 0;
}

TEST_F(KlubDisplay, DirectionDot) {
  // The direction dot is written before the bar, so it is dots[0]. It moves 0.003 in z per unit of
  // direction, and -5 counts as -1: 0.105 - 0.003, not 0.105 - 0.015.
  Draw1(0, 1);
  auto dots = Dots(kGreen);
  ASSERT_EQ(dots.size(), 2u);  // the bar's 0 and the direction
  EXPECT_NEAR(dots[0].z, 0.1885 + 0.003, 1e-6);
  Draw2(0, -5);  // the second layout clamps the value
  dots = Dots(kGreen);
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_NEAR(dots[0].z, 0.105 - 0.003, 1e-6);
}

TEST_F(KlubDisplay, TextLineLayouts) {
  // At rest with track data the keypad fills the line with the next target.
  KlubTrackNumber = 1;
  KlubEntryState = 1;
  NextSignalDistance = 850;
  NextTargetText = "P";
  NextSignalTitle = "E";
  Draw1();
  EXPECT_TRUE(Find("850"));
  // The first layout places the target and the title by leading spaces, 11 and 52 of them.
  EXPECT_TRUE(Find(std::string(11, ' ') + "P"));
  EXPECT_TRUE(Find(std::string(52, ' ') + "E"));
  Draw2();
  std::vector<std::string> sequence;
  // The second layout moves the frame instead. Merging x arguments and texts in call order shows
  // that each move precedes its text, and the last six entries show that this line is written
  // last.
  for (const auto& c : engine_.Calls()) {
    if (c.name == "Write3D") sequence.push_back(c.args[1]);
    if (c.name == "Position3D") sequence.push_back(c.args[0]);
  }
  const std::vector<std::string> tail(sequence.end() - 6, sequence.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"-0.079", "850", "3.1", "P", "10.1", "E"}));
}

TEST_F(KlubDisplay, FramesAndPower) {
  // Without power the frame is still opened, placed, turned and closed, but nothing is written.
  // The mouse query comes from the keypad pass, which runs before the frame is opened.
  DrawKlubDisplay2(1, 0, 1, 1, 2, 3, 15, 30, 0);
  EXPECT_EQ(engine_.CallNames(), (std::vector<std::string>{"IsLeftMouseButtonPressed", "BeginObj3D", "Position3D",
                                                           "RotateX", "RotateZ", "EndObj3D"}));
  EXPECT_EQ(engine_.Calls("RotateX")[0].args[0], "15");
  engine_.ClearCalls();
  KlubButtons[KlubKeyMode].Pressed = 1;  // the keypad runs even without power
  DrawKlubDisplay(1, 0, 1, 1, 2, 3, 30, 0);
  EXPECT_EQ(KlubDisplayMode, 1);
  EXPECT_EQ(engine_.CallNames(),
            (std::vector<std::string>{"IsLeftMouseButtonPressed", "BeginObj3D", "Position3D", "RotateZ", "EndObj3D"}));
  // Powered: every block opened is closed.
  Draw1();
  // A block left open would pass its frame on to later drawing. The count of texts below keeps an
  // empty pass from counting as balanced.
  EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  EXPECT_GT(engine_.Count("Write3D"), 5);
}

}  // namespace
