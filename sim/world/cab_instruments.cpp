// Shared cab instruments: model placer, lamp glows, wiper and rain, the speed indicator with its
// recorder, cab-signal lamp boxes, the 2ES5K lamp arrangements, the vigilance button and the 2D
// pantograph symbol.
#include "sim/world/cab_instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/world/shared_resources.h"
#include "sim/world/signal_drawing.h"

namespace {

using orv::Shared;

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr int kEventSpeedometerDrive = 53;  // "privod_skor": the indicator's drive is broken

// Shared table slots; model and texture numbers are separate tables, so 35 stands in both. The
// lamp models follow their box: kModelLampBox + lamp gives 10 to 14 for lamps 1 to 5, so these
// slots must stay in lamp order.
enum : int {
  kModelDial = 2,
  kModelNeedle = 3,
  kModelClockHand = 4,
  kModelPen = 5,
  kModelLampPen = 6,
  kModelDrive1 = 7,
  kModelDrive2 = 8,
  kModelLampBox = 9,
  kModelVigilance = 35,
  kModelLamp = 39,
  kModelWiper = 40,
  kModelDrop = 41,
  kTextureDial = 25,
  kTextureKlub = 26,
  kTextureLampBox = 27,
  kTextureVigilance = 35,
  kTextureDrop = 47,
  kTextureBlade = 50,
  kTextureFlare = 54,
};


// 1 - Active of the drive row: 0 while the drive is broken.
double DriveFactor() {
  return 1 - TriggerEventActive(kEventSpeedometerDrive);
}

// Keeps the result in 0..m-1 for a negative clock too: Mod(-3, 80) is 77, where the plain
// remainder would be -3 and miss the phase tests in StepSpeedometer. m must be positive.
std::int64_t Mod(std::int64_t a, std::int64_t m) {
  return ((a % m) + m) % m;
}

// Leaves its block open: the caller draws in this frame and must end the block itself. The tilt is
// negated, so a positive tilt turns the other way about x.
void BlockPlacedTurnedTilted(float x, float y, float z, float angleZ, float tilt) {
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  Vx.RotateZ(angleZ);
  Vx.RotateX(-tilt);
}

// Guards the six-entry lamp tables below, whose entry 0 is only filler; test a lamp number here
// before using it as an index.
bool IsCabLamp(int lamp) {
  return lamp >= 1 && lamp <= 5;
}

// Each pen gets a block of its own, so px and pz count from the dial's origin and not from the pen
// drawn before.
void Pen(int model, double px, double pz) {
  Vx.BeginObj3D();
  BindSharedTexture(kTextureDial);
  Vx.Position3D(static_cast<float>(px), 0, static_cast<float>(pz));
  DrawSharedModel(model);
  Vx.EndObj3D();
}

// Moves to the pivot before turning, so the hand swings about its own axis. The scale is what
// tells the two hands apart, as both use one model.
void ClockHand(float scale, double degrees) {
  Vx.BeginObj3D();
  Vx.Position3D(0.001f, 0, 0.027f);
  Vx.Scale3D(scale);
  Vx.RotateY(static_cast<float>(degrees));
  BindSharedTexture(kTextureDial);
  DrawSharedModel(kModelClockHand);
  Vx.EndObj3D();
}

// Colour index of a lamp-bar row: four green, six yellow, six red, four white rows.
std::int32_t LampBarRowColour(int n) {
  // Rows run from 1 to 20, in step with the four-row groups of DrawLampBar. The colour limits
  // don't match the groups: code 3 lights rows 9 to 12, of which 9 and 10 are yellow, 11 and 12
  // red.
  if (n <= 4) return LampGreen;
  if (n <= 10) return LampYellow;
  if (n <= 16) return LampRed;
  return LampWhite;
}

constexpr float kSignalLampDistance = 0.015f;

}  // namespace

TEngineColor CabLampGlowColour(int lamp) {
  // Red is the low byte, so 0x3333FF is the red lamp. A number outside 1..5 gives 0.
  static constexpr std::array<TEngineColor, 6> kGlow{0, 0xFFFFFF, 0x3333FF, 0x33AAFF, 0x33DDFF, 0x55FF33};
  return IsCabLamp(lamp) ? kGlow[static_cast<std::size_t>(lamp)] : 0;
}

