// The ChS4 KVR's cab in 3D (mirror, body and running gear from outside, wipers, shell and desk,
// the recorder or the integrated safety device, brake valves, cocks, packet switches, handles
// with their sun shadows, rotary switches, needles, cab-signal lamps, indicator lamps and
// backlights, end lamps, headlight beams, windows and vigilance lamps) and the live pictures over
// its 2D pages. Window thread, every frame; nothing here allocates.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/chs4kvr/chs4kvr_cab.h"
#include "sim/locos/shared/chs4_family_cab.h"
#include "sim/locos/shared/chs4_family_panels.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Colours carry red in the lowest byte: yellow is 0x00FFFF here, and the end lamps' red in the cab
// table is 0x3333ff.
constexpr TEngineColor kWhite = 0xFFFFFF, kBlack = 0x000000, kYellow = 0x00FFFF;
constexpr int kLightTexture = 51;  // the common "loc_light.tga"
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// CabAnimValues elements of the ChS4 KVR.
constexpr std::size_t kControllerAngle = 1, kEptLamps = 2, kVigilanceAlarm = 19, kVigilanceRepeat = 20,
                      kReverserAngle = 21, kRotary1 = 22, kDeskBacklight = 23, kRotary2 = 24, kControlVoltage = 25,
                      kControlCurrent = 26;

float F(double v) {
  return static_cast<float>(v);
}
// The fixed-rate follow of the position needle and the control-circuit instruments: never a jump.
void Follow(double& value, double target, double k) {
  // Each call covers k / TicksPerSecond of the remaining distance, so the needle slows as it nears
  // the target. A k above TicksPerSecond would overshoot.
  value += (target - value) * k / TicksPerSecond;
}

void Part(int model, int texture, const Chs4CabPlace& at, double rotX, double rotY, double rotZ,
          std::uint8_t alpha = 255, std::int32_t frame = 1) {
  Chs4kvrDrawCabPart(UnitModel(model), UnitTexture(texture), frame, at.X, at.Y, at.Z, rotX, rotY, rotZ, 1.0, alpha,
                     kWhite);
}

// A handle's shadow: black and faint, moved by d along the sun's bearing.
void Shadow(int model, double x, double y, double z, double d, double rotZ) {
  // The factor gives one full turn over 86400 units of SimClock (0.00417 x 86400 is about 360).
  // Adding ViewHeading brings the bearing into the cab's frame.
  const double a = (0.00417 * SimClock + ViewHeading) * kDegToRad;
  // The bearing runs clockwise: at 0 degrees the shadow moves by d towards +x, at 90 degrees
  // towards -y. The -8 is the tilt of the desk's handles, so the shadow lies parallel to them.
  Chs4kvrDrawCabPart(UnitModel(model), 0, 1, x + d * std::cos(a), y - d * std::sin(a), z, -8, 0, rotZ, 1.0, 64, kBlack);
}

void DrawExterior() {
  DrawUnitModel(kKvrBody, kKvrBodyTexture);
  // Wheelsets are numbered from 1 while the table starts at 0, hence k + 1 in the call.
  for (std::size_t k = 0; k < Chs4kvrWheelsetY.size(); ++k)
    DrawWheelset(static_cast<std::int32_t>(k + 1), 0, Chs4kvrWheelsetY[k], 0.625f, 0);
  const TLocoSection& s = LocoSections[1];
  for (int k = 0; k < 2; ++k) {
    const Chs4CabPlace& p = Chs4kvrPantographs[k];
    DrawPantograph(F(p.X), F(p.Y), F(p.Z), 0, F(1.1 * Shared(s.PantographSymbols[static_cast<std::size_t>(k)].Raised)),
                   1.0f);
  }
  // With the contact of element 6 at 0 the knife stands at 0 degrees, at 1 it is turned to -57.
  // DrawOverlay reads the same contact for the main switch's bar, so both pictures agree.
  Part(kKvrRoofKnife, kKvrBodyTexture, Chs4kvrRoofKnife, 0, 0, -57.0 * Shared(E(6).Contact));
}

