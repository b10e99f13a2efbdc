// The 2TE10U's cab in 3D (shell, desk, handles, switches and buttons, manometers, meters,
// thermometers and oil gauges, lamps, brake valves, recorder, wipers, mirror, headlight glow,
// windows) with section 1's running gear, body and exhaust in the outside views; section 2's
// running gear and exhaust; and the 2D overlay: the status line of both sections over the cab
// view and, on the machine-room plan, the uncoupling spot, the change-cab button and a puff
// over each running diesel. Window thread, every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/te10u/te10u.h"
#include "sim/locos/te10u/te10u_cab.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

namespace {

// The unit's models and textures, in the order Te10uLoad loads them.
enum Model {
  // The numbers are positions in the model list that Te10uLoad loads, counted from 1: cab.dmd is 1
  // and lamp.dmd, the twentieth file, is kLampModel = 20. A file added in the middle of that list
  // without an entry here shifts each later part to the wrong model.
  kCabModel = 1,
  kBodyModel,
  kControllerModel,
  kReverserModel,
  kToggleModel,
  kBlackNeedle,
  kRedNeedle,
  kVigilanceLampModel,
  kRepeatLampModel,
  kGlowModel,
  kWindowsModel,
  kDeskModel,
  kButtonModel,
  kEptOnLamp,
  kEptLapLamp,
  kEptBrakeLamp,
  kMeterNeedle,
  kThermometerNeedle,
  kOilNeedle,
  kLampModel
};
// Counted from 1 in loading order as well. RegisterTe10uSections takes number 2 by hand for the
// second section's body, so kBodyTexture must stay second.
enum Texture { kCabTexture = 1, kBodyTexture, kWindowsTexture, kDeskTexture };

// CabAnimValues entries of the 2TE10U.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kSpareLamp = 3, kCylinderLamp = 4, kVigilanceLamp = 5,
                      kRepeatLamp = 6, kLamp1 = 7, kLamp2 = 8;

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr int kSmokeTextureSlot = 57;
constexpr std::int32_t kBrakeCylinder = 17;

// One of the desk's parts: desk texture, mesh 1, scale 1, white.
void DrawPart(Model model, double x, double y, double z, double angleX, double angleY, double angleZ,
              std::uint8_t alpha = 255) {
  Te10uDrawCabPart(UnitModel(model), UnitTexture(kDeskTexture), 1, x, y, z, angleX, angleY, angleZ, 1.0, alpha, kWhite);
}
// A part whose model carries its own place in the cab.
void DrawPartInPlace(Model model, std::uint8_t alpha = 255) {
  DrawPart(model, 0, 0, 0, 0, 0, 0, alpha);
}

// Index 0 is the first section and any other value reads the second. The flags are floats and only
// exactly 1 counts as running, so a value in between shows as stopped.
bool Running(int section) {
  return (section == 0 ? Te10uDiesel1Running : Te10uDiesel2Running).load(std::memory_order_relaxed) == 1.0f;
}

// Te10uDrawCab calls this only in outside views and inside its open 3D block, after the cab has
// been placed. Section 2 goes through Te10uDrawSection instead.
void DrawExterior() {
  // Axle places along the section, 1.845 apart within a bogie (6.194 - 4.349). Te10uDrawSection
  // holds the same list negated and in reverse order, so a change to one has to be mirrored in the
  // other.
  static constexpr float kWheelsetY[6] = {6.194f, 4.349f, 2.504f, -2.712f, -4.557f, -6.402f};
  SetCabSceneLights();
  DrawLowShoeRunningGear(1, kWheelsetY, 0.5f, UnitModel(kBodyModel), UnitTexture(kBodyTexture), false, 1, -2.5f, 5.0f);
}

void DrawShellAndDesk() {
  Vx.Color3D(kWhite, 254, 0, 0);
  for (const auto& [texture, model] : {std::pair{kCabTexture, kCabModel}, std::pair{kDeskTexture, kDeskModel}}) {
    Vx.SetTexture(UnitTexture(texture));
    // A zero handle is skipped, so the cab still draws when one of the two models is not there.
    if (UnitModel(model) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(model)), 0, 1);
  }
}