// Takes engine handles, not shared table slots. The turns go about x, then y, then z, and the
// scale comes last so that it doesn't stretch the offset. A model handle of 0 draws nothing, but
// the block is still opened and closed.
void DrawCabModel(std::uint32_t model, std::uint32_t texture, std::int32_t mesh, double x, double y, double z,
                  double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha, TEngineColor colour,
                  bool smooth) {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  Vx.RotateX(static_cast<float>(angleX));
  Vx.RotateY(static_cast<float>(angleY));
  Vx.RotateZ(static_cast<float>(angleZ));
  if (scale != 1.0) Vx.Scale3D(static_cast<float>(scale));
  Vx.SetTexture(texture);
  Vx.Color3D(colour, alpha, 0, 0);
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), mesh, smooth ? 1 : 0);
  Vx.EndObj3D();
}

void DrawLampGlow(TEngineColor colour, std::int32_t alpha, float x, float y, float z, float angleX, float angleZ,
                  float scale) {
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  Vx.RotateX(angleX);
  Vx.RotateZ(angleZ);
  // Clamped before the cast to a byte, which would otherwise wrap: 300 would come out as 44 and a
  // slightly negative alpha as nearly opaque.
  Vx.Color3D(colour, static_cast<std::uint8_t>(std::clamp(alpha, 0, 254)), 0, 0);
  Vx.Scale3D(scale);
  BindSharedTexture(kTextureFlare);
  DrawSharedModel(kModelLamp);
  Vx.EndObj3D();
}

void DrawWiper(bool mirrored, float x, float y, float z, float dropScale, float bladeLength, float tiltX, float turnZ) {
  if (WeakComputer) return;
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  if (mirrored) Vx.RotateY(180);
  Vx.RotateZ(turnZ);
  Vx.RotateX(tiltX);
  // Both values are shared state written on each call, so after two wipers the last one's values
  // remain. dropScale is given in thousandths: 2 becomes 0.002.
  WiperRadiusScale = dropScale / 1000;
  WiperLength = bladeLength;
  const double d = WiperAngle - WiperDrawAngle;
  if (std::abs(d) > 0 && TicksPerSecond > 0) {
    // Covers 7 / TicksPerSecond of the remaining gap per call: at 70 ticks a second a gap of 10
    // degrees shrinks by 1. Below 3.5 ticks a second the step would leave a larger gap than
    // before, so the next line puts the blade straight on its target.
    WiperDrawAngle += d * 7 / TicksPerSecond;
    if (std::abs(WiperAngle - WiperDrawAngle) > std::abs(d)) WiperDrawAngle = WiperAngle;
  }
  Vx.BeginObj3D();
  Vx.RotateY(static_cast<float>(WiperDrawAngle));
  BindSharedTexture(kTextureBlade);
  Vx.Color3D(0x111111, 255, 0, 0);
  Vx.Scale3D(WiperLength);
  DrawSharedModel(kModelWiper);
  Vx.EndObj3D();
  // The blade's block has ended, so the drops keep the wiper's placing but don't swing with the
  // blade. They are left out at 20 frames a second or fewer.
  if (RainIntensity > 0 && Fps > 20) {
    const float k = WiperRadiusScale;
    // Shifts the origin so that a drop with X = 500 lies on the wiper's axis. Position and size
    // both scale with k, so the pattern keeps its proportions on any glass.
    Vx.Position3D(-500 * k, 0, 0);
    BindSharedTexture(kTextureDrop);
    for (const TRainDrop& drop : RainDrops) {
      if (drop.Alpha == 0) continue;
      Vx.BeginObj3D();
      Vx.Color3D(kWhite, drop.Alpha, 0, 0);
      Vx.Position3D(drop.X * k, 0, drop.Y * k);
      Vx.Scale3D(drop.Size * k * 500);
      DrawSharedModel(kModelDrop);
      Vx.EndObj3D();
    }
  }
  Vx.EndObj3D();
}

