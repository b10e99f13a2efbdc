// The VL11M's cab in 3D (mirror, lamp, wipers, section 1's outside in the outside views, shells,
// brake valves and devices, twelve toggle switches, five meter and four pressure needles, the
// lamps, the headlight glow, the handles and the window glass), section 2's outside, and the
// overlay: the traction model's status line over the cab view and the symbols of the plan page.
// Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/Train_Phisic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl11m/vl11m.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::Shared;

namespace {

// The unit's models and textures, in the order Vl11mLoad loads them.
enum Model {
  kBody1 = 1,
  kMachineRoom1,
  kCabShell,
  kDesk,
  kWindows1,
  kController,
  kReverser,
  kControllerHousing,
  kToggle,
  kFieldHandle,
  kElectricNeedle,
  kPressureNeedle,
  kLamp3Bv,
  kLamp2Bv,
  kLamp1Bv,
  kLamp3Mv,
  kLamp2Mv,
  kLamp1Mv,
  kLampP,
  kLampMv,
  kBacklight,
  kBody2,
  kWindows2,
  kMachineRoom2,
  kCabLamps,
  kHeadlightGlow,
  kLampVigilanceAlarm,
  kLampVigilanceRepeat,
  kLampTd = 33,
  kLampBv = 37,
};
enum Texture { kBodyTexture = 1, kMachineTexture, kCabTexture, kDeskTexture, kWindowTexture, kBacklightTexture };

// CabAnimValues entries of the VL11M: the controller, reverser and field-weakening handles.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kFieldAngle = 3;

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr std::uint8_t kSeeThrough = 64;

// A part with the desk texture, frame 1, scale 1, alpha 255, white, smoothed, unless told otherwise.
void Part(Model model, double x, double y, double z, double ax = 0, double ay = 0, double az = 0,
          std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  DrawCabModel(UnitModel(model), UnitTexture(texture), 1, x, y, z, ax, ay, az, 1.0, alpha, kWhite, true);
}

// A lamp or light drawn at the origin: its model carries its place.
void InPlace(Model model, std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  Part(model, 0, 0, 0, 0, 0, 0, alpha, texture);
}

// A slot follows its target by the frame's share and is drawn at the nearest whole degree.
double Smoothed(std::size_t slot, double target) {
  SmoothToward(CabAnimValues[slot], target, FrameScale);
  return std::nearbyint(CabAnimValues[slot]);
}

// The handles turn see-through while the pointer rests in the bottom strip of the screen's left
// third, so the driver sees the desk behind them.
bool HandlesSeeThrough() {
  if (!Vx.GetMousePos) return false;
  const TScreenPoint m = Vx.GetMousePos();
  return m.X < ScreenWidth / 3 && m.Y > ScreenHeight - 5;
}

void DrawSectionOneOutside() {
  DrawUnitModel(kBody1, kBodyTexture, 1);
  DrawUnitModel(kMachineRoom1, kMachineTexture, 1);
  DrawPantograph(0, 3.65f, 4.35f, 0, 1.25f * Vl11mPantograph1.load(std::memory_order_relaxed), 1.0f);
  static constexpr float kWheelsetY[4] = {5.297f, 2.274f, -2.215f, -5.238f};
  for (int k = 1; k <= 4; ++k) DrawWheelset(k, 0, kWheelsetY[k - 1], 0.625f, 0);
}

void DrawDevices() {
  DrawSpeedRecorder(false, 1.216f, 6.941f, 3.27f, 25, 0);
  DrawIndependentBrakeValve(254, -1, 1.269f, 6.812f, 3.072f, -149, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.2f, 6.674f, 2.922f, -57, static_cast<float>(BrakeValveHandle));
  DrawEpkValve(CabControlPosition(Vl11mSafetySwitchId), 1, 1, 1.322f, 6.057f, 2.551f, -90);
  DrawBrakeDevice367(AirCockOpen(KeyCockId), 1.187f, 6.607f, 2.27f, 30);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), 1.365f, 6.54f, 2.73f, 87, 0, 1.0f);
}

