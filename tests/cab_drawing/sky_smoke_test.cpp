// Sky layers by the hour, the mirror view's camera and pass, the rear mirror, and the smoke.
#include <cmath>
#include <vector>

#include "sim/world/sky_mirrors.h"
#include "sim/world/smoke_drawing.h"
#include "tests/cab_drawing/cab_fixture.h"

namespace {

using cabtest::CabDrawing;

using Layers = std::vector<std::pair<int, int>>;  // texture slot, alpha

// Reduces each layer to a plain pair, so that whole lists can be compared and printed. By default
// the sun rises at 5 and sets at 22.
Layers LayersAt(int hour, int minute, int sunrise = 5, int sunset = 22) {
  Layers out;
  for (const auto& l : SkyLayers(hour, minute, sunrise, sunset)) out.emplace_back(l.TextureSlot, l.Alpha);
  return out;
}

TEST(SkyLayers, WeightsByHour) {
  struct Case {
    int hour, minute;
    Layers layers;
  };
  // The alphas of an hour add up to 240, and in a cross-fade each minute moves 4 from the old
  // layer to the new: at 4:15 it is 180 and 60, at 22:59 it is 4 and 236. Hour 24 equals hour 0;
  // hours outside 0 to 24 give no layers.
  const Case cases[] = {
      {0, 0, {{1, 240}}},
      {4, 30, {{1, 120}, {32, 120}}},  // the hour before sunrise cross-fades
      {4, 15, {{1, 180}, {32, 60}}},
      {5, 10, {{32, 240}}},
      {8, 45, {{32, 60}, {33, 180}}},
      {12, 0, {{33, 240}}},
      {18, 30, {{33, 120}, {34, 120}}},
      {21, 0, {{34, 240}}},
      {22, 59, {{34, 4}, {1, 236}}},
      {23, 0, {{1, 240}}},
      {24, 0, {{1, 240}}},
      {25, 0, {}},
      {-1, 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(LayersAt(c.hour, c.minute), c.layers) << c.hour << ":" << c.minute;
}

TEST(SkyLayers, EveryHourOfTheDayHasASky) {
  // The start, middle and end of each hour are tried, so a gap between two neighbouring hour rules
  // shows up.
  for (int h = 0; h <= 24; ++h)
    for (int m : {0, 30, 59}) EXPECT_FALSE(LayersAt(h, m).empty()) << h << ":" << m;
}

// The clock and the hour disagree on purpose: the dome's turn comes from SimClock, while the
// layers come from Hour and Minute. At 4:30 two layers overlap, so the dome model is drawn twice
// within one turn, once for each texture.
TEST_F(CabDrawing, SkyDomeTurnsWithTheClockAndShrinksOnAWeakComputer) {
  SimClock = 6 * 3600;
  Hour = 4;
  Minute = 30;
  SunriseHour = 5;
  SunsetHour = 22;
  DrawSky(1, 2, 3);
  EXPECT_EQ(engine_.Calls("DeactiveLight")[0].Value<std::int32_t>(0), -1);
  EXPECT_EQ(FloatArgs("RotateZ", 0), std::vector<float>{90 - 180});
  EXPECT_EQ(FloatArgs("Scale3D", 0), std::vector<float>{1.2f});
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{1, 1}));
  const auto tex = engine_.Calls("SetTexture");
  EXPECT_EQ(tex[0].Value<TTextureHandle>(0), TTextureHandle(cabtest::TextureOf(1)));
  EXPECT_EQ(tex[1].Value<TTextureHandle>(0), TTextureHandle(cabtest::TextureOf(32)));
  engine_.ClearCalls();
  WeakComputer = true;
  DrawSky(0, 0, 0);
  EXPECT_EQ(engine_.Count("Scale3D"), 0);
  EXPECT_EQ(BlockBalance(), 0);
}

class Mirrors : public CabDrawing {
 protected:
  void SetUp() override {
    CabDrawing::SetUp();
    // A texture of 0 stands for no mirrors; tests that need the mirror pass set a handle
    // themselves.
    MirrorTexture = 0;
    ViewHeading = 0;
    ViewPitch = 0;
    DriverEyeX = 0.6f;
    DriverEyeY = 8.0f;
    DriverEyeZ = 3.5f;
    CabViewX = CabViewY = CabViewZ = 0;
    LocoSections[1].DrawX = 100;
    LocoSections[1].DrawY = 50;
    LocoSections[1].Z = 10;
  }
  // The base fixture does not reset the mirror texture or the driver's eye, so they are cleared
  // here to keep them out of later tests.
  void TearDown() override {
    MirrorTexture = 0;
    DriverEyeX = DriverEyeY = DriverEyeZ = 0;
    CabDrawing::TearDown();
  }
};

// The camera's direction is the view heading plus 210 degrees. At heading 0 the eye moves 8 along
// that direction and 0.6 across it from (100, 50), to about (92.77, 46.52). The target lies one
// unit ahead at the same height, so the view stays level.
TEST_F(Mirrors, CameraLooksBackThirtyDegreesOffFromTheDriversEye) {
  const double a = 210 * 3.14159265358979323846 / 180;
  TMirrorCamera c = MirrorCamera();
  EXPECT_NEAR(c.EyeX, 100 + 8 * std::cos(a) + 0.6 * std::sin(a), 1e-5);
  EXPECT_NEAR(c.EyeY, 50 + 8 * std::sin(a) - 0.6 * std::cos(a), 1e-5);
  EXPECT_NEAR(c.EyeZ, 13.5, 1e-5);
  EXPECT_NEAR(c.TargetX - c.EyeX, std::cos(a), 1e-9);
  EXPECT_NEAR(c.TargetY - c.EyeY, std::sin(a), 1e-9);
  EXPECT_DOUBLE_EQ(c.TargetZ, c.EyeZ);

  // The user's eye offsets and the view pitch move the eye with the cab.
  ViewHeading = 90;
  ViewPitch = 0.1;
  CabViewX = 0.2;
  CabViewY = 1;
  CabViewZ = 0.5;
  c = MirrorCamera();
  const double b = 300 * 3.14159265358979323846 / 180;
  // Pitch shortens the forward distance to 8 * cos 0.1, and the user's forward offset is added
  // after it. The sideways and height offsets are subtracted, giving 0.4 across and a height of
  // about 13.80.
  const double r = std::cos(0.1) * 8 + 1, s = 0.6 - 0.2;
  EXPECT_NEAR(c.EyeX, 100 + r * std::cos(b) + s * std::sin(b), 1e-5);
  EXPECT_NEAR(c.EyeY, 50 + r * std::sin(b) - s * std::cos(b), 1e-5);
  EXPECT_NEAR(c.EyeZ, 10 + 3.5 + std::sin(0.1) * 8 - 0.5, 1e-5);
}

// Both functions return before their first engine call, so no render target or block is left open.
TEST_F(Mirrors, WithoutMirrorsNothingIsRenderedOrDrawn) {
  RenderMirrorView();
  DrawRearMirror(0, 0, 0, 0);
  EXPECT_TRUE(engine_.Calls().empty());
}

TEST_F(Mirrors, RenderPassFramesSkyWorldAndTrainInTheTarget) {
  MirrorTexture = 77;
  RenderMirrorView();
  const auto names = engine_.CallNames();
  // The checks below index from both ends of the list, so a short list must stop the test here.
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(names[0], "StartRenderToTexture");
  EXPECT_EQ(engine_.Calls("StartRenderToTexture")[0].Value<TTextureHandle>(0), 77u);
  EXPECT_EQ(names[1], "BeginObj3D");
  EXPECT_EQ(names[2], "gl.AlphaTest");
  EXPECT_EQ(names[3], "gl.LookAt");
  EXPECT_EQ(names.back(), "EndRenderToTexture");
  EXPECT_EQ(names[names.size() - 2], "EndObj3D");
  // The alpha test is set again after the scene, inside the block and before the target is
  // released, so the pass does not leave its own setting behind for the main view.
  EXPECT_EQ(names[names.size() - 3], "gl.AlphaTest");
  const auto look = engine_.Calls("gl.LookAt")[0];
  const TMirrorCamera c = MirrorCamera();
  EXPECT_DOUBLE_EQ(look.Value<double>(0), c.EyeX);
  EXPECT_DOUBLE_EQ(look.Value<double>(3), c.TargetX);
  // The last three arguments are the up direction, with z pointing up.
  EXPECT_DOUBLE_EQ(look.Value<double>(8), 1);
  // The sky is centred on the mirror's eye.
  EXPECT_FLOAT_EQ(FloatArgs("Position3D", 0)[0], static_cast<float>(c.EyeX));
  EXPECT_EQ(BlockBalance(), 0);
}

TEST_F(Mirrors, RearMirrorGlassShowsTheRenderedViewInABlackHousing) {
  MirrorTexture = 77;
  DrawRearMirror(1, 2, 3, 30);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{43, 44}));
  const auto tex = engine_.Calls("SetTexture");
  EXPECT_EQ(tex[0].Value<TTextureHandle>(0), 77u);
  // The housing binds texture 0 and black, or it would show the mirror picture bound just before
  // it.
  EXPECT_EQ(tex[1].Value<TTextureHandle>(0), 0u);
  const auto colour = engine_.Calls("Color3D");
  EXPECT_EQ(colour[0].Value<TEngineColor>(0), 0xFFFFFFu);
  EXPECT_EQ(colour[1].Value<TEngineColor>(0), 0u);
  EXPECT_FLOAT_EQ(FloatArgs("Position3D", 1)[1], 2.007f);
  for (const auto& c : engine_.Calls("DrawModel")) EXPECT_EQ(c.Value<std::int32_t>(1), 1);
}

