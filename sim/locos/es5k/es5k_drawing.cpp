// The 2ES5K's cab in 3D (mirrors, wipers, shell, brake valves, handles, switches, needles, the
// safety device of the fitted variant, the MSUD screen, the indicator lamps, the headlight beam;
// section 1's body and running gear in the outside views), section 2's pantograph and running
// gear, and the 2D extras over the pages (the magnified display, the status line, the receiver
// texts, the plan's controls and the vestibule dials). Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_cab.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/main/hud_format.h"
#include "sim/main/input.h"
#include "sim/main/receiver_link.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::Shared;

namespace {

// The values are the model numbers handed to UnitModel, so they have to follow the order of the
// unit's models. Counting from 1 puts kLampGlass at 16; 17 is left out, hence the explicit 18 that
// moves the three lamp models on to 18, 19 and 20.
enum Model {
  kDesk = 1,
  kBody,
  kCabInterior,
  kController,
  kReverser,
  kMeterNeedle,
  kBlackNeedle,
  kRedNeedle,
  kSafetyBox,
  kDisplay,
  kToggle1,
  kNightLighting,
  kToggle2,
  kSpeedKnob,
  kHeadlightBeam,
  kLampGlass,
  kSectionLamps = 18,
  kRedLamp,
  kGreenLamp,
};
// Numbers for UnitTexture, in the same list as the display pictures, which take 5 to 10.
constexpr int kDeskTexture = 1, kBodyTexture = 2, kCabTexture = 3, kSafetyTexture = 4;
// The display pictures by page, for a weak computer: pages 1, 3, 4, 5, 6, 7.
constexpr int kPagePictures[8] = {0, 5, 0, 6, 7, 8, 9, 10};

constexpr TEngineColor kWhite = 0xFFFFFF;

// One cab part with the desk texture, frame 1.
void Part(int model, double x, double y, double z, double ax, double ay, double az, double scale = 1.0,
          std::uint8_t alpha = 255, TEngineColor colour = kWhite) {
  Es5kDrawCabPart(UnitModel(model), UnitTexture(kDeskTexture), 1, x, y, z, ax, ay, az, scale, alpha, colour);
}

void DrawOwnExterior() {
  DrawPantographSingleArm(0, 4.485f, 4.585f, 0, static_cast<float>(1.33 * Shared(Es5kPantographHeight1)), 1.0f);
  // The y of axles 1 to 4. Es5kDrawSection holds the same four distances with reversed signs and
  // order for axles 5 to 8, because section 2 faces the other way; a change to one table needs the
  // mirrored change in the other.
  static constexpr float kY[4] = {5.671f, 2.821f, -2.773f, -5.623f};
  for (int k = 1; k <= 4; ++k) DrawWheelset(k, 0, kY[k - 1], 0.925f, 0);
  // The colour stays set between draws, so it goes back to white here to keep the body's texture
  // from taking the tint of the part drawn before.
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  DrawUnitModel(kBody, kBodyTexture);
}

// The smoothed handle of a slot: straight to the target at low frame rates.
double Smoothed(std::size_t slot, double target) {
  // The slot keeps the handle's angle from frame to frame, so no two moving parts may share one: 1
  // and 2 are the handles here, 3 to 24 the lamps of DrawIndicatorLamps. The angle returned is
  // rounded, so a handle moves in whole degrees while the slot keeps the fraction.
  SmoothToward(CabAnimValues[slot], target, FrameScale);
  return static_cast<double>(NearestInt(CabAnimValues[slot]));
}

void DrawHandlesAndSwitches() {
  const auto position = [](std::uint32_t id) { return static_cast<double>(CabControlPosition(id)); };
  const auto contact = [](std::uint32_t id) { return static_cast<double>(ElementById(id).Contact); };
  const CabPose& c = Es5kController;
  const CabPose& r = Es5kReverserHandle;
  Part(kController, c.X, c.Y, c.Z, Smoothed(1, 2.0 * Shared(Es5kControllerPosition)), 0, 0);
  Part(kReverser, r.X, r.Y, r.Z, Smoothed(2, 15.0 * Shared(Es5kReverser)), 0, 0);
  // Listed in the order of Es5kToggleRow1X, so the first entry is the toggle with the smallest x.
  // A control at 1 tips its toggle by 30 degrees, and one at 0 leaves it at 0.
  const double row1[5] = {position(Es5kSwitchJ), position(Es5kSwitchO), position(Es5kSwitchI), position(Es5kButtonK),
                          position(Es5kSwitchP)};
  for (int i = 0; i < 5; ++i) Part(kToggle1, Es5kToggleRow1X[i], Es5kToggleRow1Y, Es5kToggleRow1Z, 30 * row1[i], 0, 0);
  // The first two toggles follow the contact of a circuit element instead of a cab control's
  // position, so they show what the circuit holds. The eighth has a constant 0 and does not turn.
  const double row2[8] = {contact(192023),       contact(192021),       position(Es5kButtonU), position(Es5kSwitchY),
                          position(Es5kSwitchC), position(Es5kSwitchF), position(Es5kSwitchR), 0};
  for (int i = 0; i < 8; ++i) Part(kToggle1, Es5kToggleRow2X[i], Es5kToggleRow2Y, Es5kToggleRow2Z, 30 * row2[i], 0, 0);
  // These toggles rest on either side of upright: positions 0 and 1 give -30 and +30 degrees. The
  // third runs the other way, from +30 to -30.
  const double large[3] = {60 * position(Es5kFansSwitch) - 30, 60 * position(Es5kSwitch8) - 30,
                           30 - 60 * position(Es5kSwitchG)};
  for (int i = 0; i < 3; ++i) {
    const CabPose& t = Es5kLargeToggles[i];
    Part(kToggle2, t.X, t.Y, t.Z, large[i], 0, 0);
  }
  // The block carries the place and the turn about Z, so the part itself is drawn at the origin
  // and its tilt ax is about the turned X axis. With the formula used below, position 0 gives -90
  // degrees and position 1 gives -30.
  const auto turned = [](const CabPose& at, double ax) {
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(at.X), static_cast<float>(at.Y), static_cast<float>(at.Z));
    Vx.RotateZ(static_cast<float>(at.RZ));
    Part(kToggle2, 0, 0, 0, ax, 0, 0);
    Vx.EndObj3D();
  };
  turned(Es5kTurnedToggles[0], 60 * position(Es5kSwitch9) - 90);
  turned(Es5kTurnedToggles[1], 60 * position(Es5kSwitch0) - 90);
  const CabPose& k = Es5kSpeedKnob;
  // Two degrees for one unit of the speed setting, without smoothing: a setting of 60 turns the
  // knob to 120 degrees.
  Part(kSpeedKnob, k.X, k.Y, k.Z, 0, 0, 2.0 * Shared(Es5kSpeedSetting));
}