void DrawSharedDevices() {
  DrawSpeedRecorder(false, 1.279f, 7.351f, 3.446f, 20, 0);
  DrawIndependentBrakeValve(254, 0, 1.392f, 6.908f, 3.153f, 0, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.351f, 7.188f, 3.292f, 0, static_cast<float>(BrakeValveHandle));
  DrawBrakeDevice367(AirCockOpen(1), 1.294f, 7.158f, 2.528f, 75);
  DrawEpkValve(CabControlPosition(SafetySwitchControlId), 1, 1, 1.375f, 6.4f, 2.976f, -90);
  DrawVigilanceButton(static_cast<std::int8_t>(orv::Shared(VigilanceButton1) == 1 ? 1 : 0), 1.181f, 7.239f, 3.135f, -90,
                      0, 1);
}

void DrawHandlesAndSwitches() {
  const double rate = FrameScale;
  // CabAnimValues keeps the drawn angle between frames, and SmoothToward brings it nearer the
  // target at a pace scaled by FrameScale. The target is 15 degrees a notch: notch 4 aims at 60
  // and the top notch, 15, at 225.
  SmoothToward(CabAnimValues[kControllerAngle], 15.0 * Te10uControllerNotch.load(std::memory_order_relaxed), rate);
  SmoothToward(CabAnimValues[kReverserAngle], 15.0 * CabControlPosition(Te10uReverserHandleId), rate);
  DrawPart(kControllerModel, 0.396, 7.197, 3.159, -9, 0, std::nearbyint(CabAnimValues[kControllerAngle]));
  // Reverser positions -1, 0 and 1 settle at -15, 0 and 15 degrees, and the fixed 50 turns that
  // into 35, 50 and 65 on the desk. Rounding moves the handle in whole degrees.
  DrawPart(kReverserModel, 0.396, 7.195, 3.174, -9, 0, std::nearbyint(CabAnimValues[kReverserAngle]) + 50);

  // Position 0 tilts the toggle to -90 degrees and position 1 to -30. Toggles jump to their new
  // place, with no smoothing.
  DrawPart(kToggleModel, 0.578, 7.415, 3.318, 60.0 * CabControlPosition(Te10uStartSwitch1Id) - 90, 0, 0);
  // The button is drawn only at position 0, so a pressed one disappears from the desk until its
  // control returns to 0.
  if (CabControlPosition(Te10uStartButton1Id) == 0) DrawPart(kButtonModel, 0.623, 7.409, 3.322, -60, 0, 0);
  DrawPart(kToggleModel, 0.752, 7.415, 3.318, 60.0 * CabControlPosition(Te10uStartSwitch2Id) - 90, 0, 0);
  if (CabControlPosition(Te10uStartButton2Id) == 0) DrawPart(kButtonModel, 0.799, 7.409, 3.322, -60, 0, 0);

  struct Toggle {
    std::uint32_t control;
    double x;
  };
  static constexpr Toggle kToggles[] = {{Te10uFieldWeakeningSwitchId, 0.797},
                                        {Te10uControlSwitchYId, 0.575},
                                        {Te10uControlSwitchUId, 0.621},
                                        {Te10uCircuitSwitchFId, 0.664},
                                        {Te10uCircuitSwitchRId, 0.709}};
  // The same 60-degree throw as the start switches, but from another rest: -39 degrees at 0 and 21
  // at 1.
  for (const Toggle& t : kToggles)
    DrawPart(kToggleModel, t.x, 7.261, 3.144, 60.0 * CabControlPosition(t.control) - 39, 0, 0);
  // This switch is not among the controls the unit registers, so its toggle follows the shared
  // EptPower, the value that also lights the lamps in DrawLamps.
  DrawPart(kToggleModel, 0.983, 7.198, 3.134, 60.0 * orv::Shared(EptPower) - 39, 0, 0);
  const bool releaseHeld = orv::Shared(ReleaseKeyHeld) != 0;
  DrawPart(kButtonModel, 0.894, 7.136, releaseHeld ? 3.128 : 3.132, -9, 0, 0);
}

// A needle at its dial's place, turned by `angle` about Y.
void Needle(Model model, const CabPose& at, double angle) {
  // RX leans the needle with its dial and comes from the pose; the reading enters only through the
  // turn about Y. On the scaled dials a higher reading gives a smaller angle.
  DrawPart(model, at.X, at.Y, at.Z, at.RX, angle, 0);
}

