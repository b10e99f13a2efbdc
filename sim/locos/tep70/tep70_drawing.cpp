// The TEP70's cab in 3D (shell, desk, handles, needles, switches, lamps, brake valves, the safety
// device or the speed recorder, wipers, mirror, headlight glow, windows) with the body and
// running gear in the outside views, and its 2D overlay: the notch and field stage over the cab
// view and the uncoupling spot and change-cab button on the machine-room page.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/tep70/tep70.h"
#include "sim/locos/tep70/tep70_cab.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/smoke_drawing.h"
#include "sim/world/world_drawing.h"

namespace {

// The unit's models and textures, in the order Tep70Load loads them.
enum Model {
  // Each value is a model's place in the kModels list of tep70_load.cpp, counted from 1, so
  // kLampPanelModel is 19 because "\\pss_lamps.dmd" is the nineteenth name. A model added or
  // removed in the middle of one list must change in the other too, or each later part draws with
  // its neighbour's mesh.
  kBodyModel = 1,
  kCabModel,
  kDeskModel,
  kControllerModel,
  kReverserModel,
  kUnusedSwitchModel,
  kBlackNeedle,
  kRedNeedle,
  kVigilanceLampModel,
  kGlowModel,
  kWindowsModel,
  kRepeatLampModel,
  kAmmeterNeedle,
  kEptOnLamp,
  kEptLapLamp,
  kEptBrakeLamp,
  kBacklightModel,
  kKlubMountModel,
  kLampPanelModel,
  kToggleModel,
  kTemperatureNeedle,
  kOilPressureNeedle,
  kDieselLampModel
};
// Counted from 1 in the same way: the three bitmaps first, then "\\okna.tga" as 4.
enum Texture { kBodyTexture = 1, kCabTexture, kDeskTexture, kWindowsTexture };

// CabAnimValues entries of the TEP70.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kDieselLamp = 3, kVigilanceLamp = 5, kRepeatLamp = 6;

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr int kKlubTextureSlot = 26;  // the safety device's common texture

// One of the desk's parts: desk texture, mesh 1, scale 1, white.
void DrawPart(Model model, double x, double y, double z, double angleX, double angleY, double angleZ,
              std::uint8_t alpha = 255) {
  Tep70DrawCabPart(UnitModel(model), UnitTexture(kDeskTexture), 1, x, y, z, angleX, angleY, angleZ, 1.0, alpha, kWhite);
}
// A part whose model carries its own place in the cab.
void DrawPartInPlace(Model model, std::uint8_t alpha = 255) {
  DrawPart(model, 0, 0, 0, 0, 0, 0, alpha);
}

// The alpha test is off only for the smoke, whose faint edges it could cut away, and is on again
// when this returns.
void DrawExterior() {
  // Wheelsets count from 1 and this array from 0, hence k - 1. The places mirror about the middle
  // of the body: wheelset 1 stands at 8.42 and wheelset 6 at -8.42.
  static constexpr float kWheelsetY[6] = {8.42f, 6.079f, 4.067f, -4.067f, -6.079f, -8.42f};
  for (int k = 1; k <= 6; ++k) DrawWheelset(k, 0, kWheelsetY[k - 1], 0.6f, 0);
  orv::Gl.AlphaTest(true);
  Vx.SetTexture(UnitTexture(kBodyTexture));
  // A handle of 0 stands for no model and is skipped; the direct Vx.DrawModel calls below test for
  // it as well.
  if (UnitModel(kBodyModel) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kBodyModel)), 0, 0);
  orv::Gl.AlphaTest(false);
  DrawExhaustSmoke(1, 0, 1.5f, 4.0f);
  orv::Gl.AlphaTest(true);
}

void DrawShellAndDesk() {
  // Colour and texture are drawing state that stays set between calls, so both are set here before
  // the shell; the desk then changes only the texture.
  Vx.Color3D(kWhite, 255, 0, 0);
  Vx.SetTexture(UnitTexture(kCabTexture));
  if (UnitModel(kCabModel) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kCabModel)), 0, 1);
  Vx.SetTexture(UnitTexture(kDeskTexture));
  if (UnitModel(kDeskModel) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kDeskModel)), 0, 0);
}