void DrawNeedles() {
  // The offset behind is added to y before the block is turned, so it runs along the cab's y axis
  // and not along the turned dial's. Inside the block the needle has just the dial's tilt and its
  // own angle ay.
  const auto turned = [](int model, const Es5kManometerPlace& at, double behind, double ay) {
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(at.Block.X), static_cast<float>(at.Block.Y + behind),
                  static_cast<float>(at.Block.Z));
    Vx.RotateZ(static_cast<float>(at.Block.RZ));
    Part(model, 0, 0, 0, at.Tilt, ay, 0, 0.9);
    Vx.EndObj3D();
  };
  const auto meter = [](const CabPose& at, double ay) { Part(kMeterNeedle, at.X, at.Y, at.Z, at.RX, ay, 0); };
  const TLocoSection& s1 = LocoSections[1];
  const int shaking = Shared(WhistleOn) + Shared(HornOn) + Shared(s1.Sanding);
  // While the whistle, the horn or the sanding is on, the black needle of the second manometer
  // swings by up to one degree either way; otherwise the term is 0 and the needle stands still.
  const double tremble = shaking > 0 ? std::cos(5.0 * BlinkPhase) : 0.0;
  const Es5kManometerPlace& a = Es5kManometers[0];
  const Es5kManometerPlace& b = Es5kManometers[1];
  // Each needle starts at its dial's zero angle and turns back in proportion to the reading. On
  // the first manometer a reading of 5 gives 134 - 134.25, about 0 degrees; the second has a finer
  // scale, where 8 gives 133 - 130.8 = 2.2.
  turned(kBlackNeedle, a, 0, 134 - 26.85 * GaugeNeedle(1));
  turned(kRedNeedle, a, Es5kRedNeedleBehind, 134 - 26.85 * GaugeNeedle(2));
  turned(kBlackNeedle, b, 0, 133 - 16.35 * GaugeNeedle(3) + tremble);
  turned(kRedNeedle, b, Es5kRedNeedleBehind, 133 - 16.35 * GaugeNeedle(4));
  meter(Es5kMeters[0], 117 - 0.15 * GaugeNeedle(5));
  // Outside regenerative braking this meter is held at 117 degrees, the angle of a zero reading,
  // whatever gauge 6 says. In braking a reading of 500 gives 117 - 75 = 42 degrees.
  meter(Es5kMeters[1], Shared(Bogies[1].RheostaticBrake) == 1 ? 117 - 0.15 * GaugeNeedle(6) : 117);
  meter(Es5kMeters[2], 117 - 7.8 * Shared(Es5kLineVoltage));
}

