// The ChS8's cab in 3D (shell, desk, shared devices, cocks, levers with their shadows, rotary and
// packet switches, needles, the controller-position figures, lamps, the headlight beam and the
// windows), the extras of its 2D pages, and the running gear and second section seen from
// outside. Window thread, every frame.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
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
#include "sim/core/smoke_wiper.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/chs8/chs8_cab.h"
#include "sim/locos/chs8/chs8_panels.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/signal_drawing.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// The unit's models and textures, by their places in the load.
enum Model {
  // The numbers are load places, so an entry keeps its number only while the load order stays the
  // same. Places 25 to 34 have no name here: they are the lamp models that DrawLamps lists by bare
  // number.
  kBody = 1,
  kShell = 3,
  kDesk = 4,
  kBeam = 5,
  kRoof = 6,
  kWindows = 7,
  kLampBlock = 8,
  kVigilanceLamp = 9,
  kController = 10,
  kReverser = 11,
  kEptLampS = 12,
  kRotarySwitch = 13,
  kPacketSwitch = 14,
  kPressureNeedle = 15,
  kEptLampP = 16,
  kEptLampT = 17,
  kInstrumentNeedle = 18,
  kBacklight = 21,
  kRheostatLever = 22,
  kSignLamp = 23,
  kReleaseLamp = 24,
  kCock = 35,
  kWiperCock = 36,
  kKlubMounting = 37,
  kMainSwitchKnife = 38,
  kSecondBody = 39,
  kControllerShadow = 40,
  kReverserShadow = 41,
};
enum Texture { kBodyTexture = 1, kCabTexture = 3, kDeskTexture = 4, kRoofTexture = 6, kWindowTexture = 7 };
// Eight pictures fill places 11 to 18, one for each drum position from 10 to 45.
constexpr int kDrumPictures = 11;         // "p157_10.bmp" .. "p157_45.bmp" follow in steps of 5
// This place belongs to the shared textures and goes through SharedTexture; the same number given
// to UnitTexture would mean something else.
constexpr int kKlubTextureSlot = 26;      // "Data\loc\klub_bil.bmp"
// CabAnimValues is shared out by hand among the drawing functions. Places 1 to 21 belong to the
// rows of the lamp table in DrawLamps, and the constants from here on divide 22 to 37, so a new
// smoothed value needs a place outside these ranges.
constexpr std::size_t kSignalLamps = 22;  // CabAnimValues 22 .. 25
constexpr std::size_t kRotary = 26;       // 26 .. 29
constexpr std::size_t kEptLamps = 30;     // 30 .. 32
constexpr std::size_t kHandleAngle = 33;
constexpr std::size_t kFigures = 34;
constexpr std::size_t kBacklightValue = 35;
constexpr std::size_t kBatteryAmmeter = 36;
constexpr std::size_t kControlVoltmeter = 37;

// Colours are written blue, green, red from the high byte down, so 0x0000FF is pure red.
constexpr TEngineColor kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF, kDarkRed = 0x000088;

// Moves a value that follows a circuit state, only in a settled frame.
void SmoothSettled(std::size_t k, double target, double rate) {
  // In an unsettled frame the stored value stays where it is, so needles and lamps hold their last
  // state instead of following a passing one.
  if (SchemeIsSettled()) SmoothToward(CabAnimValues[k], target, rate);
}

// Takes places in the unit's load and looks the handles up itself. Code that needs no texture,
// such as Shadow, calls Chs8DrawCabPart directly with handle 0.
void Part(int model, int texture, double x, double y, double z, double ax, double ay, double az, double scale = 1.0,
          std::uint8_t alpha = 255, TEngineColor colour = kWhite) {
  Chs8DrawCabPart(UnitModel(model), UnitTexture(texture), 1, x, y, z, ax, ay, az, scale, alpha, colour);
}
// Draws a model without an object block of its own, so it lands where the surrounding block puts
// it. The texture is a ready handle, not a place, because the safety device's mounting takes its
// picture from the shared textures. A model handle of 0 draws nothing, yet the texture is still
// set.
void Whole(int model, std::uint32_t texture, bool smooth) {
  Vx.SetTexture(static_cast<TTextureHandle>(texture));
  if (UnitModel(model) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(model)), 0, smooth ? 1 : 0);
}

void DrawExterior() {
  Whole(kBody, UnitTexture(kBodyTexture), true);
  Whole(kRoof, UnitTexture(kRoofTexture), true);
  // The knife turns with the contact of element 60001: 0 leaves it at 0 degrees, 1 turns it to
  // -57.
  Part(kMainSwitchKnife, kRoofTexture, -0.461, -0.993, 5.24, 0, 0, -57.0 * Shared(E(60001).Contact));
  DrawPantograph(0, 2.4f, 4.7f, 0, static_cast<float>(0.92 * Shared(LocoSections[1].PantographSymbols[0].Raised)),
                 1.0f);
}

