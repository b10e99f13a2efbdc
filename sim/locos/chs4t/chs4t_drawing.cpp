// The ChS4T on the window thread: its cab in 3D (shell and desk, the shared devices, handles,
// switches, needles, lamps, the safety device, end lamps, headlight beam and windows, and from
// outside the body, louvres, wheelsets and pantographs), the live indications over five of its
// 2D pages, and the controller and drum bars over sheet 1 of the diagram viewer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/chs4t/chs4t_cab.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "sim/locos/shared/chs4_family_cab.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/circuit_viewer.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Colours are packed with red in the low byte and blue in the high one, so kRed is 0x0000FF and
// 0x3333FF elsewhere is a light red, not a blue.
constexpr TEngineColor kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00;

// The unit's models and textures, by the number its load gives them.
enum Model {
  // Enumerators without a value count on from the one above: kMeterNeedle is 9, 10 and 11 are
  // skipped, kBacklight is 13 and kLouvresOpen 37. Inserting a name in the middle shifts the ones
  // after it up to the next explicit number, and they would then fetch other models.
  kBody = 1,
  kShell,
  kController,
  kReverser,
  kSelector,
  kPacketSwitch,
  kPressureNeedle,
  kPositionNeedle,
  kMeterNeedle,
  kBrakeSwitchHandle = 12,
  kBacklight,
  kHeadlightBeam,
  kWindows,
  kLouvresClosed,
  kDesk,
  kCabGlow,
  kKlubMounting,
  kAutoDriving,
  kFirstEptLamp,          // 21 .. 23
  kFirstSignalLamp = 24,  // 24 .. 35
  kEndLamp = 36,
  kLouvresOpen,
};
enum Texture {
  // Passed to UnitTexture. The drum pictures take eight numbers in a row, so the next name has to
  // restart at 11.
  kBodyTexture = 1,
  kWindowsTexture,
  kFirstDrumTexture,  // 3 .. 10: the drum at 10, 15, .. 45
  kLouvreTexture = 11,
  kCabTexture,
  kDeskTexture,
  kAutoDrivingTexture,
  kBacklightTexture,
};
// These index the shared tables through SharedModel and SharedTexture, not the unit's own:
// kCockModelSlot and kWindows are both 15 yet name different models.
constexpr int kCockModelSlot = 15, kKlubMountingTexture = 26, kCockTexture = 28, kLightTexture = 51;

// The CabAnimValues slots of the ChS4T's shown values (14 is not used).
enum Slot : std::size_t {
  // Each slot keeps a shown value from one frame to the next, so that SmoothToward can move it a
  // little at a time. The three Ept slots must stay consecutive, because DrawCabLightAndEpt reads
  // them as kEptSupply + k.
  kControllerAngle = 1,
  kReverserAngle,
  kSelector1,  // the main-switch selector; the desk page's indicator follows it
  kSelector2,
  kPositionValue,
  kEptSupply,
  kEptLap,
  kEptBrake,
  kFirstLamp,  // 9 .. 13 the first five signal lamps, 15 .. 18 and 20 .. 22 the others
  kKlubSupply = 19,
  kBatteryVoltage = 23,
  kBatteryCurrent,
};
// Runs parallel to kSignalLampElements: lamp k fades in slot k of this list, follows element k of
// the other and uses model kFirstSignalLamp + k. For k = 5 that is slot 15, element 3810 and model
// 29. The gaps leave out 14 and also 19, which holds kKlubSupply.
constexpr std::array<std::size_t, 12> kSignalLampSlots = {9, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22};
constexpr std::array<std::uint32_t, 12> kSignalLampElements = {4240, 3360, 3380, 8890, 8880, 3810,
                                                               8040, 4600, 4370, 4390, 4480, 4500};

// One part with the desk texture at frame 1, scale 1, opaque and untinted unless told otherwise.
void Part(int model, double x, double y, double z, double ax, double ay, double az, int frame = 1,
          std::uint8_t alpha = 255, TEngineColor colour = kWhite, std::uint32_t texture = 0, double scale = 1.0) {
  // Texture 0 means "not given" and falls back to the desk texture, so a caller whose own texture
  // lookup yields 0 also gets the desk's.
  Chs4tDrawCabPart(UnitModel(model), texture != 0 ? texture : UnitTexture(kDeskTexture), x, y, z, ax, ay, az, scale,
                   frame, alpha, colour);
}

