// The ChS2K's monitors, overlay and cab on the recording engine: monitor 1 by the map mode, the
// current bars and their numbers, the setpoint bar, the direction, the station name and the
// grid's scaling; monitor 2's numbers; the enlarged monitor, the status line and the plan's
// symbols; and the cab's texts, speed dots, lamps, exterior, night desk, glow and handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Stations.h"
#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/klub_state.h"
#include "sim/world/klub_keypad.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/chs2k/chs2k_fixture.h"

namespace chs2ktest {
namespace {

constexpr int kModel = 100;    // unit model n is handle 100 + n
constexpr int kTexture = 200;  // unit texture n is handle 200 + n (set up below)
constexpr TEngineColor kScreenText = 0xeffff5;

// One DrawText2D call reduced to what the tests compare; the text is kept in UTF-8 so that it can
// be matched against literals in this source.
struct Text {
  int x, y;
  std::string text;
  TEngineColor colour;
  double scale;
};
struct Box {
  int x, y, w, h;
};

// What one drawing of a model was drawn with: the turns, texture and colour of its block.
struct Drawn {
  // NAN marks a turn that was not found in the block. It equals nothing, so an expected angle of 0
  // fails when the rotation call is missing instead of passing by default.
  float rx = NAN, ry = NAN, rz = NAN;
  TTextureHandle texture = 0;
  TEngineColor colour = 0;
  // -1 stands for no Color3D in the block, which keeps that apart from a model drawn with alpha 0.
  int alpha = -1;
};

class Chs2kDrawing : public Chs2k {
 protected:
  // The base set-up comes first, because the screen size and picture handles written here must
  // override what it leaves. 512 x 384 is the monitors' own grid, so at this size the expected
  // coordinates, widths and text scales are the unscaled ones.
  void SetUp() override {
    Chs2k::SetUp();
    ScreenWidth = 512;
    ScreenHeight = 384;
    SimClock = 0;
    // Only the glass is a TGA the fake loader answers; number the pictures by their place.
    for (int n = 1; n <= LocoTextureCount; ++n) LocoTextures[static_cast<std::size_t>(n)] = kTexture + n;
    // Drops whatever the set-up recorded, so a test may draw without clearing first and still
    // count from zero.
    engine_.ClearCalls();
  }
  // These are program globals that outlive the fixture, so values left here would leak into the
  // next test. The base tears down last, after this class has restored its own. Stations keeps one
  // blank record because station numbers start at 1.
  void TearDown() override {
    Stations.assign(1, TStation{});
    StationCount = 0;
    CurrentSegment = 0;
    ResetKlubKeypadState();
    KlubPermittedSpeed = KlubTargetSpeed = 0;
    SmoothedAcceleration = 0;
    RouteCoordinate = 0;
    HourText = MinuteText = "00";
    SimClock = 0;
    BlinkPhase = 0;
    Chs2k::TearDown();
  }

  // Reads the recorded calls afresh on each use, so the result covers everything drawn since the
  // last ClearCalls. The program draws in Windows-1251, hence the conversion.
  std::vector<Text> Texts() const {
    std::vector<Text> out;
    for (const auto& c : engine_.Calls("DrawText2D"))
      out.push_back({c.Value<std::int32_t>(1), c.Value<std::int32_t>(2), orv::Cp1251ToUtf8(c.args.at(3)),
                     c.Value<TEngineColor>(4), c.Value<double>(6)});
    return out;
  }
  // The text drawn at (x, y), or "-" for none.
  std::string TextAt(int x, int y) const {
    for (const Text& t : Texts())
      if (t.x == x && t.y == y) return t.text;
    return "-";
  }
  std::vector<Box> Boxes() const {
    std::vector<Box> out;
    for (const auto& c : engine_.Calls("DrawRectangle2D"))
      out.push_back(
          {c.Value<std::int32_t>(0), c.Value<std::int32_t>(1), c.Value<std::int32_t>(2), c.Value<std::int32_t>(3)});
    return out;
  }
  // Looks for the bars' left edge at grid x 63, so it works at 512 x 384 alone; at another screen
  // size the edge moves and the boxes must be read directly.
  bool BarAt(int y) const {
    const auto b = Boxes();
    return std::any_of(b.begin(), b.end(), [y](const Box& x) { return x.x == 63 && x.y == y; });
  }
  // Gives -1 when no bar starts at this height, which no expected width can match by accident.
  int BarWidth(int y) const {
    for (const Box& b : Boxes())
      if (b.x == 63 && b.y == y) return b.w;
    return -1;
  }
  // Clears before rendering so that the text and box helpers see a single picture; without it
  // TextAt would return the first match from an earlier render.
  void Render1() {
    engine_.ClearCalls();
    Chs2kRenderDisplay1();
  }