void DrawSharedDevices() {
  // The safety device and the speed recorder exclude each other. The same flag also chooses the
  // cab-signal lamps, the vigilance lamps and the padding of the controller figures, so these
  // choices have to agree.
  if (KlubInstalled != 0) {
    Whole(kKlubMounting, SharedTexture(kKlubTextureSlot), false);
    DrawKlubUnit(static_cast<float>(Chs8KlubUnit.X), static_cast<float>(Chs8KlubUnit.Y),
                 static_cast<float>(Chs8KlubUnit.Z), static_cast<float>(Chs8KlubUnit.RZ));
  } else {
    DrawSpeedRecorder(true, 1.157f, 7.069f, 3.535f, 44, -5);
  }
  DrawIndependentBrakeValve(254, -1, 1.282f, 6.814f, 3.305f, -90, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.064f, 6.853f, 3.151f, -98, static_cast<float>(BrakeValveHandle));
  DrawEpkValve(-1, -1, 1, 1.333f, 6.087f, 2.655f, 90);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), 0.058f, 7.055f, 3.042f, 0, 8.5f, 1.0f);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton2)), 1.009f, 7.219f, 4.118f, 180, 150, 1.0f);
}

void DrawCocks() {
  // Each cock's pose is a straight blend between two end poses by this value, 1 for open and 0 for
  // closed.
  const auto open = [](std::uint32_t cock) { return static_cast<double>(AirCockOpen(cock)); };
  // Open gives the angles (0, 0, 60), closed gives (40, 20, 60); the next cock uses the same pair
  // of poses.
  double o = open(9841);
  Part(kCock, kCabTexture, 1.06, 6.795, 2.647, 40 * (1 - o), 20 * (1 - o), 60);
  o = open(9881);
  Part(kCock, kCabTexture, 0.988, 6.867, 2.529, 40 * (1 - o), 20 * (1 - o), 60);
  o = open(9922);
  Part(kCock, kCabTexture, 0.981, 7.186, 2.534, 90, 30 - 80 * (1 - o), 0);
  o = open(9921);
  Part(kCock, kCabTexture, 1.313, 6.76, 2.859, -60 * (1 - o), 25 * (1 - o), -60, 0.65);
  o = open(9891);
  // This cock is written in terms of o rather than 1 - o: closed it stands at (0, -20, 85), open
  // at (90, 5, 60).
  Part(kCock, kCabTexture, 1.268, 6.427, 2.238, 90 * o, 25 * o - 20, 85 - 25 * o);
  // The absolute value makes both wiper cocks turn the same way whatever the sign of the rate; a
  // rate of 2 gives 30 degrees.
  const double wiper = 15.0 * std::fabs(Shared(WiperRate));
  Part(kWiperCock, kCabTexture, 1.295, 7.165, 3.208, 0, 0, wiper);
  Part(kWiperCock, kCabTexture, 1.295, 7.165, 3.116, 0, 0, wiper);
  Part(kWiperCock, kCabTexture, 1.381, 6.358, 2.274, 0, 0, 90 * (1 - std::fabs(open(10091))));
}

// A lever's shadow: its shadow model, black and faint, moved by d along the sun's bearing.
void Shadow(int model, double x, double y, double d, double z, double ax, double az) {
  // 360 / 86400 is about 0.00417, so the bearing makes one full turn in 86400 units of SimClock.
  // Adding the view heading keeps the shadow tied to the world rather than to the locomotive.
  const double a = (0.00417 * SimClock + ViewHeading) * 3.14159265358979323846 / 180.0;
  // Texture 0 and black leave a plain dark shape, and alpha 64 of 255 lets about three quarters of
  // the desk show through.
  Chs8DrawCabPart(UnitModel(model), 0, 1, x + d * std::cos(a), y - d * std::sin(a), z, ax, 0, az, 1.0, 64, kBlack);
}

