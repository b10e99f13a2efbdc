// The ChS2K's cab in 3D: mirror, lamp, from outside the body with its pantographs and wheelsets,
// wipers, shells, brake valves and cocks, vigilance buttons, the speedometer, manometer and meter
// needles, the handles, the cab-signal lamp rows, buttons, the two monitors, the safety device's
// speed dots and texts on the dial and the desk, the night desk, indicator lamps, the vigilance
// lamp, headlight glow and window glass. Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>

#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/klub_state.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs2k/chs2k.h"
#include "sim/locos/chs2k/chs2k_cab.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_keypad.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"

using orv::Shared;

namespace {

// The unit's models and textures, in the order Chs2kLoad loads them.
enum Model {
  kBody = 1,
  kCabShell,
  kDesk,
  kController,
  kReverser,
  kSpeedNeedle,
  kNeedleBlack,
  kNeedleRed,
  kVigilanceLamp,
  kHeadlightGlow,
  kWindows,
  kVigilanceButton,
  kMeterNeedle,
  kLampEptOn,
  kLampEptLap,
  kLampEptBrake,
  kDeskLighting,  // loaded, not drawn
  kMonitor1,
  kMonitor2,
  kToggle,  // loaded, not drawn
  kCombinedCock,
  kLampEptCock,
  kLampBreaker,
  kLampNoLine,
  kLampFans,
  kLampZero,
  kLampSeries,
  kLampSeriesParallel,
  kLampParallel,
  kLampRunningNotch,
  kLampWeakening,
  kNightDesk,
  kButtons,
  kButtonLamp,
};
enum Texture {
  kBodyTexture = 1,
  kCabTexture,
  kDeskTexture,
  kWindowTexture,
  kDeskLightTexture,  // loaded, not drawn
  kMonitor1Picture,
  kMonitor2Picture,
  kNightDeskTexture,
};

// The shared slots of the optional "_kon" model and its texture.
constexpr int kKonModelSlot = 46, kKonTextureSlot = 55;

// CabAnimValues entries: the controller's sideways and forward lean, the reverser, the
// brake-cylinder indicator and the vigilance lamp.
constexpr std::size_t kControllerSideways = 1, kReverserAngle = 2, kControllerForward = 3, kCylinderIndicator = 4,
                      kVigilanceAlpha = 5;

constexpr TEngineColor kWhite = 0xFFFFFF, kDotRed = 0x3333FF, kDotTarget = 0x33CCFF, kGreen = 0x00FF00,
                       kKlubGreen = 0x33FF33;
constexpr double kDegToRad = std::numbers::pi / 180.0;

// A part with the desk texture, frame 1, scale 1, white, smoothed, unless told otherwise.
void PartWith(Model model, std::uint32_t texture, double x, double y, double z, double ax = 0, double ay = 0,
              double az = 0, std::uint8_t alpha = 255) {
  DrawCabModel(UnitModel(model), texture, 1, x, y, z, ax, ay, az, 1.0, alpha, kWhite, true);
}
void Part(Model model, double x, double y, double z, double ax = 0, double ay = 0, double az = 0,
          std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  PartWith(model, UnitTexture(texture), x, y, z, ax, ay, az, alpha);
}
// A part whose model carries its place.
void InPlace(Model model, std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  Part(model, 0, 0, 0, 0, 0, 0, alpha, texture);
}

void DrawModelWith(std::uint32_t model, std::uint32_t texture, std::uint8_t smoothing) {
  Vx.SetTexture(texture);
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), 0, smoothing);
}

double Speed() {
  return std::fabs(Shared(Wheelsets[1].WheelSpeedKmh));
}

// The nearest whole number (halves to even) with zeros in front up to three digits: 7 reads 007.
std::string Padded(double v) {
  std::string text = orv::FormatFixed(std::nearbyint(v) + 0.0, 0);
  if (text.size() == 1) return "00" + text;
  if (text.size() == 2) return "0" + text;
  return text;
}

void DrawExterior() {
  if (!OutsideView()) return;
  static constexpr float kWheelsetY[6] = {6.334f, 3.93f, 1.726f, -1.726f, -3.93f, -6.334f};
  for (int k = 1; k <= 6; ++k) DrawWheelset(k, 0, kWheelsetY[k - 1], 0.6f, 0);
  DrawModelWith(UnitModel(kBody), UnitTexture(kBodyTexture), 1);
  DrawPantograph(0, 5.35f, 4.37f, 0, static_cast<float>(1.25 * GaugeNeedle(10)), 1.0f);
  DrawPantograph(0, -5.35f, 4.37f, 0, static_cast<float>(1.25 * GaugeNeedle(11)), 1.0f);
}

