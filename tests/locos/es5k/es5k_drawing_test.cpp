// The 2ES5K's panel overlay and cab on the recording engine at 1024 x 768: the magnifier strip,
// the status line, the receiver lines, the vestibule dials; the cab's outside parts by the view,
// the handles' angles, the display screen by page and setting, the headlight beam, the texts of
// the second safety-device variant and what each variant draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/settings.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/main/input.h"
#include "sim/main/receiver_link.h"
#include "sim/world/shared_resources.h"
#include "tests/locos/es5k/es5k_fixture.h"

namespace es5ktest {
namespace {

// Fixture that records one drawing of the overlay or of the cab and searches the calls. The
// helpers tie a model to the turn or texture in force when it was drawn, since the recorder holds
// just a flat list of calls.
class Es5kDrawing : public Es5k {
 protected:
  void SetUp() override {
    Es5k::SetUp();
    ScreenWidth = 1024;
    ScreenHeight = 768;
    FrameScale = 100;  // straight to the targets
  }
  // The view, the fog and the handles are globals that outlive the test, so they return to resting
  // values here, before the base class tears down. A fog distance of 4500 is the clear-weather
  // value that the beam test also uses.
  void TearDown() override {
    CurrentPage = 0;
    HudCompact = 0;
    CameraMode = 0;
    CabViewX = 0;
    HeadlightBrightness = 0;
    FogDistance = 4500;
    Klub2Installed = 0;
    Es5kDisplayPage = 0;
    Es5kControllerPosition = 0;
    Es5kReverser = 0;
    Es5kSpeedSetting = 0;
    Es5kCurrentLimit = 0;
    ReceiverText.Set("");
    ReceiverReply.Set("");
    FrameScale = 100;
    Es5k::TearDown();
  }
  // The mouse place is a scripted answer of the recording engine, so it has to be set before the
  // overlay asks for it. Clearing the calls limits later checks to this one drawing.
  void Overlay(int mouseX, int mouseY) {
    engine_.SetResult("GetMousePos", TScreenPoint{mouseX, mouseY});
    engine_.ClearCalls();
    Es5kDrawOverlay();
  }
  void Cab() {
    engine_.ClearCalls();
    Es5kDrawCab();
  }
  // Adds one for each DrawModel call whose handle matches; the comparison itself supplies the 0 or
  // 1.
  int TimesDrawn(std::uint32_t model) const {
    int n = 0;
    for (const auto& c : engine_.Calls("DrawModel")) n += static_cast<std::uint32_t>(c.Value<TModelHandle>(0)) == model;
    return n;
  }
  // The X turn of the first drawing of the model (its block's RotateX).
  float TurnXOf(std::uint32_t model) const {
    // Walks back from the model's drawing to the nearest BeginObj3D and returns the RotateX
    // closest to the drawing. The bound keeps the search from picking up a turn that belongs to an
    // earlier object.
    const auto calls = engine_.Calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "DrawModel" || static_cast<std::uint32_t>(calls[i].Value<TModelHandle>(0)) != model)
        continue;
      for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";)
        if (calls[j].name == "RotateX") return calls[j].Value<float>(0);
    }
    // NAN equals nothing, so a float comparison fails when the model was not drawn or has no X
    // turn in its block.
    return NAN;
  }
  // The texture bound last before the first drawing of the model.
  TTextureHandle TextureOf(std::uint32_t model) const {
    // Unlike the turn, the texture is followed from the start of the drawing, since a binding made
    // before the model's block still holds inside it.
    const auto calls = engine_.Calls();
    TTextureHandle t = 0;
    for (const auto& c : calls) {
      if (c.name == "SetTexture") t = c.Value<TTextureHandle>(0);
      if (c.name == "DrawModel" && static_cast<std::uint32_t>(c.Value<TModelHandle>(0)) == model) return t;
    }
    // Marks a model that was not drawn at all, as distinct from 0, which means it was drawn before
    // any texture was bound.
    return 0xFFFFFFFF;
  }
  // Reads the handle at each call, so a test that loads a second unit compares with the handles
  // now in the table.
  static std::uint32_t Model(int n) { return LocoModels[static_cast<std::size_t>(n)]; }
};