void DrawLevers() {
  const int reverser = CabControlPosition(34031);
  // Reverser positions 0, 1 and 2 stand at 30, 0 and -30 degrees.
  Part(kReverser, kDeskTexture, 0.274, 7.118, 3.06, -8.2, 0, 30 - 30 * reverser);
  const bool shadows = CabShadowsShown();
  if (shadows) Shadow(kReverserShadow, 0.274, 7.118, 0.01, 3.063, -9, 30 - 30 * reverser);

  // The handle has two ranges. Positions 0 to 4 stand 15 degrees apart, from 0 to 60; from 5 on
  // they start again at 10 degrees and stand 10 apart, so 6 is 20.
  const int handle = CabControlPosition(340211);
  SmoothToward(CabAnimValues[kHandleAngle], handle < 5 ? 15.0 * handle : 10.0 * (handle - 4), FrameScale);
  // Going from 4 to 5 the lever drops 0.03 m at once, while its angle glides back from 60 to 10.
  // The shadow below uses the same smoothed angle, and its offset shrinks from 0.02 to 0.01 as the
  // lever comes nearer the desk.
  Part(kController, kDeskTexture, 0.461, 7.116, handle < 5 ? 3.099 : 3.069, -8.4, 0, CabAnimValues[kHandleAngle]);
  if (shadows)
    Shadow(kControllerShadow, 0.461, 7.116, handle < 5 ? 0.02 : 0.01, 3.099, -8, CabAnimValues[kHandleAngle]);

  // Position 1 is the lever's rest, in line with the desk's slope of -8.5 degrees; position 2
  // tilts it to -23.5 and position 0 to 6.5.
  Part(kRheostatLever, kDeskTexture, 0.692, 7.158, 3.042, -8.5 - 15.0 * (CabControlPosition(3241) - 1), 0, 0);
}

void DrawRotarySwitches() {
  // Turns a pair of circuit elements into a switch angle. The first one wins if both are
  // energised, and with neither the switch stands in the middle.
  const auto threeWay = [](std::uint32_t plus, std::uint32_t minus) {
    return ElementPotential(plus) == 1 ? 45.0 : (ElementPotential(minus) == 1 ? -45.0 : 0.0);
  };
  const double t26 = threeWay(460, 459);
  // This switch returns to the middle at rate 3 but is turned out at rate 2; the others use one
  // rate in both directions.
  SmoothSettled(kRotary, t26, (t26 == 0 ? 3.0 : 2.0) * FrameScale);
  SmoothSettled(kRotary + 1, threeWay(458, 457), 2.0 * FrameScale);
  SmoothSettled(kRotary + 2, 45.0 * ElementPotential(558), FrameScale);
  SmoothSettled(kRotary + 3, 45.0 * ElementPotential(560), FrameScale);
  // Places 26 to 29 are kRotary and the three after it. The order is crossed: the left switch, at
  // x 0.028, shows 27 and the right one shows 26. DrawDeskKnobs keeps the same crossing.
  Part(kRotarySwitch, kDeskTexture, 0.028, 7.198, 3.08, -8.8, 0, CabAnimValues[27]);
  Part(kRotarySwitch, kDeskTexture, 0.089, 7.198, 3.08, -8.8, 0, CabAnimValues[26]);
  const CabPose& r29 = Chs8PanelRotaries[0];
  const CabPose& r28 = Chs8PanelRotaries[1];
  // The two panel switches take the negated value, so a stored 45 is drawn as -45.
  Part(kRotarySwitch, kDeskTexture, r29.X, r29.Y, r29.Z, r29.RX, 0, -CabAnimValues[29]);
  Part(kRotarySwitch, kDeskTexture, r28.X, r28.Y, r28.Z, r28.RX, 0, -CabAnimValues[28]);
}

void DrawPacketSwitches() {
  struct Packet {
    double x, y, z, ax;
    std::uint32_t control;  // 0: a switch that never turns
    double factor, offset;
  };
  static constexpr Packet kPackets[] = {
      {-0.055, 7.256, 3.097, -8.5, 3681, 45, 0},  {-0.138, 7.256, 3.097, -8.5, 3961, 45, 0},
      {-0.22, 7.256, 3.097, -8.5, 4181, 45, 0},   {-0.304, 7.256, 3.097, -8.5, 4141, 45, -1},
      {-0.386, 7.256, 3.097, -8.5, 0, 0, 0},      {-0.471, 7.256, 3.097, -8.5, 0, 0, 0},
      {-0.053, 7.157, 3.081, -8.5, 4561, 45, 0},  {-0.138, 7.157, 3.081, -8.5, 3971, 45, 0},
      {-0.22, 7.157, 3.081, -8.5, 4191, 45, 0},   {-0.304, 7.157, 3.081, -8.5, 4151, 45, -1},
      {-0.386, 7.157, 3.081, -8.5, 0, 0, 0},      {-0.471, 7.157, 3.081, -8.5, 0, 0, 0},
      {-0.056, 7.052, 3.064, -8.5, 6151, 45, -2}, {-0.138, 7.052, 3.064, -8.5, 6081, 45, 0},
      {-0.221, 7.052, 3.064, -8.5, 0, 0, 0},      {-0.304, 7.052, 3.064, -8.5, 0, 0, 0},
      {-0.557, 7.052, 3.064, -8.5, 3311, 90, 0},  {0.691, 7.253, 3.097, -8.5, 8192, 45, 0},
      {0.025, 7.1, 2.428, -97, 3471, 45, -1},
  };
  for (const Packet& p : kPackets) {
    // The offset is counted in positions, not degrees. Control 6151 with offset -2 stands at 0 in
    // position 2 and at 45 in position 3; an offset of -1 puts position 0 at -45. Rows with
    // control 0 skip the lookup, since 0 is only a marker.
    const double angle = p.control == 0 ? 0.0 : p.factor * (CabControlPosition(p.control) + p.offset);
    Part(kPacketSwitch, kDeskTexture, p.x, p.y, p.z, p.ax, 0, angle);
  }
}