void DrawSharedDevices() {
  // The same flag chooses the signal lamps in DrawSignalLampsAndDisplay and suppresses
  // DrawVigilanceLamps. The three tests have to stay in step, or the cab would show parts of both
  // outfits.
  if (KlubInstalled == 0) {
    const Chs4CabPlace& r = Chs4kvrSpeedRecorder;
    DrawSpeedRecorder(true, F(r.X), F(r.Y), F(r.Z), F(r.RZ), 0);
  } else {
    const Chs4CabPlace& k = Chs4kvrKlubUnit;
    DrawKlubUnit(F(k.X), F(k.Y), F(k.Z), F(k.RZ));
  }
  const Chs4CabPlace& iv = Chs4kvrIndependentValve;
  DrawIndependentBrakeValve(254, -1, F(iv.X), F(iv.Y), F(iv.Z), F(iv.RZ), static_cast<float>(IndependentValveHandle));
  const Chs4CabPlace& dv = Chs4kvrDriverValve;
  DrawDriverBrakeValve(-1, -1, F(dv.X), F(dv.Y), F(dv.Z), F(dv.RZ), static_cast<float>(BrakeValveHandle));
  const Chs4CabPlace& epk = Chs4kvrEpkValve;
  DrawEpkValve(CabControlPosition(1505), AirCockOpen(10011), AirCockOpen(9771), F(epk.X), F(epk.Y), F(epk.Z),
               F(epk.RZ));
  const Chs4CabPlace& vb = Chs4kvrVigilanceButton;
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), F(vb.X), F(vb.Y), F(vb.Z), 0, 0, 1.0f);
}

void DrawCocks() {
  for (const Chs4kvrCockPlace& c : Chs4kvrCocks) {
    // The turn replaces one angle of the place and leaves the other two. Cock 9811, closed, gets
    // 60 about Y and keeps its -90 about Z; the other two turn about X.
    const double turn = CockIsOpen(c.Cock) ? 0.0 : 60.0;
    Part(kKvrCockHandle, kKvrCabTexture, c.At, c.TurnsAboutY ? c.At.RX : turn, c.TurnsAboutY ? turn : c.At.RY, c.At.RZ);
  }
}

void DrawPacketSwitches() {
  // Offset is the position at which the switch points straight ahead. Control 611 (45 degrees,
  // offset 2) stands at -90 in position 0 and at 0 in position 2.
  for (const Chs4kvrPacketPlace& p : Chs4kvrPacketSwitches)
    Part(kKvrPacketSwitch, kKvrDeskTexture, p.At, p.At.RX, 0,
         static_cast<double>(p.Degrees * (CabControlPosition(p.Control) - p.Offset)));
}

void DrawHandles() {
  const bool shadows = CabShadowsShown();
  // Positions 0, 1 and 2 of control 3401 aim at 30, 0 and -30 degrees. The eased value is kept in
  // CabAnimValues between frames.
  SmoothToward(CabAnimValues[kReverserAngle], (1 - CabControlPosition(3401)) * 30.0, FrameScale);
  const Chs4CabPlace& r = Chs4kvrReverser;
  // The handle is drawn at whole degrees, while its shadow takes the unrounded value.
  Part(kKvrReverser, kKvrDeskTexture, r, r.RX, 0, std::nearbyint(CabAnimValues[kReverserAngle]));
  if (shadows) Shadow(kKvrReverserShadow, r.X, r.Y, r.Z, 0.01, CabAnimValues[kReverserAngle]);

  const int p = CabControlPosition(34021);
  const bool running = p >= 5;
  // The angle scale starts again at position 5: position 4 aims at 60 degrees, position 5 at 10.
  // The handle therefore swings back gradually, while its 2 cm drop to the other place happens at
  // once.
  SmoothToward(CabAnimValues[kControllerAngle], Chs4kvrControllerAngle(p), FrameScale);
  const Chs4CabPlace& c = running ? Chs4kvrControllerHigh : Chs4kvrControllerLow;
  Part(kKvrController, kKvrDeskTexture, c, c.RX, 0, CabAnimValues[kControllerAngle]);
  const Chs4CabPlace& s = Chs4kvrControllerShadow;
  // The lowered handle throws a shorter shadow, 1 cm instead of 2.
  if (shadows) Shadow(kKvrControllerShadow, s.X, s.Y, s.Z, running ? 0.01 : 0.02, CabAnimValues[kControllerAngle]);
}