// KlubInstalled is tested here, in DrawCabSignal and in DrawLamps. The three must choose alike,
// since the lamps and the display have to land on the housing drawn here.
void DrawSafetyDeviceHousing() {
  if (KlubInstalled != 0) {
    const CabPose& k = Tep70KlubUnit;
    DrawKlubUnit(static_cast<float>(k.X), static_cast<float>(k.Y), static_cast<float>(k.Z), static_cast<float>(k.RZ));
    // Calls Tep70DrawCabPart directly because DrawPart would bind the desk texture, while this
    // mount uses a shared one.
    Tep70DrawCabPart(UnitModel(kKlubMountModel), SharedTexture(kKlubTextureSlot), 1, 0, 0, 0, 0, 0, 0, 1.0, 255,
                     kWhite);
  } else {
    // This locomotive's recorder has the wide dial.
    const CabPose& r = Tep70SpeedRecorder;
    DrawSpeedRecorder(true, static_cast<float>(r.X), static_cast<float>(r.Y), static_cast<float>(r.Z),
                      static_cast<float>(r.RZ), 0);
    DrawPartInPlace(kLampPanelModel);
  }
}

// The places of these valves are written here, not in the table of tep70_cab.h, so moving one
// means editing this function.
void DrawBrakeEquipment() {
  const auto safetySwitch = CabControlPosition(SafetySwitchControlId);
  DrawIndependentBrakeValve(254, 0, 1.277f, 9.77f, 2.928f, -144, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.285f, 9.501f, 2.855f, -104, static_cast<float>(BrakeValveHandle));
  DrawEpkValve(safetySwitch, -1, -1, 0.374f, 8.751f, 2.461f, 180);
  DrawBrakeDevice367(AirCockOpen(1), 1.259f, 9.582f, 2.096f, 90);
  DrawVigilanceButton(static_cast<std::int8_t>(orv::Shared(VigilanceButton1) != 0 ? 1 : 0), 0.831f, 9.732f, 2.688f, 0,
                      0, 1);
}

// The angles live in CabAnimValues between frames and move toward their targets at a rate scaled
// by FrameScale, so a handle swings instead of jumping. At notch 15 the controller's target is
// 20.3 * 15 = 304.5 degrees; the reverser's is -20, 0 or 20.
void DrawHandles() {
  const double rate = FrameScale;
  SmoothToward(CabAnimValues[kControllerAngle], 20.3 * orv::Shared(LocoSections[1].ControllerPosition), rate);
  SmoothToward(CabAnimValues[kReverserAngle], 20.0 * orv::Shared(Bogies[1].Direction), rate);
  const CabPose& c = Tep70Controller;
  const CabPose& r = Tep70Reverser;
  DrawPart(kControllerModel, c.X, c.Y, c.Z, 0, 0, CabAnimValues[kControllerAngle]);
  DrawPart(kReverserModel, r.X, r.Y, r.Z, 0, 0, CabAnimValues[kReverserAngle]);
}

