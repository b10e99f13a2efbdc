// The EP1M's cab in 3D (mirror, lamp, the body with its pantographs and wheelsets from outside,
// wipers, shells, brake valves and the safety device, handles, toggles and vigilance buttons,
// manometer and meter needles, the safety device's display, cab lighting, the cab display, the
// EPT and indicator lamps, headlight glow and window glass) and the overlay: the enlarged display
// in the bottom-right corner and the machine-room plan's buttons and pantographs.
// Window thread, every frame.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/ep1m/ep1m.h"
#include "sim/locos/ep1m/ep1m_cab.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::Shared;

namespace {

// The unit's models and textures, in the order Ep1mLoad loads them.
enum Model {
  // Positions count from 1 and must keep the order of kEp1mModels in the load, because UnitModel
  // finds a model by this number alone. An entry added or moved in one list must be added or moved
  // in the other. The display, for example, is the 19th here and kDisplayModel = 19 there.
  kBody = 1,
  kWindows,
  kCabShell,
  kDesk,
  kController,
  kReverser,
  kSpeedSetter,
  kDeskLighting,
  kToggle,
  kCabLamps,
  kNeedleRed,
  kNeedleBlack,
  kMeterNeedle,
  kVigilanceButton,
  kLampEptOn,
  kLampEptLap,
  kLampEptBrake,
  kHeadlightGlow,
  kDisplay,
  kLampSi,
  kLampVuv,
  kLampVip,
  kLampTc3,
  kLampTc2,
  kLampTc1,
  kLampTrr,
  kLampKkPchf,
  kLampRkz,
  kLampRn,
  kLampDm2,
  kLampDm1,
  kLampZb,
  kLampPs,
  kLampRz,
  kLampGv,
  kLampNch,
  kLampOp,
  kLampDb,
  kLampV4,
  kLampV3,
  kLampV2,
  kLampV1,
  kLampMk2,
  kLampMk1,
  kLampTd6,
  kLampTd5,
  kLampTd4,
  kLampTd3,
  kLampTd2,
  kLampTd1,
  kAutoSwitch,
};
enum Texture {
  // The same rule holds for textures: four from the number's folder, then the display pages. A
  // page number is not a position: with no page 2, page 3 sits at 6 and page 7 at 10.
  kBodyTexture = 1,
  kWindowTexture,
  kCabTexture,
  kDeskTexture,
  kDisplayPage1,
  kDisplayPage3,
  kDisplayPage4,
  kDisplayPage5,
  kDisplayPage6,
  kDisplayPage7,
};

// CabAnimValues entries: the controller and reverser angles, the three EPT lamps' alphas.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kEptOnAlpha = 3, kEptLapAlpha = 4, kEptBrakeAlpha = 5;

constexpr TEngineColor kWhite = 0xFFFFFF;
// Below this the line feeds nothing, kV.
constexpr float kLiveLine = 19.0f;

// A part with the desk texture, frame 1, scale 1, white, smoothed, unless told otherwise.
void Part(Model model, double x, double y, double z, double ax = 0, double ay = 0, double az = 0,
          std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  DrawCabModel(UnitModel(model), UnitTexture(texture), 1, x, y, z, ax, ay, az, 1.0, alpha, kWhite, true);
}
// A part whose model carries its place.
void InPlace(Model model, std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  Part(model, 0, 0, 0, 0, 0, 0, alpha, texture);
}

// A zero model handle draws nothing. The texture is bound first because the draw call takes none
// of its own.
void DrawModelWith(std::uint32_t model, std::uint32_t texture) {
  Vx.SetTexture(texture);
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), 0, 1);
}

// Compares only the first and the sixth wheelset; a difference of exactly 1 km/h does not count
// yet.
bool WheelsSlip() {
  return std::fabs(Shared(Wheelsets[1].WheelSpeedKmh) - Shared(Wheelsets[6].WheelSpeedKmh)) > 1.0f;
}