void DrawRotarySwitches() {
  // Element flows are read only while the circuits are settled. Otherwise both switches are still
  // drawn, at the angle they last reached.
  if (SchemeIsSettled()) {
    // Element 3782 is asked first, so it wins if both carry flow; with neither, the switch goes to
    // -90. DrawOverlay shows this same eased angle on page 25.
    const double target = ElementFlow(3782) == 1 ? -45.0 : ElementFlow(3781) == 1 ? 45.0 : -90.0;
    SmoothToward(CabAnimValues[kRotary1], target, 2.0 * FrameScale);
    SmoothToward(CabAnimValues[kRotary2], 45.0 * ElementFlow(4311), 2.0 * FrameScale);
  }
  const Chs4CabPlace& a = Chs4kvrRotarySwitches[0];
  Part(kKvrRotarySwitch, kKvrDeskTexture, a, a.RX, 0, CabAnimValues[kRotary1]);
  const Chs4CabPlace& b = Chs4kvrRotarySwitches[1];
  Part(kKvrRotarySwitch, kKvrDeskTexture, b, b.RX, 0, std::nearbyint(CabAnimValues[kRotary2]));
}

void DrawNeedles() {
  const TLocoSection& s = LocoSections[1];
  if (SchemeIsSettled()) {
    // The needle follows the controller only while both elements have potential. Without them it
    // drifts more slowly to the value 4, which its scale turns into 138 - 9.8 x 4 = 98.8 degrees.
    if (ElementPotential(205) == 1 && ElementPotential(3550) == 1)
      Follow(Chs4kvrPositionNeedle, Shared(s.ControllerPosition), 15);
    else
      Follow(Chs4kvrPositionNeedle, 4.0, 8);
    Follow(CabAnimValues[kControlCurrent], Shared(s.ChargeRate), 2);
    // The battery voltage is multiplied by the potential of element 8010, so the needle sinks to 0
    // when that potential is gone.
    Follow(CabAnimValues[kControlVoltage], ElementPotential(8010) * Shared(s.BatteryVoltage), 2);
  }
  const double shake = ReservoirNeedleShake(ElementPotential(2430) == 1 || ElementPotential(2480) == 1);
  // The order is shared with Chs4kvrNeedles and Chs4kvrNeedleScales: index k picks the value, the
  // place and the scale. A change to one list alone would put readings on the wrong dials.
  const double values[14] = {
      GaugeNeedle(1),
      GaugeNeedle(2),
      GaugeNeedle(3),
      GaugeNeedle(4),
      Chs4kvrPositionNeedle,
      Shared(EptLineCurrent),
      GaugeNeedle(9),
      GaugeNeedle(8),
      GaugeNeedle(7),
      GaugeNeedle(10),
      Shared(Chs4kvrLoadNeedle),
      CabAnimValues[kControlCurrent],
      CabAnimValues[kControlVoltage],
      Shared(ControlVoltmeterValue),
  };
  for (std::size_t k = 0; k < Chs4kvrNeedles.size(); ++k) {
    const Chs4kvrNeedleScale& scale = Chs4kvrNeedleScales[k];
    // Needle 0 at a value of 5 stands at 136.5 - 17 x 5 = 51.5 degrees. The shake is added in
    // degrees, after scaling, and to this needle alone.
    const double angle = scale.Zero + scale.PerUnit * values[k] + (k == 0 ? shake : 0.0);
    const Chs4kvrNeedlePlace& n = Chs4kvrNeedles[k];
    Part(n.Model, kKvrDeskTexture, n.At, n.At.RX, angle, 0);
  }
}