// Twelve toggle switches in a row; the fan control shows by two (low and high speed), four stand
// for equipment this model leaves out and stay down.
void DrawToggles() {
  const auto up = [](std::uint32_t id) { return 30.0 * CabControlPosition(id) - 30.0; };
  const int fans = CabControlPosition(Vl11mFanSwitchId);
  const double kToggles[12][2] = {
      {1.066, up(Vl11mBreakerOnButtonId)},
      {1.022, up(Vl11mBreakerSwitchId)},
      {0.975, up(Vl11mPantoMasterId)},
      {0.931, up(Vl11mPanto1SwitchId)},
      {0.881, up(Vl11mPanto2SwitchId)},
      {0.837, -30},
      {0.79, up(Vl11mCompressorSwitchId)},
      {0.746, fans == 1 ? 0.0 : -30.0},
      {0.695, fans == 2 ? 0.0 : -30.0},
      {0.651, -30},
      {0.603, -30},
      {0.56, -30},
  };
  for (const auto& t : kToggles) Part(kToggle, t[0], 6.835, 2.735, t[1], 0, 0);
}

bool CompressorRuns() {
  return CabControlPosition(Vl11mCompressorSwitchId) * Vl11mCompressorRequest.load(std::memory_order_relaxed) == 1 &&
         Vl11mAvailablePower() > 2.0f;
}

void DrawNeedles() {
  const double kMeters[5][2] = {
      {0.519, 114 - 56 * GaugeNeedle(5)},  {0.6585, 0},
      {0.7995, -0.15 * GaugeNeedle(7)},    {0.9385, -0.15 * GaugeNeedle(6)},
      {1.073, 116 - 0.3 * GaugeNeedle(8)},
  };
  for (const auto& m : kMeters) Part(kElectricNeedle, m[0], 7.028, 2.994, 30, m[1], 0);

  const double shake = ReservoirNeedleShake(CompressorRuns());
  const double kPressures[4][2] = {
      {0.521, 129 - 16.6 * GaugeNeedle(2) + shake},
      {0.659, 134 - 27.4 * GaugeNeedle(4)},
      {0.795, 134 - 27.4 * GaugeNeedle(1)},
      {0.933, 134 - 27.4 * GaugeNeedle(3)},
  };
  for (const auto& p : kPressures) Part(kPressureNeedle, p[0], 6.992, 2.87, 30, p[1], 0);
}

void DrawLamps() {
  const int light = CabControlPosition(Vl11mCabLightSwitchId);
  if (light == 1) InPlace(kBacklight, 140, kBacklightTexture);
  if (light == 2) InPlace(kCabLamps, 200, kCabTexture);
  if (Shared(VigilanceAlarm) == 1) InPlace(kLampVigilanceAlarm);
  if (Shared(VigilanceRepeat) == 1) InPlace(kLampVigilanceRepeat);
  const bool open = Vl11mMainBreaker.load(std::memory_order_relaxed) == 0;
  if (open) {
    InPlace(kLamp2Bv);
    InPlace(kLamp1Bv);
  }
  if (Vl11mAvailablePower() < 2.0f || CabControlPosition(Vl11mFanSwitchId) == 0) {
    InPlace(kLamp2Mv);
    InPlace(kLamp1Mv);
    InPlace(kLampMv);
  }
  if (Shared(Bogies[1].TractionEnabled) == 0) InPlace(kLampTd);
  if (open) InPlace(kLampBv);
  InPlace(kMachineRoom1, 255, kMachineTexture);
}

void DrawHandlesAndGlass() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  const bool seeThrough = HandlesSeeThrough();
  const std::uint8_t alpha = seeThrough ? kSeeThrough : 255;
  const int notch = Vl11mControllerPos.load(std::memory_order_relaxed);
  const double controller = Smoothed(kControllerAngle, (seeThrough ? 1.85 : 1.76) * notch);
  const double reverser = Smoothed(kReverserAngle, -20.0 * Vl11mReverser.load(std::memory_order_relaxed));
  const double field = Smoothed(kFieldAngle, 2.2 * Vl11mFieldStep.load(std::memory_order_relaxed));
  InPlace(kControllerHousing, alpha);
  Part(kReverser, 0.481, 6.399, 2.71, 0, 0, reverser, alpha);
  Part(kController, 0.363, 6.56, 2.991, 0, 0, controller, alpha);
  Part(kFieldHandle, 0.363, 6.431, 3.097, 0, 0, field, alpha);

  // The glass last, blended over everything behind it.
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  DrawUnitModel(kWindows1, kWindowTexture, 1);
  Vx.EndObj3D();
}

}  // namespace