  int TimesDrawn(int model) const {
    int n = 0;
    for (const auto& c : engine_.Calls("DrawModel")) n += c.Value<TModelHandle>(0) == static_cast<TModelHandle>(model);
    return n;
  }
  // Finds the drawing number n (from 0) of a model, then walks back through the calls to the
  // BeginObj3D that opened its block. A needle model drawn for several gauges is told apart by n.
  Drawn DrawingOf(int model, int n = 0) const {
    const auto calls = engine_.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      // The order of the conditions matters: n is counted down only for a DrawModel of the wanted
      // model, because the earlier tests cut the expression short. With n = 1 the first match is
      // skipped and the second is taken.
      if (calls[i].name != "DrawModel" || calls[i].Value<TModelHandle>(0) != static_cast<TModelHandle>(model) ||
          n-- > 0)
        continue;
      Drawn d;
      // Going backwards, the first call met of each kind is the last one made before the model was
      // drawn, which is the one in force; the sentinels in Drawn stop earlier calls from replacing
      // it. State set before BeginObj3D is not seen.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "RotateX" && std::isnan(d.rx)) d.rx = c.Value<float>(0);
        if (c.name == "RotateY" && std::isnan(d.ry)) d.ry = c.Value<float>(0);
        if (c.name == "RotateZ" && std::isnan(d.rz)) d.rz = c.Value<float>(0);
        if (c.name == "SetTexture" && d.texture == 0) d.texture = c.Value<TTextureHandle>(0);
        if (c.name == "Color3D" && d.alpha < 0) {
          d.colour = c.Value<TEngineColor>(0);
          d.alpha = c.Value<std::uint8_t>(1);
        }
      }
      return d;
    }
    // No such drawing: every field keeps its sentinel, so comparisons with real angles fail.
    return {};
  }
  // The 3D texts other than the dots, in order.
  std::vector<std::string> Written() const {
    std::vector<std::string> out;
    for (const auto& c : engine_.Calls("Write3D"))
      if (c.args.at(1) != ".") out.push_back(c.args.at(1));
    return out;
  }
  // The colours of the dots written, in order.
  std::vector<TEngineColor> Dots() const {
    std::vector<TEngineColor> out;
    TEngineColor colour = 0;
    for (const auto& c : engine_.Calls()) {
      if (c.name == "Color3D") colour = c.Value<TEngineColor>(0);
      if (c.name == "Write3D" && c.args.at(1) == ".") out.push_back(colour);
    }
    return out;
  }
  void DrawCab() {
    engine_.ClearCalls();
    Chs2kDrawCab();
  }
  // Record 0 is a placeholder and the given stations follow from 1, so StationCount is one less
  // than the size of the vector. An empty list gives a count of 0.
  static void SetStations(std::initializer_list<std::pair<const char*, int>> list) {
    Stations.assign(1, TStation{});
    for (const auto& [name, position] : list) {
      TStation s;
      s.Name = orv::Utf8ToCp1251(name);
      s.Position = position;
      Stations.push_back(s);
    }
    StationCount = static_cast<std::int32_t>(list.size());
  }
};

TEST_F(Chs2kDrawing, MonitorOneShowsTheSafetyDevicesMapItemsOnlyInMapMode) {
  HourText = "09";
  MinuteText = "05";
  KlubPermittedSpeed = 80;
  KlubTargetSpeed = 40;
  RouteCoordinate = 12345.6;
  KlubDistanceText = "850";
  KlubPromptText = "message";
  KlubEntryText = "12";
  AlsnFrequency = 50;
  SetStations({{"Demo", 0}});
  // Map mode comes last on purpose: the colour check after the loop reads the texts of this final
  // render, when the permitted speed is on the screen.
  for (const int map : {0, 1}) {
    KlubTrackDataValid = static_cast<std::uint8_t>(map);
    Render1();
    EXPECT_EQ(engine_.Count("StartRenderToTexture"), 1);
    EXPECT_EQ(engine_.Calls("StartRenderToTexture")[0].Value<TTextureHandle>(0), 77u);
    ASSERT_EQ(engine_.Count("DrawTexture2D_Simple"), 1);
    EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple")[0].Value<TTextureHandle>(0), TTextureHandle{kTexture + 6});
    EXPECT_EQ(TextAt(47, 31), "09:05");
    EXPECT_EQ(TextAt(458, 56), map == 1 ? "ЭК" : "50");
    EXPECT_EQ(TextAt(226, 144), "message");
    EXPECT_EQ(TextAt(250, 173), "12");
    EXPECT_EQ(TextAt(466, 208), "П");
    EXPECT_EQ(TextAt(64, 107), map == 1 ? "80" : "-");
    EXPECT_EQ(TextAt(254, 106), map == 1 ? "40" : "-");
    // The coordinate is in metres and shown in kilometres to three decimals: 12345.6 m becomes
    // 12.346.
    EXPECT_EQ(TextAt(60, 174), map == 1 ? "12.346" : "-");
    EXPECT_EQ(TextAt(160, 106), map == 1 ? "850" : "-");
    EXPECT_EQ(TextAt(149, 57), map == 1 ? "Demo" : "-");
  }
  // The permitted speed at (64, 107) is the one text written in black; the others share the
  // screen's text colour.
  for (const Text& t : Texts()) EXPECT_EQ(t.colour, t.x == 64 && t.y == 107 ? 0u : kScreenText) << t.text;
  EXPECT_EQ(engine_.Count("EndRenderToTexture"), 1);
  KlubDisplayMode = 1;
  Render1();
  EXPECT_EQ(TextAt(466, 208), "М");
}