// Covers the three things the overlay shows away from the vestibule pages: the magnified display,
// the status line, and the receiver's texts.
TEST_F(Es5kDrawing, MagnifierStripStatusAndReceiverLines) {
  Load("001");
  Es5kDisplayTexture = 777;
  struct Mouse {
    int x, y;
    bool magnified;
  };
  // The strip is the bottom right of the screen. The first place is its inner corner; the second
  // is one pixel too far left and the third one pixel too high.
  for (const Mouse& m : {Mouse{683, 749, true}, Mouse{682, 760, false}, Mouse{700, 748, false}}) {
    Overlay(m.x, m.y);
    const auto shown = engine_.Calls("DrawTexture2D_Simple");
    ASSERT_EQ(shown.size(), m.magnified ? 1u : 0u) << m.x << " " << m.y;
    if (!m.magnified) continue;
    EXPECT_EQ(shown[0].Value<TTextureHandle>(0), 777u);
    EXPECT_EQ(shown[0].Value<std::int32_t>(1), 683);
    EXPECT_EQ(shown[0].Value<std::int32_t>(2), 512);
    EXPECT_EQ(shown[0].Value<std::int32_t>(3), 340);
    EXPECT_EQ(shown[0].Value<std::int32_t>(4), 256);
    EXPECT_EQ(shown[0].Value<std::uint8_t>(5), 0);
    EXPECT_EQ(shown[0].Value<std::uint8_t>(6), 1);  // mirrored vertically
  }

  Es5kSpeedSetting = 80;
  Es5kCurrentLimit = 0;
  Wheelsets[1].MotorCurrent = -12.6f;
  Wheelsets[1].FieldCurrent = 430;
  // A fixed text width makes the centring checkable: the line starts half of 100 pixels left of
  // 204, at 154.
  engine_.SetResult("GetTextWidth", std::int32_t{100});
  Overlay(0, 0);
  auto texts = engine_.Calls("DrawText2D");
  ASSERT_EQ(texts.size(), 1u);
  // The currents are rounded to whole numbers and keep their sign, so -12.6 reads -13.
  EXPECT_EQ(texts[0].args.at(3), "V=80  Imax=0  Ia=-13  Ib=430");
  EXPECT_EQ(texts[0].Value<std::int32_t>(1), 204 - 50);
  EXPECT_EQ(texts[0].Value<std::int32_t>(2), 748);
  EXPECT_EQ(texts[0].Value<std::uint8_t>(5), 100);

  // The F9 view: the receiver's texts, on any page; empty ones draw nothing.
  HudCompact = 1;
  CurrentPage = 5;
  Overlay(0, 0);
  EXPECT_EQ(engine_.Count("DrawText2D"), 0);
  ReceiverText.Set("k2=1_2");
  ReceiverReply.Set("zs=0");
  Overlay(0, 0);
  texts = engine_.Calls("DrawText2D");
  // The texts come in a fixed order, the received one first and the reply 20 pixels above it. Both
  // start at 204 without centring, although the scripted width is still 100.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].args.at(3), "k2=1_2");
  EXPECT_EQ(texts[0].Value<std::int32_t>(1), 204);
  EXPECT_EQ(texts[0].Value<std::int32_t>(2), 708);
  EXPECT_EQ(texts[1].args.at(3), "zs=0");
  EXPECT_EQ(texts[1].Value<std::int32_t>(2), 688);
  EXPECT_EQ(texts[1].Value<std::uint8_t>(5), 196);
  // Page 5 is not a vestibule page, so it has no needles.
  EXPECT_EQ(engine_.Count("DrawLine2D"), 0);
}