// Works in three stages: take a speed sample now and then, shift the target one wear step up or
// down by the clock, then ease the needle toward it. The state is shared, so every call counts as
// one tick.
void StepSpeedometer(double wheelSpeedKmh, std::int64_t tenths, double driveFactor) {
  // At least 1, since the sample below divides by it.
  const double w = std::max<std::int32_t>(SpeedometerWearFactor, 1);
  // Reverse running reads as positive speed, and a broken value as standstill, so it can't stick
  // in the needle's state.
  const double v = std::isfinite(wheelSpeedKmh) ? std::abs(wheelSpeedKmh) : 0;
  if (SpeedometerCountdown <= 0) {
    SpeedometerCountdown = static_cast<std::int32_t>(std::nearbyint(1.5 * TicksPerSecond));
    // Rounds to whole wear steps: with w = 5 a speed of 63 gives 5 * 13 = 65. The sample then
    // holds for about a second and a half of calls.
    SpeedometerSample = static_cast<float>(w * std::nearbyint(v / w));
  } else {
    --SpeedometerCountdown;
  }
  const double sample = SpeedometerSample;
  const std::int64_t t80 = Mod(tenths, 80);
  // The clock makes the needle twitch. With w = 5, sample 65 and speed 66, tenth 160 aims at 70,
  // tenths 161 to 167 aim at 60, and tenth 168 returns to 65. The size tests keep the downward
  // target above zero and hold back the upward twitch at samples below one step.
  if (Mod(tenths, 10) == 0 && v >= sample && w <= sample)
    SpeedometerTarget = static_cast<float>(sample + w);
  else if (t80 > 0 && t80 < 8 && w < sample)
    SpeedometerTarget = static_cast<float>(sample - w);
  else
    SpeedometerTarget = static_cast<float>(sample);
  // Applied after the twitch, so a factor of 0 brings the whole target to 0 and the needle sinks
  // there gradually.
  SpeedometerTarget = static_cast<float>(SpeedometerTarget * driveFactor);
  // Without a tick rate the factor is 1 and the needle goes straight to its target, avoiding a
  // division by zero.
  const double rate = TicksPerSecond > 0 ? 15 / TicksPerSecond : 1;
  if (SpeedometerNeedle < SpeedometerTarget) SpeedometerNeedle += (SpeedometerTarget - SpeedometerNeedle) * rate;
  // Tests the needle as the line above left it: if a rate over 1 carried it past the target from
  // below, this pulls it back in the same call.
  if (SpeedometerNeedle > SpeedometerTarget) SpeedometerNeedle += (SpeedometerTarget - SpeedometerNeedle) * rate;
}

TSpeedRecorderPens SpeedRecorderPens(bool wideDial, double needle, double brakePipe, std::int32_t minute,
                                     int cabSignalLamp, bool epkArmed) {
  TSpeedRecorderPens p{};
  // Full scale moves the pen by 0.039: 75 km/h gives 0.1085 on the 150 dial and 0.102 on the 225
  // one. Nothing is clamped here, so a value beyond the scale moves the pen beyond its band.
  p.Speed = 0.089 + 0.039 * needle / (wideDial ? 225 : 150);
  p.BrakePipe = 0.102 + 0.026 * brakePipe / 8;
  // A saw tooth: the time pen runs up over each half hour.
  p.Time = 0.128 + 0.029 * (minute >= 30 ? minute - 30 : minute) / 30.0;
  // The lamp and EPK pens know two heights, 0.003 apart, the lower one meaning lit or armed. White
  // and red share one pen, so its trace doesn't tell them apart.
  p.YellowLamp = cabSignalLamp == 4 ? 0.132 : 0.135;
  p.Epk = epkArmed ? 0.14 : 0.143;
  p.RedYellowLamp = cabSignalLamp == 3 ? 0.146 : 0.149;
  p.WhiteOrRedLamp = cabSignalLamp == 1 || cabSignalLamp == 2 ? 0.154 : 0.157;
  return p;
}