TEST_F(Chs2kDrawing, CurrentBarsGoByTheConnectionAndVanishFrom800Amps) {
  struct Case {
    float current, p;
    bool bar1, bar2, bar3;
    const char *number1, *number3;
  };
  // The positions straddle the borders of the connections. Bar 2 needs just a current below 800 A,
  // bar 1 also a position above 20, and bar 3 one above 34. The numbers follow the position but
  // not the 800 A limit, so at 800 A and position 46 the bars are gone while the numbers still
  // read 800.
  for (const Case c : {Case{400, 0, false, true, false, "0", "0"},
                       {400, 20, false, true, false, "0", "0"},
                       {400, 20.25f, true, true, false, "400", "0"},
                       {400, 34, true, true, false, "400", "0"},
                       {400, 34.25f, true, true, true, "400", "400"},
                       {799, 46, true, true, true, "799", "799"},
                       {800, 46, false, false, false, "800", "800"},
                       {1200, 40, false, false, false, "1200", "1200"}}) {
    Wheelsets[1].MotorCurrent = c.current;
    P() = c.p;
    Render1();
    EXPECT_EQ(BarAt(275), c.bar1) << c.current << " at " << c.p;
    EXPECT_EQ(BarAt(298), c.bar2) << c.current << " at " << c.p;
    EXPECT_EQ(BarAt(320), c.bar3) << c.current << " at " << c.p;
    EXPECT_EQ(TextAt(465, 274), c.number1) << c.current << " at " << c.p;
    EXPECT_EQ(TextAt(465, 294), std::to_string(static_cast<int>(c.current)));
    EXPECT_EQ(TextAt(465, 315), c.number3) << c.current << " at " << c.p;
    // The position is shown to the nearest whole number, so 20.25 reads 20 although bar 1 already
    // treats it as past 20.
    EXPECT_EQ(TextAt(335, 209), std::to_string(static_cast<int>(std::nearbyint(c.p)))) << c.p;
  }
  Wheelsets[1].MotorCurrent = 400;
  Render1();
  // Half of the 800 A span: 400 x 388 / 800 = 194 pixels. At 799 A the result is 387.5, drawn as
  // 388.
  EXPECT_EQ(BarWidth(298), 194);
  Wheelsets[1].MotorCurrent = 799;
  Render1();
  EXPECT_EQ(BarWidth(298), 388) << "800 A span 388 grid pixels";
}

TEST_F(Chs2kDrawing, TheSetpointBarGoesByTheSetpointAlone) {
  struct Case {
    float setpoint, current;
    bool bar;
  };
  // The first row has a motor current over the 800 A limit with a setpoint below it, and the last
  // two rows the reverse, so a bar that looked at the motor current would fail in either
  // direction.
  for (const Case c : {Case{400, 900, true}, {799, 0, true}, {800, 0, false}, {1000, 100, false}}) {
    Chs2kCurrentSetpoint = c.setpoint;
    Wheelsets[1].MotorCurrent = c.current;
    Render1();
    EXPECT_EQ(BarAt(342), c.bar) << c.setpoint;
    EXPECT_EQ(TextAt(465, 340), std::to_string(static_cast<int>(c.setpoint)));
  }
  Chs2kCurrentSetpoint = 400;
  Render1();
  EXPECT_EQ(BarWidth(342), 194);
}

TEST_F(Chs2kDrawing, DirectionFieldStepAndTheirScales) {
  LocoSections[1].FieldWeakeningStep = 2;
  for (const int d : {1, 0, -1}) {
    Bogies[1].Direction = static_cast<std::int8_t>(d);
    Render1();
    EXPECT_EQ(TextAt(130, 210), d == 1 ? "ВПЕРЕД" : (d == -1 ? "НАЗАД" : "-")) << d;
  }
  EXPECT_EQ(TextAt(335, 238), "2");
  // At 512 x 384 the scale passed to the engine is the unscaled one. Column 335 holds the position
  // and the field step, column 226 the prompt.
  for (const Text& t : Texts()) {
    if (t.x == 335) {
      EXPECT_DOUBLE_EQ(t.scale, 1.27);
    }
    if (t.x == 226) {
      EXPECT_DOUBLE_EQ(t.scale, 0.8);
    }
  }
}

TEST_F(Chs2kDrawing, TheStationIsTheLastWithinFiftySegmentsOrTheFirst) {
  KlubTrackDataValid = 1;
  SetStations({{"Первая", 100}, {"Вторая", 180}, {"Третья станция", 200}, {"Дальняя", 1000}});
  struct Case {
    int segment;
    const char* name;
  };
  // Near means less than 50 segments away. From 131, station 180 is 49 away and 200 is 69, so the
  // second wins over the first, which is nearer at 31. From 1049 the station at 1000 is 49 away
  // and counts; from 1050 it is 50 away and the search falls back to station 1.
  for (const Case c : {Case{160, "Третья "},  // 180 and 200 are near: the last, cut to 7
                       {131, "Вторая"},
                       {100, "Первая"},
                       {51, "Первая"},
                       {1049, "Дальняя"},
                       {1050, "Первая"},  // none that near: station 1
                       {-5000, "Первая"}}) {
    CurrentSegment = c.segment;
    Render1();
    EXPECT_EQ(TextAt(149, 57), c.name) << c.segment;
  }
  SetStations({});
  Render1();
  EXPECT_EQ(TextAt(149, 57), "-") << "no stations, no name";
}