void DrawExterior() {
  if (!OutsideView()) return;
  const TLocoSection& s1 = LocoSections[1];
  // Raised is a fraction from 0 to 1, which MovePantograph in the input moves toward its command,
  // so the drawn lift runs from 0 to 1.33. The two arms stand at mirrored places and face opposite
  // ways.
  DrawPantographSingleArm(0, 7.6f, 4.285f, 180, static_cast<float>(1.33 * Shared(s1.PantographSymbols[0].Raised)),
                          1.0f);
  DrawPantographSingleArm(0, -7.6f, 4.285f, 0, static_cast<float>(1.33 * Shared(s1.PantographSymbols[1].Raised)), 1.0f);
  // Front to rear in three pairs, each about 2.905 apart, matching the load, which gives two
  // wheelsets to each bogie. DrawWheelset counts from 1, the table from 0.
  static constexpr float kWheelsetY[6] = {8.144f, 5.238f, 1.436f, -1.469f, -5.304f, -8.209f};
  for (int k = 1; k <= 6; ++k) DrawWheelset(k, 0, kWheelsetY[k - 1], 0.6f, 0);
  DrawModelWith(UnitModel(kBody), UnitTexture(kBodyTexture));
}

void DrawHandlesAndSwitches() {
  double& controller = CabAnimValues[kControllerAngle];
  double& reverser = CabAnimValues[kReverserAngle];
  // The eased angles live in CabAnimValues so that each frame carries on from the last. The handle
  // leans 2 degrees per position, so the edge of the neutral zone at 4 shows as 8 degrees; the
  // reverser stands at -15, 0 or 15.
  SmoothToward(controller, 2.0 * Ep1mControllerPos, FrameScale);
  SmoothToward(reverser, 15.0 * Ep1mReverser, FrameScale);
  const CabPose& c = Ep1mController;
  const CabPose& r = Ep1mReverserHandle;
  const CabPose& k = Ep1mSpeedSetter;
  // Only the drawn angle is rounded to whole degrees. The stored one keeps its fraction, so small
  // easing steps are not lost.
  Part(kController, c.X, c.Y, c.Z, std::nearbyint(controller));
  Part(kReverser, r.X, r.Y, r.Z, std::nearbyint(reverser));
  // Not eased: one key step of 2 turns the knob by 3.6 degrees, and the full setting of 160 by
  // 288.
  Part(kSpeedSetter, k.X, k.Y, k.Z, 0, 0, 1.8 * Ep1mSpeedSetting);

  // 0: the toggle that stays at 0.
  static constexpr std::uint32_t kRow1[6] = {
      Ep1mDisplayPowerId, 0, Ep1mPantograph1Id, Ep1mPantograph2Id, Ep1mMainSwitchOnId, Ep1mMainSwitchControlId};
  static constexpr std::uint32_t kRow2[6] = {Ep1mEptSwitchId,    Ep1mAuxMachines3Id,     Ep1mAuxMachines2Id,
                                             Ep1mAuxMachines1Id, Ep1mCompressorSwitchId, Ep1mTractionSwitchId};
  // Control id 0 is tested before the lookup, so the fixed toggle never asks for a control's
  // position.
  const auto toggle = [](double x, double y, double z, std::uint32_t control) {
    Part(kToggle, x, y, z, control != 0 ? 30.0 * CabControlPosition(control) : 0.0);
  };
  for (int i = 0; i < 6; ++i) toggle(Ep1mToggleRow1X[i], Ep1mToggleRow1Y, Ep1mToggleRow1Z, kRow1[i]);
  for (int i = 0; i < 6; ++i) toggle(Ep1mToggleRow2X[i], Ep1mToggleRow2Y, Ep1mToggleRow2Z, kRow2[i]);

  // Each button is read once, since the second moves two models and both must show the same
  // travel. Two of the models sink along Z; the third is pushed along Y.
  const double button1 = Shared(VigilanceButton1), button2 = Shared(VigilanceButton2);
  const CabPose* b = Ep1mVigilanceButtons;
  Part(kVigilanceButton, b[0].X, b[0].Y, b[0].Z - 0.005 * button1, b[0].RX);
  Part(kVigilanceButton, b[1].X, b[1].Y, b[1].Z - 0.005 * button2, b[1].RX);
  Part(kVigilanceButton, b[2].X, b[2].Y + 0.005 * button2, b[2].Z, b[2].RX);
  const CabPose& a = Ep1mAutoSwitch;
  // Centres the two positions around upright: 0 gives -30 degrees and 1 gives +30.
  Part(kAutoSwitch, a.X, a.Y, a.Z, 60.0 * CabControlPosition(Ep1mAutoSpeedControlId) - 30);
}

