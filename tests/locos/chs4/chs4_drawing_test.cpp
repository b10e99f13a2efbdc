// The ChS4's cab drawing and page overlay on its real load with the recording engine: the meshes
// of the packet switches, the controller's angle and mounting, the needles' angles, the lamps'
// fading and their alpha under a forced current, the EPT supply, the pantographs only from
// outside, and the overlay's pictures page by page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/shared_value.h"
#include "sim/locos/shared/chs4_family_cab.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/chs4/chs4_load_fixture.h"

namespace orvtest::chs4 {
namespace {

// CommonDrawings counts the handles above this number, so the unit's own models have to stay at or
// below it for that count to mean shared models.
constexpr int kCommon = 500;  // shared model slot n is handle 500 + n

// Draw and Overlay run one frame on an emptied recorder, and the helpers below read what that
// frame recorded. Values such as CabAnimValues carry over from frame to frame, which the fading
// tests rely on.
class Chs4Drawing : public Chs4LoadTest {
 protected:
  void SetUp() override {
    Chs4LoadTest::SetUp();
    Load();
    // One entry stays in the list, so the first Append lands at index 1 and slot 3, for example,
    // gets handle 503.
    CommonModels.Resize(1);
    for (int i = 1; i <= SharedModelSlotCount; ++i) CommonModels.Append() = static_cast<std::uint16_t>(kCommon + i);
    CommonModelCount = SharedModelSlotCount;
    FrameScale = 100;  // everything takes its target at once
    SchemeSettled = 1;
    // Drops the calls recorded while loading, so a test that looks at the recorder sees its own
    // frames only.
    engine_.ClearCalls();
  }
  // These are globals that outlive the fixture. A half-faded lamp or a camera left outside would
  // otherwise change the first frame of the next test.
  void TearDown() override {
    CommonModels.Resize(1);
    CommonModelCount = 0;
    CabAnimValues = {};
    CurrentPage = 0;
    CameraMode = 0;
    CabViewX = 0;
    FrameScale = 100;
    SchemeSettled = 1;
    EptPower = 0;
    Chs4LoadTest::TearDown();
  }

  void Draw() {
    engine_.ClearCalls();
    Chs4DrawCab();
  }
  void Overlay() {
    engine_.ClearCalls();
    Chs4DrawOverlay();
  }

  // Each drawing of a model: its mesh, the turns of its block (in call order) and its alpha.
  struct Drawing {
    int mesh = -1;
    std::vector<float> turns;
    int alpha = -1;
  };
  // For each DrawModel of the given model the calls are read backwards to the start of its block.
  // Turns made earlier in the same block are included even if another model was drawn in between,
  // because they still act on this one.
  std::vector<Drawing> DrawingsOf(std::uint32_t model) const {
    const auto calls = engine_.Calls();
    std::vector<Drawing> out;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || static_cast<std::uint32_t>(calls[i].Value<TModelHandle>(0)) != model)
        continue;
      Drawing d;
      d.mesh = calls[i].Value<std::int32_t>(1);
      // The index is tested and then lowered in one step, so the unsigned counter ends after call
      // 0 without wrapping round.
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";) {
        const auto& c = calls[j];
        if (c.name == "RotateZ" || c.name == "RotateY" || c.name == "RotateX")
          d.turns.insert(d.turns.begin(), c.Value<float>(0));
        // Going backwards, the first colour found is the one in force at the draw; earlier ones
        // are ignored. Alpha stays at -1 if the block sets no colour before the model.
        if (c.name == "Color3D" && d.alpha < 0) d.alpha = c.Value<std::uint8_t>(1);
      }
      out.push_back(d);
    }
    return out;
  }
  int CommonDrawings() const {
    int n = 0;
    for (const auto& c : engine_.Calls("DrawModel"))
      if (c.Value<TModelHandle>(0) > kCommon) ++n;
    return n;
  }
  // Arguments are returned as the recorder's text, which is why the overlay tests compare
  // coordinates as strings.
  std::vector<std::vector<std::string>> Args(std::string_view name) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : engine_.Calls(name)) out.push_back(c.args);
    return out;
  }
};