// Runs inside the cab's frame, between the BeginObj3D and EndObj3D of Chs4tDrawCab, so these
// places are relative to the cab's placement and its head tilt.
void DrawExterior() {
  static constexpr std::array<float, 6> kWheelsetY = {7.011f, 4.706f, 2.394f, -2.394f, -4.706f, -7.011f};
  // Wheelsets are numbered from 1 while the table starts at 0, hence k - 1.
  for (int k = 1; k <= 6; ++k) DrawWheelset(k, 0, kWheelsetY[static_cast<std::size_t>(k - 1)], 0.625f, 0);
  const TLocoSection& s = LocoSections[1];
  // Raised scales the lift: 0 gives 0, 0.5 gives 0.62 and 1 gives the full 1.24.
  DrawPantograph(0, 3.885f, 4.37f, 0, static_cast<float>(1.24 * Shared(s.PantographSymbols[0].Raised)), 1.0f);
  DrawPantograph(0, -3.885f, 4.37f, 0, static_cast<float>(1.24 * Shared(s.PantographSymbols[1].Raised)), 1.0f);
  Vx.Color3D(kWhite, 254, 0, 0);
  Vx.SetTexture(static_cast<TTextureHandle>(UnitTexture(kBodyTexture)));
  if (UnitModel(kBody) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kBody)), 0, 1);
  const std::uint8_t louvres = Chs4tLouvresRunning.load(std::memory_order_relaxed);
  // The state has three outcomes: 1 picks the open louvres, 0 the closed ones, and any other value
  // leaves model 0, for which nothing is drawn.
  const int model = louvres == 1 ? kLouvresOpen : (louvres == 0 ? kLouvresClosed : 0);
  if (model != 0 && UnitModel(model) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(model)), 0, 1);
}

void DrawShellAndDesk() {
  Vx.SetTexture(static_cast<TTextureHandle>(UnitTexture(kCabTexture)));
  if (UnitModel(kShell) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kShell)), 0, 1);
  Vx.SetTexture(static_cast<TTextureHandle>(UnitTexture(kDeskTexture)));
  if (UnitModel(kDesk) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kDesk)), 0, 0);
}

void DrawCocksAndButtons() {
  // The cocks use a shared model at double size. In the calls below an AirCockOpen of 1 gives 180
  // degrees and 0 gives 240. The third cock is mounted differently, so its swing goes about Y
  // instead of X.
  const auto cock = [](double x, double y, double z, double ax, double ay, double az) {
    Chs4tDrawCabPart(SharedModel(kCockModelSlot), SharedTexture(kCockTexture), x, y, z, ax, ay, az, 2.0, 1, 255,
                     kWhite);
  };
  cock(0.994, 8.656, 2.501, 180 + 60 * (1 - AirCockOpen(9781)), 0, -90);
  cock(1.137, 8.585, 2.336, 180 + 60 * (1 - AirCockOpen(9721)), 0, -90);
  cock(1.281, 8.487, 2.785, 0, 180 + 60 * (1 - AirCockOpen(9811)), 180);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), 0.13f, 8.66f, 2.972f, 0, 0, 1.2f);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton2)), 0.063f, 9.25f, 3.64f, 0, 20, 1.2f);
}

// The handle's frame and height change at the running positions; its angle follows smoothly.
void DrawHandles() {
  // Positions 0 to 4 are 15 degrees apart and the running positions 10 apart, counted afresh from
  // 4: position 4 aims at 60, 5 at 10 and 6 at 20. On the step from 4 to 5 the height and frame
  // switch at once, while the angle glides back from 60 to 10.
  const int handle = CabControlPosition(34021);
  double& controller = CabAnimValues[kControllerAngle];
  SmoothToward(controller, handle < 5 ? 15.0 * handle : 10.0 * (handle - 4), FrameScale);
  const bool running = handle >= 5;
  Part(kController, 0.45, 8.823, running ? 3.045 : 3.075, -8, 0, std::trunc(controller), running ? 1 : 0);
  // Positions 0, 1 and 2 tilt the handle to 12, -8 and -28 degrees. There is no smoothing here, so
  // it jumps between them.
  Part(kBrakeSwitchHandle, 0.725, 8.878, 3.037, 12 - 20 * CabControlPosition(324), 0, 0);
  double& reverser = CabAnimValues[kReverserAngle];
  // Positions 0, 1 and 2 aim at 30, 0 and -30 degrees. The slot keeps the exact angle and rounding
  // is applied only to the drawn one, so small smoothing steps are not lost.
  SmoothToward(reverser, 30.0 * (1 - CabControlPosition(3401)), FrameScale);
  Part(kReverser, 0.235, 8.832, 3.035, -8, 0, std::nearbyint(reverser));
}

// The high element wins when both carry flow. With neither at 1 the handle goes to 105, midway
// between 60 and 150.
double SelectorTarget(std::uint32_t high, std::uint32_t low) {
  return E(high).Flow == 1 ? 150.0 : (E(low).Flow == 1 ? 60.0 : 105.0);
}

void DrawSelectors() {
  // Circuit elements are read only while the scheme is settled. Until then both handles are still
  // drawn, at the angles they last reached.
  if (SchemeIsSettled()) {
    SmoothToward(CabAnimValues[kSelector1], SelectorTarget(3782, 3781), 2.0 * FrameScale);
    SmoothToward(CabAnimValues[kSelector2], SelectorTarget(4311, 4310), 2.0 * FrameScale);
  }
  Part(kSelector, 0.028, 8.992, 3.067, -8, 0, CabAnimValues[kSelector1]);
  Part(kSelector, -0.465, 9.108, 3.195, -54.6, 0, CabAnimValues[kSelector2]);
}