TEST_F(Chs2kDrawing, TheGridScalesToTheScreenHalvesToEven) {
  // Position 40 with 400 A puts bar 1 on the screen ahead of bar 2, which is why bar 2 is looked
  // up as the second box below.
  Wheelsets[1].MotorCurrent = 400;
  P() = 40;
  struct Case {
    int w, h;
    int clockX, clockY, barX, barY, barW, barH;
    double clockScale;
  };
  // Across, the factor is width / 512, and down it is height / 384. At 1280 x 1024 the clock's x
  // is 47 x 2.5 = 117.5, drawn at 118, its y is 31 x 2.667 = 82.7, drawn at 83, and the bar's left
  // edge 157.5 goes to 158. The text scale follows the height.
  for (const Case c : {Case{1024, 768, 94, 62, 126, 596, 388, 18, 1.49 * 2},
                       {1280, 1024, 118, 83, 158, 795, 485, 24, 1.49 * (1024 / 384.0)}}) {
    ScreenWidth = static_cast<std::uint16_t>(c.w);
    ScreenHeight = static_cast<std::uint16_t>(c.h);
    Render1();
    // The clock is the first text drawn. It is taken by order because its place changes with the
    // screen, so TextAt with grid coordinates would miss it.
    const auto texts = engine_.Calls("DrawText2D");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].Value<std::int32_t>(1), c.clockX) << c.w;
    EXPECT_EQ(texts[0].Value<std::int32_t>(2), c.clockY) << c.w;
    EXPECT_DOUBLE_EQ(texts[0].Value<double>(6), c.clockScale) << c.w;
    const auto boxes = Boxes();
    ASSERT_GE(boxes.size(), 2u);
    const Box& bar2 = boxes[1];
    EXPECT_EQ(bar2.x, c.barX) << c.w;
    EXPECT_EQ(bar2.y, c.barY) << c.w;
    EXPECT_EQ(bar2.w, c.barW) << c.w;
    EXPECT_EQ(bar2.h, c.barH) << c.w;
    const auto picture = engine_.Calls("DrawTexture2D_Simple").at(0);
    EXPECT_EQ(picture.Value<std::int32_t>(3), c.w);
    EXPECT_EQ(picture.Value<std::int32_t>(4), c.h);
  }
}

TEST_F(Chs2kDrawing, MonitorTwoShowsThreeNumbersWithTwoDecimals) {
  Gauge(2).Needle = 4.9;
  // 5.125 is exact in binary, a true half at two decimals, and the expected 5.12 fixes that it
  // goes to the even digit.
  Gauge(1).Needle = 5.125;
  Gauge(5).Needle = 3.3;
  ScreenWidth = 1024;
  ScreenHeight = 768;
  Chs2kMonitor2Texture = 78;
  engine_.ClearCalls();
  Chs2kRenderDisplay2();
  EXPECT_EQ(engine_.Calls("StartRenderToTexture").at(0).Value<TTextureHandle>(0), 78u);
  EXPECT_EQ(engine_.Calls("DrawTexture2D_Simple").at(0).Value<TTextureHandle>(0), TTextureHandle{kTexture + 7});
  EXPECT_EQ(TextAt(470, 634), "4.90");
  EXPECT_EQ(TextAt(682, 634), "5.12");
  EXPECT_EQ(TextAt(880, 634), "3.30");
  EXPECT_EQ(Texts().size(), 3u);
  for (const Text& t : Texts()) EXPECT_DOUBLE_EQ(t.scale, 3.2);
  EXPECT_EQ(engine_.Count("EndRenderToTexture"), 1);
}

TEST_F(Chs2kDrawing, WithoutRenderTargetsNothingIsRendered) {
  // A handle of 0 means there is no target. The count below is of every engine call, so both
  // functions must return before touching the engine at all.
  Chs2kMonitor1Texture = Chs2kMonitor2Texture = 0;
  Chs2kRenderDisplay1();
  Chs2kRenderDisplay2();
  EXPECT_EQ(engine_.Calls().size(), 0u);
}

TEST_F(Chs2kDrawing, TheOverlayEnlargesMonitorOneInTheBottomLeftCorner) {
  ScreenWidth = 1024;
  ScreenHeight = 768;
  CurrentPage = 2;  // no status line, no plan
  struct Case {
    int x, y;
    bool shown;
  };
  // The corner is x below 20 and y above 576 on this screen, both limits excluded: (19, 577) is
  // inside, while x = 20 or y = 576 is out.
  for (const Case c : {Case{19, 577, true}, {0, 767, true}, {20, 700, false}, {19, 576, false}}) {
    engine_.SetResult("GetMousePos", TScreenPoint{c.x, c.y});
    engine_.ClearCalls();
    Chs2kDrawOverlay();
    const auto drawn = engine_.Calls("DrawTexture2D_Simple");
    ASSERT_EQ(drawn.size(), c.shown ? 1u : 0u) << c.x << " " << c.y;
    if (!c.shown) continue;
    EXPECT_EQ(drawn[0].Value<TTextureHandle>(0), 77u);
    EXPECT_EQ(drawn[0].Value<std::int32_t>(1), 0);
    // The picture's top at 512 plus its height of 256 reaches 768, the bottom edge of the screen.
    EXPECT_EQ(drawn[0].Value<std::int32_t>(2), 512);
    EXPECT_EQ(drawn[0].Value<std::int32_t>(3), 340);
    EXPECT_EQ(drawn[0].Value<std::int32_t>(4), 256);
    EXPECT_EQ(drawn[0].Value<std::uint8_t>(5), 0);
    EXPECT_EQ(drawn[0].Value<std::uint8_t>(6), 1) << "upside down: the render target's rows run upward";
  }
}