TEST_F(Chs4Drawing, PacketSwitchMeshesFollowTheirControls) {
  struct Case {
    int p456, p611, p331, mesh456, mesh611, mesh331;
  };
  // The meshes are offset from the positions and wrap at eight: 456 at 0 gives 7 and at 1 gives 0,
  // while 611 at 1 gives 7 and at 2 gives 0. Control 331 uses every second mesh, so position 2
  // gives 4.
  for (const Case& c :
       {Case{0, 0, 1, 7, 6, 2}, Case{1, 1, 0, 0, 7, 0}, Case{3, 2, 2, 2, 0, 4}, Case{2, 3, 1, 1, 1, 2}}) {
    Control(456).Position = static_cast<std::int8_t>(c.p456);
    Control(611).Position = static_cast<std::int8_t>(c.p611);
    Control(331).Position = static_cast<std::int8_t>(c.p331);
    Control(368).Position = 2;
    Draw();
    const auto d = DrawingsOf(Chs4PacketSwitchModel);
    ASSERT_EQ(d.size(), 11u);  // the desk's main-switch control, then the panel of ten
    EXPECT_EQ(d[0].mesh, 2);
    EXPECT_EQ(d[1].mesh, c.mesh456) << c.p456;
    EXPECT_EQ(d[5].mesh, c.mesh611) << c.p611;
    EXPECT_EQ(d[10].mesh, c.mesh331) << c.p331;
  }
}

TEST_F(Chs4Drawing, ControllerHandleAngleAndMounting) {
  struct Case {
    int h;
    float angle;
    int mesh;
  };
  // Up to position 4 a step is 15 degrees, from -60 at -2 to 30 at 4. Positions 5 to 9 use the
  // other mesh with steps of 10 degrees, from -20 to 20.
  for (const Case& c : {Case{-2, -60, 0}, Case{0, -30, 0}, Case{4, 30, 0}, Case{5, -20, 1}, Case{9, 20, 1}}) {
    Control(34021).Position = static_cast<std::int8_t>(c.h);
    Draw();
    const auto d = DrawingsOf(Chs4ControllerModel);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].mesh, c.mesh) << c.h;
    ASSERT_EQ(d[0].turns.size(), 3u);
    EXPECT_EQ(d[0].turns[0], c.angle) << c.h;  // about Z, first
  }
  // At a high frame rate the handle moves a quarter of the way a frame (FrameScale 10 of 40).
  Control(34021).Position = 4;
  // Still at frame scale 100, this brings the handle to 30 degrees, the starting point of the
  // quarter step below.
  Draw();
  Control(34021).Position = -2;
  FrameScale = 10;
  Draw();
  // A quarter of the 90 degrees from 30 to -60 is 22.5, which leaves 7.5. The stored value keeps
  // its fraction and only the angle passed to the engine is rounded.
  EXPECT_DOUBLE_EQ(CabAnimValues[1], 30 + (-60 - 30) * 10.0 / 40.0);
  EXPECT_EQ(DrawingsOf(Chs4ControllerModel)[0].turns[0], 8.0f);  // 7.5 to the even neighbour
}

TEST_F(Chs4Drawing, NeedlesTurnByTheirFormulas) {
  Gauges[2].Needle = 2.0;
  Gauges[8].Needle = 800;
  ControlVoltmeterValue = 50;
  // With settled circuits the drawing would work out the battery current again and overwrite the
  // value set on the next line.
  SchemeSettled = 0;          // the battery's values stand
  CabAnimValues[21] = -1000;  // a large discharge: the needle stops at 115
  Draw();
  const auto manometers = DrawingsOf(Chs4ManometerNeedleModel);
  const auto ammeters = DrawingsOf(Chs4AmmeterNeedleModel);
  ASSERT_EQ(manometers.size(), 4u);
  ASSERT_EQ(ammeters.size(), 8u);
  ASSERT_EQ(DrawingsOf(Chs4PsIndicatorModel).size(), 1u);
  // Z -90, Y -20, then the needle's angle about X.
  EXPECT_EQ(manometers[1].turns, (std::vector<float>{-90, -20, static_cast<float>(130 - 24.5 * 2.0)}));
  EXPECT_FLOAT_EQ(ammeters[0].turns[2], static_cast<float>(115 - 0.115 * 800));
  EXPECT_FLOAT_EQ(ammeters[5].turns[2], 115);  // battery current
  EXPECT_FLOAT_EQ(ammeters[6].turns[2], static_cast<float>(115 - 2.4 * 50));
  // The three results fit -1.5 degrees per unit of current: -76 gives 114, just under the stop, 20
  // gives -30, and -200 would give 300 but is held at 115.
  EXPECT_EQ(Chs4BatteryAmmeterAngle(-76.0), 114.0);
  EXPECT_EQ(Chs4BatteryAmmeterAngle(-200.0), 115.0);
  EXPECT_EQ(Chs4BatteryAmmeterAngle(20.0), -30.0);
}