// A text of the second device variant, in a block of its own.
void Klub2Text(const CabPose& at, TEngineColor colour, const std::string& text) {
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(at.X), static_cast<float>(at.Y), static_cast<float>(at.Z));
  // The turn of -90 about X stands the text upright, facing the driver. It must come after the
  // move to the text's place, or the place would be turned as well.
  Vx.RotateX(-90);
  Vx.Scale3D(static_cast<float>(Es5kTextScale));
  Vx.SetTexture(0);
  Vx.Color3D(colour, 255, 0, 0);
  if (Vx.Write3D) Vx.Write3D(Font3D, text.c_str());
  Vx.EndObj3D();
}

void DrawSafetyDevice() {
  const auto lamp = static_cast<std::int8_t>(Shared(CabSignalLamp));
  const auto device = static_cast<std::uint8_t>(CabControlPosition(Es5kSafetyDeviceSwitch));
  // KlubInstalled decides first: when it is set, the signal lamps and display are drawn and the
  // method returns, so Klub2Installed has no effect. Without it the lamp bar is drawn in either
  // case, the vigilance block joins it during an alarm, and the two texts need Klub2Installed.
  if (KlubInstalled == 0) {
    const auto spacing = static_cast<float>(Es5kLampSpacing);
    DrawLampBar(lamp, static_cast<float>(Es5kLampBar.X), static_cast<float>(Es5kLampBar.Y),
                static_cast<float>(Es5kLampBar.Z), 0, static_cast<float>(Es5kLampBar.RX), spacing);
    if (Shared(VigilanceAlarm) == 1)
      DrawLampBlock(static_cast<float>(Es5kLampBlock.X), static_cast<float>(Es5kLampBlock.Y),
                    static_cast<float>(Es5kLampBlock.Z), 0, static_cast<float>(Es5kLampBlock.RX), spacing);
  } else {
    const CabPose& l = Es5kKlubSignalLamps;
    DrawKlubSignalLamps(lamp, static_cast<float>(l.X), static_cast<float>(l.Y), static_cast<float>(l.Z), 0,
                        static_cast<float>(l.RX));
    const CabPose& k = Es5kKlubUnit;
    DrawKlubDisplay2(device, 1, static_cast<std::int8_t>(Shared(Es5kReverser)), static_cast<float>(k.X),
                     static_cast<float>(k.Y), static_cast<float>(k.Z), static_cast<float>(k.RX), 0,
                     VolumePressure(Es5kEqualisingReservoir));
    return;
  }
  if (Klub2Installed == 0) return;
  Klub2Text(Es5kTargetText, 0x3333FF, Es5kKlub2TargetText(lamp));
  Klub2Text(Es5kSpeedText, 0x77FF88, Es5kKlub2SpeedText(Shared(Wheelsets[1].WheelSpeedKmh)));
  // The light switch sets the opacity through the wrap to an unsigned byte: position 0 gives 0,
  // invisible, and position 1 gives -56, which becomes 200.
  Part(kNightLighting, 0, 0.0015, 0, 0, 0, 0, 1.0,
       static_cast<std::uint8_t>(-56 * CabControlPosition(Es5kCabLightSwitch)), 0xCCFFFF);
}

