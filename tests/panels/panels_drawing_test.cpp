// The panel drawing through the recording fake engine: which pictures, lines and discs a page
// emits, with their sizes, angles, colours and alphas.
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/main/input.h"
#include "sim/main/panels_2d.h"
#include "tests/panels/panel_fixture.h"

namespace {

// Colours hold blue in the high byte and red in the low one, so yellow is 0x00FFFF and red is
// 0x0000FF.
constexpr TEngineColor kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kRed = 0x0000FF, kGrey = 0x555555;

class PanelDrawingTest : public paneltest::PanelTest {
 protected:
  // The base constructor has emptied the tables by now, so the plan becomes page 1 and the cabinet
  // page 2. A page registered by a test is page 3. The shared pictures come first because the
  // drawing takes them by entry number.
  PanelDrawingTest() {
    LoadCommonPictures();
    RegisterCabPage(0, 0, 0, 0, 0, "plan_800x600.bmp", "plan");
    RegisterCabPage(1, 10, 10, 20, 20, "cab_600x400.bmp", "cabinet");
    CurrentPage = 2;
    Point(790, 590);  // over nothing
  }

  // The DrawTexture2D calls of one texture.
  std::vector<orvtest::EngineCall> Sprites(std::uint32_t texture) {
    // Each picture has its own handle, so the first argument tells which picture a call drew.
    std::vector<orvtest::EngineCall> out;
    for (const auto& c : engine_.Calls("DrawTexture2D"))
      if (c.Value<TTextureHandle>(0) == texture) out.push_back(c);
    return out;
  }
  // Arguments are recorded as text. Reading one as an int drops a fraction: "60.625" would give
  // 60.
  int Arg(const orvtest::EngineCall& c, int i) { return std::stoi(c.args[static_cast<std::size_t>(i)]); }
};

TEST_F(PanelDrawingTest, NothingIsDrawnInTheCabOrTheWalkView) {
  for (int page : {0, -1}) {
    CurrentPage = page;
    DrawPanelPage();
  }
  EXPECT_TRUE(engine_.Calls().empty());
}

TEST_F(PanelDrawingTest, ThePlanPageIsTheBackgroundOfAPageAndThePageFollowsAtItsOrigin) {
  CabPages[2].OriginX = -20;
  DrawPanelPage();
  const auto calls = engine_.Calls("DrawTexture2D");
  // The order of the calls is the order of drawing: the plan first, then the page over it. An
  // ASSERT, because the lines below index both calls.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].Value<TTextureHandle>(0), CabPages[1].Texture);
  EXPECT_EQ(calls[1].Value<TTextureHandle>(0), CabPages[2].Texture);
  EXPECT_EQ(Arg(calls[1], 1), -20);
  EXPECT_EQ(Arg(calls[1], 3), 600);
}

TEST_F(PanelDrawingTest, AnAnimatedPictureCyclesWhileItsByteIsOneAndFreezesOtherwise) {
  std::uint8_t watched = 1;
  RegisterIndicatorLamp(&watched, 5, 5, 2, "", 1.0f, 200);
  IndicatorLamps[1].Texture1 = Picture(10, 10);
  IndicatorLamps[1].Texture2 = Picture(10, 10);
  IndicatorLamps[1].Texture3 = Picture(10, 10);
  const TTextureHandle t[] = {0, IndicatorLamps[1].Texture1, IndicatorLamps[1].Texture2, IndicatorLamps[1].Texture3};
  // One entry per drawing pass, so the cycle advances with passes and not with time. Picture 2
  // stays for four passes and picture 3 for one before 1 returns.
  const int expected[] = {1, 1, 2, 2, 2, 2, 3, 1};
  for (int k : expected) {
    engine_.ClearCalls();
    DrawPanelPage();
    EXPECT_EQ(Sprites(t[k]).size(), 1u) << "picture " << k;
  }
  // The cycle has just returned to picture 1, and that picture must now stay for each further
  // pass.
  watched = 0;
  for (int i = 0; i < 3; ++i) {
    engine_.ClearCalls();
    DrawPanelPage();
    EXPECT_EQ(Sprites(t[1]).size(), 1u);
  }
}

TEST_F(PanelDrawingTest, AManometerNeedleTurns26DegreesPerUnitAroundTheMiddle) {
  float value = 0;
  RegisterGauge(&value, 2, 2, 100, 100, 1.0f, 1.0f);
  const TTextureHandle needle = CommonTextures[12];
  // The middle of the scale is 5, so the angle is (needle - 5) * 26: 0 gives -130 and 10 gives
  // 130. The watched value stays 0 throughout, which shows that drawing uses the needle's own
  // position.
  const struct {
    double needle;
    int angle;
  } cases[] = {{5, 0}, {0, -130}, {10, 130}};
  for (const auto& c : cases) {
    Gauges[1].Needle = c.needle;
    engine_.ClearCalls();
    DrawPanelPage();
    const auto s = Sprites(needle);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(Arg(s[0], 5), c.angle) << c.needle;
  }
}

TEST_F(PanelDrawingTest, PressureLinesGrowOpaqueWithPressureAndThinOnesGetACore) {
  float pressure = 2.5f;
  // Half of the full pressure 5 gives half of 255, which is 127.5. The line of thickness 5 gets a
  // second, brighter line of width 1 on top; the one of thickness 6 does not, so there are three
  // calls and not four.
  AddPressureLine(&pressure, 0x123456, 10, 5.0f, 10, 50, 10, 5, 2);
  AddPressureLine(&pressure, 0x123456, 10, 5.0f, 20, 50, 20, 6, 2);
  DrawPanelPage();
  const auto lines = engine_.Calls("DrawLine2D");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Arg(lines[0], 5), 128);  // Nearest(127.5) is 128
  EXPECT_EQ(Arg(lines[1], 5), 192);
  EXPECT_EQ(lines[1].args[6], "1");
  EXPECT_EQ(Arg(lines[2], 5), 128);
  // The pressure lines belong to the overlay and go away with it.
  InfoOverlay = 0;
  engine_.ClearCalls();
  DrawPanelPage();
  EXPECT_EQ(engine_.Count("DrawLine2D"), 0);
}

