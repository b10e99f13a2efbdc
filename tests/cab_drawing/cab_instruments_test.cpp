// Cab instruments: the speed indicator's needle and pens, the wiper and rain, lamp glows, the
// cab-signal lamp boxes, the lamp bar and the 2D pantograph symbol.
#include <array>
#include <cmath>
#include <vector>

#include "sim/core/Pneumatic_safety.h"
#include "sim/main/process_tick.h"
#include "sim/world/cab_instruments.h"
#include "tests/cab_drawing/cab_fixture.h"

namespace {

using cabtest::CabDrawing;

// Speedometer state lives in shared variables that carry over from one step to the next, so each
// test here must begin from the same values or its expected numbers shift.
class SpeedRecorder : public CabDrawing {
 protected:
  void SetUp() override {
    CabDrawing::SetUp();
    // At zero the next StepSpeedometer call takes a new sample at once; any positive count makes
    // it hold the old one.
    SpeedometerCountdown = 0;
    SpeedometerSample = SpeedometerTarget = 0;
    SpeedometerNeedle = 0;
    // One flicker step is this many units: with a sample of 60 the needle's target moves between
    // 55, 60 and 65.
    SpeedometerWearFactor = 5;
    CabSignalLamp = 0;
    EpkArmed = 0;
  }
};

TEST_F(SpeedRecorder, NeedleAimsAtTheSampleWithItsFlicker) {
  struct Case {
    std::int64_t tenths;
    double driveFactor;
    float target;
  };
  // The flicker depends on the clock in tenths of a second, modulo 80. 1041 leaves 1, so the
  // sample 60 becomes the target 55; 1047 leaves 7 and is still lowered, while 1048 leaves 8 and
  // is back at 60. 1000 leaves 40 and 1040 leaves 0, and both raise the target to 65.
  const Case cases[] = {
      {1000, 1, 65},                                              // first tenth of a second: one wear step up
      {1001, 1, 60}, {1041, 1, 55},                               // t mod 80 = 1 .. 7: one step down
      {1047, 1, 55}, {1048, 1, 60}, {1040, 1, 65}, {1000, 0, 0},  // the drive is broken: the needle sinks
  };
  for (const auto& c : cases) {
    // Without this reset only the first case would sample; the others would check the value held
    // from it.
    SpeedometerCountdown = 0;
    StepSpeedometer(62, c.tenths, c.driveFactor);
    EXPECT_EQ(SpeedometerSample, 60) << c.tenths;
    EXPECT_EQ(SpeedometerTarget, c.target) << c.tenths;
  }
}

TEST_F(SpeedRecorder, FirstCallSamplesAtOnceThenEverySixtyCalls) {
  StepSpeedometer(std::nan(""), 1001, 1);
  EXPECT_EQ(SpeedometerSample, 0) << "a broken speed reads as standstill";
  // The call with the broken speed has used up the immediate sample, so the countdown is cleared
  // to force another.
  SpeedometerCountdown = 0;
  StepSpeedometer(62, 1001, 1);
  EXPECT_EQ(SpeedometerSample, 60);
  EXPECT_EQ(SpeedometerCountdown, 60);
  // With 40 ticks a second one call closes 15/40 of the gap: from 0 towards 60 the needle moves to
  // 22.5.
  EXPECT_DOUBLE_EQ(SpeedometerNeedle, 60 * 15.0 / 40);
  // These sixty calls use up the countdown of 60 without sampling, so the new speed of 100 is
  // first seen by the call after the loop.
  for (int i = 0; i < 60; ++i) StepSpeedometer(100, 1001, 1);
  EXPECT_EQ(SpeedometerSample, 60) << "held until the countdown runs out";
  StepSpeedometer(100, 1001, 1);
  EXPECT_EQ(SpeedometerSample, 100);
  // Moving down takes the same share of the gap.
  SpeedometerNeedle = 100;
  // A running countdown keeps the sample at 60, so the gap is exactly 40 and the needle drops by
  // 15 to 85.
  SpeedometerCountdown = 5;
  SpeedometerSample = 60;
  StepSpeedometer(60, 1001, 1);
  EXPECT_DOUBLE_EQ(SpeedometerNeedle, 100 - 40 * 15.0 / 40);
}

// The first argument picks the speed range: 75 lies halfway up a range of 150 but only a third up
// one of 225. The time pen restarts every half hour, so minute 45 is drawn as 15 of 30. The lamp
// and EPK pens have no scale and just shift by 0.003 between two heights, as 0.14 and 0.143 do for
// the EPK pen.
TEST_F(SpeedRecorder, PenHeightsFromGivenValues) {
  const TSpeedRecorderPens p = SpeedRecorderPens(false, 75, 5, 45, 4, true);
  EXPECT_DOUBLE_EQ(p.Speed, 0.089 + 0.039 * 75 / 150);
  EXPECT_DOUBLE_EQ(p.BrakePipe, 0.102 + 0.026 * 5 / 8);
  EXPECT_DOUBLE_EQ(p.Time, 0.128 + 0.029 * 15 / 30);
  EXPECT_DOUBLE_EQ(p.YellowLamp, 0.132);
  EXPECT_DOUBLE_EQ(p.Epk, 0.14);
  EXPECT_DOUBLE_EQ(p.RedYellowLamp, 0.149);
  EXPECT_DOUBLE_EQ(p.WhiteOrRedLamp, 0.157);
  const TSpeedRecorderPens q = SpeedRecorderPens(true, 75, 0, 29, 2, false);
  EXPECT_DOUBLE_EQ(q.Speed, 0.089 + 0.039 * 75 / 225);
  EXPECT_DOUBLE_EQ(q.Time, 0.128 + 0.029 * 29 / 30);
  EXPECT_DOUBLE_EQ(q.YellowLamp, 0.135);
  EXPECT_DOUBLE_EQ(q.Epk, 0.143);
  EXPECT_DOUBLE_EQ(q.WhiteOrRedLamp, 0.154);
}

TEST_F(SpeedRecorder, DrawsNeedleHandsPensAndDrive) {
  Wheelsets[1].WheelSpeedKmh = 62;
  SimClock = 100.1;  // t = 1001: no flicker
  Hour = 6;
  Minute = 30;
  ClockSecond = 0;
  PathCoordinate = 2;
  SpeedometerNeedle = 60;
  // Drawing also steps the speedometer. A running countdown with sample and needle both at 60
  // leaves no gap to close, so the needle angle below can be checked exactly.
  SpeedometerCountdown = 10;
  SpeedometerSample = 60;
  DrawSpeedRecorder(false, 0, 0, 0, 0, 15);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{2, 3, 4, 4, 5, 5, 6, 5, 5, 5, 7, 8}))
      << "no brake-pipe pen without a section";
  const auto ry = FloatArgs("RotateY", 0);
  ASSERT_EQ(ry.size(), 3u);
  EXPECT_FLOAT_EQ(ry[0], 119 - 1.56f * 60);
  // The minute hand turns 6 degrees a minute, -180 at half past. The next angle is the hour hand's
  // on a 24-hour dial, 15 degrees an hour: 6.5 hours give -97.5.
  EXPECT_FLOAT_EQ(ry[1], -30 * 6);
  EXPECT_FLOAT_EQ(ry[2], -(6 + 0.5f) * 15);
  EXPECT_EQ(FloatArgs("RotateZ", 0), (std::vector<float>{0, 20, 20}));
  EXPECT_EQ(FloatArgs("RotateX", 0), std::vector<float>{-15});
  EXPECT_EQ(BlockBalance(), 0);

  engine_.ClearCalls();
  // A registered section adds the brake-pipe pen, the thirteenth model. With event 53 active the
  // tape drive no longer follows the path coordinate, still 2, and the needle's target falls to 0
  // although the sample is 60.
  LocoSectionCount = 1;
  SetTriggerEventActive(53, 1);
  DrawSpeedRecorder(true, 0, 0, 0, 0, 0);
  EXPECT_EQ(engine_.Calls("DrawModel").size(), 13u);
  EXPECT_EQ(FloatArgs("RotateZ", 0), (std::vector<float>{0, 0, 0})) << "the drive stands still";
  EXPECT_EQ(SpeedometerTarget, 0);
}