void DrawDisplayScreen() {
  const std::int8_t page = Shared(Es5kDisplayPage);
  // A weak computer shows the page's still picture in place of the render target. The range test
  // keeps the signed page number inside the eight-entry table, in which 0 marks a page without a
  // picture.
  if (!WeakComputer)
    Vx.SetTexture(Es5kDisplayTexture);
  else if (page >= 1 && page <= 7 && kPagePictures[page] != 0)
    Vx.SetTexture(UnitTexture(kPagePictures[page]));
  if (page <= 0 || UnitModel(kDisplay) == 0) return;
  // The screen is mapped for the render target; a page picture has its rows the other way.
  orv::DrawWithPictureRowsTurned(WeakComputer,
                                 [] { Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kDisplay)), 0, 1); });
}

void DrawIndicatorLamps() {
  // Until the circuit scheme has settled, the lamps keep the brightness they had, so passing
  // states of the elements do not make them flicker.
  const bool settled = SchemeIsSettled();
  const auto lamp = [settled](std::size_t slot, int model, double x, double y, double z, int target) {
    double& s = CabAnimValues[slot];
    if (settled) SmoothToward(s, 255.0 * target, FrameScale);
    // The smoothed value is the lamp's opacity: a target of 1 fades it towards 255 and a target of
    // 0 towards invisible. The lit lamp model is thus laid over the cab and not recoloured.
    Part(model, x, y, z, 0, 0, 0, 1.0, static_cast<std::uint8_t>(NearestInt(s) & 0xFF), kWhite);
  };
  // The two section lamps light by the current through their element, the other lamps by the
  // potential at theirs.
  const auto live = [](std::uint32_t id) { return static_cast<int>(ElementById(id).Potential); };
  const auto flow = [](std::uint32_t id) { return static_cast<int>(ElementById(id).Flow); };
  // Drawn at the cab's origin, so the model carries its own place. The same element, 15271, also
  // lights the eighth lamp of the second row.
  lamp(3, kLampGlass, 0, 0, 0, live(15271));
  const CabPose& s1 = Es5kSectionLamps[0];
  const CabPose& s2 = Es5kSectionLamps[1];
  lamp(4, kSectionLamps, s1.X, s1.Y, s1.Z, flow(812101));
  lamp(5, kSectionLamps, s2.X, s2.Y, s2.Z, flow(812201));
  static constexpr std::uint32_t kRow1[10] = {3191, 3192, 3193, 3194, 3195, 3196, 3197, 3198, 3199, 31100};
  for (std::size_t i = 0; i < 10; ++i)
    lamp(6 + i, kRedLamp, Es5kLampRow1X[i], Es5kLampRow1Y, Es5kLampRow1Z, live(kRow1[i]));
  static constexpr std::uint32_t kRow2[9] = {31101, 31102, 31103, 31104, 31105, 31106, 31107, 15271, 31109};
  // The second row takes slots 16 to 24, right after the first row's 6 to 15. Slot 18, the third
  // lamp at x -0.03, is the green one.
  for (std::size_t i = 0; i < 9; ++i)
    lamp(16 + i, 16 + i == 18 ? kGreenLamp : kRedLamp, Es5kLampRow2X[i], Es5kLampRow2Y, Es5kLampRow2Z, live(kRow2[i]));
}