void DrawManometers() {
  // The product is 1 only when the compressor is on and diesel 1 runs, so charging needs both.
  const bool charging =
      Te10uCompressorOn.load(std::memory_order_relaxed) * Te10uDiesel1Running.load(std::memory_order_relaxed) == 1.0f;
  const double shake = ReservoirNeedleShake(charging);
  // Each dial is the angle of zero less so many degrees per unit. Here 0 stands at 133 and 5 at
  // 133 - 135 = -2; on the 16.8-degree dials 0 stands at 130 and 10 at -38.
  Needle(kBlackNeedle, Te10uEqualisingGauge, 133.0 - 27.0 * GaugeNeedle(1));
  // This needle and the red one share a dial and a scale, so equal pressures lay one over the
  // other, apart from the shake, which only the black one gets.
  Needle(kBlackNeedle, Te10uReservoirGauge, 130.0 - 16.8 * GaugeNeedle(3) + shake);
  Needle(kRedNeedle, Te10uReservoirGauge, 130.0 - 16.8 * GaugeNeedle(2));  // brake pipe
  Needle(kBlackNeedle, Te10uCylinderGauge, 130.0 - 16.8 * GaugeNeedle(4));
}

void DrawMeters() {
  const bool running1 = Running(0);
  const double eptLine = orv::Shared(EptLineCurrent);
  // On these meters 42.8 degrees is the zero mark. This one shows 75 with diesel 1 running, or 70
  // without, less the line current: at no current the needle stands at 42.8 - 43.5 = -0.7, or at
  // 2.2.
  Needle(kMeterNeedle, Te10uMeters[0], 42.8 - 0.58 * ((running1 ? 75.0 : 70.0) - eptLine));
  // Gauges 5 to 8 are the ones Te10uBuildPneumatics registers after the shared air system, so
  // their order there decides which needle moves. A reading of 500 here gives 42.8 - 43 = -0.2
  // degrees.
  Needle(kMeterNeedle, Te10uMeters[1], 42.8 - 0.086 * GaugeNeedle(5));   // generator volts
  Needle(kMeterNeedle, Te10uMeters[2], 42.8 - 0.0143 * GaugeNeedle(6));  // generator amps
  Needle(kMeterNeedle, Te10uMeters[3], running1 ? -1.4 : 5.6);
  Needle(kMeterNeedle, Te10uMeters[4], 42.8);

  // Zero stands at 112 degrees and 60, the warm start of SetDieselTemperatures, at 112 - 106.2 =
  // 5.8. The temperatures are read directly, not through a gauge.
  const auto degrees = [](float celsius) { return 112.0 - 1.77 * celsius; };
  Needle(kThermometerNeedle, Te10uThermometers[0], degrees(Te10uOilTemperature1));
  Needle(kThermometerNeedle, Te10uThermometers[1], degrees(Te10uWaterTemperature1));
  Needle(kThermometerNeedle, Te10uThermometers[2], degrees(Te10uOilTemperature2));
  Needle(kThermometerNeedle, Te10uThermometers[3], degrees(Te10uWaterTemperature2));

  // The oil needles tremble while their diesel runs.
  const double phase = BlinkPhase;
  // The cosine swings the needle one degree either way. The second gauge's is shifted by 3
  // radians, so the two do not move in step when both diesels run.
  Needle(kOilNeedle, Te10uOilGauges[0], 69.0 - 21.2 * GaugeNeedle(7) + (running1 ? std::cos(3 * phase) : 0.0));
  Needle(kOilNeedle, Te10uOilGauges[1], 69.0 - 21.2 * GaugeNeedle(8) + (Running(1) ? std::cos(3 * phase + 3) : 0.0));
}