void DrawNeedles() {
  // The shake is added to the first dial's needle alone.
  const double shake = ReservoirNeedleShake(ElementPotential(22501) == 1);
  // The needle is tilted inside a block that already carries the dial's RZ. Putting RZ into the
  // needle's own angles would mix it with the tilt and the reading.
  const auto manometer = [](int k, double angle, TEngineColor colour) {
    const CabPose& at = Chs8Manometers[k];
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(at.X), static_cast<float>(at.Y), static_cast<float>(at.Z));
    Vx.RotateZ(static_cast<float>(at.RZ));
    Chs8DrawCabPart(UnitModel(kPressureNeedle), UnitTexture(kDeskTexture), 1, 0, 0, 0, Chs8ManometerTilt, angle, 0, 1.0,
                    255, colour);
    // Closes the dial's block; left open, the next dial would be placed relative to this one.
    Vx.EndObj3D();
  };
  // Needles start near 134 degrees and the angle falls as the pressure rises. The first dial's
  // 16.5 per unit covers in 8 units the 132 degrees that 26.4 covers in 5. Dial and gauge numbers
  // differ: the second dial reads gauge 3 and the third reads gauge 2.
  manometer(0, 134 - 16.5 * GaugeNeedle(1) + shake, kDarkRed);
  manometer(1, 134 - 26.4 * GaugeNeedle(3), kBlack);
  manometer(2, 134 - 26.5 * GaugeNeedle(2), kBlack);
  manometer(3, 133 - 26.4 * GaugeNeedle(4), kDarkRed);
  manometer(4, 133 - 26.4 * GaugeNeedle(5), kDarkRed);

  const TLocoSection& s = LocoSections[1];
  SmoothSettled(kBatteryAmmeter, Shared(s.ChargeRate), 2);
  // The product drops the needle to its zero when element 87101 is dead, whatever the battery
  // voltage.
  SmoothSettled(kControlVoltmeter, ElementPotential(87101) * Shared(s.BatteryVoltage), 2);
  // Entries follow the order of Chs8InstrumentX, so moving one moves its needle to another dial.
  // Most are a rest angle less slope times reading: 3 on gauge 17 gives 117 - 17.7 = 99.3. The
  // battery ammeter has no rest angle, so zero current stands at 0 and either sign swings it from
  // there. The last two needles are fixed at 115.
  const double angles[Chs8InstrumentCount] = {
      // The EPT line's voltmeter reads the value the process tick smooths; no step writes a
      // separate EPT line voltage, so the needle would rest at 0.
      115 - 2.34 * Shared(ControlVoltmeterValue),
      122 - 15.9 * Shared(EptLineCurrent),
      120 - 0.098 * GaugeNeedle(9),
      120 - 0.098 * GaugeNeedle(10),
      120 - 0.098 * GaugeNeedle(11),
      120 - 0.098 * GaugeNeedle(12),
      120 - 0.24 * GaugeNeedle(8),
      117 - 5.9 * GaugeNeedle(17),
      -1.9 * CabAnimValues[kBatteryAmmeter],
      118 - 2.35 * Chs8LoadNeedle,
      118 - 2.35 * CabAnimValues[kControlVoltmeter],
      115,
      115,
  };
  for (int k = 0; k < Chs8InstrumentCount; ++k)
    Part(kInstrumentNeedle, kDeskTexture, Chs8InstrumentX[k], Chs8InstrumentY, Chs8InstrumentZ, Chs8InstrumentTilt,
         angles[k], 0, k >= Chs8LargeInstrumentsFrom ? Chs8LargeInstrumentScale : 1.0);
}