void DrawPacketSwitches() {
  const auto p = [](std::uint32_t id) { return CabControlPosition(id); };
  // The third row starts one column further right than the other two: kX3[0] is 0.025 and kX3[1]
  // equals kX[0].
  static constexpr std::array<double, 6> kX = {-0.076, -0.178, -0.29, -0.388, -0.492, -0.588};
  static constexpr std::array<double, 6> kX3 = {0.025, -0.076, -0.178, -0.29, -0.388, -0.492};
  // Angles go column by column, matching kX. A control with an offset has its zero angle at that
  // position: 420 at 0, 1, 2 gives -45, 0, 45. A plain 0 is a place with no control behind it,
  // where a switch is still drawn, standing straight.
  const std::array<int, 6> row1 = {45 * p(368), 45 * p(396), 45 * (p(420) - 1), 45 * p(8192), 0, 0};
  const std::array<int, 6> row2 = {45 * (p(456) - 1), 45 * p(402), 45 * (p(418) - 1),
                                   45 * (p(414) - 1), 45 * p(426), 0};
  const std::array<int, 6> row3 = {90 * p(331), 45 * (p(611) - 2), 45 * p(608), 0, 0, 0};
  for (std::size_t k = 0; k < 6; ++k) Part(kPacketSwitch, kX[k], 8.989, 3.058, -8, 0, row1[k]);
  for (std::size_t k = 0; k < 6; ++k) Part(kPacketSwitch, kX[k], 8.856, 3.04, -8, 0, row2[k]);
  for (std::size_t k = 0; k < 6; ++k) Part(kPacketSwitch, kX3[k], 8.767, 3.027, -8, 0, row3[k]);
}

void DrawPressureNeedles() {
  // Either element being live counts as a running compressor. This shakes the needle of gauge 1
  // alone.
  const bool compressors = E(2430).Potential == 1 || E(2480).Potential == 1;
  for (const Chs4tPressureGauge& n : Chs4tPressureGauges) {
    // Rising pressure lowers the angle. For gauge 1 at 8 the result is 140 - 16.77 x 8 = 5.84
    // degrees.
    double angle = n.Zero - n.PerBar * GaugeNeedle(n.Gauge);
    if (n.Gauge == 1) angle += ReservoirNeedleShake(compressors);
    // The block's place and Z turn are set in an outer object and the needle is drawn at its
    // origin. Part on its own applies X, Y, then Z, so passing 13.4 as its Z angle would turn the
    // needle after the tilt instead of before it.
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z));
    Vx.RotateZ(static_cast<float>(Chs4tPressureBlockTurnZ));
    Part(kPressureNeedle, 0, 0, 0, Chs4tPressureNeedleTurnX, angle, 0);
    Vx.EndObj3D();
  }
}

void DrawIndicatorAndMeters() {
  const TLocoSection& s = LocoSections[1];
  if (SchemeIsSettled()) {
    // Without flow in 3330 the indicator does not hold its reading but runs to 6, which is 138 -
    // 9.9 x 6 = 78.6 degrees. The two battery values below use fixed rates in place of FrameScale.
    SmoothToward(CabAnimValues[kPositionValue], E(3330).Flow == 1 ? Shared(s.ControllerPosition) : 6.0, FrameScale);
    SmoothToward(CabAnimValues[kBatteryCurrent], Shared(s.ChargeRate), 2.0);
    // Multiplying by the element's potential makes the voltmeter sink to zero, its 121 degree
    // mark, when 8710 is dead, whatever the battery holds.
    SmoothToward(CabAnimValues[kBatteryVoltage], E(8710).Potential * Shared(s.BatteryVoltage), 3.0);
  }
  const Chs4CabPlace& indicator = Chs4tPositionIndicator;
  Part(kPositionNeedle, indicator.X, indicator.Y, indicator.Z, indicator.RX, 138 - 9.9 * CabAnimValues[kPositionValue],
       0);
  const double voltmeter = GaugeNeedle(10);
  // The charge ammeter's needle rests against its stop at 121 degrees.
  const double chargeAngle = std::min(2.02 * -CabAnimValues[kBatteryCurrent], 121.0);
  // The order must match Chs4tMeterX, since needle k is drawn at column k. The fourth meter has a
  // rest position: 180 - 7.43 x 7.7 is 122.789, so the needle leaves its rest without a jump once
  // the reading passes 7.7.
  const std::array<double, 8> angles = {
      118 - 0.119 * GaugeNeedle(9),
      118 - 0.119 * GaugeNeedle(8),
      117 - 0.237 * GaugeNeedle(7),
      voltmeter > 7.7 ? 180 - 7.43 * voltmeter : 122.789,
      117 - 2.35 * GaugeNeedle(12) / 2,
      chargeAngle,
      121 - 2.41 * CabAnimValues[kBatteryVoltage],
      120 - 2.4 * Shared(ControlVoltmeterValue),
  };
  for (std::size_t k = 0; k < angles.size(); ++k)
    Part(kMeterNeedle, Chs4tMeterX[k], Chs4tMeterY, Chs4tMeterZ, Chs4tMeterTurnX, angles[k], 0);
}