void DrawLamps() {
  const double rate = FrameScale;
  // Until the scheme has settled, these four lamps hold their last brightness instead of following
  // passing values. The vigilance and repeat lamps are updated outside the condition and keep
  // working meanwhile.
  if (SchemeIsSettled()) {
    SmoothToward(CabAnimValues[kSpareLamp], 0.0, rate);
    SmoothToward(CabAnimValues[kCylinderLamp], VolumePressure(kBrakeCylinder) > 0.6f ? 255.0 : 0.0, rate);
    SmoothToward(CabAnimValues[kLamp1], 255.0 * orv::Shared(ElementById(1315101).Flow), rate);
    SmoothToward(CabAnimValues[kLamp2], 255.0 * orv::Shared(ElementById(1315102).Flow), rate);
  }
  SmoothToward(CabAnimValues[kVigilanceLamp], 255.0 * orv::Shared(VigilanceAlarm), rate);
  SmoothToward(CabAnimValues[kRepeatLamp], 255.0 * orv::Shared(VigilanceRepeat), rate);

  const CabPose& l1 = Te10uWallLamps[0];
  const CabPose& l2 = Te10uWallLamps[1];
  // The smoothed brightness becomes the alpha, so an unlit lamp is fully transparent and a fading
  // one shows the desk through it.
  DrawPart(kLampModel, l1.X, l1.Y, l1.Z, 0, 0, 0, AlphaOf(CabAnimValues[kLamp1]));
  DrawPart(kLampModel, l2.X, l2.Y, l2.Z, 0, 0, 0, AlphaOf(CabAnimValues[kLamp2]));
  // Two parts of the desk front: a spare lamp, dark, and the brake-cylinder lamp. They are passed
  // scale 0, alpha 1 and their brightness as the colour, so they draw nothing: the model they name
  // is the vigilance lamp, which carries its own place in the cab, and drawn at theirs it would
  // stand far ahead of the locomotive.
  for (const auto& [x, element] : {std::pair{0.69, kSpareLamp}, std::pair{0.845, kCylinderLamp}})
    Te10uDrawCabPart(UnitModel(kVigilanceLampModel), UnitTexture(kCabTexture), 1, x, 7.814, 2.799, 20.5, 0, 0, 0.0, 1,
                     AlphaOf(CabAnimValues[element]));
  DrawPartInPlace(kRepeatLampModel, AlphaOf(CabAnimValues[kRepeatLamp]));
  if (orv::Shared(EptPower) == 1) {
    DrawPartInPlace(kEptOnLamp);
    // Read once, so that both tests see the same command. Any command other than 1 or 2 leaves
    // only the power lamp lit; these lamps switch without a fade.
    const std::int8_t command = orv::Shared(EptCommand);
    if (command == 1) DrawPartInPlace(kEptLapLamp);
    if (command == 2) DrawPartInPlace(kEptBrakeLamp);
  }
}

// The glass comes after the other cab parts so that they are already in the picture behind it. It
// sets lights, colour and texture again instead of relying on what the earlier parts left.
void DrawWindows() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(kWhite, 254, 0, 0);
  Vx.SetTexture(UnitTexture(kWindowsTexture));
  if (UnitModel(kWindowsModel) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kWindowsModel)), 0, 1);
  Vx.EndObj3D();
  Vx.DeactiveLight(-1);
}

// Must follow DrawLamps, which moves this lamp's brightness for the frame. The model carries its
// own place but the glow takes one from Te10uVigilanceLamp, so the two have to be moved together;
// sharing one alpha makes them fade together.
void DrawVigilanceLamp() {
  const std::uint8_t alpha = AlphaOf(CabAnimValues[kVigilanceLamp]);
  DrawPartInPlace(kVigilanceLampModel, alpha);
  const CabPose& v = Te10uVigilanceLamp;
  DrawLampGlow(0x77FFFF, alpha, static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z),
               static_cast<float>(v.RX), 0, 0.6f);
}

// "a / b" of the two sections' values.
std::string Pair(const std::string& a, const std::string& b) {
  return a + " / " + b;
}

}  // namespace

void Te10uDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                      double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                      std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, true);
}

void Te10uDrawCab() {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0.3f);

  DrawRearMirror(1.617f, 7.22f, 3.41f, 30);
  if (OutsideView()) DrawExterior();
  // Set again here because DrawExterior, which also sets the lights, is skipped in the inside
  // views.
  SetCabSceneLights();
  DrawWiper(true, 0.77f, 7.855f, 4.05f, 1.4f, 0.63f, -12, -5);
  DrawWiper(true, -0.77f, 7.855f, 4.05f, 1.4f, 0.63f, -12, 5);

  DrawShellAndDesk();
  DrawSharedDevices();
  DrawHandlesAndSwitches();
  DrawManometers();
  DrawMeters();
  const CabPose& c = Te10uCabSignalLamps;
  DrawCabSignalLamps(static_cast<std::int8_t>(orv::Shared(CabSignalLamp)), static_cast<float>(c.X),
                     static_cast<float>(c.Y), static_cast<float>(c.Z), 0, static_cast<float>(c.RX));
  DrawLamps();
  DrawHeadlightGlow(UnitModel(kGlowModel));
  DrawWindows();
  DrawVigilanceLamp();
  Vx.EndObj3D();
}

// Only section 2 is drawn here, since section 1's gear belongs to DrawExterior. The body handles
// are 0 because the consist drawing uses the BodyModel and BodyTexture set at load. The first
// argument, 7, follows section 1's six wheelsets.
void Te10uDrawSection(std::int32_t section) {
  if (section != 2) return;
  static constexpr float kWheelsetY[6] = {6.402f, 4.557f, 2.712f, -2.504f, -4.349f, -6.194f};
  DrawLowShoeRunningGear(7, kWheelsetY, 0.81f, 0, 0, false, 2, 2.5f, 5.0f);
}