// Each puff becomes one sprite. Height stays at the particle's size of 3 while the width varies
// along the trail: 2 for the first puff, 3 for the second and 1.2 for the last.
TEST_F(CabDrawing, SmokePuffsAreUnlitBillboardsNarrowAtBothEnds) {
  SmokeColors[2] = 0x404040;
  for (int k = 1; k <= SmokePuffCount; ++k)
    SmokeParticles[2][static_cast<std::size_t>(k)] = {0.1f * k, 0, 1, 3, 127.5f};
  SmokeParticles[2][5].Alpha = 0;
  SmokeParticles[2][6].Alpha = 255;
  DrawExhaustSmoke(2, 10, 20, 30);
  const auto sprites = engine_.Calls("DrawSprite_BillBoard");
  ASSERT_EQ(sprites.size(), 10u);
  EXPECT_FLOAT_EQ(sprites[0].Value<float>(0), 2);
  EXPECT_FLOAT_EQ(sprites[1].Value<float>(0), 3);
  EXPECT_FLOAT_EQ(sprites[9].Value<float>(0), 1.2f);
  for (const auto& s : sprites) EXPECT_FLOAT_EQ(s.Value<float>(1), 3);
  const auto colour = engine_.Calls("Color3D");
  EXPECT_EQ(colour[0].Value<std::uint8_t>(1), 128);  // 127.5 to the even neighbour
  EXPECT_EQ(colour[4].Value<std::uint8_t>(1), 0);    // still drawn, fully transparent
  EXPECT_EQ(colour[5].Value<std::uint8_t>(1), 255);
  EXPECT_EQ(colour[0].Value<TEngineColor>(0), 0x404040u);
  // Particle positions are offsets from the point passed in: puff 3 lies at 10 + 0.1 * 3.
  EXPECT_FLOAT_EQ(FloatArgs("Position3D", 0)[2], 10.3f);
  EXPECT_EQ(engine_.Count("DeactiveLight"), 10);
  EXPECT_EQ(engine_.Calls("SetTexture")[0].Value<TTextureHandle>(0), TTextureHandle(cabtest::TextureOf(57)));

  // Without the smoke picture the puffs are plain quads in the smoke colour.
  engine_.ClearCalls();
  CommonTextures[57] = 0;
  DrawExhaustSmoke(2, 0, 0, 0);
  EXPECT_EQ(engine_.Calls("SetTexture")[0].Value<TTextureHandle>(0), 0u);
  EXPECT_EQ(engine_.Count("DrawSprite_BillBoard"), 10);
  engine_.ClearCalls();
  // Indexes below 1 name no smoke source and return before any table is read or engine call made.
  DrawExhaustSmoke(0, 0, 0, 0);
  DrawExhaustSmoke(-3, 0, 0, 0);
  EXPECT_TRUE(engine_.Calls().empty());
}

}  // namespace