TEST_F(PanelDrawingTest, ATrippedBreakerShowsItsFlagUntilSwitchedOff) {
  RegisterBreaker(77, 100, 100, 1, 2, 2, 1.0f);
  // Tripped but still switched on: the on picture and the flag are both drawn. With State at 0 the
  // off picture replaces them and the flag is gone, although Armed is still 0.
  Breakers[1].Armed = 0;
  DrawPanelPage();
  const auto on = Sprites(CommonTextures[16]);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(Arg(on[0], 3), 64);  // the fixed box whatever the picture's size
  EXPECT_EQ(Arg(on[0], 4), 159);
  EXPECT_EQ(Sprites(CommonTextures[17]).size(), 1u);
  Breakers[1].State = 0;
  engine_.ClearCalls();
  DrawPanelPage();
  EXPECT_EQ(Sprites(CommonTextures[15]).size(), 1u);
  EXPECT_EQ(Sprites(CommonTextures[17]).size(), 0u);
}

TEST_F(PanelDrawingTest, TheLastWireIsRedEarlierOnesGreyAndWiresOfOtherPagesAreNotDrawn) {
  AddTerminalPin(100, 100, 1, 2, 5);
  AddTerminalPin(200, 100, 2, 2, 5);
  JumperCount = 3;
  // A wire holds its two pins and its page. Wire 2 is on page 1 and must be left out.
  Jumpers[1] = {1, 2, 2};
  Jumpers[2] = {1, 2, 1};  // another page
  Jumpers[3] = {2, 1, 2};
  DrawPanelPage();
  const auto lines = engine_.Calls("DrawLine2D");
  // Two visible wires of two lines each, a coloured one followed by a second one, which is white
  // for the first wire.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Value<TEngineColor>(4), kGrey);
  EXPECT_EQ(lines[1].Value<TEngineColor>(4), kWhite);
  EXPECT_EQ(lines[2].Value<TEngineColor>(4), kRed);
  // The last wire was laid from pin 2 to pin 1, so it starts at x 200.
  EXPECT_EQ(Arg(lines[2], 0), 200);
}