TEST_F(Chs2kDrawing, TheStatusLineOverTheCabViewOnlyAndThePlanOnPageOne) {
  ScreenWidth = 1000;
  ScreenHeight = 700;
  // The pointer is kept out of the bottom left corner so that the enlarged monitor adds no calls
  // to those counted below. The faked text width of 300 makes the centring predictable.
  engine_.SetResult("GetMousePos", TScreenPoint{500, 0});
  engine_.SetResult("GetTextWidth", std::int32_t{300});
  P() = 20.5f;  // the nearest whole position is 20, with no resistance
  Wheelsets[1].MotorCurrent = 512.4f;
  Wheelsets[1].FieldCurrent = 300;
  Wheelsets[1].FluxCoefficient = 15.256f;
  Bogies[1].Setpoint = 1500;
  for (const int page : {0, -1, 1, 2}) {
    CurrentPage = page;
    engine_.ClearCalls();
    Chs2kDrawOverlay();
    const auto texts = engine_.Calls("DrawText2D");
    const bool line = page <= 0;
    ASSERT_EQ(texts.size(), line ? 1u : 0u) << page;
    if (line) {
      EXPECT_EQ(texts[0].args.at(3), "Pos.N=20  Ia=512  Ib=300  R=0.00  cF=15.26  U=1500");
      // The line is centred on x = 200, so it starts half its 300 pixels further left, at 50.
      EXPECT_EQ(texts[0].Value<std::int32_t>(1), 200 - 150);
      EXPECT_EQ(texts[0].Value<std::int32_t>(2), 680);
      EXPECT_EQ(texts[0].Value<TEngineColor>(4), 0xFFFFFFu);
      EXPECT_EQ(texts[0].Value<std::uint8_t>(5), 100);
      EXPECT_DOUBLE_EQ(texts[0].Value<double>(6), 0.55);
    }
    // The plan is measured as what remains after the pointer and text width queries and the status
    // text are taken away. A new query in the overlay must be subtracted here too, or it will pass
    // for the plan.
    const std::size_t plan = engine_.Calls().size() - static_cast<std::size_t>(engine_.Count("GetMousePos")) -
                             static_cast<std::size_t>(engine_.Count("GetTextWidth")) - texts.size();
    EXPECT_EQ(plan > 0, page == 1) << page;
  }
  CurrentPage = 0;
  // A half goes to the even position: 21.5 becomes 22, so the resistance must come from entry 22,
  // where 20.5 above gave 20.
  P() = 21.5f;
  engine_.ClearCalls();
  Chs2kDrawOverlay();
  const std::string line = engine_.Calls("DrawText2D").at(0).args.at(3);
  char r[16];
  std::snprintf(r, sizeof r, "R=%.2f", Chs2kStartingResistance[22]);
  EXPECT_NE(line.find(r), std::string::npos) << line;
}

TEST_F(Chs2kDrawing, SpeedTextsArePaddedToThreeDigits) {
  KlubPermittedSpeed = 200;  // far above: the device's copy is steady
  // With the key off the permitted speed's text is left out, so these texts are the speed twice
  // and then the difference.
  SetControl(Chs2kEpkKeyId, 0);
  struct Case {
    float speed;
    const char* text;
    const char* difference;
  };
  // The difference is taken from the speed's magnitude: -45 gives 200 - 45 = 155. 199.5 is already
  // inside the blinking range, but the clock stands at 0, where |cos| is 1, so the copy is still
  // written.
  for (const Case c : {Case{7, "007", "193"}, {-45, "045", "155"}, {120, "120", "080"}, {199.5f, "200", "000"}}) {
    Wheelsets[1].WheelSpeedKmh = c.speed;
    DrawCab();
    const auto written = Written();
    ASSERT_GE(written.size(), 3u) << c.speed;
    EXPECT_EQ(written[0], c.text) << c.speed;
    EXPECT_EQ(written[1], c.text) << c.speed;
    EXPECT_EQ(written[2], c.difference) << c.speed;
  }
  // Within 3 km/h of the permitted speed the device's copy blinks with |cos(4 x clock)|.
  Wheelsets[1].WheelSpeedKmh = 198;
  // At clock 0 the cosine is 1 and the copy reads 198. At pi / 8 it is cos(pi / 2), practically 0,
  // and the second text is then the difference, 200 - 198 = 2.
  for (const double clock : {0.0, std::numbers::pi / 8}) {
    SimClock = clock;
    DrawCab();
    const auto written = Written();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[1], clock == 0 ? "198" : "002") << clock;
  }
}