void DrawCabLightAndEpt() {
  const double intensity = Shared(CabLightIntensity);
  // The glow is the cab texture laid over the cab in the light's colour, with alpha 32 at
  // intensity 1. Going through int64 matters in these alpha casts: converting a double that does
  // not fit directly to uint8 is undefined, whereas the integer step wraps.
  Part(kCabGlow, 0, 0, 0, 0, 0, 0, 1,
       static_cast<std::uint8_t>(static_cast<std::int64_t>(std::nearbyint(32 * intensity))), Shared(CabLightColor),
       UnitTexture(kCabTexture));
  // The backlight is drawn only while the cab light stands within 0.1 of x = 0.96. With the light
  // elsewhere it is left out entirely.
  if (std::fabs(Shared(CabLightX) - 0.96) < 0.1)
    Part(kBacklight, 0, 0, 0, 0, 0, 0, 1,
         static_cast<std::uint8_t>(static_cast<std::int64_t>(std::nearbyint(70 * intensity))), kWhite,
         UnitTexture(kBacklightTexture));
  if (SchemeIsSettled()) {
    const bool powered = E(8963).Potential == 1;
    // Drawing has a side effect here: it publishes EptPower for other code to read. The value is
    // refreshed only when this runs with a settled scheme, so skipping the cab drawing would leave
    // the old one standing.
    SetShared(EptPower, static_cast<std::int8_t>(powered ? 1 : 0));
    const std::int8_t command = Shared(EptCommand);
    SmoothToward(CabAnimValues[kEptSupply], powered ? 255.0 : 0.0, FrameScale);
    // Command 1 lights the second lamp and command 2 the third, and both also need supply. When
    // power is lost all three fade out together.
    SmoothToward(CabAnimValues[kEptLap], powered && command == 1 ? 255.0 : 0.0, FrameScale);
    SmoothToward(CabAnimValues[kEptBrake], powered && command == 2 ? 255.0 : 0.0, FrameScale);
  }
  // One index walks slots 6 to 8 and models 21 to 23 together, so both groups must keep the same
  // order: supply, lap, brake.
  for (int k = 0; k < 3; ++k) {
    const auto alpha =
        static_cast<std::uint8_t>(static_cast<std::int64_t>(std::nearbyint(CabAnimValues[kEptSupply + k])));
    Part(kFirstEptLamp + k, 0, 0, 0, 0, 0, 0, 1, alpha);
  }
}

void DrawSignalLamps() {
  const bool settled = SchemeIsSettled();
  // A Flow of 1 aims at 255 and 0 at dark. While the scheme is unsettled each lamp holds its
  // present brightness, but it must still be drawn, or the row would blink at every recalculation.
  for (std::size_t k = 0; k < kSignalLampSlots.size(); ++k) {
    double& value = CabAnimValues[kSignalLampSlots[k]];
    if (settled) SmoothToward(value, 255.0 * E(kSignalLampElements[k]).Flow, FrameScale);
    const auto alpha = static_cast<std::uint8_t>(static_cast<std::int64_t>(std::nearbyint(value)));
    Part(kFirstSignalLamp + static_cast<int>(k), 0, 0, 0, 0, 0, 0, 1, alpha);
  }
}

// The end lamps: bytes 0 .. 3 at the cab-1 end, 4 .. 7 at the cab-2 end, in both cabs.
void DrawEndLamps() {
  // Here z is not a height but the lamp's turn about Z, 0 at one end and 180 at the other. The
  // height is the fixed 1.867 in the draw call.
  struct Lamp {
    float x, y, z;
    TEngineColor colour;
    std::uint8_t alpha;
  };
  static constexpr std::array<Lamp, 8> kLamps = {{
      {-1.215f, 9.23f, 0, 0x3333FF, 254},
      {-1.058f, 9.23f, 0, kWhite, 200},
      {1.058f, 9.23f, 0, kWhite, 200},
      {1.215f, 9.23f, 0, 0x3333FF, 254},
      {1.215f, -9.23f, 180, 0x3333FF, 254},
      {1.058f, -9.23f, 180, kWhite, 200},
      {-1.058f, -9.23f, 180, kWhite, 200},
      {-1.215f, -9.23f, 180, 0x3333FF, 254},
  }};
  Vx.BeginObj3D();
  // An odd ActiveCab turns the whole table half round, so that each lamp byte stays with its own
  // end of the locomotive when the driver changes cabs.
  Vx.RotateZ(static_cast<float>(180 * Shared(ActiveCab)));
  for (std::size_t k = 0; k < kLamps.size(); ++k) {
    // The state table counts from 1 in both indexes: k = 0 reads [1][1], k = 3 reads [1][4] and k
    // = 5 reads [2][2]. Any state other than 1 is dark.
    if (Shared(EndLamps[k < 4 ? 1 : 2][k % 4 + 1]) != 1) continue;
    const Lamp& l = kLamps[k];
    DrawCabModel(UnitModel(kEndLamp), SharedTexture(kLightTexture), 1, l.x, l.y, 1.867, 0, 0, l.z, 1.0, l.alpha,
                 l.colour, true);
  }
  Vx.EndObj3D();
}