void DrawNeedles() {
  // The product is 1 only with the governor asking for air and the diesel fully running: at level
  // 0.8 it is 0.8, and the needle stays still.
  const bool charging = Tep70CompressorOn.load(std::memory_order_relaxed) * orv::Shared(Tep70DieselLevel) == 1.0f;
  const double shake = ReservoirNeedleShake(charging);
  // The dial's lean goes in as the X angle and the reading as the Y angle, so the needle turns in
  // the plane of its tilted dial. Only RX of the pose's angles is used.
  const auto needle = [](Model model, const CabPose& at, double angle) {
    DrawPart(model, at.X, at.Y, at.Z, at.RX, angle, 0);
  };
  needle(kBlackNeedle, Tep70CylinderGauge, 134.0 - 27.25 * GaugeNeedle(4));
  // Both needles of this dial must keep the same zero and scale, 131 and 16.9 degrees a unit, or
  // equal pressures would read differently. A reading of 5 puts each at 46.5 degrees; only the
  // black one takes the shake.
  needle(kBlackNeedle, Tep70ReservoirGauge, 131.0 - 16.9 * GaugeNeedle(3) + shake);
  needle(kRedNeedle, Tep70BrakePipeNeedle, 131.0 - 16.9 * GaugeNeedle(2));
  needle(kBlackNeedle, Tep70EqualisingGauge, 133.0 - 27.0 * GaugeNeedle(1));
  // Gauge numbers follow the order of registration: Tep70Load adds 5 and 6 after the air system's
  // four, so a gauge registered earlier would shift them. A load of 1.0 turns this needle from 111
  // to 89 degrees.
  needle(kAmmeterNeedle, Tep70Ammeters[0], 111.0 - 22.0 * GaugeNeedle(5));  // load
  // The two further ammeters and the two thermometers have no value behind them.
  needle(kAmmeterNeedle, Tep70Ammeters[1], 115);
  needle(kAmmeterNeedle, Tep70Ammeters[2], 112);
  for (const CabPose& t : Tep70Thermometers) needle(kTemperatureNeedle, t, 10);
  // Stopped gives 62.5 degrees and running, at 1.0, gives 27.5.
  const double oil = 62.5 - 35.0 * GaugeNeedle(6);  // the oil pressure follows the diesel
  for (const CabPose& o : Tep70OilGauges) needle(kOilPressureNeedle, o, oil);
}

void DrawToggles() {
  const CabPose& f = Tep70FuelPumpSwitch;
  const CabPose& t = Tep70TractionSwitch;
  // Position 0 tilts the lever to -30 degrees and position 1 to 30.
  DrawPart(kToggleModel, f.X, f.Y, f.Z, 60.0 * CabControlPosition(FuelPumpSwitchId) - 30.0, 0, 0);
  DrawPart(kToggleModel, t.X, t.Y, t.Z, 60.0 * CabControlPosition(TractionSwitchId) - 30.0, 0, 0);
}

void DrawCabSignal() {
  const auto lamp = static_cast<std::int8_t>(orv::Shared(CabSignalLamp));  // set by the safety device
  if (KlubInstalled != 0) {
    const CabPose& l = Tep70KlubSignalLamps;
    DrawKlubSignalLamps(lamp, static_cast<float>(l.X), static_cast<float>(l.Y), static_cast<float>(l.Z), 0,
                        static_cast<float>(l.RX));
    const CabPose& k = Tep70KlubUnit;
    DrawKlubDisplay(static_cast<std::uint8_t>(CabControlPosition(SafetySwitchControlId)), 1,
                    orv::Shared(Bogies[1].Direction), static_cast<float>(k.X), static_cast<float>(k.Y),
                    static_cast<float>(k.Z), static_cast<float>(k.RZ), orv::Shared(AirVolumeById(1).Pressure));
  } else {
    const CabPose& c = Tep70CabSignalLamps;
    DrawCabSignalLamps(lamp, static_cast<float>(c.X), static_cast<float>(c.Y), static_cast<float>(c.Z), 0, 0);
  }
}

void DrawLamps() {
  const double rate = FrameScale;
  // The intensity becomes an alpha of at most half strength for values up to 1: 0.75 gives 96.
  if (CabControlPosition(CabLightSwitchId) == 1)
    DrawPartInPlace(kBacklightModel, AlphaOf(std::trunc(128.0 * orv::Shared(CabLightIntensity))));

  // Lamps that follow the equipment take new values only while the circuits are settled.
  const bool settled = SchemeIsSettled();
  // Truncation makes each level below 1.0 count as stopped: at 0.8 the target is still 255, and
  // only at 1.0 does it become 0 and the lamp fade out. While the circuits are unsettled the lamp
  // is still drawn, with its last value.
  if (settled)
    SmoothToward(CabAnimValues[kDieselLamp], 255.0 * (1.0 - std::trunc(orv::Shared(Tep70DieselLevel))), rate);
  DrawPartInPlace(kDieselLampModel, AlphaOf(CabAnimValues[kDieselLamp]));

  if (KlubInstalled == 0) {
    if (settled) {
      SmoothToward(CabAnimValues[kVigilanceLamp], 255.0 * orv::Shared(VigilanceAlarm), rate);
      SmoothToward(CabAnimValues[kRepeatLamp], 255.0 * orv::Shared(VigilanceRepeat), rate);
    }
    DrawPartInPlace(kVigilanceLampModel, AlphaOf(CabAnimValues[kVigilanceLamp]));
    DrawPartInPlace(kRepeatLampModel, AlphaOf(CabAnimValues[kRepeatLamp]));
  }

  // These lamps switch at once, without fading or waiting for settled circuits. A command other
  // than 1 or 2 leaves just the power lamp lit.
  if (orv::Shared(EptPower) == 1) {
    DrawPartInPlace(kEptOnLamp);
    const std::int8_t command = orv::Shared(EptCommand);
    if (command == 1) DrawPartInPlace(kEptLapLamp);
    if (command == 2) DrawPartInPlace(kEptBrakeLamp);
  }
}