TEST_F(Chs2kDrawing, RedDotsFromThePermittedSpeedAndTheTargetDot) {
  struct Case {
    int epk, permitted, target;
    int red;
    bool targetDot;
  };
  // A limit of 60 gives 21 red dots and 160 gives one, which fits a dot every 5 km/h up to 160:
  // 100 / 5 + 1 = 21. The target's dot needs a target above 0 and below the permitted speed, so 60
  // against 60 shows none. With the key off there are no coloured dots.
  for (const Case c : {Case{1, 60, 0, 21, false},
                       {1, 62, 40, 21, true},
                       {1, 160, 60, 1, true},
                       {1, 60, 60, 21, false},
                       {1, 60, 70, 21, false},
                       {0, 60, 40, 0, false}}) {
    SetControl(Chs2kEpkKeyId, static_cast<std::int8_t>(c.epk));
    KlubPermittedSpeed = static_cast<std::uint16_t>(c.permitted);
    KlubTargetSpeed = static_cast<std::uint16_t>(c.target);
    DrawCab();
    const auto dots = Dots();
    EXPECT_EQ(std::count(dots.begin(), dots.end(), 0x3333FFu), c.red) << c.permitted;
    EXPECT_EQ(std::count(dots.begin(), dots.end(), 0x33CCFFu), c.targetDot ? 1 : 0) << c.permitted << " " << c.target;
    EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
    // The permitted speed's text only with the key on.
    const auto written = Written();
    EXPECT_EQ(written.size(), c.epk == 1 ? 6u : 5u) << c.permitted;
  }
  // The first red dot stands at the permitted speed's place on the dial.
  SetControl(Chs2kEpkKeyId, 1);
  KlubPermittedSpeed = 62;
  DrawCab();
  const auto calls = engine_.Calls();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name != "Write3D" || calls[i].args.at(1) != ".") continue;
    // 62 km/h is taken down to the dot at 60, so the angle is 211 - 90.72 = 120.28 degrees. The
    // differing factors for x and z make the row of dots slightly elliptical.
    const double a = (211 - 1.512 * 60) * std::numbers::pi / 180;
    // The lookup relies on Position3D standing exactly five calls before the dot's Write3D; a call
    // added to or removed from the dot's block means changing this offset.
    ASSERT_EQ(calls[i - 5].name, "Position3D");
    EXPECT_FLOAT_EQ(calls[i - 5].Value<float>(0), static_cast<float>(0.065 * std::cos(a)));
    EXPECT_FLOAT_EQ(calls[i - 5].Value<float>(2), static_cast<float>(0.061 * std::sin(a)));
    break;
  }
}

TEST_F(Chs2kDrawing, AccelerationTexts) {
  struct Case {
    double acceleration;
    const char *braking, *accelerating;
  };
  for (const Case c : {Case{0, "0.00", "0.00"}, {-0.35, "0.35", "0.00"}, {0.35, "0.00", "0.35"}}) {
    SmoothedAcceleration = c.acceleration;
    DrawCab();
    const auto written = Written();
    ASSERT_GE(written.size(), 2u);
    // The two accelerations are the last texts written, so they are indexed from the end; the
    // number of texts before them varies with the key. The sign picks the text that gets the
    // value, and the other stays at 0.00.
    EXPECT_EQ(written[written.size() - 2], c.braking) << c.acceleration;
    EXPECT_EQ(written.back(), c.accelerating) << c.acceleration;
  }
}

TEST_F(Chs2kDrawing, LampsByControllerPositionAndTheEptLamps) {
  enum { kPs0 = 26, kPsS, kPsSp, kPsP, kHpos };
  struct Case {
    float p;
    std::vector<int> lit;
  };
  // The connection lamps change over just above 20 and 34, the same borders as the current bars.
  // The kHpos lamp joins them at exactly 20, 34 and 46, the last position of each connection, and
  // is out at 20.25.
  for (const Case& c : {Case{0, {kPs0}},
                        {10, {kPsS}},
                        {20, {kPsS, kHpos}},
                        {20.25f, {kPsSp}},
                        {34, {kPsSp, kHpos}},
                        {40, {kPsP}},
                        {46, {kPsP, kHpos}}}) {
    P() = c.p;
    DrawCab();
    for (int m = kPs0; m <= kHpos; ++m)
      EXPECT_EQ(TimesDrawn(kModel + m), std::count(c.lit.begin(), c.lit.end(), m) ? 1 : 0) << c.p << " lamp " << m;
  }
  struct Ept {
    int power, command;
    bool on, lap, brake;
  };
  // Without power a brake command lights nothing. With it, model 14 is lit throughout, command 1
  // adds 15 and command 2 adds 16.
  for (const Ept e : {Ept{0, 2, false, false, false},
                      {1, 0, true, false, false},
                      {1, 1, true, true, false},
                      {1, 2, true, false, true}}) {
    EptPower = static_cast<std::int8_t>(e.power);
    EptCommand = static_cast<std::int8_t>(e.command);
    DrawCab();
    EXPECT_EQ(TimesDrawn(kModel + 14), e.on ? 1 : 0) << e.power << e.command;
    EXPECT_EQ(TimesDrawn(kModel + 15), e.lap ? 1 : 0) << e.power << e.command;
    EXPECT_EQ(TimesDrawn(kModel + 16), e.brake ? 1 : 0) << e.power << e.command;
  }
  // The loaded desk light and toggle are never drawn.
  EXPECT_EQ(TimesDrawn(kModel + 17), 0);
  EXPECT_EQ(TimesDrawn(kModel + 20), 0);
}