void DrawFigures() {
  // The figures fade in to alpha 200 while element 11201 is energised and fade out after it drops.
  SmoothSettled(kFigures, 200.0 * ElementPotential(11201), FrameScale);
  const std::uint8_t alpha = AlphaOf(CabAnimValues[kFigures]);
  // Sections count from 1, their places in Chs8Figures from 0. The scale comes after the move, so
  // it shrinks the text but not its distance from the cab's origin.
  const auto figure = [alpha](int section) {
    const CabPose& at = Chs8Figures[section - 1];
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(at.X), static_cast<float>(at.Y), static_cast<float>(at.Z));
    Vx.RotateX(static_cast<float>(at.RX));
    Vx.Scale3D(static_cast<float>(Chs8FigureScale));
    Vx.Color3D(kRed, alpha, 0, 0);
    // Without a texture the letters take the plain red just set.
    Vx.SetTexture(0);
    const std::string text = Chs8ControllerFigure(
        Shared(LocoSections[static_cast<std::size_t>(section)].ControllerPosition), KlubInstalled != 0);
    if (Vx.Write3D) Vx.Write3D(Font3D, text.c_str());
    Vx.EndObj3D();
  };
  figure(1);
  figure(2);
}

void DrawLamps() {
  // A flow of 1 gives alpha 56, so the backlight is a faint layer over the desk.
  SmoothSettled(kBacklightValue, 56.0 * ElementFlow(63601), FrameScale);
  Part(kBacklight, kDeskTexture, 0, 0, 0, 0, 0, 0, 1.0, AlphaOf(CabAnimValues[kBacklightValue]));
  struct Lamp {
    int model, texture;
    double x, y;
    std::uint32_t element;
  };
  // The row order fixes each lamp's place in CabAnimValues. These 21 rows use up places 1 to 21;
  // one more would share place 22 with the first signal lamp. Models 25 to 34 each appear twice,
  // the second time moved by -0.601 along x with an element of its own.
  static constexpr Lamp kLamps[] = {
      {kSignLamp, kDeskTexture, 0, 0, 88301},   {25, kCabTexture, 0, -0.005, 833},
      {25, kCabTexture, -0.601, -0.005, 832},   {26, kCabTexture, 0, -0.005, 894},
      {26, kCabTexture, -0.601, -0.005, 895},   {27, kCabTexture, 0, -0.005, 285},
      {27, kCabTexture, -0.601, -0.005, 284},   {28, kCabTexture, 0, -0.005, 567},
      {28, kCabTexture, -0.601, -0.005, 568},   {29, kCabTexture, 0, -0.005, 547},
      {29, kCabTexture, -0.601, -0.005, 546},   {30, kCabTexture, 0, -0.005, 596},
      {30, kCabTexture, -0.601, -0.005, 595},   {31, kCabTexture, 0, -0.005, 597},
      {31, kCabTexture, -0.601, -0.005, 594},   {32, kCabTexture, 0, -0.005, 86201},
      {32, kCabTexture, -0.601, -0.005, 86301}, {33, kCabTexture, 0, -0.005, 845},
      {33, kCabTexture, -0.601, -0.005, 846},   {34, kCabTexture, 0, -0.005, 750},
      {34, kCabTexture, -0.601, -0.005, 751},
  };
  // Counting starts at 1, which keeps the last row below kSignalLamps.
  std::size_t k = 1;
  for (const Lamp& l : kLamps) {
    SmoothSettled(k, 255.0 * ElementFlow(l.element), FrameScale);
    // A lamp whose element carries a load-free current (Flow 2) aims at 510: its alpha stays at 255.
    Part(l.model, l.texture, l.x, l.y, 0, 0, 0, 0, 1.0, AlphaOf(CabAnimValues[k]));
    ++k;
  }

  // This block also changes shared state: EptPower is set here from element 8963, so dropping the
  // drawing would stop that update too. The first lamp shows power alone; the other two also need
  // command 1 or 2, so at most one of them is heading for full brightness.
  if (SchemeIsSettled()) {
    const bool powered = ElementPotential(8963) == 1;
    SetShared(EptPower, static_cast<std::int8_t>(powered ? 1 : 0));
    const std::int8_t command = Shared(EptCommand);
    SmoothToward(CabAnimValues[kEptLamps], powered ? 255.0 : 0.0, FrameScale);
    SmoothToward(CabAnimValues[kEptLamps + 1], powered && command == 1 ? 255.0 : 0.0, FrameScale);
    SmoothToward(CabAnimValues[kEptLamps + 2], powered && command == 2 ? 255.0 : 0.0, FrameScale);
  }
  Part(kEptLampS, kDeskTexture, 0, 0, 0, 0, 0, 0, 1.0, AlphaOf(CabAnimValues[kEptLamps]));
  Part(kEptLampP, kDeskTexture, 0, 0, 0, 0, 0, 0, 1.0, AlphaOf(CabAnimValues[kEptLamps + 1]));
  Part(kEptLampT, kDeskTexture, 0, 0, 0, 0, 0, 0, 1.0, AlphaOf(CabAnimValues[kEptLamps + 2]));

  bool braked = false;
  // One of the four volumes above 0.5 is enough. The lamp below also needs element 823 energised
  // and switches at once, without fading.
  for (std::int32_t volume : {91212, 91234, 91256, 91278}) braked = braked || VolumePressure(volume) > 0.5f;
  if (ElementPotential(823) == 1 && braked) Part(kReleaseLamp, kDeskTexture, 0, 0, 0, 0, 0, 0);
}