// A double manometer: a block turned by Z 48, the two needles leaning by X 23.
void DrawManometer(const CabPose& at, double redAngle, double blackAngle) {
  // The needles are placed at 0, 0, 0 inside this block, so its position and turn apply to both.
  // The block must be closed before the next part is drawn, or that part would inherit them.
  Vx.BeginObj3D();
  Vx.Position3D(static_cast<float>(at.X), static_cast<float>(at.Y), static_cast<float>(at.Z));
  Vx.RotateZ(static_cast<float>(at.RZ));
  Part(kNeedleRed, 0, 0, 0, Ep1mManometerTilt, redAngle);
  Part(kNeedleBlack, 0, 0, 0, Ep1mManometerTilt, blackAngle);
  Vx.EndObj3D();
}

void DrawNeedles() {
  const double g4 = GaugeNeedle(4);
  // The same condition as in Ep1mStepEverySecond, so the needle trembles while the compressor is
  // pumping. A change to one must be made in the other.
  const bool compressing =
      LeadLineVoltage() > kLiveLine && Ep1mCompressorRequest == 1 && CabControlPosition(Ep1mCompressorSwitchId) == 1;
  // The red needle rests at 131.93 up to a reading of 0.3. That is where the slope arrives too,
  // 137 - 16.9 * 0.3 = 131.93, so it leaves the stop without a jump.
  DrawManometer(Ep1mManometers[0], g4 > 0.3 ? 137 - 16.9 * g4 : 131.93,
                137 - 16.9 * GaugeNeedle(3) + ReservoirNeedleShake(compressing));
  // A steeper scale than the first manometer: a reading of 5 turns the needle from 139 to 2
  // degrees.
  DrawManometer(Ep1mManometers[1], 139 - 27.4 * GaugeNeedle(2), 139 - 27.4 * GaugeNeedle(1));

  // The order must match Ep1mMeters, as angle k goes to meter k.
  const double angles[4] = {118 - 0.158 * GaugeNeedle(6), 116 - 7.7 * GaugeNeedle(5),
                            -2 - 11.5 * Shared(EptLineCurrent), 114 - 1.53 * Shared(BatteryCurrent)};
  for (int k = 0; k < 4; ++k) {
    const CabPose& m = Ep1mMeters[k];
    Part(kMeterNeedle, m.X, m.Y, m.Z, m.RX, angles[k]);
  }
}

// The render target, or with a weak computer the fixed picture of the page; nothing on page 0.
void DrawDisplay() {
  const std::int8_t page = Ep1mDisplayPage;
  if (!WeakComputer) {
    Vx.SetTexture(Ep1mDisplayTexture);
  } else {
    // Indexed by page number; an empty entry marks a page without a picture. The range check below
    // must come before the lookup.
    static constexpr Texture kPictures[8] = {Texture{},     kDisplayPage1, Texture{},     kDisplayPage3,
                                             kDisplayPage4, kDisplayPage5, kDisplayPage6, kDisplayPage7};
    if (page >= 1 && page <= 7 && kPictures[page] != Texture{}) Vx.SetTexture(UnitTexture(kPictures[page]));
  }
  // Page 0 is the display switched off: DisplayPages in the input sets it when the power toggle is
  // at 0.
  if (page <= 0 || UnitModel(kDisplay) == 0) return;
  // The screen is mapped for the render target; a page picture has its rows the other way.
  orv::DrawWithPictureRowsTurned(WeakComputer,
                                 [] { Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kDisplay)), 0, 1); });
}