TEST_F(PanelDrawingTest, AClosedSwitchWithoutACurrentPictureShowsClosedAndHoversYellow) {
  RegisterCircuitElement(900, 0, 0, 1, 0, 0, 0, 0);
  RegisterPanelSwitch(900, 2, 1, 0, 0, 50, 50, 1.0f);
  TPanelSwitch& s = PanelSwitches[1];
  // Starts at 1, so picture 0 stays missing. The element carries current, and without that picture
  // the switch falls back to the closed one, picture 1, with display state -1.
  for (int i = 1; i < 5; ++i) s.Textures[static_cast<std::size_t>(i)] = Picture(20, 20);
  ElementById(900).Flow = 1;
  // Inside the 20 x 20 picture at 50, 50, which is what turns it yellow.
  Point(60, 60);
  DrawPanelPage();
  EXPECT_EQ(s.DisplayState, -1);
  const auto closed = Sprites(s.Textures[1]);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].Value<TEngineColor>(7), kYellow);
  // While the circuits are being computed the switch keeps its last picture.
  ElementById(900).Contact = 0;
  // The contact is open now, but the new state must not be taken over before the circuits have
  // settled.
  SchemeSettled.store(0);
  engine_.ClearCalls();
  DrawPanelPage();
  EXPECT_EQ(s.DisplayState, -1);
}

// A forced position shows itself; 0 and 255 (a switch that follows its contact) show the contact.
TEST_F(PanelDrawingTest, ASwitchShowsItsForcedPositionOrElseItsContact) {
  RegisterCircuitElement(900, 0, 0, 1, 0, 0, 0, 0);
  RegisterPanelSwitch(900, 2, 1, 1, 0, 50, 50, 1.0f);
  TPanelSwitch& s = PanelSwitches[1];
  for (int i = 0; i < 5; ++i) s.Textures[static_cast<std::size_t>(i)] = Picture(20, 20);
  struct Case {
    std::uint8_t Position, Contact;
    std::int8_t Shown;
  };
  for (const Case c :
       {Case{0, 1, -1}, Case{0, 0, 0}, Case{255, 1, -1}, Case{255, 0, 0}, Case{1, 0, 1}, Case{2, 1, 2}}) {
    s.Position = c.Position;
    ElementById(900).Contact = c.Contact;
    DrawPanelPage();
    EXPECT_EQ(s.DisplayState, c.Shown) << "position " << int(c.Position) << ", contact " << int(c.Contact);
  }
}

TEST_F(PanelDrawingTest, HintsOverHotSpotsAndTheWireButtons) {
  // The new page is entered from page 2 through the box from 100 to 150, and the pointer is put
  // inside it. The box is then marked and the page's name shown as the hint.
  RegisterCabPage(2, 100, 100, 150, 150, "inner_50x50.bmp", "inner");
  Point(120, 120);
  DrawPanelPage();
  const auto rects = engine_.Calls("DrawRectangle2D");
  ASSERT_GE(rects.size(), 1u);
  EXPECT_EQ(Arg(rects[0], 0), 100);
  EXPECT_EQ(Arg(rects[0], 5), 100);  // alpha
  const auto texts = engine_.Calls("DrawText2D");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().args[3], "inner");
  // The add-wire button lights up in add mode on any page.
  JumperMode = 1;
  engine_.ClearCalls();
  DrawPanelPage();
  const auto add = Sprites(CommonTextures[5]);
  ASSERT_EQ(add.size(), 1u);
  EXPECT_EQ(add[0].Value<TEngineColor>(7), kYellow);
}

TEST_F(PanelDrawingTest, TheMoodFaceTakesTheColourOfTheMood) {
  const struct {
    // Moods 0 and 1 look the same. The number of discs and lines does not depend on the mood.
    int mood;
    TEngineColor color;
    int alpha;
  } cases[] = {{0, 0x00FF00, 128}, {1, 0x00FF00, 128}, {2, 0x00FFFF, 160}, {3, 0x3333FF, 255}};
  for (const auto& c : cases) {
    engine_.ClearCalls();
    DrawMoodFace(50, 60, c.mood);
    const auto discs = engine_.Calls("DrawCircle2D_Fill");
    ASSERT_EQ(discs.size(), 3u);
    EXPECT_EQ(discs[0].Value<TEngineColor>(3), c.color) << c.mood;
    EXPECT_EQ(Arg(discs[0], 4), c.alpha);
    EXPECT_EQ(engine_.Count("DrawLine2D"), 3);
  }
}