void DrawSignalLamps() {
  struct SignalLamp {
    double x;
    std::int32_t colour;
    std::uint32_t element;
  };
  // The row order gives places 22 to 25. These lamps follow the potential of their element,
  // whereas those in DrawLamps follow its flow.
  static constexpr SignalLamp kLamps[] = {{0.34, 3, 308}, {0.399, 3, 307}, {0.369, 1, 306}, {0.429, 1, 309}};
  std::size_t k = kSignalLamps;
  for (const SignalLamp& l : kLamps) {
    SmoothSettled(k, 255.0 * ElementPotential(l.element), FrameScale);
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(l.x), 7.359f, 3.151f);
    Vx.RotateX(32);
    DrawSignalLamp(l.colour, AlphaOf(CabAnimValues[k]), 0, 0, 1.0f, 0.017);
    Vx.EndObj3D();
    ++k;
  }
}

void DrawVigilanceLamps() {
  // These lamps belong to the separate lamp block, which Chs8DrawCab draws under the same
  // condition.
  if (KlubInstalled != 0) return;
  if (Shared(VigilanceAlarm) == 1) {
    // One alarm state lights two copies of the same model, moved along x; the repeat lamp uses the
    // model at its own place.
    Part(kVigilanceLamp, kDeskTexture, -0.246, 0, 0, 0, 0, 0, 1.0, 196);
    Part(kVigilanceLamp, kDeskTexture, -0.877, 0, 0, 0, 0, 0, 1.0, 196);
  }
  if (Shared(VigilanceRepeat) == 1) Part(kVigilanceLamp, kDeskTexture, 0, 0, 0, 0, 0, 0, 1.0, 196);
}

// ---- The 2D pages ----

void DrawDeskKnobs() {
  // Index 27 needs at least 28 pages, so the knobs are skipped while the list is shorter.
  if (CabPages.size() <= 27) return;
  const TCabPage& page = CabPages[27];
  // Both knobs take their height from the first one; a different Y in the second entry would have
  // no effect.
  const int cy = page.OriginY + Chs8DeskKnobs[0].Y;
  const int c1 = page.OriginX + Chs8DeskKnobs[0].X, c2 = page.OriginX + Chs8DeskKnobs[1].X;
  Vx.DrawCircle2D_Fill(c1, cy, Chs8DeskKnobRadius, 0xCCCCCC, 255);
  Vx.DrawCircle2D_Fill(c2, cy, Chs8DeskKnobRadius, 0xCCCCCC, 255);
  const auto bar = [cy](int cx, double angle) {
    const Chs8KnobBar b = Chs8DeskKnobBar(cx, cy, angle);
    Vx.DrawLine2D(b.X1, b.Y1, b.X2, b.Y2, kBlack, 255, 8.0, 0);
  };
  // The same smoothed values turn the 3D switches, so the page and the cab show the same angle.
  bar(c1, CabAnimValues[27]);
  bar(c2, CabAnimValues[26]);
}

void DrawCounter(std::int32_t x, std::int32_t y, double reading, TEngineColor colour) {
  // Adding 100000 pads the reading with zeros behind a leading 1: 123.4 is shown as 100123 and 0
  // as 100000.
  const std::string text = std::to_string(static_cast<long long>(std::nearbyint(100000.0 + reading)));
  Vx.DrawText2D(Font2D, x, y, text.c_str(), colour, 255, Chs8EnergyCounterScale);
}

void DrawRedDot(std::uint32_t element, std::int32_t x, std::int32_t y) {
  if (Shared(E(element).Contact) == 1) Vx.DrawCircle2D_Fill(x, y, Chs8RelayDotRadius, kRed, 255);
}