TEST_F(Chs2kDrawing, TheExteriorOnlyFromOutside) {
  struct Case {
    double viewX;
    std::uint8_t mode;
    bool body;
  };
  // The view counts as inside from -0.8 to 2.0, both ends included. Camera mode 1 draws the body
  // wherever the view stands, as the last row shows with x = 0.
  for (const Case& c : {Case{2.0, 0, false}, {2.01, 0, true}, {-0.8, 0, false}, {-0.81, 0, true}, {0, 1, true}}) {
    CabViewX = c.viewX;
    CameraMode = c.mode;
    DrawCab();
    EXPECT_EQ(TimesDrawn(kModel + 1), c.body ? 1 : 0) << c.viewX << " " << int(c.mode);
    EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  }
}

TEST_F(Chs2kDrawing, TheDimLampMovesTheSpeedNeedleAndShowsTheNightDesk) {
  // Position 2 must look the same as 0: the one degree of needle movement and the night desk
  // belong to position 1 alone.
  for (const int lamp : {0, 1, 2}) {
    SetControl(Chs2kCabLampId, static_cast<std::int8_t>(lamp));
    DrawCab();
    ASSERT_EQ(TimesDrawn(kModel + 6), 1) << lamp;
    EXPECT_FLOAT_EQ(DrawingOf(kModel + 6).rx, lamp == 1 ? 40.0f : 39.0f) << lamp;
    EXPECT_EQ(TimesDrawn(kModel + 32), lamp == 1 ? 1 : 0) << lamp;
    if (lamp == 1) {
      const Drawn night = DrawingOf(kModel + 32);
      EXPECT_EQ(night.alpha, 128);
      EXPECT_EQ(night.texture, TTextureHandle{kTexture + 8});
    }
  }
}

TEST_F(Chs2kDrawing, TheMonitorsShowTheirTargetsOrThePicturesOnAWeakComputer) {
  Chs2kMonitor2Texture = 78;
  for (const bool weak : {false, true}) {
    WeakComputer = weak;
    DrawCab();
    EXPECT_EQ(DrawingOf(kModel + 18).texture, weak ? TTextureHandle{kTexture + 6} : 77u);
    EXPECT_EQ(DrawingOf(kModel + 19).texture, weak ? TTextureHandle{kTexture + 7} : 78u);
  }
}

TEST_F(Chs2kDrawing, HeadlightGlow) {
  // The glow is recognised by its colour, and -1 means it was never set. The row with brightness 0
  // therefore expects it to be set still, with alpha 0.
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
  for (const Glow g : {Glow{0, 0, 0}, {1, 0, 120}, {1, 1, 240}}) {
    HeadlightBrightness = g.brightness;
    CameraMode = g.mode;
    DrawCab();
    EXPECT_EQ(glow(), g.alpha) << g.brightness << " " << int(g.mode);
  }
}

TEST_F(Chs2kDrawing, HandlesAndTheVigilanceLampFollowAtOnceAboveFrameScale25) {
  struct Case {
    int command;
    double sideways, forward;
  };
  FrameScale = 100;
  Bogies[1].Direction = -1;
  VigilanceAlarm = 1;
  // Commands 2 and -2 lean the handle to -15 sideways, 1 and -1 to 15, and the sign of the command
  // gives the forward turn. The row with 0 comes last so that the slow-frame part starts from a
  // centred handle.
  for (const Case c : {Case{2, -15, 15}, {1, 15, 15}, {-1, 15, -15}, {-2, -15, -15}, {0, 0, 0}}) {
    Chs2kHandleCommand = static_cast<std::int8_t>(c.command);
    DrawCab();
    EXPECT_DOUBLE_EQ(CabAnimValues[1], c.sideways) << c.command;
    EXPECT_DOUBLE_EQ(CabAnimValues[3], c.forward) << c.command;
    EXPECT_FLOAT_EQ(DrawingOf(kModel + 4).rx, static_cast<float>(c.forward));
    EXPECT_FLOAT_EQ(DrawingOf(kModel + 4).ry, static_cast<float>(c.sideways));
  }
  EXPECT_FLOAT_EQ(DrawingOf(kModel + 5).rz, -30.0f);
  EXPECT_EQ(DrawingOf(kModel + 9).alpha, 255);

  // Slower frames: a quarter of the way per frame at rate 10; the vigilance lamp holds while the
  // scheme settles.
  FrameScale = 10;
  Chs2kHandleCommand = 2;
  Bogies[1].Direction = 1;
  VigilanceAlarm = 0;
  SchemeSettled.store(0);
  DrawCab();
  // One frame covers a quarter of the remaining way: the handle goes from 0 to -3.75, and the
  // reverser from -30 towards 30 reaches -15. The lamp stays at 255, though the alarm is already
  // off, because SchemeSettled is 0.
  EXPECT_DOUBLE_EQ(CabAnimValues[1], -15 * 0.25);
  EXPECT_DOUBLE_EQ(CabAnimValues[2], -30 + 60 * 0.25);
  EXPECT_FLOAT_EQ(DrawingOf(kModel + 5).rz, -15.0f);
  EXPECT_DOUBLE_EQ(CabAnimValues[5], 255);
  SchemeSettled.store(1);
  DrawCab();
  EXPECT_DOUBLE_EQ(CabAnimValues[5], 255 * 0.75);
  // The fading value is 191.25 and the alpha drawn is its whole part.
  EXPECT_EQ(DrawingOf(kModel + 9).alpha, 191);
}