void DrawWindows() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(kWhite, 254, 0, 0);
  Vx.SetTexture(static_cast<TTextureHandle>(UnitTexture(kWindowsTexture)));
  if (UnitModel(kWindows) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kWindows)), 0, 1);
  Vx.EndObj3D();
}

// ---- The 2D pages ----

struct PagePoint {
  std::int32_t x, y;
};
// Turns an offset within a page into a screen point. For page 0, a negative page or one past the
// table, the offset comes back unchanged, which places it relative to the screen's corner and
// keeps the lookup within bounds.
PagePoint OnPage(int page, int dx, int dy) {
  if (page <= 0 || static_cast<std::size_t>(page) >= CabPages.size()) return {dx, dy};
  const TCabPage& p = CabPages[static_cast<std::size_t>(page)];
  return {p.OriginX + dx, p.OriginY + dy};
}

void Text(int x, int y, const std::string& text, TEngineColor colour, std::uint8_t alpha, double scale) {
  // The engine's function pointer may be unset, in which case the text is skipped.
  if (Vx.DrawText2D) Vx.DrawText2D(Font2D, x, y, text.c_str(), colour, alpha, scale);
}

TTextureInfo TextureSize(std::uint32_t texture) {
  // Without the engine function the size comes back as zeros.
  return Vx.GetTextureInfo ? Vx.GetTextureInfo(static_cast<TTextureHandle>(texture)) : TTextureInfo{};
}

// The alpha of a lamp by its state: 192 lit, 128 on the return path (a fault), 0 dark.
std::uint8_t LampAlpha(std::int8_t state) {
  // The mask does the work: state 1 gives 192, while state 2 gives 384, which wraps to 128.
  return static_cast<std::uint8_t>((192 * state) & 0xFF);
}

void DeskIndicator() {
  // Shares the smoothed angle of the 3D handle. That angle advances only in DrawSelectors, so this
  // page shows movement only as far as the cab drawing has carried it.
  const PagePoint c = OnPage(Chs4tDeskPage, Chs4tDeskIndicator.X, Chs4tDeskIndicator.Y);
  const int r = Chs4tDeskIndicatorRadius;
  Vx.DrawCircle2D_Fill(c.x, c.y, r, 0xCCCCCC, 255);
  Vx.DrawCircle2D(c.x, c.y, r, kBlack, 255);
  // The 31 degrees fit the handle's angle to the page: the middle position 105 becomes 136. The
  // line runs from one side of the circle through the centre to the other.
  const double a = (CabAnimValues[kSelector1] + 31) * 3.14159265358979323846 / 180.0;
  const int dx = NearestInt(r * std::cos(a)), dy = NearestInt(r * std::sin(a));
  Vx.DrawLine2D(c.x - dx, c.y - dy, c.x + dx, c.y + dy, kBlack, 255, 8.0, 0);
}

void DrumPage() {
  // The drum position is atomic and is read once, so the picture is chosen from a single value.
  Chs4DrawDrumPicture(Chs4tDrumPosition.load(std::memory_order_relaxed), kFirstDrumTexture, Chs4tDrumPicture.X,
                      Chs4tDrumPicture.Y);
  Text(Chs4tControllerText.X, Chs4tControllerText.Y, Chs4tPositionText(Shared(LocoSections[1].ControllerPosition)),
       kBlack, 255, Chs4tControllerTextScale);
  // If the engine gives no mouse position, the crank hints are worked out for point 0, 0.
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  Chs4DrawCrankHints(m.X, m.Y);
}

void PlanPage() {
  // The main switch counts as open when contact 6 is 0. Both the bar's left edge and its width
  // depend on this, so the two choices must use the same flag.
  const bool open = E(6).Contact == 0;
  const PagePoint bar =
      OnPage(Chs4tPlanPage, open ? Chs4tMainSwitchBar.X : Chs4tMainSwitchBarClosedX, Chs4tMainSwitchBar.Y);
  Vx.DrawRectangle2D(bar.x, bar.y, open ? Chs4tMainSwitchBarOpen : Chs4tMainSwitchBarClosed, Chs4tMainSwitchBarHeight,
                     kRed, 255, 1);
  // Draws the running louvres at the texture's own size over the plan, and only for state 1. In
  // any other state the page's own picture shows through.
  if (Chs4tLouvresRunning.load(std::memory_order_relaxed) == 1) {
    const auto texture = static_cast<TTextureHandle>(UnitTexture(kLouvreTexture));
    const TTextureInfo size = TextureSize(texture);
    for (const Chs4tPoint& at : Chs4tLouvres) {
      const PagePoint p = OnPage(Chs4tPlanPage, at.X, at.Y);
      Vx.DrawTexture2D(texture, p.x, p.y, size.Width, size.Height, 0, 255, kWhite, 0, 0, 0);
    }
  }
}