void DrawChamber(int section) {
  const std::int32_t phase = Shared(section == 1 ? Chs8DrumPhase1 : Chs8DrumPhase2);
  // Only a position with a picture of its own is drawn; another value would index a texture
  // outside the drum's eight.
  if (phase >= 10 && phase <= 45 && phase % 5 == 0) {
    // The size of the first picture is used for whichever one is drawn, so the eight need equal
    // dimensions.
    const TTextureInfo info = Vx.GetTextureInfo ? Vx.GetTextureInfo(UnitTexture(kDrumPictures)) : TTextureInfo{};
    // Position 20 gives (20 - 10) / 5 = 2, hence texture place 13.
    Vx.DrawTexture2D(UnitTexture(kDrumPictures + (phase - 10) / 5), Chs8DrumPicture.X, Chs8DrumPicture.Y, info.Width,
                     info.Height, 0, 255, kWhite, 0, 0, 0);
  }
  const std::string figure =
      Chs8SetpointText(Shared(LocoSections[static_cast<std::size_t>(section)].ControllerPosition));
  Vx.DrawText2D(Font2D, Chs8SetpointPlace.X, Chs8SetpointPlace.Y, figure.c_str(), kBlack, 255, Chs8SetpointTextScale);
  const TScreenPoint m = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{};
  // Leaves the function when the pointer is outside the cranks' height, so anything added below
  // would show only while it is inside.
  if (!(m.Y > 544 && m.Y < 624)) return;
  const auto hint = [&m](int x, const std::string& text) {
    Vx.DrawRectangle2D(x, 544, 43, 80, 0x00FFFF, 75, 1);
    DrawTextBox(text, static_cast<std::int16_t>(m.X + 10), static_cast<std::int16_t>(m.Y + 10), kBlack, kWhite, 255,
                200, 0.5);
  };
  // The comparisons are strict, so x = 144, the border between the two areas, gives no hint. Each
  // area is 43 wide, as the highlight is: 101 + 43 = 144.
  if (m.X > 101 && m.X < 144) hint(101, ORV_CP1251("вращать против часовой"));
  if (m.X > 144 && m.X < 187) hint(144, ORV_CP1251("вращать по часовой"));
}

void DrawSwitchPosition(std::uint32_t control) {
  const std::string text = std::to_string(CabControlPosition(control));
  Vx.DrawText2D(Font2D, Chs8SwitchPositionText.X, Chs8SwitchPositionText.Y, text.c_str(), kWhite, 255, 1.0);
}

}  // namespace

std::string Chs8ControllerFigure(double setpoint, bool klub) {
  // In the default rounding mode a half goes to the even neighbour: 8.5 becomes 8 and 9.5 becomes
  // 10. The test for two digits uses the rounded number, so 9.5 gets no padding, while 9.25
  // becomes "09" with the safety device.
  const long long n = static_cast<long long>(std::nearbyint(setpoint));
  if (n >= 10) return std::to_string(n);
  return (klub ? "0" : "  ") + std::to_string(n);
}

std::string Chs8SetpointText(double setpoint) {
  char text[32];
  // Quarter steps are exact in binary, so 12.25 prints as "12.25" and 12.0 as "12".
  std::snprintf(text, sizeof text, "%.15g", setpoint);
  return text;
}

Chs8KnobBar Chs8DeskKnobBar(int cx, int cy, double angle) {
  // The added 45 degrees is the bar's slant at rest. With y growing downward, angle 0 gives
  // offsets of 12 and 12, falling to the right; 45 gives 0 and 17, upright; -45 gives 17 and 0,
  // level.
  const double a = 3.14159265358979323846 * angle / 180.0 + 3.14159265358979323846 / 4.0;
  const int dx = static_cast<int>(std::nearbyint(17.0 * std::cos(a)));
  const int dy = static_cast<int>(std::nearbyint(17.0 * std::sin(a)));
  // Both ends use the same rounded offsets with opposite signs, so the bar stays centred on the
  // knob.
  return {cx - dx, cy - dy, cx + dx, cy + dy};
}

void Chs8DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, true);
}