// Pages 2 and 3 each carry two dials with a needle drawn as a short line off the centre, and the
// page's origin moves both.
TEST_F(Es5kDrawing, VestibuleDialNeedles) {
  Load("001");
  struct Row {
    // The ends are offsets from the dial's centre, at radii of about 14 and 40. For gauge 11 at 20
    // the needle leans 30 degrees right of upright: 40 * sin 30 is 20 and 40 * cos 30 is 34.6, so
    // 35.
    int page, gauge;
    double needle;
    int cx, cy, x1, y1, x2, y2;  // relative to the page's origin
  };
  const Row rows[] = {
      {2, 8, 0, 609, 483, -12, 7, -35, 20},
      {2, 10, 0, 751, 485, 0, -14, 0, -40},
      {3, 9, 0, 609, 483, -12, 7, -35, 20},
      {3, 11, 20, 751, 485, 7, -12, 20, -35},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gauge);
    CurrentPage = r.page;
    // An origin off zero, with different values for x and y, shows that both are added: gauge 8
    // has its centre at 619, 463 and its line runs from 607, 470 to 584, 483.
    CabPages[static_cast<std::size_t>(r.page)].OriginX = 10;
    CabPages[static_cast<std::size_t>(r.page)].OriginY = -20;
    // All four gauges go back to zero so that a needle set by an earlier row does not linger.
    for (int g = 8; g <= 11; ++g) Gauges[static_cast<std::size_t>(g)].Needle = 0;
    Gauges[static_cast<std::size_t>(r.gauge)].Needle = r.needle;
    Overlay(0, 0);
    const auto lines = engine_.Calls("DrawLine2D");
    ASSERT_EQ(lines.size(), 2u);
    // Both needles are drawn whichever gauge the row tests; gauges 8 and 9 come first, 10 and 11
    // second.
    const auto& l = lines[r.gauge >= 10 ? 1 : 0];
    const int cx = 10 + r.cx, cy = -20 + r.cy;
    EXPECT_EQ(l.Value<std::int32_t>(0), cx + r.x1);
    EXPECT_EQ(l.Value<std::int32_t>(1), cy + r.y1);
    EXPECT_EQ(l.Value<std::int32_t>(2), cx + r.x2);
    EXPECT_EQ(l.Value<std::int32_t>(3), cy + r.y2);
    EXPECT_EQ(l.Value<TEngineColor>(4), 0u);
    EXPECT_EQ(engine_.Count("DrawText2D"), 0);  // no status line on a page
  }
}

// Goes through the cab's moving and conditional parts one by one, redrawing after each change of
// state.
TEST_F(Es5kDrawing, CabOutsidePartsHandlesScreenAndBeam) {
  Load("001");
  Es5kDisplayTexture = 777;
  struct View {
    std::uint8_t camera;
    double cabX;
    bool outside;
  };
  // The outside part, model 2, is drawn when the view leans out on either side or the camera is
  // not in the cab, and is left out for the middle of the cab.
  for (const View& v : {View{0, 0, false}, View{0, 2.05, true}, View{0, -0.85, true}, View{1, 0, true}}) {
    CameraMode = v.camera;
    CabViewX = v.cabX;
    Cab();
    EXPECT_EQ(TimesDrawn(Model(2)), v.outside ? 1 : 0) << int{v.camera} << " " << v.cabX;
    // Each opened object must be closed in every view, so a branch that skips a part must skip
    // both calls or neither.
    EXPECT_EQ(engine_.Count("BeginObj3D"), engine_.Count("EndObj3D"));
  }
  CameraMode = 0;
  CabViewX = 0;

  for (float x : {36.0f, -36.0f}) {
    Es5kControllerPosition = x;
    Cab();
    // The handle turns two degrees for each unit of position, so 36 gives 72, and the sign carries
    // over.
    EXPECT_FLOAT_EQ(TurnXOf(Model(4)), 2 * x);
  }
  for (int r : {-1, 0, 1}) {
    Es5kReverser = static_cast<std::int16_t>(r);
    Cab();
    // The reverser turns 15 degrees either way from an upright middle.
    EXPECT_FLOAT_EQ(TurnXOf(Model(5)), 15.0f * r);
  }

  // The screen: the render target while a page is shown; the page's picture on a weak computer.
  Es5kDisplayPage = 0;
  Cab();
  EXPECT_EQ(TimesDrawn(Model(10)), 0);
  Es5kDisplayPage = 4;
  Cab();
  EXPECT_EQ(TimesDrawn(Model(10)), 1);
  EXPECT_EQ(TextureOf(Model(10)), 777u);
  WeakComputer = true;
  Cab();
  // Entry 7 is the background that page 4 also draws in the render, so a weak computer shows the
  // page without its live values.
  EXPECT_EQ(TextureOf(Model(10)), LocoTextures[7]);
  // Put back here because this class's TearDown does not touch it and the cab is drawn again
  // below.
  WeakComputer = false;

  // The beam's alpha.
  struct Beam {
    double brightness, fog;
    std::uint8_t camera;
    int alpha;
  };
  // At full brightness in clear weather the beam has 120 from the cab and 240 from outside. Fog at
  // a distance of 30 lifts the cab's view to 239. The alpha is not proportional to brightness: 0.2
  // still gives 60, half of the full value.
  for (const Beam& b : {Beam{1, 4500, 0, 120}, Beam{1, 4500, 1, 240}, Beam{1, 30, 0, 239}, Beam{1, 30, 1, 240},
                        Beam{0.2, 4500, 0, 60}, Beam{0, 4500, 0, 0}}) {
    HeadlightBrightness = b.brightness;
    FogDistance = b.fog;
    CameraMode = b.camera;
    Cab();
    // Starting from -1 tells a beam that was not drawn from one drawn with alpha 0, which the last
    // row expects. The beam is recognised by its colour.
    int alpha = -1;
    for (const auto& c : engine_.Calls("Color3D"))
      if (c.Value<TEngineColor>(0) == 0xCCEEFF) alpha = c.Value<std::uint8_t>(1);
    EXPECT_EQ(alpha, b.alpha) << b.brightness << " " << b.fog << " " << int{b.camera};
  }

  // Section 2's slot draws only for section 2.
  engine_.ClearCalls();
  Es5kDrawSection(1);
  EXPECT_TRUE(engine_.CallNames().empty());
}