void DrawValvesAndCocks() {
  DrawIndependentBrakeValve(254, -1, 1.346f, 7.665f, 2.782f, 0, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.166f, 7.738f, 2.684f, 0, static_cast<float>(BrakeValveHandle));
  const double c = 1.0 - AirCockOpen(KeyCockId);
  Part(kCombinedCock, 1.157, 7.693, 2.177, 60 * c, 20 * c, -10 * c, 255, kCabTexture);
  DrawEpkValve(CabControlPosition(Chs2kEpkKeyId), -1, -1, 0, 0, 0, 0);
  // The optional shared model, in the cab's frame as it is.
  const std::uint32_t kon = SharedModel(kKonModelSlot);
  if (kon != 0) DrawModelWith(kon, SharedTexture(kKonTextureSlot), 0);
}

void DrawHandles() {
  const double f = FrameScale;
  const std::int8_t command = Chs2kHandleCommand;
  double& sideways = CabAnimValues[kControllerSideways];
  double& forward = CabAnimValues[kControllerForward];
  double& reverser = CabAnimValues[kReverserAngle];
  // Sideways +15 for a single step, -15 for an automatic run; forward +15 up, -15 down.
  SmoothToward(sideways, command == 1 || command == -1 ? 15.0 : (command == 2 || command == -2 ? -15.0 : 0.0), f);
  SmoothToward(forward, command == 1 || command == 2 ? 15.0 : (command == -1 || command == -2 ? -15.0 : 0.0), f);
  Part(kController, 0.2, 8.122, 2.606, forward, sideways);
  SmoothToward(reverser, 30.0 * Shared(Bogies[1].Direction), f);
  Part(kReverser, 0, 8.198, 2.58, 0, 0, std::nearbyint(reverser));
}

void DrawNeedles() {
  const float line = Shared(LocoSections[1].LineVoltage);
  const bool compressor1 = line > 2.0f && Chs2kCompressor1Switch * Chs2kGovernorContact == 1 && Chs2kMainBreakerOn == 1;
  const double shake = ReservoirNeedleShake(compressor1);
  struct Manometer {
    Model model;
    double x, y, z, value;
  };
  const Manometer kManometers[] = {
      {kNeedleBlack, 0.939, 8.32, 2.642, GaugeNeedle(4)},
      {kNeedleBlack, 0.825, 8.327, 2.642, GaugeNeedle(3)},
      {kNeedleRed, 0.825, 8.327, 2.642, GaugeNeedle(2)},
      {kNeedleRed, 0.939, 8.32, 2.642, GaugeNeedle(1)},
  };
  for (std::size_t i = 0; i < std::size(kManometers); ++i) {
    const Manometer& m = kManometers[i];
    Part(m.model, m.x, m.y, m.z, 39, 134.8 - 17.15 * m.value + (i == 1 ? shake : 0.0));
  }

  struct Meter {
    double x, y, z, angle;
  };
  const Meter kMeters[] = {
      {0.682, 8.355, 2.674, 51 - 26.4 * GaugeNeedle(5)},
      {0.822, 8.393, 2.728, 49 - 0.97 * Shared(BatteryCurrent)},
      {0.911, 8.384, 2.728, 48 - 9.5 * Shared(EptLineCurrent)},
  };
  for (const Meter& m : kMeters) Part(kMeterNeedle, m.x, m.y, m.z, 39, m.angle);
}

void DrawButtons() {
  InPlace(kButtons);
  const struct {
    double dx;
    bool lit;
  } kLit[] = {
      {0.054, Chs2kPantograph1Switch == 1}, {0.081, Chs2kPantograph2Switch == 1}, {0.135, Chs2kFanSwitch == 1},
      {0.189, Chs2kCompressor1Switch == 1}, {0.216, Chs2kCompressor2Switch == 1}, {0.323, Shared(EptPower) == 1},
  };
  for (const auto& b : kLit)
    if (b.lit) Part(kButtonLamp, b.dx, 0, 0);
}