void DrawEptLamps() {
  const bool power = Shared(EptPower) == 1;
  const std::int8_t command = Shared(EptCommand);
  struct Lamp {
    std::size_t slot;
    bool lit;
    Model model;
  };
  // Lap and brake need the EPT power as well as their command, so the first lamp stays lit beside
  // either of them.
  const Lamp kLamps[] = {{kEptOnAlpha, power, kLampEptOn},
                         {kEptLapAlpha, power && command == 1, kLampEptLap},
                         {kEptBrakeAlpha, power && command == 2, kLampEptBrake}};
  for (const Lamp& l : kLamps) {
    // A reference, so the eased alpha is kept for the next frame and the lamp fades in and out
    // instead of switching.
    double& alpha = CabAnimValues[l.slot];
    SmoothToward(alpha, l.lit ? 255.0 : 0.0, FrameScale);
    InPlace(l.model, AlphaOf(alpha));
  }
}

void DrawIndicatorLamps() {
  const bool dead = LeadLineVoltage() < kLiveLine;
  const float pos = Ep1mControllerPos;
  const bool open = Ep1mMainSwitch == 0;
  // Volume 91 belongs to wheelsets 1 to 3 and 92 to wheelsets 4 to 6, as the load registers them.
  const bool cylinders2 = VolumePressure(92) > 0.3f, cylinders1 = VolumePressure(91) > 0.3f;
  // These lamps do not fade: a lit one is drawn opaque, an unlit one not at all. The neutral-zone
  // lamp is already out at exactly 4 or -4, though the force setpoint is still 0 there and starts
  // at 5 with 37.5. The three auxiliary-machine lamps burn when their switch is on but the line is
  // dead.
  const struct {
    Model model;
    bool lit;
  } kLamps[] = {
      {kLampVuv, dead},
      {kLampVip, pos > -Ep1mNeutralZone && pos < Ep1mNeutralZone},
      {kLampTc3, cylinders2},
      {kLampTc2, cylinders1},
      {kLampTc1, cylinders1},
      {kLampTrr, dead},
      {kLampZb, dead},
      {kLampGv, open},
      {kLampDb, WheelsSlip()},
      {kLampV3, CabControlPosition(Ep1mAuxMachines3Id) != 0 && dead},
      {kLampV2, CabControlPosition(Ep1mAuxMachines2Id) != 0 && dead},
      {kLampV1, CabControlPosition(Ep1mAuxMachines1Id) != 0 && dead},
      {kLampTd6, open},
      {kLampTd5, open},
      {kLampTd4, open},
      {kLampTd3, open},
      {kLampTd2, open},
      {kLampTd1, open},
  };
  for (const auto& l : kLamps)
    if (l.lit) InPlace(l.model);
}

// Drawn after everything else in the cab, so that what lies behind the glass is already in the
// picture. It sets its own lights because Ep1mDrawCab has deactivated them by then.
void DrawWindowGlass() {
  Vx.BeginObj3D();
  SetCabSceneLights(0);
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  DrawModelWith(UnitModel(kWindows), UnitTexture(kWindowTexture));
  Vx.EndObj3D();
}

}  // namespace