void WallBehindCab2() {
  // Each relay's dot appears only while its contact is closed. The page number 5 must agree with
  // the case in Chs4tDrawOverlay that calls this function.
  if (E(860212).Contact == 1) {
    const PagePoint p = OnPage(5, Chs4tRelayDots[0].X, Chs4tRelayDots[0].Y);
    Vx.DrawCircle2D_Fill(p.x, p.y, Chs4tRelayDotRadius, kRed, 255);
  }
  if (E(861212).Contact == 1) {
    const PagePoint p = OnPage(5, Chs4tRelayDots[1].X, Chs4tRelayDots[1].Y);
    Vx.DrawCircle2D_Fill(p.x, p.y, Chs4tRelayDotRadius, kRed, 255);
  }
  const PagePoint m = OnPage(5, Chs4tEnergyCounter.X, Chs4tEnergyCounter.Y);
  Text(m.x, m.y, Chs4tEnergyMeterText(Shared(LocoSections[1].EnergyMeter)), kWhite, 255, Chs4tEnergyCounterScale);
}

void WallBehindCab1() {
  const std::int8_t supply = E(15020).Potential;
  // The product is 1 when the switch stands at 1 and the supply is live. A 0 on either side drops
  // the dot, which is drawn as an enlarged full stop.
  if (CabControlPosition(1506) * supply == 1) {
    const PagePoint p = OnPage(3, Chs4tSupplyDots[0].X, Chs4tSupplyDots[0].Y);
    Text(p.x, p.y, ".", 0x9999FF, 255, Chs4tSupplyDotScale);
  }
  if (CabControlPosition(1507) * supply == 1) {
    const PagePoint p = OnPage(3, Chs4tSupplyDots[1].X, Chs4tSupplyDots[1].Y);
    Text(p.x, p.y, ".", 0x99FF99, 255, Chs4tSupplyDotScale);
  }
  const PagePoint c = OnPage(3, Chs4tSwitch560Text.X, Chs4tSwitch560Text.Y);
  Text(c.x, c.y, std::to_string(CabControlPosition(560)), kWhite, 255, 1.0);

  struct Box {  // at Chs4tLampBoxes
    std::uint32_t element;
    std::string label;
    double scale;
  };
  // Box k is drawn at Chs4tLampBoxes[k], so the order must match. The array takes its size from
  // that table, and being static it builds the label strings once instead of every frame.
  static const std::array<Box, Chs4tLampBoxes.size()> kBoxes = {{
      {56210, "380", 1.0},
      {56220, ORV_CP1251("ГВ"), 1.0},
      {56230, ORV_CP1251("Ход"), 1.0},
      {56240, ORV_CP1251("Тормоз"), 0.5},
      {56250, ORV_CP1251("Набор"), 0.6},
      {56260, ORV_CP1251("Сброс"), 0.6},
      {56270, ORV_CP1251("Резерв"), 0.5},
  }};
  const auto& kZx = Chs4tLampRowZx;
  const auto& kYx = Chs4tLampRowYx;
  // Composes an element number from the row and the lamp: 563 and 1 give 56310. Lamps from 10 up
  // need one more digit, hence the callers' switch to 5630: 10 then gives 563100, where 563 would
  // give 56400 and leave the row.
  const auto rowElement = [](int first, int n) { return static_cast<std::uint32_t>(first * 10 + n) * 10; };
  // The states are copied out while the scheme is settled and drawn from the copy below, so the
  // lamps hold steady during a recalculation. Index 0 is the boxes, 1 the Z row and 2 the Y row.
  if (SchemeIsSettled()) {
    for (std::size_t k = 0; k < kBoxes.size(); ++k)
      Chs4tPanelLampStates[0][k] = static_cast<std::int8_t>(E(kBoxes[k].element).Flow);
    for (int n = 1; n <= 18; ++n) {
      const std::size_t k = static_cast<std::size_t>(n - 1);
      Chs4tPanelLampStates[1][k] = static_cast<std::int8_t>(E(rowElement(n < 10 ? 563 : 5630, n)).Flow);
      Chs4tPanelLampStates[2][k] = static_cast<std::int8_t>(E(rowElement(n < 10 ? 567 : 5670, n)).Flow);
    }
  }
  for (std::size_t k = 0; k < kBoxes.size(); ++k) {
    const Box& b = kBoxes[k];
    const std::uint8_t alpha = LampAlpha(Chs4tPanelLampStates[0][k]);
    const PagePoint p = OnPage(3, Chs4tLampBoxes[k].X, Chs4tLampBoxes[k].Y);
    // The label uses the same alpha as its box, so an unlit lamp hides its text as well.
    Vx.DrawRectangle2D(p.x, p.y, Chs4tLampBoxWidth, Chs4tLampBoxHeight, 0xAAFFFF, alpha, 1);
    Text(p.x, p.y, b.label, kBlack, alpha, b.scale);
  }
  // The Z row is green and the Y row red. Each has its own column table, because their lamps do
  // not line up.
  for (std::size_t k = 0; k < 18; ++k) {
    const PagePoint z = OnPage(3, kZx[k], Chs4tLampRowZ);
    Vx.DrawRectangle2D(z.x, z.y, Chs4tRowLampWidth, Chs4tRowLampHeight, kGreen, LampAlpha(Chs4tPanelLampStates[1][k]),
                       1);
    const PagePoint y = OnPage(3, kYx[k], Chs4tLampRowY);
    Vx.DrawRectangle2D(y.x, y.y, Chs4tRowLampWidth, Chs4tRowLampHeight, kRed, LampAlpha(Chs4tPanelLampStates[2][k]), 1);
  }
  const PagePoint yc = OnPage(3, Chs4tLampRowYCaption.X, Chs4tLampRowYCaption.Y);
  Text(yc.x, yc.y,
       "Y1      Y2      Y3      Y4      Y5      Y6      Y7      Y8      Y9      10      11      12       13      14   "
       "    15      16       17      18",
       kBlack, 192, 0.61);
  const PagePoint zc = OnPage(3, Chs4tLampRowZCaption.X, Chs4tLampRowZCaption.Y);
  Text(zc.x, zc.y,
       "Z1      Z2      Z3      Z4      Z5      Z6      Z7      Z8      Z9       10      11      12       13      14  "
       "     15      16       17      18",
       kBlack, 192, 0.61);
}