TEST_F(SpeedRecorder, TapeDriveKeepsTurningAfterALongRun) {
  // Ten degrees per metre: after a thousand kilometres, 1 cm more still turns the drive by 0.1 degree.
  const auto turnAt = [this](double metres) {
    engine_.ClearCalls();
    PathCoordinate = metres;
    DrawSpeedRecorder(false, 0, 0, 0, 0, 0);
    // The first RotateZ belongs to the placing of the whole recorder; the second is the tape
    // drive.
    return static_cast<double>(FloatArgs("RotateZ", 0).at(1));
  };
  // At 1e6 metres the raw angle is 1e7 degrees, where neighbouring floats lie a whole degree
  // apart. The turn must be reduced while still a double, or the 0.1 degree step is lost.
  const double a = turnAt(1e6), b = turnAt(1e6 + 0.01);
  // The remainder folds the difference into -180 to 180, so the check also holds if the angle
  // wraps past 360 between the two draws.
  EXPECT_NEAR(std::remainder(b - a, 360.0), 0.1, 1e-3);
}

// The gap is 10 degrees in every case. At 40 ticks the step is 1.75. At 4 ticks it is 17.5, which
// overshoots to 57.5 but ends nearer than before and is kept. At 2 ticks it would be 35, ending 25
// away, so the angle snaps to 50.
TEST_F(CabDrawing, WiperSmoothingAndRain) {
  struct Case {
    double ticks;
    double drawn;
  };
  // 7/ticks of the gap per frame; a step that would land farther away ends on the angle.
  for (const Case c : {Case{40, 41.75}, Case{4, 57.5}, Case{2, 50}}) {
    TicksPerSecond = c.ticks;
    WiperAngle = 50;
    WiperDrawAngle = 40;
    DrawWiper(false, 0, 0, 0, 1, 1, 0, 0);
    EXPECT_DOUBLE_EQ(WiperDrawAngle, c.drawn) << c.ticks;
  }
  RainDrops[3].Alpha = 100;
  RainDrops[700].Alpha = 1;
  RainIntensity = 1;
  // Two drops have a non-zero alpha. Rain needs more than 20 frames a second, so 21 draws both
  // drops after the wiper and 20 draws the wiper alone.
  for (const auto& [fps, drops] : {std::pair{21, 2}, std::pair{20, 0}}) {
    engine_.ClearCalls();
    Fps = fps;
    DrawWiper(true, 0, 0, 0, 2, 0.8f, 0, 0);
    std::vector<int> expected{40};
    expected.insert(expected.end(), drops, 41);
    EXPECT_EQ(DrawnModelSlots(), expected) << fps;
    EXPECT_FLOAT_EQ(WiperRadiusScale, 0.002f);
    EXPECT_FLOAT_EQ(WiperLength, 0.8f);
  }
  engine_.ClearCalls();
  WeakComputer = true;
  DrawWiper(false, 0, 0, 0, 1, 1, 0, 0);
  EXPECT_TRUE(engine_.Calls().empty());
}