// Each pair is section 1 / section 2. The voltages come from bogies 1 and 3, the first bogie of
// each section. KGpH turns the last second's consumption into an hourly rate: 0.01 becomes 36.0.
std::string Te10uStatusLine() {
  const TLocoSection& s1 = LocoSections[1];
  const TLocoSection& s2 = LocoSections[2];
  return "Diesel=" +
         Pair(orv::FormatFixed(Te10uDiesel1Running.load(), 1), orv::FormatFixed(Te10uDiesel2Running.load(), 1)) +
         "  Pos=" +
         Pair(orv::FormatRounded(orv::Shared(s1.ControllerPosition), 0),
              orv::FormatRounded(orv::Shared(s2.ControllerPosition), 0)) +
         "  RPM=" + Pair(orv::FormatRounded(Te10uDieselRpm1.load(), 0), orv::FormatRounded(Te10uDieselRpm2.load(), 0)) +
         "  U=" +
         Pair(orv::FormatRounded(orv::Shared(Bogies[1].Setpoint), 0),
              orv::FormatRounded(orv::Shared(Bogies[3].Setpoint), 0)) +
         "  OP=" +
         Pair(orv::FormatFixed(orv::Shared(s1.FieldWeakeningStep), 2),
              orv::FormatFixed(orv::Shared(s2.FieldWeakeningStep), 2)) +
         "  Igen=" + Pair(orv::FormatRounded(Te10uMotorCurrentSum1, 0), orv::FormatRounded(Te10uMotorCurrentSum2, 0)) +
         "  Pow=" + Pair(orv::FormatRounded(Te10uDieselPower1, 0), orv::FormatRounded(Te10uDieselPower2, 0)) +
         "  Pcompr=" +
         Pair(orv::FormatRounded(Te10uCompressorPower1, 0), orv::FormatRounded(Te10uCompressorPower2, 0)) + "  KGpH=" +
         Pair(orv::FormatFixed(orv::Shared(s1.EnergyLastSecond) * 3600.0, 1),
              orv::FormatFixed(orv::Shared(s2.EnergyLastSecond) * 3600.0, 1)) +
         "  Twater=" + Pair(orv::FormatFixed(Te10uWaterTemperature1, 2), orv::FormatFixed(Te10uWaterTemperature2, 2)) +
         "  Toil=" + Pair(orv::FormatFixed(Te10uOilTemperature1, 2), orv::FormatFixed(Te10uOilTemperature2, 2));
}

void Te10uDrawOverlay() {
  // Read once, so the whole overlay is drawn for one page even if the page changes meanwhile.
  // Pages other than 0 and 1 get nothing from here.
  const std::int32_t page = orv::Shared(CurrentPage);
  if (page == 0) {
    Vx.DrawText2D(Font2D, 300, 0, Te10uStatusLine().c_str(), kWhite, 128, 0.6);
  } else if (page == 1 && CabPages.size() > 1) {
    const TCabPage& plan = CabPages[1];
    // All the plan's marks are offsets from the page origin, so they stay on the picture wherever
    // it is placed.
    const std::int32_t x0 = plan.OriginX, y0 = plan.OriginY;
    DrawClickSpot(static_cast<std::int16_t>(x0 + 1212), static_cast<std::int16_t>(y0 + 810), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(x0 + 606), static_cast<std::int16_t>(y0 + 402));
    // A puff over each running diesel rises 80 pixels and turns once a second, fading in and out.
    const std::int32_t t = TickCounter;
    // At t = 0 the alpha is 32, at 10 it is 91 + 32 = 123, at 20 it peaks at 160, and at 40 it is
    // back to 32. Past 40 the sine turns negative, and the clamp keeps the sum from wrapping in
    // the unsigned cast.
    const auto alpha = static_cast<std::uint8_t>(
        std::clamp(std::nearbyint(128.0 * std::sin(3.14159265358979323846 * t / 40.0)) + 32.0, 0.0, 255.0));
    // Nine degrees a tick makes a full 360 at t = 40, when the callers' 2 * t has lifted the puff
    // by 80 pixels.
    const auto puff = [&](std::int32_t x, std::int32_t y) {
      Vx.DrawTexture2D(SharedTexture(kSmokeTextureSlot), x, y, 128, 128, 9 * t, alpha, kWhite, 0, 0, 0);
    };
    if (Running(0)) puff(x0 + 754, y0 - 2 * t);
    if (Running(1)) puff(x0 + 393, y0 + 427 - 2 * t);
  }
}