TEST_F(PanelDrawingTest, WheelsetShoesCloseWhenBrakedByAirOrHandbrake) {
  RegisterAirVolume(30, 1.0f, 0.5f);
  // The wheelset takes its brake pressure from air volume 30, registered just above.
  RegisterWheelset(100, 500, 0, 0, 1, 0, 30, 0, "", 1.0);
  Wheelsets[1].Texture = Picture(40, 40);
  Wheelsets[1].Radius = 20;
  DrawPanelPage();
  const auto shoes = Sprites(CommonTextures[14]);
  ASSERT_EQ(shoes.size(), 2u);
  // x is the left edge of the picture. The left shoe lies one radius (20) and its own width (16)
  // from the centre, moved in by 4: 68. The right one starts at 120 - 4 = 116 and is the same
  // picture turned by 180 degrees.
  EXPECT_EQ(Arg(shoes[0], 1), 100 - 20 - 16 + 4);  // braked: 4 pixels toward the wheel
  EXPECT_EQ(Arg(shoes[1], 1), 100 + 20 - 4);
  EXPECT_EQ(Arg(shoes[1], 5), 180);
  const auto wheel = Sprites(Wheelsets[1].Texture);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(Arg(wheel[0], 5), 0);
  // 1e12 metres is a whole number of turns at four metres a turn, so the remaining half metre
  // gives 45 degrees, backwards. The full angle, about 9e13 degrees, would not fit a 32-bit
  // integer.
  Wheelsets[1].Rotation = 1e12 + 0.5;  // a very long run still turns the wheel by a quarter per metre
  engine_.ClearCalls();
  DrawPanelPage();
  EXPECT_EQ(Arg(Sprites(Wheelsets[1].Texture).at(0), 5), -45);
}

TEST_F(PanelDrawingTest, APopUpPageHasNoPlanBehindItAndNoWireButtonsOutsideAddMode) {
  // Minus one becomes 255 in this unsigned byte and marks a page that has no parent.
  RegisterCabPage(static_cast<std::uint8_t>(-1), 0, 0, 0, 0, "popup_200x100.bmp", "popup");
  CurrentPage = 3;
  DrawPanelPage();
  EXPECT_TRUE(Sprites(CabPages[1].Texture).empty());
  EXPECT_EQ(Sprites(CabPages[3].Texture).size(), 1u);
  EXPECT_TRUE(Sprites(CommonTextures[5]).empty());
  EXPECT_TRUE(Sprites(CommonTextures[6]).empty());
  // Add mode brings back the add-wire button alone; the picture of entry 6 stays away.
  JumperMode = 1;
  engine_.ClearCalls();
  DrawPanelPage();
  EXPECT_EQ(Sprites(CommonTextures[5]).size(), 1u);
  EXPECT_TRUE(Sprites(CommonTextures[6]).empty());
}

TEST_F(PanelDrawingTest, TheExtinguisherShowsOnlyWhenHotAndOverAThermalElementOfThePage) {
  RegisterThermalElement(2, 100, 100, 200, 200, 1.0f, 1.0f, 0, nullptr);
  Point(150, 150);
  // The limit itself is not enough: 90 shows nothing and 91 does.
  OverheatLevel = 90;
  DrawPanelPage();
  EXPECT_TRUE(Sprites(CommonTextures[13]).empty());
  OverheatLevel = 91;
  engine_.ClearCalls();
  DrawPanelPage();
  const auto e = Sprites(CommonTextures[13]);
  ASSERT_EQ(e.size(), 1u);
  // The picture is drawn at the pointer, not at the corner of the element, which is at 100.
  EXPECT_EQ(Arg(e[0], 1), 150);
  // Still hot, but to the right of the element, which ends at 200.
  Point(250, 150);
  engine_.ClearCalls();
  DrawPanelPage();
  EXPECT_TRUE(Sprites(CommonTextures[13]).empty());
}

}  // namespace