TEST_F(Chs4Drawing, LampsJumpAtLowFrameRatesAndFadeOtherwise) {
  E(3490).Flow = 1;  // zero position: the tenth lamp (after the three EPT lamps)
  // At 30 the lamp takes its full value in a single frame; at 10 it moves a quarter of the way, so
  // 255 falls to 191.25 and is drawn with alpha 191.
  FrameScale = 30;
  Draw();
  EXPECT_EQ(DrawingsOf(Chs4LampModel)[9].alpha, 255);
  E(3490).Flow = 0;
  FrameScale = 10;
  Draw();
  EXPECT_DOUBLE_EQ(CabAnimValues[11], 255 - 255 * 10.0 / 40.0);
  EXPECT_EQ(DrawingsOf(Chs4LampModel)[9].alpha, 191);
  // While the circuits are being propagated the lamps keep their values.
  SchemeSettled = 0;
  Draw();
  EXPECT_DOUBLE_EQ(CabAnimValues[11], 255 - 255 * 10.0 / 40.0);
}

TEST_F(Chs4Drawing, ForcedCurrentThroughALampGivesFullAlphaNotAWrappedOne) {
  E(3490).Flow = 2;  // an instructor's kind-2 fault
  Draw();
  // The stored value is flow times 255 and is not limited, so a flow of 2 gives 510. Cut to a byte
  // that would be 254; the expected 255 shows that the alpha is limited before it is narrowed.
  EXPECT_EQ(CabAnimValues[11], 510);
  const auto lamps = DrawingsOf(Chs4LampModel);
  ASSERT_EQ(lamps.size(), 15u);
  EXPECT_EQ(lamps[9].mesh, 1);
  EXPECT_EQ(lamps[9].alpha, 255);
}

TEST_F(Chs4Drawing, EptSupplyFromElement8963) {
  E(8963).Potential = 1;
  // Command 2 lights the first and third EPT lamps, values 2 and 4, and leaves the second one
  // dark.
  EptCommand = 2;
  Draw();
  EXPECT_EQ(EptPower, 1);
  EXPECT_EQ(CabAnimValues[2], 255);
  EXPECT_EQ(CabAnimValues[3], 0);
  EXPECT_EQ(CabAnimValues[4], 255);
  E(8963).Potential = 0;
  SchemeSettled = 0;  // unsettled circuits change nothing
  Draw();
  EXPECT_EQ(EptPower, 1);
  SchemeSettled = 1;
  // The slow frame scale separates two effects: the supply drops at once, while the lamps have
  // only begun to fade and are merely below 255.
  FrameScale = 10;
  Draw();
  EXPECT_EQ(EptPower, 0);
  EXPECT_LT(CabAnimValues[2], 255);
  EXPECT_LT(CabAnimValues[4], 255);
  // The fixture's own TearDown does not reset this global.
  EptCommand = 0;
}

TEST_F(Chs4Drawing, PantographsOnlyFromOutside) {
  Draw();
  // Pantographs are not identified by name. The count of shared models from inside serves as the
  // base, and the views from outside have to draw more.
  const int inside = CommonDrawings();
  CabViewX = 2.5;
  Draw();
  const int walkedOut = CommonDrawings();
  CabViewX = 0;
  CameraMode = 1;
  Draw();
  EXPECT_GT(walkedOut, inside);
  EXPECT_EQ(CommonDrawings(), walkedOut);
  // A view shifted to -0.7 still counts as inside, unlike 2.5 above, so the extra models must
  // disappear again.
  CabViewX = -0.7;
  CameraMode = 0;
  Draw();
  EXPECT_EQ(CommonDrawings(), inside);
}