void DrawSpeedRecorder(bool wideDial, float x, float y, float z, float angleZ, float driveTilt) {
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  Vx.RotateZ(angleZ);
  BindSharedTexture(kTextureDial);
  DrawSharedModel(kModelDial, 0, 0);

  const double drive = DriveFactor();
  // Must come before the needle and the pens are drawn, as both read the SpeedometerNeedle it
  // updates. The clock goes in as whole tenths of a second.
  StepSpeedometer(Shared(Wheelsets[1].WheelSpeedKmh), static_cast<std::int64_t>(std::nearbyint(SimClock * 10)), drive);

  Vx.BeginObj3D();
  // The factor fits the dial's range: 150 km/h turns the needle 234 degrees, from 119 to -115, and
  // 225 km/h on the wide dial about 236.
  Vx.RotateY(static_cast<float>(119 - (wideDial ? 1.05 : 1.56) * SpeedometerNeedle));
  DrawSharedModel(kModelNeedle);
  Vx.EndObj3D();
  ClockHand(0.9f, -(Minute + ClockSecond / 60.0) * 6);
  // Fifteen degrees an hour, so this hand goes round once in 24 hours: 6:30 stands at -97.5
  // degrees.
  ClockHand(0.7f, -(Hour + Minute / 60.0) * 15);

  const TSpeedRecorderPens p =
      SpeedRecorderPens(wideDial, SpeedometerNeedle, Shared(LocoSections[1].Brake.BrakePipe.Pressure), Minute,
                        Shared(CabSignalLamp), Shared(EpkArmed) == 1);
  Pen(kModelPen, 0.004, p.Speed);
  if (LocoSectionCount > 0) Pen(kModelPen, 0.027, p.BrakePipe);
  Pen(kModelPen, -0.012, p.Time);
  Pen(kModelLampPen, -0.025, p.YellowLamp);
  Pen(kModelPen, 0.038, p.Epk);
  Pen(kModelPen, 0.02, p.RedYellowLamp);
  Pen(kModelPen, 0.023, p.WhiteOrRedLamp);

  // Ten degrees per metre travelled; standing still while the drive is broken.
  // One turn at most, reduced in double, so that a long run keeps the turn smooth.
  const auto r = static_cast<float>(std::fmod(drive * PathCoordinate * 10, 360.0));
  Vx.BeginObj3D();
  BindSharedTexture(kTextureDial);
  Vx.Position3D(-0.063f, 0.087f, -0.053f);
  Vx.RotateZ(r);
  DrawSharedModel(kModelDrive1);
  Vx.EndObj3D();
  Vx.BeginObj3D();
  BindSharedTexture(kTextureDial);
  // Tilted before it is moved, so the second shaft swings about the dial's origin and not about
  // its own end.
  Vx.RotateX(-driveTilt);
  Vx.Position3D(-0.063f, 0.087f, -0.183f);
  Vx.RotateZ(r);
  DrawSharedModel(kModelDrive2);
  Vx.EndObj3D();
  Vx.EndObj3D();
}

// The argument chooses the lamp model, while the glow follows CabSignalLamp; the two can differ,
// and a lamp of 0 still leaves the glow.
void DrawKlubSignalLamps(std::int8_t lamp, float x, float y, float z, float angleZ, float tilt) {
  static constexpr std::array<float, 6> kHeight{0, 0.022f, 0.037f, 0.053f, 0.07f, 0.085f};
  BlockPlacedTurnedTilted(x, y, z, angleZ, tilt);
  BindSharedTexture(kTextureKlub);
  DrawSharedModel(kModelLampBox);
  Vx.DeactiveLight(-1);
  Vx.BeginObj3D();
  if (IsCabLamp(lamp)) {
    Vx.Position3D(0, 0, kHeight[static_cast<std::size_t>(lamp)]);
    DrawSharedModel(kModelLampBox + lamp);
  }
  Vx.EndObj3D();
  // Read once into a local, so the range test and the table index use the same value even if the
  // simulation changes it in between.
  const int lit = Shared(CabSignalLamp);
  if (IsCabLamp(lit))
    DrawLampGlow(CabLampGlowColour(lit), 254, 0, -0.001f, kHeight[static_cast<std::size_t>(lit)], 0, 0,
                 lit == 1 ? 0.24f : 0.32f);
  Vx.EndObj3D();
}

void DrawCabSignalLamps(std::int8_t lamp, float x, float y, float z, float angleZ, float tilt) {
  static constexpr std::array<float, 6> kHeight{0, 0.049f, 0.091f, 0.133f, 0.176f, 0.219f};
  static constexpr std::array<float, 6> kScale{0, 0.35f, 0.35f, 0.25f, 0.25f, 0.35f};
  BlockPlacedTurnedTilted(x, y, z, angleZ, tilt);
  BindSharedTexture(kTextureLampBox);
  DrawSharedModel(kModelLampBox, 0, 0);
  Vx.DeactiveLight(-1);
  Vx.BeginObj3D();
  if (IsCabLamp(lamp)) {
    DrawSharedModel(kModelLampBox + lamp);
  } else if (lamp == 6) {
    // Lamp 6 has no model of its own and shows models 10 and 12 together. The glow knows only
    // lamps 1 to 5, so a CabSignalLamp of 6 adds none.
    DrawSharedModel(kModelLampBox + 1);
    DrawSharedModel(kModelLampBox + 3);
  }
  Vx.EndObj3D();
  const int lit = Shared(CabSignalLamp);
  if (IsCabLamp(lit)) {
    const auto i = static_cast<std::size_t>(lit);
    DrawLampGlow(CabLampGlowColour(lit), 254, 0.024f, -0.073f, kHeight[i], 0, -47, kScale[i]);
  }
  Vx.EndObj3D();
}