// The render targets, or with a weak computer the fixed pictures.
void DrawMonitors() {
  const bool weak = WeakComputer;
  // The monitors are mapped for the render targets; the fixed pictures have their rows the other way.
  orv::DrawWithPictureRowsTurned(weak, [weak] {
    PartWith(kMonitor1, weak ? UnitTexture(kMonitor1Picture) : Chs2kMonitor1Texture, 0, 0, 0);
    PartWith(kMonitor2, weak ? UnitTexture(kMonitor2Picture) : Chs2kMonitor2Texture, 0, 0, 0);
  });
}

std::uint8_t KlubAlpha() {
  return static_cast<std::uint8_t>(std::min<std::uint16_t>(KlubBrightness, 255));
}

// A "." of the 3D font on the speedometer dial at speed v, radii rx and rz around the dial centre.
void DialDot(double v, double rx, double rz, TEngineColor colour) {
  const double a = (211.0 - 1.512 * v) * kDegToRad;
  Vx.Position3D(static_cast<float>(rx * std::cos(a)), 0, static_cast<float>(rz * std::sin(a)));
  Vx.RotateX(-90);
  Vx.Scale3D(0.035f);
  Vx.SetTexture(0);
  Vx.Color3D(colour, KlubAlpha(), 0, 0);
  Vx.Write3D(Font3D, ".");
}

void BeginDial() {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(Chs2kSpeedDots.X), static_cast<float>(Chs2kSpeedDots.Y),
                static_cast<float>(Chs2kSpeedDots.Z));
  Vx.RotateX(40);
}

// Red dots from the permitted speed up to 160 every 5 km/h, and the dot of the target speed.
void DrawSpeedDots() {
  const bool epk = CabControlPosition(Chs2kEpkKeyId) == 1;
  const std::uint16_t permitted = Shared(KlubPermittedSpeed), target = Shared(KlubTargetSpeed);
  BeginDial();
  for (int v = epk ? 5 * (permitted / 5) : 161; v <= 160; v += 5) {
    Vx.BeginObj3D();
    DialDot(v, 0.065, 0.061, kDotRed);
    Vx.EndObj3D();
  }
  Vx.EndObj3D();

  if (!epk || !(target > 0 && target < permitted)) return;
  BeginDial();
  DialDot(5 * (target / 5), 0.062, 0.058, kDotTarget);
  Vx.EndObj3D();
}

void Write(double x, double y, double z, float scale, TEngineColor colour, std::uint8_t alpha,
           const std::string& text) {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  Vx.RotateX(-50);
  Vx.Scale3D(scale);
  Vx.SetTexture(0);
  Vx.Color3D(colour, alpha, 0, 0);
  Vx.Write3D(Font3D, text.c_str());
  Vx.EndObj3D();
}

void Write(const Chs2kTextPlace& place, TEngineColor colour, std::uint8_t alpha, const std::string& text) {
  Write(place.At.X, place.At.Y, place.At.Z, place.Scale, colour, alpha, text);
}

void DrawTexts() {
  const double speed = Speed();
  const double permitted = Shared(KlubPermittedSpeed);
  const double acceleration = Shared(SmoothedAcceleration);
  const std::string s = Padded(speed);
  Write(Chs2kDialSpeed, kGreen, 255, s);
  // The safety device's copy of the speed blinks from 3 km/h below the permitted speed upward.
  if (permitted - speed > 3 || std::nearbyint(std::fabs(std::cos(4.0 * SimClock))) == 1)
    Write(Chs2kKlubSpeed, kKlubGreen, KlubAlpha(), s);
  Write(Chs2kDialDifference, kGreen, 255, Padded(std::fabs(speed - permitted)));
  if (CabControlPosition(Chs2kEpkKeyId) == 1) Write(Chs2kKlubPermitted, kDotRed, KlubAlpha(), Padded(permitted));
  Write(Chs2kDialBraking, kGreen, 255, acceleration < 0 ? orv::FormatFixed(std::fabs(acceleration), 2) : "0.00");
  Write(Chs2kDialDriving, kGreen, 255, acceleration > 0 ? orv::FormatFixed(acceleration, 2) : "0.00");
}

void DrawNightDesk() {
  if (CabControlPosition(Chs2kCabLampId) != 1) return;
  Part(kSpeedNeedle, Chs2kSpeedNeedle.X, Chs2kSpeedNeedle.Y, Chs2kSpeedNeedle.Z, 40, 122 - 1.53 * Speed());
  InPlace(kNightDesk, 128, kNightDeskTexture);
}