TEST_F(Chs4Drawing, OneBalancedBlockWithTheBodyAndDesk) {
  Draw();
  // Equal counts show that each opened block is closed; an open one would pass its turns on to
  // whatever is drawn next.
  EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  EXPECT_EQ(DrawingsOf(Chs4BodyModel).size(), 1u);
  const auto desk = DrawingsOf(Chs4CabDeskModel);
  ASSERT_EQ(desk.size(), 1u);
  EXPECT_EQ(desk[0].mesh, 1);
  EXPECT_EQ(desk[0].alpha, 254);
  EXPECT_EQ(DrawingsOf(LocoModels[1]).size(), 3u);
}

// ---- The overlay ----

TEST_F(Chs4Drawing, ThermometerNeedleOnPage9) {
  CurrentPage = 9;
  const std::int16_t t = ThermalElementIndex[15];
  // The index is used to write into the element table just below, so a zero or negative one has to
  // stop the test here.
  ASSERT_GT(t, 0);
  for (const auto& [temperature, line] :
       std::vector<std::pair<float, std::vector<std::string>>>{{80, {"502", "565", "508", "588"}},
                                                               {40, {"476", "565", "474", "588"}},
                                                               {100, {"533", "565", "545", "588"}}}) {
    ThermalElements[static_cast<std::size_t>(t)].Temperature = temperature;
    Overlay();
    const auto lines = Args("DrawLine2D");
    ASSERT_EQ(lines.size(), 1u);
    // Only the four coordinates are compared. The heights 565 and 588 are the same in the three
    // rows, and the temperature moves just the horizontal positions of the two ends.
    EXPECT_EQ(std::vector<std::string>(lines[0].begin(), lines[0].begin() + 4), line) << temperature;
  }
}

TEST_F(Chs4Drawing, EnergyMeterRoundsHalvesToEven) {
  CurrentPage = 21;
  // A fixed text width makes the position predictable: the right edge 845 less 30 gives 815
  // whatever the digits are.
  engine_.SetResult("GetTextWidth", std::int32_t{30});
  // The two halves tell the rounding modes apart: 12.5 goes down to 12 and 13.5 up to 14, where
  // rounding halves up would give 13 for the first.
  for (const auto& [energy, text] :
       std::vector<std::pair<float, std::string>>{{12.5f, "12"}, {13.5f, "14"}, {7.4f, "7"}}) {
    LocoSections[1].EnergyMeter = energy;
    Overlay();
    const auto texts = Args("DrawText2D");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0][3], text);
    EXPECT_EQ(texts[0][1], "815");  // right-aligned to 845
  }
}

TEST_F(Chs4Drawing, DeskDialBarAtItsAngles) {
  CurrentPage = Chs4DeskPage;
  const int cx = CabPages[Chs4DeskPage].OriginX + 497, cy = CabPages[Chs4DeskPage].OriginY + 46;
  struct Case {
    double angle;
    std::array<int, 4> bar;
  };
  // The bar reaches 15 pixels to each side of the centre. At -45 it lies flat, at 45 it stands
  // upright, and at -90 it is diagonal, where 15 times 0.707 is 10.6 and rounds to 11.
  for (const Case& c : {Case{-45, {cx - 15, cy, cx + 15, cy}}, Case{-90, {cx - 11, cy + 11, cx + 11, cy - 11}},
                        Case{45, {cx, cy - 15, cx, cy + 15}}}) {
    // The angle is written directly because the overlay only reads it; the easing towards a target
    // belongs to the cab drawing, which does not run here.
    CabAnimValues[22] = c.angle;
    Overlay();
    const auto lines = Args("DrawLine2D");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][0], std::to_string(c.bar[0])) << c.angle;
    EXPECT_EQ(lines[0][1], std::to_string(c.bar[1])) << c.angle;
    EXPECT_EQ(lines[0][2], std::to_string(c.bar[2])) << c.angle;
    EXPECT_EQ(lines[0][3], std::to_string(c.bar[3])) << c.angle;
  }
}