// One outer block carries the whole cab, so the helpers' coordinates hold only between its begin
// and end. The windows come last so that what lies behind the glass is already drawn when it is
// blended over.
void Chs8DrawCab() {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0.3f);

  DrawRearMirror(1.53f, 7.074f, 3.25f, 30);
  SetCabSceneLights();
  DrawWiper(false, 0.569f, 7.892f, 3.172f, 1.2f, 0.8f, -30, 5);
  DrawWiper(false, -0.569f, 7.892f, 3.172f, 1.2f, 0.8f, -30, -5);
  if (OutsideView()) DrawExterior();

  Whole(kShell, UnitTexture(kCabTexture), true);
  Whole(kDesk, UnitTexture(kDeskTexture), false);
  if (KlubInstalled == 0) Whole(kLampBlock, UnitTexture(kDeskTexture), true);

  DrawSharedDevices();
  DrawCocks();
  DrawLevers();
  DrawRotarySwitches();
  DrawPacketSwitches();
  DrawNeedles();

  const std::int8_t cabSignal = static_cast<std::int8_t>(Shared(CabSignalLamp));
  if (KlubInstalled != 0) {
    const CabPose& l = Chs8KlubSignalLamps;
    DrawKlubSignalLamps(cabSignal, static_cast<float>(l.X), static_cast<float>(l.Y), static_cast<float>(l.Z), 0,
                        static_cast<float>(l.RX));
    // The third argument turns reverser positions 0, 1 and 2 into 1, 0 and -1. The display gets
    // the same pose as the housing in DrawSharedDevices, so both move together when Chs8KlubUnit
    // changes.
    DrawKlubDisplay(static_cast<std::uint8_t>(CabControlPosition(1505)),
                    static_cast<std::uint8_t>(ElementPotential(150156)),
                    static_cast<std::int8_t>(1 - CabControlPosition(34031)), static_cast<float>(Chs8KlubUnit.X),
                    static_cast<float>(Chs8KlubUnit.Y), static_cast<float>(Chs8KlubUnit.Z),
                    static_cast<float>(Chs8KlubUnit.RZ), VolumePressure(9091));
  } else {
    const CabPose& c = Chs8CabSignalLamps;
    DrawCabSignalLamps(cabSignal, static_cast<float>(c.X), static_cast<float>(c.Y), static_cast<float>(c.Z), 0,
                       static_cast<float>(c.RX));
  }

  DrawFigures();
  DrawLamps();
  DrawSignalLamps();
  DrawVigilanceLamps();
  DrawHeadlightGlow(UnitModel(kBeam));

  // The windows get their own block with lights and colour set afresh, because the figures and
  // lamps before them set colours of their own.
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  Whole(kWindows, UnitTexture(kWindowTexture), true);
  Vx.EndObj3D();
  Vx.EndObj3D();
}

void Chs8DrawOverlay() {
  // Pages 1 and 27 add the page's origin to their positions; the other cases pass the table's
  // coordinates unchanged.
  switch (Shared(CurrentPage)) {
    case 27:
      DrawDeskKnobs();
      break;
    case 7:
      DrawCounter(Chs8EnergyCounter1.X, Chs8EnergyCounter1.Y, Shared(LocoSections[1].EnergyMeter), kWhite);
      DrawRedDot(8602112, Chs8RelayDots[0].X, Chs8RelayDots[0].Y);
      DrawRedDot(8612112, Chs8RelayDots[1].X, Chs8RelayDots[1].Y);
      break;
    case 8:
      // This counter shows tenths as its last digit: a reading of 12.34 becomes 123.4 and is drawn
      // as 100123.
      DrawCounter(Chs8EnergyCounter2.X, Chs8EnergyCounter2.Y, 10.0 * Shared(LocoSections[2].EnergyMeter), kBlack);
      DrawRedDot(8602212, Chs8RelayDots[0].X, Chs8RelayDots[0].Y);
      DrawRedDot(8612212, Chs8RelayDots[1].X, Chs8RelayDots[1].Y);
      break;
    case 15:
      DrawChamber(1);
      break;
    case 16:
      DrawChamber(2);
      break;
    case 17:
      DrawSwitchPosition(5601);
      break;
    case 18:
      DrawSwitchPosition(5602);
      break;
    case 1:
      if (CabPages.size() > 1) {
        const TCabPage& plan = CabPages[1];
        DrawClickSpot(static_cast<std::int16_t>(plan.OriginX + Chs8UncouplingSpot.X),
                      static_cast<std::int16_t>(plan.OriginY + Chs8UncouplingSpot.Y), 1.0f);
        DrawChangeCabButton(static_cast<std::int16_t>(plan.OriginX + Chs8ChangeCabButton.X),
                            static_cast<std::int16_t>(plan.OriginY + Chs8ChangeCabButton.Y));
      }
      break;
    default:
      break;
  }
}

void Chs8DrawSection(std::int32_t section) {
  // The driven section gets only its wheelsets, 1 to 4, because DrawExterior draws its body, roof
  // and pantograph with the cab.
  if (section == 1) {
    static constexpr float kY[4] = {5.421f, 2.441f, -2.549f, -5.529f};
    for (int k = 1; k <= 4; ++k) DrawWheelset(k, 0, kY[k - 1], 0.925f, 0);
    return;
  }
  // The second section's body model takes the roof texture, not the body one.
  Vx.SetTexture(static_cast<TTextureHandle>(UnitTexture(kRoofTexture)));
  if (UnitModel(kSecondBody) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kSecondBody)), 0, 1);
  DrawPantograph(0, -2.4f, 5.0f, 0, static_cast<float>(0.92 * Shared(LocoSections[2].PantographSymbols[0].Raised)),
                 1.0f);
  static constexpr float kY[4] = {5.423f, 2.443f, -2.547f, -5.527f};
  // Wheelsets are numbered through both sections, so 5 to 8 map to kY[0] to kY[3].
  for (int k = 5; k <= 8; ++k) DrawWheelset(k, 0, kY[k - 5], 0.925f, 0);
}