void DrawLampBar(std::int8_t code, float x, float y, float z, float angleZ, float angleX, float spacing) {
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  Vx.RotateZ(angleZ);
  Vx.RotateX(angleX);
  Vx.DeactiveLight(-1);
  // Code 5 starts at row 1, code 4 at row 5, and code 1 at row 17. Any other code gives 0, which
  // keeps the loop from running.
  const int first = code >= 1 && code <= 5 ? 1 + 4 * (5 - code) : 0;
  for (int n = first; first != 0 && n <= first + 3; ++n) {
    Vx.BeginObj3D();
    const std::int32_t colour = LampBarRowColour(n);
    Vx.Position3D(0, 0, -0.005f * static_cast<float>(n) * spacing);
    for (int k = 0; k < 3; ++k) {
      // The shift adds up within the row's block, putting the lamps at 0, 0.005 and 0.01 times the
      // spacing.
      if (k > 0) Vx.Position3D(0.005f * spacing, 0, 0);
      DrawSignalLamp(colour, 255, 0, 0, 1.0f, kSignalLampDistance);
    }
    orv::Gl.AlphaTest(false);
    Vx.EndObj3D();
  }
  Vx.EndObj3D();
}

void DrawLampBlock(float x, float y, float z, float angleZ, float angleX, float spacing) {
  // Three, two and one lamp in three rows: a triangle pointing down.
  static constexpr std::array<std::array<float, 2>, 6> kAt{
      {{0, 0}, {0.005f, 0}, {0.01f, 0}, {0.0075f, -0.005f}, {0.0025f, -0.005f}, {0.005f, -0.01f}}};
  Vx.BeginObj3D();
  Vx.Position3D(x, y, z);
  Vx.RotateZ(angleZ);
  Vx.RotateX(angleX);
  Vx.DeactiveLight(-1);
  for (const auto& p : kAt) DrawSignalLamp(LampYellow, 255, p[0] * spacing, p[1] * spacing, 1.0f, kSignalLampDistance);
  Vx.EndObj3D();
}

void DrawVigilanceButton(std::int8_t mesh, float x, float y, float z, float angleZ, float tilt, float scale) {
  BlockPlacedTurnedTilted(x, y, z, angleZ, tilt);
  if (scale != 1.0f) Vx.Scale3D(scale);
  BindSharedTexture(kTextureVigilance);
  DrawSharedModel(kModelVigilance, mesh);
  Vx.EndObj3D();
}

void DrawPantographIcon2D(std::int16_t x, std::int16_t y, double raise, float scale) {
  // A broken raise shows the pantograph lowered, as the 3D linkage does.
  const double s = scale, r = std::isfinite(raise) ? raise : 0, X = x, Y = y;
  // Screen y grows downward, so raising subtracts. The elbow climbs half as far as the apex: with
  // Y = 100 and scale 1, a raise from 0 to 1 takes e from 90 to 70 and a from 100 to 60.
  const double e = Y - 10 * s - 20 * s * r;  // elbow height
  const double a = Y - 40 * s * r;           // apex base
  // Only finite values within the integer range reach the conversion.
  const auto pixel = [](double v) {
    // Converting a double outside the integer's range is undefined in C++, hence the clamp before
    // the cast.
    return std::isfinite(v) ? static_cast<std::int32_t>(std::nearbyint(std::clamp(v, -1e9, 1e9))) : 0;
  };
  const auto pt = [&pixel](double px, double py) { return TScreenPoint{pixel(px), pixel(py)}; };
  // Two lower arms, two upper arms and the head. Neighbouring arms share their end points, so the
  // joints stay closed at any raise; the head repeats its last point to make a triangle of four
  // points.
  const std::array<std::array<TScreenPoint, 4>, 5> polygons{{
      {pt(X + 5 * s, Y), pt(X, Y + 5 * s), pt(X - 30 * s, e), pt(X - 25 * s, e)},
      {pt(X - 25 * s, e), pt(X - 30 * s, e), pt(X + 20 * s, a - 20 * s), pt(X + 20 * s, a - 15 * s)},
      {pt(X + 20 * s, a - 20 * s), pt(X + 20 * s, a - 15 * s), pt(X + 65 * s, e), pt(X + 70 * s, e)},
      {pt(X + 65 * s, e), pt(X + 70 * s, e), pt(X + 40 * s, Y + 5 * s), pt(X + 35 * s, Y)},
      {pt(X + 15 * s, a - 20 * s), pt(X + 25 * s, a - 20 * s), pt(X + 20 * s, a - 5 * s), pt(X + 20 * s, a - 5 * s)},
  }};
  for (const auto& p : polygons) Vx.DrawPolygon2D(p.data(), 3, 0x0000BB, 255);
}