// Full alpha is lowered to 254 so that the glow never counts as opaque; smaller values pass
// unchanged.
TEST_F(CabDrawing, LampGlowIsAlwaysBlended) {
  DrawLampGlow(0xFFFFFF, 255, 0, 0, 0, 0, 0, 1);
  DrawLampGlow(0xFFFFFF, 100, 0, 0, 0, 0, 0, 1);
  const auto c = engine_.Calls("Color3D");
  EXPECT_EQ(c[0].Value<std::uint8_t>(1), 254);
  EXPECT_EQ(c[1].Value<std::uint8_t>(1), 100);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{39, 39}));
}

TEST_F(CabDrawing, CabSignalLampBoxes) {
  CabSignalLamp = 2;
  DrawCabSignalLamps(6, 0, 0, 0, 0, 0);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{9, 10, 12, 39})) << "white and red-yellow together, red glow";
  // The glow is drawn last, so the last colour call is its own. Red sits in the low byte: 0x3333FF
  // is full red with a little green and blue.
  const auto glow = engine_.Calls("Color3D").back();
  EXPECT_EQ(glow.Value<TEngineColor>(0), 0x3333FFu);
  EXPECT_FLOAT_EQ(FloatArgs("Position3D", 2).back(), 0.091f);
  engine_.ClearCalls();
  CabSignalLamp = 0;
  DrawCabSignalLamps(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DrawnModelSlots(), std::vector<int>{9});
  engine_.ClearCalls();
  CabSignalLamp = 5;
  DrawKlubSignalLamps(4, 0, 0, 0, 0, 0);
  EXPECT_EQ(DrawnModelSlots(), (std::vector<int>{9, 13, 39}));
  EXPECT_EQ(engine_.Calls("SetTexture")[0].Value<TTextureHandle>(0), TTextureHandle(cabtest::TextureOf(26)));
  EXPECT_EQ(FloatArgs("Scale3D", 0), std::vector<float>{0.32f});
  EXPECT_EQ(BlockBalance(), 0);
}