TEST_F(Chs4Drawing, DialFollowsTheMainSwitchLamps) {
  E(3782).Flow = 1;
  Draw();
  EXPECT_EQ(CabAnimValues[22], -45);
  E(3782).Flow = 0;
  E(3781).Flow = 1;
  Draw();
  EXPECT_EQ(CabAnimValues[22], 45);
  E(3781).Flow = 0;
  FrameScale = 10;  // twice the frame scale: half the way
  Draw();
  // With neither lamp lit the target is -90. Half of the 135 degrees from 45 is 67.5, so the dial
  // stands at -22.5 after one frame.
  EXPECT_EQ(CabAnimValues[22], 45 + (-90 - 45) * 20.0 / 40.0);
}

TEST_F(Chs4Drawing, DrumPictureOnlyAtItsEightSteps) {
  CurrentPage = 9;
  LocoSections[1].ControllerPosition = 12.25f;
  // The pointer lies inside the first crank zone, so the hint is drawn in both overlays and can be
  // told apart from the drum picture, which must vanish at 27.
  engine_.SetResult("GetMousePos", TScreenPoint{60, 600});
  Chs4DrumPosition = 25;
  Overlay();
  auto pictures = engine_.Calls("DrawTexture2D");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Value<TTextureHandle>(0), LocoTextures[4]);
  EXPECT_EQ(pictures[0].args[1], "50");
  EXPECT_EQ(pictures[0].args[2], "578");
  Chs4DrumPosition = 27;  // between steps
  Overlay();
  EXPECT_EQ(engine_.Count("DrawTexture2D"), 0);
  const auto texts = Args("DrawText2D");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0][3], "12.25");
  EXPECT_EQ(Args("DrawRectangle2D").size(), 2u);  // the crank's hint still shows, in its box
  // The drum position is a global that the fixture's own TearDown does not reset, so it is put
  // back to one of the steps here.
  Chs4DrumPosition = 15;
}

TEST_F(Chs4Drawing, CrankHintsOnlyOnPage9AndInTheirZones) {
  struct Case {
    int page, mx, my;
    int rectangles;  // the zone and the hint's box
    const char* x;
  };
  // The zones are tried inside and just outside their edges: 60 falls in the one starting at 50
  // and 100 in the one starting at 93, while 93 itself belongs to neither. Heights 577 and 657 are
  // too far up and down.
  for (const Case& c :
       {Case{9, 60, 600, 2, "50"}, Case{9, 100, 600, 2, "93"}, Case{9, 93, 600, 0, ""}, Case{9, 60, 577, 0, ""},
        Case{9, 60, 657, 0, ""}, Case{1, 60, 600, 0, ""}, Case{0, 60, 600, 0, ""}}) {
    CurrentPage = c.page;
    // An open main switch draws a rectangle of its own on page 1, which would be counted as a hint
    // there.
    E(6).Contact = 1;
    engine_.SetResult("GetMousePos", TScreenPoint{c.mx, c.my});
    Overlay();
    const auto r = Args("DrawRectangle2D");
    ASSERT_EQ(static_cast<int>(r.size()), c.rectangles) << c.page << " " << c.mx << "," << c.my;
    if (c.rectangles == 2) {
      EXPECT_EQ(r[0][0], c.x);
    }
  }
}

TEST_F(Chs4Drawing, PlanShowsTheOpenMainSwitchAndTheLever) {
  CurrentPage = 1;
  E(6).Contact = 0;
  Overlay();
  auto r = Args("DrawRectangle2D");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(r[0].begin(), r[0].begin() + 4),
            (std::vector<std::string>{"448", "238", "39", "3"}));
  E(6).Contact = 1;
  Overlay();
  EXPECT_TRUE(Args("DrawRectangle2D").empty());
  CurrentPage = 3;
  // Only one of the two earth relay contacts is closed, so exactly one disc is expected, and its
  // horizontal position tells which.
  E(860212).Contact = 1;
  E(861212).Contact = 0;
  Overlay();
  const auto discs = Args("DrawCircle2D_Fill");
  ASSERT_EQ(discs.size(), 1u);
  EXPECT_EQ(discs[0][0], "86");
}

}  // namespace
}  // namespace orvtest::chs4