void Vl11mDrawCab() {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0.3f);
  DrawRearMirror(1.57f, 6.51f, 3.1f, 30);
  SetCabSceneLights();
  DrawWiper(true, 0.65f, 7.19f, 3.71f, 1.1f, 0.7f, 16.5f, -7.55f);
  DrawWiper(true, -0.65f, 7.19f, 3.71f, 1.1f, 0.7f, 16.5f, 7.55f);
  if (OutsideView()) DrawSectionOneOutside();

  DrawUnitModel(kCabShell, kCabTexture, 0);
  DrawUnitModel(kDesk, kDeskTexture, 0);
  DrawDevices();
  DrawToggles();
  DrawNeedles();
  DrawCabSignalLamps(static_cast<std::int8_t>(Shared(CabSignalLamp)), 0, 7.3f, 3.25f, 0, 16.5f);
  DrawLamps();
  DrawHeadlightGlow(UnitModel(kHeadlightGlow));
  DrawHandlesAndGlass();
  Vx.EndObj3D();
}

void Vl11mDrawSection(std::int32_t section) {
  Vx.Position3D(0, 0, 0.3f);
  if (section != 2) return;  // section 1's outside comes with the cab
  const double s = PathCoordinate;
  Vx.RotateY(
      static_cast<float>(std::fabs(std::cos(1.2 * s * kPi / 90)) * std::cos(1.2 * s * kPi / 12) * TrainSpeedAbs / 90));
  Vx.RotateX(static_cast<float>(-LocoSections[2].Pitch * kRadToDeg));
  DrawUnitModel(kBody2, kBodyTexture, 1);
  DrawPantograph(0, -3.65f, 4.35f, 0, 1.25f * Vl11mPantograph2.load(std::memory_order_relaxed), 1.0f);
  static constexpr float kWheelsetY[4] = {5.238f, 2.215f, -2.274f, -5.297f};
  for (int k = 5; k <= 8; ++k) DrawWheelset(k, 0, kWheelsetY[k - 5], 0.625f, 0);
  DrawUnitModel(kWindows2, kWindowTexture, 1);
  Vx.DeactiveLight(-1);
  DrawUnitModel(kMachineRoom2, kMachineTexture, 1);
}

std::string Vl11mStatusLine() {
  const TLocoSection& s1 = LocoSections[1];
  const TWheelset& w = Wheelsets[1];
  const float p = Shared(s1.ControllerPosition);
  // Held to the notches: the position indexes the starting-resistance table.
  const int n = std::clamp(static_cast<int>(std::nearbyint(p)), 0, 48);
  return "Pos.N=" + orv::FormatFixed(p, 0) + "  OP=" + orv::FormatFixed(Shared(s1.FieldWeakeningStep), 0) +
         "  Ib=" + orv::FormatFixed(Shared(w.FieldCurrent), 0) +
         "  R=" + orv::FormatFixed(Vl11mStartingResistance[n], 2) +
         "  cF=" + orv::FormatFixed(Shared(w.FluxCoefficient), 2) +
         "  U=" + orv::FormatFixed(Shared(Bogies[1].Setpoint), 0);
}

void Vl11mDrawOverlay() {
  const std::int32_t page = Shared(CurrentPage);
  if (page < 1) {
    const std::string line = Vl11mStatusLine();
    const std::int32_t width = Vx.GetTextWidth ? Vx.GetTextWidth(Font2D, line.c_str(), 0.55f) : 0;
    Vx.DrawText2D(Font2D, ScreenWidth / 2 - width / 2, ScreenHeight - 20, line.c_str(), kWhite, 128, 0.55f);
    return;
  }
  if (page != 1 || CabPages.size() < 2) return;
  const TCabPage& plan = CabPages[1];
  const auto at = [](int origin, int offset) { return static_cast<std::int16_t>(origin + offset); };
  const int ox = plan.OriginX, oy = plan.OriginY;
  DrawClickSpot(at(ox, 1995), at(oy, 361), 1.0f);
  DrawChangeCabButton(at(ox, 1024), at(oy, 54));
  DrawPantographIcon2D(at(ox, 260), at(oy, 115), Vl11mPantograph1.load(std::memory_order_relaxed), 1.8f);
  DrawPantographIcon2D(at(ox, 1715), at(oy, 115), Vl11mPantograph2.load(std::memory_order_relaxed), 1.8f);
}