// Codes 0 and 6 light no row, yet the block is still opened, so it must be closed on that path
// too.
TEST_F(CabDrawing, LampBarRowsByCode) {
  for (int code : {0, 6}) {
    engine_.ClearCalls();
    DrawLampBar(static_cast<std::int8_t>(code), 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(engine_.Count("DrawModel"), 0) << code;
    EXPECT_EQ(engine_.Count("BeginObj3D"), 1) << code;
  }
  engine_.ClearCalls();
  DrawLampBar(3, 0, 0, 0, 0, 0, 2);
  // Rows 9 and 10 yellow, 11 and 12 red, three lamps each: the lens picture tells the colour.
  std::vector<int> lenses;
  for (const auto& c : engine_.Calls("SetTexture")) {
    // Subtracting 200 undoes TextureOf, and the range test drops textures bound for anything but
    // the lenses.
    const int slot = static_cast<int>(c.Value<TTextureHandle>(0)) - 200;
    if (slot >= 42 && slot <= 46) lenses.push_back(slot);
  }
  EXPECT_EQ(lenses, (std::vector<int>{43, 43, 43, 43, 43, 43, 42, 42, 42, 42, 42, 42}));
  const auto z = FloatArgs("Position3D", 2);
  // The first position places the bar itself. The next is the first lamp of row 9, whose offset
  // grows with row and scale: -0.005 * 9 * 2 = -0.09.
  EXPECT_FLOAT_EQ(z[1], -0.005f * 9 * 2);
  EXPECT_EQ(BlockBalance(), 0);
}

TEST_F(CabDrawing, VigilanceButtonPressedMesh) {
  DrawVigilanceButton(1, 0, 0, 0, 0, 10, 1.0f);
  // At a scale of exactly 1 the scaling call is left out.
  EXPECT_EQ(engine_.Count("Scale3D"), 0);
  EXPECT_EQ(engine_.Calls("DrawModel")[0].Value<std::int32_t>(1), 1);
  EXPECT_EQ(FloatArgs("RotateX", 0), std::vector<float>{-10});
}

TEST_F(CabDrawing, PantographSymbolRisesWithTheRaise) {
  std::vector<std::array<TScreenPoint, 4>> polygons;
  engine_.OnCall("DrawPolygon2D", [&](const orvtest::EngineCall& c) {
    // The points are copied during the call, since the pointer leads to the caller's array. Four
    // points are read although the count argument is 3.
    const auto* p = c.Value<const TScreenPoint*>(0);
    polygons.push_back({p[0], p[1], p[2], p[3]});
    EXPECT_EQ(c.Value<std::int32_t>(1), 3);
    EXPECT_EQ(c.Value<TEngineColor>(2), 0x0000BBu);
  });
  const auto xy = [](const TScreenPoint& p) { return std::pair{p.X, p.Y}; };
  DrawPantographIcon2D(100, 200, 0, 1);
  DrawPantographIcon2D(100, 200, 1, 1);
  DrawPantographIcon2D(0, 0, 0, 0.5f);
  // Each symbol takes five polygons: 0 to 4 are the lowered one, 5 to 9 the raised one and 10 to
  // 14 the half-size one.
  ASSERT_EQ(polygons.size(), 15u);
  EXPECT_EQ(xy(polygons[0][2]), std::pair(70, 190));   // lowered: elbow 10 above the feet
  EXPECT_EQ(xy(polygons[4][0]), std::pair(115, 180));  // apex
  EXPECT_EQ(xy(polygons[5][2]), std::pair(70, 170));   // raised: elbows up by 20 ...
  EXPECT_EQ(xy(polygons[9][0]), std::pair(115, 140));  // ... the apex by 40
  EXPECT_EQ(xy(polygons[10][0]), std::pair(2, 0));     // 2.5 rounds to even
  EXPECT_EQ(xy(polygons[10][1]), std::pair(0, 2));

  // A broken raise draws the lowered symbol; an absurd one stays within the integer range.
  polygons.clear();
  DrawPantographIcon2D(100, 200, std::nan(""), 1);
  // Converting a double beyond the int range is undefined in C++, so the coordinate is limited to
  // -1000000000 before it is converted.
  DrawPantographIcon2D(100, 200, 1e300, 1);
  ASSERT_EQ(polygons.size(), 10u);
  EXPECT_EQ(xy(polygons[0][2]), std::pair(70, 190));
  EXPECT_EQ(xy(polygons[4][0]), std::pair(115, 180));
  EXPECT_EQ(xy(polygons[9][0]), std::pair(115, -1000000000));
}

}  // namespace