void DrawSignalLampsAndDisplay() {
  const std::int8_t lamp = static_cast<std::int8_t>(Shared(CabSignalLamp));
  if (KlubInstalled != 0) {
    const Chs4CabPlace& l = Chs4kvrKlubSignalLamps;
    DrawKlubSignalLamps(lamp, F(l.X), F(l.Y), F(l.Z), 0, F(l.RX));
    const Chs4CabPlace& k = Chs4kvrKlubUnit;
    // The display takes the place of the unit drawn by DrawSharedDevices, so its figures stay on
    // the unit when that entry is moved.
    DrawKlubDisplay(static_cast<std::uint8_t>(CabControlPosition(1505)), 1, 1, F(k.X), F(k.Y), F(k.Z), F(k.RZ),
                    VolumePressure(9091));
  } else {
    const Chs4CabPlace& l = Chs4kvrCabSignalLamps;
    DrawCabSignalLamps(lamp, F(l.X), F(l.Y), F(l.Z), 0, F(l.RX));
  }
}

// The indicator lamps after the three of the electro-pneumatic brake: their model, drawn value
// and what lights them.
struct Lamp {
  int Model;
  // Index into CabAnimValues. The table uses 5..18 once each, between the three brake lamps (2..4)
  // and the vigilance lamps (19, 20); two lamps with one index would pull the same brightness both
  // ways.
  std::size_t Value;
  std::uint32_t Element;  // Flow of this element (0: the Buchholz relay's rule; 698: its Potential)
};
constexpr Lamp kLamps[] = {
    {17, 5, 8890},  {18, 6, 8880},  {19, 7, 0},     {20, 10, 4850}, {21, 9, 4870},  {22, 8, 4860},  {23, 12, 4240},
    {24, 13, 8740}, {25, 11, 3490}, {26, 14, 3380}, {27, 15, 3810}, {28, 16, 8040}, {29, 17, 4600}, {30, 18, 698},
};
double LampSource(const Lamp& l) {
  // Lit while element 822 has potential and the relay's contact is at 0; a contact at 1 makes the
  // product 0.
  if (l.Element == 0) return (1 - Shared(E(151612).Contact)) * ElementPotential(822);
  if (l.Element == 698) return ElementPotential(698);
  return ElementFlow(l.Element);
}

// A lamp modelled in place: drawn at the origin, white, its alpha its drawn value limited to
// 0 .. 255 (a lamp whose element carries a load-free current aims at 510).
void InPlace(int model, int texture, double value) {
  Chs4kvrDrawCabPart(UnitModel(model), UnitTexture(texture), 1, 0, 0, 0, 0, 0, 0, 1.0, AlphaOf(value), kWhite);
}

void DrawLamps() {
  const bool settled = SchemeIsSettled();
  if (settled) SmoothToward(CabAnimValues[kDeskBacklight], 72.0 * ElementFlow(6240), FrameScale);
  InPlace(kKvrDeskBacklight, kKvrBacklightTexture, CabAnimValues[kDeskBacklight]);

  if (settled) {
    const bool powered = ElementPotential(8963) == 1;
    // This is simulation state, not drawing: the brake's supply follows element 8963 only as long
    // as this method runs. It stays inside the settled test so that a half-worked circuit cannot
    // switch it.
    SetShared(EptPower, static_cast<std::int8_t>(powered ? 1 : 0));
    const std::int8_t command = Shared(EptCommand);
    // The first lamp shows the supply alone, the next two add command 1 or 2, so at most two of
    // the three are lit together.
    SmoothToward(CabAnimValues[kEptLamps], powered ? 255.0 : 0.0, FrameScale);
    SmoothToward(CabAnimValues[kEptLamps + 1], powered && command == 1 ? 255.0 : 0.0, FrameScale);
    SmoothToward(CabAnimValues[kEptLamps + 2], powered && command == 2 ? 255.0 : 0.0, FrameScale);
  }
  for (int k = 0; k < 3; ++k)
    InPlace(kKvrEptLampS + k, kKvrDeskTexture, CabAnimValues[kEptLamps + static_cast<std::size_t>(k)]);

  for (const Lamp& l : kLamps) {
    // The eased value itself is not limited. A lamp that has reached 510 stays at full brightness
    // after its current stops until the value has fallen below 255.
    if (settled) SmoothToward(CabAnimValues[l.Value], 255.0 * LampSource(l), FrameScale);
    InPlace(l.Model, l.Model == kKvrRadioBacklight ? kKvrBacklightTexture : kKvrDeskTexture, CabAnimValues[l.Value]);
  }
}