// A brake-cylinder indicator that the drawing moves but never shows (scale 0, alpha 1).
void DrawCylinderIndicator() {
  double& slot = CabAnimValues[kCylinderIndicator];
  SmoothToward(slot, VolumePressure(17) > 0.6f ? 255.0 : 0.0, FrameScale);
  DrawCabModel(UnitModel(kNeedleRed), UnitTexture(kBodyTexture), 1, 0.845, 7.814, 2.799, 20.5, 0, 0, 0.0, 1,
               static_cast<TEngineColor>(AlphaOf(slot)), true);
}

void DrawIndicatorLamps() {
  const bool ept = Shared(EptPower) == 1;
  const std::int8_t command = Shared(EptCommand);
  const float p = Shared(LocoSections[1].ControllerPosition);
  const struct {
    Model model;
    bool lit;
  } kLamps[] = {
      {kLampEptCock, VolumePressure(91) > 0.8f},
      {kLampEptOn, ept},
      {kLampEptLap, ept && command == 1},
      {kLampEptBrake, ept && command == 2},
      {kLampBreaker, Chs2kMainBreakerOn == 0},
      {kLampNoLine, GaugeNeedle(5) < 2.0},
      {kLampFans, Chs2kFanSwitch == 1},
      {kLampZero, p == 0},
      {kLampSeries, p > 0 && p <= 20},
      {kLampSeriesParallel, p > 20 && p <= 34},
      {kLampParallel, p > 34 && p <= 46},
      {kLampRunningNotch, p == 20 || p == 34 || p == 46},
      {kLampWeakening, Shared(LocoSections[1].FieldWeakeningStep) > 0},
  };
  for (const auto& l : kLamps)
    if (l.lit) InPlace(l.model);
}

void DrawVigilanceLamp() {
  double& alpha = CabAnimValues[kVigilanceAlpha];
  // Held still while the simulation re-evaluates the equipment.
  if (SchemeIsSettled()) SmoothToward(alpha, 255.0 * Shared(VigilanceAlarm), FrameScale);
  const std::uint8_t a = AlphaOf(alpha);
  InPlace(kVigilanceLamp, a);
  DrawLampGlow(0x7777FF, a, 0.67f, 8.31f, 2.63f, 40, 0, 0.6f);
}

void DrawWindowGlass() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  DrawModelWith(UnitModel(kWindows), UnitTexture(kWindowTexture), 1);
  Vx.EndObj3D();
}

}  // namespace

void Chs2kDrawCab() {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0.3f);
  DrawRearMirror(1.62f, 7.95f, 2.6f, 30);
  SetCabSceneLights();
  DrawExterior();
  DrawWiper(true, 0.63f, 8.345f, 3.48f, 1.1f, 0.7f, 27, -5);
  DrawWiper(true, -0.63f, 8.345f, 3.48f, 1.1f, 0.7f, 27, 5);
  DrawModelWith(UnitModel(kCabShell), UnitTexture(kCabTexture), 1);
  DrawModelWith(UnitModel(kDesk), UnitTexture(kDeskTexture), 1);
  DrawValvesAndCocks();

  Part(kVigilanceButton, 0, 0, -0.005 * Shared(VigilanceButton1));
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton2)), 0.942f, 7.902f, 3.516f, 0, 90, 1.0f);
  if (CabControlPosition(Chs2kCabLampId) != 1)
    Part(kSpeedNeedle, Chs2kSpeedNeedle.X, Chs2kSpeedNeedle.Y, Chs2kSpeedNeedle.Z, 39, 122 - 1.53 * Speed());
  DrawHandles();
  DrawNeedles();

  // The lamp rows switch every scene light off: what follows is drawn unlit.
  const std::int8_t lamp = static_cast<std::int8_t>(Shared(CabSignalLamp));
  DrawKlubSignalLamps(lamp, 0.483f, 8.292f, 2.609f, 0, -40);
  SetCabSceneLights();
  DrawKlubSignalLamps(lamp, -0.99f, 8.314f, 2.533f, 0, -39);

  DrawButtons();
  DrawMonitors();
  DrawSpeedDots();
  DrawTexts();
  ProcessKlubKeypad();
  DrawNightDesk();
  DrawCylinderIndicator();
  DrawIndicatorLamps();
  DrawVigilanceLamp();
  DrawHeadlightGlow(UnitModel(kHeadlightGlow));
  DrawWindowGlass();
  Vx.EndObj3D();
}