// The battery ammeter shows 1.15 x the charging current while the charger runs (the fans add to
// it), less twice the EPT line current; the battery's own voltage, which the main program's
// battery step keeps in the same section every step, never reaches it.
TEST_F(Chs2kDrawing, TheBatteryAmmeterShowsTheChargingCurrentWithTheFansAndTheCharger) {
  struct Case {
    std::int8_t fan;
    std::int32_t charger;
    double charging;  // |fan| x 6 x 3 kV / 3 + 50
  };
  LocoSections[1].LineVoltage = 3.0f;
  // The charging current depends on the fans whichever way they turn, and not on the charger. The
  // charger decides whether the needle sees it: with the fan at 1 and the charger on, 1.15 x 56 =
  // 64.4 A turns the needle to 49 - 62.468 = -13.468, and with the charger off it rests at 49.
  for (const Case c : {Case{1, 1, 56.0}, {-1, 1, 56.0}, {0, 1, 50.0}, {1, 0, 56.0}, {0, 0, 50.0}}) {
    Chs2kFanSwitch = c.fan;
    ChargerRunning = c.charger;
    BatteryCurrent = 0;
    // The meter follows its target gradually from 0, so the steps are repeated until it has
    // settled to within the tolerance below.
    for (int i = 0; i < 600; ++i) {
      Chs2kStepOutputs();
      LocoSections[1].BatteryVoltage = 12.0;  // the battery step's value
      FollowEptAndBatteryMeters(3.0);         // the process tick's
    }
    EXPECT_DOUBLE_EQ(LocoSections[1].ChargingCurrent, c.charging) << int(c.fan);
    EXPECT_DOUBLE_EQ(LocoSections[1].BatteryVoltage, 12.0) << int(c.fan);
    DrawCab();
    // Model 13 serves several needles: drawing 1 is the battery ammeter and drawing 2 the EPT one.
    EXPECT_NEAR(DrawingOf(kModel + 13, 1).ry, 49 - 0.97 * 1.15 * c.charging * c.charger, 1e-3)
        << int(c.fan) << " " << c.charger;
  }
  // The EPT line draws from it.
  EptLineCurrent = 2.0;
  // Set directly with no further meter step, so the needles show these values as they are: 49 -
  // 9.7 = 39.3 and 48 - 19 = 29.
  BatteryCurrent = 10.0;
  DrawCab();
  EXPECT_NEAR(DrawingOf(kModel + 13, 1).ry, 49 - 0.97 * 10.0, 1e-4);
  EXPECT_NEAR(DrawingOf(kModel + 13, 2).ry, 48 - 9.5 * 2.0, 1e-4);
  // The tear-down of this class does not reset the charger, so it is switched off here for the
  // tests that follow.
  ChargerRunning = 0;
}

TEST_F(Chs2kDrawing, CockNeedlesAndTheMainReservoirTremor) {
  // An open combined cock stands straight, a closed one turned by (60, 20, -10).
  for (const bool open : {true, false}) {
    Cock(static_cast<std::uint32_t>(KeyCockId)).Open = open ? 1 : 0;
    DrawCab();
    const Drawn d = DrawingOf(kModel + 21);
    EXPECT_FLOAT_EQ(d.rx, open ? 0.0f : 60.0f);
    EXPECT_FLOAT_EQ(d.ry, open ? 0.0f : 20.0f);
    EXPECT_FLOAT_EQ(d.rz, open ? 0.0f : -10.0f);
    EXPECT_EQ(d.texture, TTextureHandle{kTexture + 2});
  }
  BlinkPhase = 1.0f;
  Gauge(3).Needle = 5.0;
  struct Tremor {
    float line;
    int switch1, switch2, governor, breaker, whistle;
    bool trembles;
  };
  // The first row has everything compressor 1 needs: line voltage, its switch, the governor
  // contact and the main breaker. The next three each take one away and the needle stands still.
  // Switch 2 in place of switch 1 does not shake it, while the whistle does so with all the rest
  // off.
  for (const Tremor t : {Tremor{3.3f, 1, 0, 1, 1, 0, true},
                         {2.0f, 1, 0, 1, 1, 0, false},
                         {3.3f, 1, 0, 0, 1, 0, false},
                         {3.3f, 1, 0, 1, 0, 0, false},
                         {3.3f, 0, 1, 1, 1, 0, false},
                         {0, 0, 0, 0, 0, 1, true}}) {
    LocoSections[1].LineVoltage = t.line;
    Chs2kCompressor1Switch = static_cast<std::int8_t>(t.switch1);
    Chs2kCompressor2Switch = static_cast<std::int8_t>(t.switch2);
    Chs2kGovernorContact = static_cast<std::uint8_t>(t.governor);
    Chs2kMainBreakerOn = static_cast<std::uint8_t>(t.breaker);
    WhistleOn = static_cast<std::uint8_t>(t.whistle);
    DrawCab();
    // At 5.0 the needle rests at 134.8 - 85.75 = 49.05 degrees. The tremor adds cos(5) = 0.284,
    // far more than the tolerance, so the two states cannot be confused.
    const float still = static_cast<float>(134.8 - 17.15 * 5);
    EXPECT_NEAR(DrawingOf(kModel + 7, 1).ry, t.trembles ? still + std::cos(5.0) : still, 1e-3) << t.line;
  }
}

}  // namespace
}  // namespace chs2ktest