void DrawEndLamps() {
  Vx.BeginObj3D();
  // An odd ActiveCab turns the whole set half round: the lamp at (-0.922, 9.53) then appears at
  // (0.922, -9.53). The table can thus stay fixed to the locomotive while the frame belongs to the
  // occupied cab.
  Vx.RotateZ(static_cast<float>(180 * Shared(ActiveCab)));
  for (std::size_t k = 0; k < Chs4kvrEndLamps.size(); ++k) {
    // Cabs and lamps count from 1: k = 5 is cab 2, lamp 2.
    if (Shared(EndLamps[k / 4 + 1][k % 4 + 1]) != 1) continue;
    const Chs4kvrEndLampPlace& l = Chs4kvrEndLamps[k];
    DrawCabModel(UnitModel(kKvrEndLamp), SharedTexture(kLightTexture), 1, l.At.X, l.At.Y, l.At.Z, 0, 0, l.At.RZ, 1.0,
                 l.Alpha, l.Colour, true);
  }
  Vx.EndObj3D();
}

void DrawWindows() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(kWhite, 254, 0, 0);
  Vx.SetTexture(UnitTexture(kKvrGlassTexture));
  // A model handle of 0 is skipped instead of being passed to the engine.
  if (UnitModel(kKvrWindows) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kKvrWindows)), 0, 1);
  Vx.EndObj3D();
}

void DrawVigilanceLamps() {
  if (KlubInstalled != 0) return;
  // The lights are not switched on again here, so this method comes last in the cab. A lit part
  // drawn after it would need SetCabSceneLights first.
  Vx.DeactiveLight(-1);
  SmoothToward(CabAnimValues[kVigilanceAlarm], 255.0 * Shared(VigilanceAlarm), FrameScale);
  SmoothToward(CabAnimValues[kVigilanceRepeat], 255.0 * Shared(VigilanceRepeat), FrameScale);
  for (std::size_t k = 0; k < Chs4kvrVigilanceLamps.size(); ++k) {
    // The first two lamps share the alarm's brightness, the third has the repeat's.
    const double value = CabAnimValues[k < 2 ? kVigilanceAlarm : kVigilanceRepeat];
    // Limited before the cast, because converting a double outside the byte's range is undefined
    // in C++.
    const std::uint8_t alpha = static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
    const Chs4CabPlace& at = Chs4kvrVigilanceLamps[k];
    Chs4kvrDrawCabPart(UnitModel(kKvrVigilanceLamp), UnitTexture(kKvrDeskTexture), 1, at.X, at.Y, at.Z, 0, 0, 0, 1.0,
                       alpha, kWhite);
    DrawLampGlow(kYellow, alpha, F(at.X), F(at.Y), 3.295f, 27, 0, 0.6f);
  }
}

}  // namespace

void Chs4kvrDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                        double rotX, double rotY, double rotZ, double scale, std::uint8_t alpha, std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, rotX, rotY, rotZ, scale, alpha, colour, true);
}