// ---- The overlay ----

void DrawDialNeedle(int cx, int cy, double needle, double k, double zero) {
  // The angle is in radians and screen y grows downwards, so a rising reading turns the needle
  // clockwise. It is drawn from 14 to 40 pixels off the centre. A zero of 2.618 puts the tip about
  // 35 pixels left and 20 below; 4.71 points straight up.
  const double a = k * needle + zero;
  if (Vx.DrawLine2D)
    Vx.DrawLine2D(cx + NearestInt(14 * std::cos(a)), cy + NearestInt(14 * std::sin(a)),
                  cx + NearestInt(40 * std::cos(a)), cy + NearestInt(40 * std::sin(a)), 0x000000, 255, 2, 0);
}

}  // namespace

// Codes above 3 are taken before the switch, which leaves 1 to 3 with a text of their own; 0 and
// negative codes give an empty text, so no target speed is shown.
std::string Es5kKlub2TargetText(std::int32_t lamp) {
  if (lamp > 3) return "120";
  switch (lamp) {
    case 3:
      return "060";
    case 2:
      return "020";
    case 1:
      return "120";
    default:
      return "";
  }
}

std::string Es5kKlub2SpeedText(float speed) {
  std::string text = std::to_string(NearestInt(std::fabs(speed)));
  // Pads to three digits, so -7.6 becomes "008". The size test also keeps the unsigned subtraction
  // from wrapping on a longer number.
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

void Es5kDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, true);
}

// Everything is drawn inside one block, so the head tilt and the cab's place end with it. The
// shell goes first and the part-transparent lamps and headlight beam last, since blending needs
// what lies behind them to be drawn already.
void Es5kDrawCab() {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0);
  DrawRearMirror(1.68f, 7.58f, 3.2f, 30);
  SetCabSceneLights();
  if (OutsideView()) DrawOwnExterior();
  if (!WeakComputer) {
    DrawWiper(false, 0.546f, 8.28f, 3.186f, 1.3f, 0.675f, -24, 0);
    DrawWiper(false, -0.546f, 8.28f, 3.186f, 1.3f, 0.675f, -24, 0);
  }
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  DrawUnitModel(kDesk, kDeskTexture);
  DrawUnitModel(kCabInterior, kCabTexture);
  DrawUnitModel(kSafetyBox, kSafetyTexture);

  DrawIndependentBrakeValve(215, 1, 1.355f, 7.397f, 3.243f, 0, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(1, static_cast<std::int8_t>(CockIsOpen(Es5kBrakeValveCock) ? 1 : 0), 1.262f, 7.302f, 3.145f, -90,
                       static_cast<float>(BrakeValveHandle));
  DrawEpkValve(CabControlPosition(Es5kSafetyDeviceSwitch), 1, 1, 1.429f, 6.418f, 2.773f, -90);
  DrawVigilanceButton(static_cast<std::int8_t>(Shared(VigilanceButton1)), 0.29f, 7.287f, 2.984f, -45, 0, 1.0f);
  // The housing uses the same place and tilt as the readout that DrawSafetyDevice draws later, so
  // moving Es5kKlubUnit moves both together.
  if (KlubInstalled != 0)
    DrawKlubUnit2(static_cast<float>(Es5kKlubUnit.X), static_cast<float>(Es5kKlubUnit.Y),
                  static_cast<float>(Es5kKlubUnit.Z), static_cast<float>(Es5kKlubUnit.RX), 0);

  DrawHandlesAndSwitches();
  DrawNeedles();
  DrawSafetyDevice();
  DrawDisplayScreen();
  DrawIndicatorLamps();
  DrawHeadlightGlow(UnitModel(kHeadlightBeam));
  Vx.EndObj3D();
}