// These two functions are plain conversions, so no fixture is needed. Several lamps share a
// target: 5, 4 and 1 all give 120.
TEST(Es5kKlub2Texts, TargetAndSpeed) {
  const std::pair<int, const char*> targets[] = {{5, "120"}, {4, "120"}, {3, "060"}, {2, "020"}, {1, "120"}, {0, ""}};
  for (const auto& [lamp, text] : targets) EXPECT_EQ(Es5kKlub2TargetText(lamp), text) << lamp;
  // The speed is rounded, loses its sign and is padded to three digits, so -7.6 reads 008. Padding
  // is a minimum: 1234 keeps its four digits.
  const std::pair<float, const char*> speeds[] = {{0.4f, "000"},   {7.6f, "008"},     {59.5f, "060"},
                                                  {123.2f, "123"}, {1234.0f, "1234"}, {-7.6f, "008"}};
  for (const auto& [speed, text] : speeds) EXPECT_EQ(Es5kKlub2SpeedText(speed), text) << speed;
}

// Loads one unit of each variant in turn and checks that the night lighting and the two texts
// belong to the second alone.
TEST_F(Es5kDrawing, EachSafetyDeviceVariantDrawsItsOwnParts) {
  for (const char* number : {"001", "060"}) {
    SCOPED_TRACE(number);
    const bool klub2 = std::string(number) == "060";
    // The variant is set in two places, the argument of Load and the installed flag, and they must
    // agree.
    Load(number, !klub2);
    Klub2Installed = klub2 ? 1 : 0;
    // The switch is on for both units, so the missing night lighting of the first is due to its
    // variant and not to the switch.
    Control(Es5kCabLightSwitch).Position = 1;
    Cab();
    EXPECT_EQ(TimesDrawn(Model(12)), klub2 ? 1 : 0) << "the night lighting";
    // The target and speed texts in their colours.
    int target = 0, speed = 0;
    // The texts are counted by their colours, each of which is expected to be set once in the
    // whole cab drawing.
    for (const auto& c : engine_.Calls("Color3D")) {
      target += c.Value<TEngineColor>(0) == 0x3333FF ? 1 : 0;
      speed += c.Value<TEngineColor>(0) == 0x77FF88 ? 1 : 0;
    }
    EXPECT_EQ(target, klub2 ? 1 : 0) << "the target text";
    EXPECT_EQ(speed, klub2 ? 1 : 0) << "the speed text";
    if (klub2) {
      // Alpha 200 for the night lighting at position 1.
      const auto calls = engine_.Calls();
      // The same backward search within the model's block as in TurnXOf, here for the colour call
      // whose second argument is the alpha.
      for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "DrawModel" || static_cast<std::uint32_t>(calls[i].Value<TModelHandle>(0)) != Model(12))
          continue;
        for (std::size_t j = i; j-- > 0 && calls[j].name != "BeginObj3D";)
          if (calls[j].name == "Color3D") {
            EXPECT_EQ(calls[j].Value<std::uint8_t>(1), 200);
          }
      }
    }
  }
}

}  // namespace
}  // namespace es5ktest