// Comes last in Tep70DrawCab because glass is blended over what is already in the picture; parts
// drawn after it would not show through it correctly.
void DrawWindows() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(kWhite, 254, 0, 0);
  Vx.SetTexture(UnitTexture(kWindowsTexture));
  if (UnitModel(kWindowsModel) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kWindowsModel)), 0, 1);
  Vx.EndObj3D();
}

}  // namespace

void Tep70DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                      double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                      std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, true);
}

void Tep70DrawCab() {
  Vx.BeginObj3D();
  // Sets the cab frame of tep70_cab.h, 0.3 m above the section's, and so must come before the
  // parts placed by that table.
  PlaceCabWithHeadTilt(0.3f);

  DrawRearMirror(1.665f, 9.45f, 2.95f, 30);
  SetCabSceneLights();
  if (OutsideView()) DrawExterior();

  // The two wipers are mirror images: only the sign of x and of the last angle differs.
  DrawWiper(true, 0.7f, 10.2f, 4.2f, 1.4f, 0.8f, 15.65f, -15);
  DrawWiper(true, -0.7f, 10.2f, 4.2f, 1.4f, 0.8f, 15.65f, 15);

  DrawShellAndDesk();
  DrawSafetyDeviceHousing();
  DrawBrakeEquipment();
  DrawHandles();
  DrawNeedles();
  DrawToggles();
  DrawCabSignal();
  DrawLamps();
  DrawHeadlightGlow(UnitModel(kGlowModel));
  DrawWindows();
  Vx.EndObj3D();
}

void Tep70DrawOverlay() {
  const std::int32_t page = orv::Shared(CurrentPage);
  if (page <= 0) {
    const TLocoSection& s = LocoSections[1];
    // The field stage is stored as a force multiplier and shown as steps of 0.2 above full field:
    // 1.0 shows 0 and 1.4 shows 2. Rounding hides the float's small error.
    const std::string text =
        orv::FormatRounded(orv::Shared(s.ControllerPosition), 0) + "  " +
        orv::FormatRounded((static_cast<double>(orv::Shared(s.FieldWeakeningStep)) - 1.0) * 5.0, 0);
    // GetTextWidth may be null; the width is then 0 and the text starts at the middle of the
    // screen instead of being centred on it.
    const double width = Vx.GetTextWidth ? Vx.GetTextWidth(Font2D, text.c_str(), 0.6) : 0.0;
    const auto x = static_cast<std::int32_t>(ScreenWidth / 2) - static_cast<std::int32_t>(width / 2);
    Vx.DrawText2D(Font2D, x, ScreenHeight - 20, text.c_str(), 0xFFFFFF, 100, 0.6);
  } else if (page == 1 && CabPages.size() > 1) {
    // Page 1 is the machine-room picture registered in Tep70Load. The size test guards this index,
    // and adding the page's origin keeps the spot and the button fixed to the picture wherever it
    // stands.
    const TCabPage& plan = CabPages[1];
    DrawClickSpot(static_cast<std::int16_t>(plan.OriginX + 1337), static_cast<std::int16_t>(plan.OriginY + 311), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(plan.OriginX + 662), plan.OriginY);
  }
}