void Ep1mDrawCab() {
  Vx.BeginObj3D();
  // Must come first inside the block: all later places are given in cab coordinates and move with
  // this placement.
  PlaceCabWithHeadTilt(0.3f);
  DrawRearMirror(1.68f, 10.05f, 2.89f, 30);
  SetCabSceneLights(1);
  DrawExterior();
  DrawWiper(false, 0.626f, 10.72f, 2.916f, 1.2f, 0.675f, -23.2f, 0);
  DrawWiper(false, -0.626f, 10.72f, 2.916f, 1.2f, 0.675f, -23.2f, 0);
  DrawModelWith(UnitModel(kCabShell), UnitTexture(kCabTexture));
  DrawModelWith(UnitModel(kDesk), UnitTexture(kDeskTexture));

  DrawIndependentBrakeValve(215, -1, 1.34f, 9.892f, 2.975f, 0, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.233f, 9.728f, 2.869f, -103, static_cast<float>(BrakeValveHandle));
  const CabPose& klub = Ep1mKlubUnit;
  DrawKlubUnit2(static_cast<float>(klub.X), static_cast<float>(klub.Y), static_cast<float>(klub.Z),
                static_cast<float>(klub.RX), 0);
  DrawHandlesAndSwitches();
  DrawNeedles();

  // From here on come the parts that shine by themselves, displays, lamps and glow. Anything that
  // should take the cab's light has to be drawn above this line.
  Vx.DeactiveLight(-1);
  // Takes the same pose as DrawKlubUnit2 above, so the display stays on its housing when
  // Ep1mKlubUnit is changed.
  DrawKlubDisplay2(static_cast<std::uint8_t>(CabControlPosition(Ep1mSafetySwitchId)), 1, Ep1mReverser,
                   static_cast<float>(klub.X), static_cast<float>(klub.Y), static_cast<float>(klub.Z),
                   static_cast<float>(klub.RX), 0, VolumePressure(1));
  // Position 1 lays the desk lighting over the desk half transparent, 2 shows the lamps with the
  // cab texture, and 0 draws neither.
  switch (CabControlPosition(Ep1mCabLampId)) {
    case 1:
      InPlace(kDeskLighting, 160);
      break;
    case 2:
      InPlace(kCabLamps, 255, kCabTexture);
      break;
    default:
      break;
  }
  DrawDisplay();
  DrawEptLamps();
  DrawIndicatorLamps();
  DrawHeadlightGlow(UnitModel(kHeadlightGlow));
  DrawWindowGlass();
  Vx.EndObj3D();
}

void Ep1mDrawOverlay() {
  const int w = ScreenWidth, h = ScreenHeight;
  // Without the engine's mouse call the pointer counts as 0, 0, which fails the corner test, so
  // the enlarged display stays hidden.
  const TScreenPoint mouse = Vx.GetMousePos ? Vx.GetMousePos() : TScreenPoint{0, 0};
  // Shown while the pointer is in the bottom 20 pixels of the right third. On 1920 by 1080 that
  // means X above 1280 and Y above 1060; the picture then starts at 1280, 720 and measures 479 by
  // 360, close to the render target's 518 by 389.
  if (mouse.X > 2 * (w / 3) && mouse.Y > h - 20)
    Vx.DrawTexture2D_Simple(Ep1mDisplayTexture, w - w / 3, (2 * h) / 3, static_cast<int>(std::nearbyint(h * 1.33 / 3)),
                            h / 3, 0, 1);

  // Everything below belongs to the plan page, so an overlay meant for other pages must go above
  // this return. The size check keeps CabPages[1] in range.
  if (Shared(CurrentPage) != 1 || CabPages.size() < 2) return;
  const TCabPage& plan = CabPages[1];
  // Marks are given in the plan picture's own pixels and shifted by its origin, so they stay on
  // the picture wherever it lies.
  const int ox = plan.OriginX, oy = plan.OriginY;
  const TLocoSection& s1 = LocoSections[1];
  DrawClickSpot(static_cast<std::int16_t>(ox + 1446), static_cast<std::int16_t>(oy + 405), 1.0f);
  DrawChangeCabButton(static_cast<std::int16_t>(ox + 754), static_cast<std::int16_t>(oy + 10));
  DrawPantographIcon2D(static_cast<std::int16_t>(ox + 223), static_cast<std::int16_t>(oy + 125),
                       Shared(s1.PantographSymbols[0].Raised), 1.4f);
  DrawPantographIcon2D(static_cast<std::int16_t>(ox + 1235), static_cast<std::int16_t>(oy + 125),
                       Shared(s1.PantographSymbols[1].Raised), 1.4f);
}