void Chs4kvrDrawCab() {
  // Everything up to the matching EndObj3D inherits the cab's placement, including the nested
  // blocks of the end lamps and windows. A part drawn outside the pair would lose it.
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0.3f);
  const Chs4CabPlace& m = Chs4kvrMirror;
  DrawRearMirror(F(m.X), F(m.Y), F(m.Z), F(m.RZ));
  SetCabSceneLights();
  if (OutsideView()) DrawExterior();
  for (const Chs4CabPlace& w : Chs4kvrWipers) DrawWiper(false, F(w.X), F(w.Y), F(w.Z), 1.15f, 0.7f, F(w.RX), F(w.RZ));
  DrawUnitModel(kKvrShell, kKvrCabTexture);
  DrawUnitModel(kKvrDesk, kKvrDeskTexture);
  DrawSharedDevices();
  Vx.Color3D(kWhite, 254, 0, 0);
  DrawCocks();
  DrawPacketSwitches();
  DrawHandles();
  DrawRotarySwitches();
  DrawNeedles();
  DrawSignalLampsAndDisplay();
  DrawLamps();
  DrawEndLamps();
  DrawHeadlightGlow(UnitModel(kKvrBeams));
  // The glass follows the parts seen through it, as blended surfaces need.
  DrawWindows();
  DrawVigilanceLamps();
  Vx.EndObj3D();
}

void Chs4kvrDrawOverlay() {
  // Read once, so that all the tests below see the same page even if it changes during the frame.
  const std::int32_t page = Shared(CurrentPage);
  const auto origin = [](std::size_t n) {
    // A page missing from the table gets the origin 0, 0 instead of a read past its end.
    return n < CabPages.size() ? std::array<int, 2>{CabPages[n].OriginX, CabPages[n].OriginY}
                               : std::array<int, 2>{0, 0};
  };
  if (page == 25) {
    const auto o = origin(25);
    Chs4DrawDeskDial(o[0] + Chs4DeskDial.X, o[1] + Chs4DeskDial.Y, CabAnimValues[kRotary1]);
  }
  // The pictures start at texture 6 for position 10 and go up by one every 5: position 30 is entry
  // 10.
  if (page == 9) Chs4DrawDrumPage(Chs4kvrDrumPhase.load(std::memory_order_relaxed), Chs4kvrFirstDrumTexture);
  if (page == 1 && Shared(E(6).Contact) == 0)
    Vx.DrawRectangle2D(Chs4MainSwitchBar.X, Chs4MainSwitchBar.Y, Chs4MainSwitchBarWidth, Chs4MainSwitchBarHeight,
                       0x0000aa, 255, 1);
  if (page == 4) {
    if (Shared(E(860212).Contact) == 1)
      Vx.DrawCircle2D_Fill(Chs4RelayDot1.X, Chs4RelayDot1.Y, Chs4RelayDotRadius, 0x0000ff, 255);
    if (Shared(E(861212).Contact) == 1)
      Vx.DrawCircle2D_Fill(Chs4RelayDot2.X, Chs4RelayDot2.Y, Chs4RelayDotRadius, 0x0000ff, 255);
  }
  if (page == 21) {
    char text[32];
    // The added 100000 keeps six digits on the counter: a reading of 0 shows 100000, one of 1234.6
    // shows 101235.
    std::snprintf(text, sizeof text, "%.0f", std::nearbyint(100000.0 + Shared(LocoSections[1].EnergyMeter)));
    const int width = Vx.GetTextWidth(Font2D, text, Chs4EnergyCounterScale);
    // The text's width is subtracted from the end point, so the last digit stays put whatever the
    // digits' widths.
    Vx.DrawText2D(Font2D, Chs4EnergyCounterEnd.X - width, Chs4EnergyCounterEnd.Y, text, kWhite, 255,
                  Chs4EnergyCounterScale);
  }
  if (page == 1) {
    const auto o = origin(1);
    // The spot and the button are placed relative to the page's origin, unlike the main switch's
    // bar above, whose coordinates are used as they stand.
    DrawClickSpot(static_cast<std::int16_t>(o[0] + Chs4UncouplingSpot.X),
                  static_cast<std::int16_t>(o[1] + Chs4UncouplingSpot.Y), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(o[0] + Chs4ChangeCabButton.X),
                        static_cast<std::int16_t>(o[1] + Chs4ChangeCabButton.Y));
  }
}