void PlanSpots() {
  const PagePoint spot = OnPage(Chs4tPlanPage, Chs4tUncouplingSpot.X, Chs4tUncouplingSpot.Y);
  DrawClickSpot(static_cast<std::int16_t>(spot.x), static_cast<std::int16_t>(spot.y), 1.0f);
  const PagePoint change = OnPage(Chs4tPlanPage, Chs4tChangeCabButton.X, Chs4tChangeCabButton.Y);
  DrawChangeCabButton(static_cast<std::int16_t>(change.x), static_cast<std::int16_t>(change.y));
}

}  // namespace

// The %.15g format drops trailing zeros, so 5 prints as "5" and 5.5 as "5.5". Fractions a float
// cannot hold exactly show their error: 0.1 would print as 0.100000001490116.
std::string Chs4tPositionText(float position) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(position));
  return text;
}

// Adding 100000 keeps the leading zeros of a five-digit counter behind a fixed 1: a reading of
// 42.4 becomes "100042".
std::string Chs4tEnergyMeterText(float energyMeter) {
  return std::to_string(static_cast<std::int64_t>(std::nearbyint(100000.0 + static_cast<double>(energyMeter))));
}

// The order of the calls is part of the result: place first, then turns about X, Y and Z, then
// scale, so that scaling enlarges the model without moving it. Callers' angles are measured for
// this order, and swapping two turns would misplace each part that uses both.
void Chs4tDrawCabPart(std::uint32_t model, std::uint32_t texture, double x, double y, double z, double rotX,
                      double rotY, double rotZ, double scale, std::int32_t frame, std::int32_t alpha,
                      std::uint32_t colour) {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  Vx.RotateX(static_cast<float>(rotX));
  Vx.RotateY(static_cast<float>(rotY));
  Vx.RotateZ(static_cast<float>(rotZ));
  if (scale != 1.0) Vx.Scale3D(static_cast<float>(scale));
  Vx.SetTexture(static_cast<TTextureHandle>(texture));
  Vx.Color3D(colour, static_cast<std::uint8_t>(alpha & 0xFF), 0, 0);
  // Model 0 draws nothing, but the function still runs on to EndObj3D, because each BeginObj3D
  // needs its match.
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), frame, 1);
  Vx.EndObj3D();
}

// Draws the whole cab inside one object frame, so moving that frame moves everything. The parts
// update their smoothed values as they are drawn, and DeskIndicator later reuses one of them on
// its 2D page. Calling this twice in a frame would therefore run the animations at double speed.
void Chs4tDrawCab() {
  // The limit is reached at a HeadTilt of 1.5 either way, so larger values shift the cab by no
  // more than 0.05.
  const double tilt = std::clamp(HeadTilt / 30.0, -0.05, 0.05);
  Vx.BeginObj3D();
  PlaceCabOnLeadSection();
  Vx.Position3D(0, static_cast<float>(tilt), 0.3f);

  DrawRearMirror(1.51f, 8.57f, 3.3f, 30);
  SetCabSceneLights();
  if (OutsideView()) DrawExterior();
  DrawWiper(true, 0.7f, 9.2f, 3.85f, 1.02f, 0.55f, 21, -9.1f);
  DrawWiper(true, -0.7f, 9.2f, 3.85f, 1.02f, 0.55f, 21, 9.1f);
  DrawShellAndDesk();

  DrawIndependentBrakeValve(254, -1, 1.282f, 8.568f, 3.234f, 0, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.063f, 8.621f, 3.151f, 0, static_cast<float>(BrakeValveHandle));
  DrawEpkValve(CabControlPosition(1505), AirCockOpen(10011), AirCockOpen(9771), 1.33f, 7.794f, 2.739f, -90);
  DrawKonModel(1.33f, 7.794f, 2.739f, -90);
  DrawCocksAndButtons();
  // The supply is stored without smoothing and keeps its last value while the scheme is unsettled.
  // DrawKlubDisplay reads it further down, so this has to come first.
  if (SchemeIsSettled()) CabAnimValues[kKlubSupply] = E(15034).Potential;
  const Chs4CabPlace& klub = Chs4tKlubUnit;
  DrawKlubUnit(static_cast<float>(klub.X), static_cast<float>(klub.Y), static_cast<float>(klub.Z),
               static_cast<float>(klub.RZ));
  DrawCabModel(UnitModel(kAutoDriving), UnitTexture(kAutoDrivingTexture), 1, 0, 0, 0, 0, 0, 0, 1.0, 255, kWhite, false);

  DrawHandles();
  DrawSelectors();
  DrawPacketSwitches();
  DrawPressureNeedles();
  DrawIndicatorAndMeters();
  Chs4tDrawCabPart(UnitModel(kKlubMounting), SharedTexture(kKlubMountingTexture), 0, 0, 0, 0, 0, 0, 1.0, 1, 255,
                   kWhite);

  const Chs4CabPlace& lamps = Chs4tKlubSignalLamps;
  DrawKlubSignalLamps(static_cast<std::int8_t>(Shared(CabSignalLamp)), static_cast<float>(lamps.X),
                      static_cast<float>(lamps.Y), static_cast<float>(lamps.Z), 0, 0);
  // The reverser position is turned into a direction: 0, 1 and 2 become 1, 0 and -1. The place is
  // the same as for DrawKlubUnit, which keeps the display on its housing.
  DrawKlubDisplay(static_cast<std::uint8_t>(CabControlPosition(1505)),
                  static_cast<std::uint8_t>(std::trunc(CabAnimValues[kKlubSupply])),
                  static_cast<std::int8_t>(1 - CabControlPosition(3401)), static_cast<float>(klub.X),
                  static_cast<float>(klub.Y), static_cast<float>(klub.Z), static_cast<float>(klub.RZ),
                  VolumePressure(9091));
  DrawCabLightAndEpt();
  DrawSignalLamps();
  // Alpha testing goes off for the lamps, beam and windows that follow. This function does not
  // turn it on again, so a part that needs the test must be drawn above this line.
  orv::Gl.AlphaTest(false);
  DrawEndLamps();
  DrawHeadlightGlow(UnitModel(kHeadlightBeam));
  DrawWindows();
  Vx.EndObj3D();
}