void Es5kDrawSection(std::int32_t section) {
  // Section 1 is drawn by Es5kDrawCab in the outside views, so any other number draws nothing
  // here.
  if (section != 2) return;
  DrawPantographSingleArm(0, -4.485f, 4.585f, 0, static_cast<float>(1.33 * Shared(Es5kPantographHeight2)), 1.0f);
  static constexpr float kY[4] = {5.623f, 2.773f, -2.821f, -5.671f};
  for (int k = 5; k <= 8; ++k) DrawWheelset(k, 0, kY[k - 5], 0.925f, 0);
}

std::string Es5kStatusLine() {
  const TWheelset& w = Wheelsets[1];
  return "V=" + hud::Int(Shared(Es5kSpeedSetting)) + "  Imax=" + hud::Int(Shared(Es5kCurrentLimit)) +
         "  Ia=" + hud::Int(Shared(w.MotorCurrent)) + "  Ib=" + hud::Int(Shared(w.FieldCurrent));
}

void Es5kDrawOverlay() {
  const int w = ScreenWidth, h = ScreenHeight;
  const TScreenPoint mouse = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{0, 0};
  // The magnified display appears while the mouse is in the bottom 20 pixels of the right third.
  // On a 1920 x 1080 screen that is x above 1280 and y above 1060, and the picture is 479 x 360 at
  // (1280, 720); the factor 1.33 keeps the display's 518 to 389 shape.
  if (mouse.X > 2 * (w / 3) && mouse.Y > h - 20 && Vx.DrawTexture2D_Simple)
    Vx.DrawTexture2D_Simple(Es5kDisplayTexture, w - w / 3, (2 * h) / 3, NearestInt(h * 1.33 / 3), h / 3, 0, 1);

  const std::int32_t page = Shared(CurrentPage);
  if (page <= 0) {
    const std::string line = Es5kStatusLine();
    // Centred on a fifth of the screen's width by taking off half the text's width, while the
    // receiver texts below start at that point and stand higher up.
    hud::Text(w / 5 - hud::TextWidth(line, 0.55) / 2, h - 20, line, kWhite, 100, 0.55);
  }
  if (HudCompact != 0) {
    // Both texts are fetched once, so the test for empty and the drawing work on the same string.
    const std::string text = ReceiverText.Get(), reply = ReceiverReply.Get();
    if (!text.empty()) hud::Text(w / 5, h - 60, text, kWhite, 196, 0.55);
    if (!reply.empty()) hud::Text(w / 5, h - 80, reply, kWhite, 196, 0.55);
  }
  if (page == 1 && CabPages.size() > 1) {
    const TCabPage& plan = CabPages[1];
    // The controls are placed from the page's origin, so they stay on the plan wherever the page
    // lies.
    const int x = plan.OriginX, y = plan.OriginY;
    DrawClickSpot(static_cast<std::int16_t>(x + 1208), static_cast<std::int16_t>(y + 775), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(x + 608), static_cast<std::int16_t>(y + 385));
    DrawPantographIcon2D(static_cast<std::int16_t>(x + 307), static_cast<std::int16_t>(y + 84),
                         Shared(Es5kPantographHeight1), 1.3f);
    DrawPantographIcon2D(static_cast<std::int16_t>(x + 922), static_cast<std::int16_t>(y + 495),
                         Shared(Es5kPantographHeight2), 1.3f);
  }
  if ((page == 2 || page == 3) && CabPages.size() > static_cast<std::size_t>(page)) {
    const TCabPage& p = CabPages[static_cast<std::size_t>(page)];
    // Page 2 shows gauges 8 and 10 and page 3 gauges 9 and 11, at the same spots on both pages.
    // The two dials differ in scale and zero angle, so their constants cannot be swapped.
    DrawDialNeedle(p.OriginX + 609, p.OriginY + 483, GaugeNeedle(page == 2 ? 8 : 9), 0.027, 2.618);
    DrawDialNeedle(p.OriginX + 751, p.OriginY + 485, GaugeNeedle(page == 2 ? 10 : 11), 0.026, 4.71);
  }
}