// Picks the drawing for the open page; pages not listed get nothing. The functions take their
// origins from Chs4tDeskPage, Chs4tPlanPage or a literal number, which must agree with the case
// that calls them.
void Chs4tDrawOverlay() {
  switch (Shared(CurrentPage)) {
    case 18:
      DeskIndicator();
      break;
    case 9:
      DrumPage();
      Chs4DrawThermometer();
      break;
    case 1:
      PlanPage();
      PlanSpots();
      break;
    case 5:
      WallBehindCab2();
      break;
    case 3:
      WallBehindCab1();
      break;
    default:
      break;
  }
}

void Chs4tDrawSchemeOverlay() {
  // Besides picking the sheet, this guards the access to SchemeSheets[1], which needs at least two
  // entries.
  if (SchemeViewerSheet != 1 || SchemeSheets.size() < 2) return;
  const TSchemeSheet& sheet = SchemeSheets[1];
  const double zoom = sheet.Zoom;
  const int width = NearestInt(2 * zoom);
  // Takes points in the sheet's own units and applies its origin and zoom, so the bars stay in
  // place on the diagram as it is panned and zoomed.
  const auto stroke = [&](double u1, double v1, double u2, double v2) {
    Vx.DrawLine2D(NearestInt(sheet.OriginX + u1 * zoom), NearestInt(sheet.OriginY + v1 * zoom),
                  NearestInt(sheet.OriginX + u2 * zoom), NearestInt(sheet.OriginY + v2 * zoom), kBlack, 255, width, 0);
  };
  const auto p = static_cast<std::int16_t>(std::trunc(Shared(LocoSections[1].ControllerPosition)));
  const bool odd = (p & 1) != 0;
  // The two bars climb in turn, 14 units at a time. At position 1 they stand at 423 and 430, at 2
  // at 423 and 416, at 3 at 409 and 416: each step moves just one of them past the other.
  const int vL = (odd ? 430 : 437) - 7 * p, vR = (odd ? 437 : 430) - 7 * p;
  stroke(339, vL, 353, vL);
  stroke(369, vR, 382, vR);

  struct Bar {
    double u, from, to;
  };
  static constexpr std::array<Bar, 4> kBars = {{{376, 548, 536}, {384, 507, 495}, {445, 507, 496}, {452, 548, 536}}};
  // Bars A, B, C, D by drum position 10, 15, .. 45.
  static constexpr std::array<const char*, 8> kPhases = {"AB", "ABC", "BC", "BCD", "CD", "BCD", "BC", "ABC"};
  const std::int32_t drum = Chs4tDrumPosition.load(std::memory_order_relaxed);
  // Between fixed positions no bar is drawn. The test also keeps the index below within the eight
  // phases: 10 gives 0, 25 gives 3 ("BCD") and 45 gives 7.
  if (drum < 10 || drum > 45 || drum % 5 != 0) return;
  for (const char* c = kPhases[static_cast<std::size_t>((drum - 10) / 5)]; *c != 0; ++c) {
    const Bar& b = kBars[static_cast<std::size_t>(*c - 'A')];
    stroke(b.u, b.from, b.u, b.to);
  }
}
