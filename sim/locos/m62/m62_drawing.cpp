// The M62's cab in 3D (desk, handles, needles, lamps, brake valves, instruments, headlight glow)
// with the body and running gear in the outside views, and its 2D overlay: the status line over
// the cab view and the uncoupling spot and change-cab button on the machine-room page.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/numtext.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/widgets.h"
#include "sim/locos/m62/m62.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/smoke_drawing.h"

namespace {

// The unit's models and textures, in the order M62Load loads them.
enum Model {
  // The numbers run from 1 to 9 in this order. A model inserted in the middle shifts all that
  // follow, and the load order has to shift with it.
  kCabModel = 1,
  kBodyModel,
  kControllerModel,
  kReverserModel,
  kSwitchModel,
  kBlackNeedle,
  kRedNeedle,
  kLampModel,
  kGlowModel
};
enum Texture { kCabTexture = 1, kBodyTexture };

// CabAnimValues entries of the M62.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kCylinderLamp = 4, kVigilanceLamp = 5, kRepeatLamp = 6;

constexpr TEngineColor kWhite = 0xFFFFFF;

// One of the M62's own parts: cab texture, scale 1, mesh 1, white.
void DrawPart(Model model, double x, double y, double z, double angleX, double angleY, double angleZ,
              std::uint8_t alpha = 255) {
  M62DrawCabPart(UnitModel(model), UnitTexture(kCabTexture), x, y, z, angleX, angleY, angleZ, 1.0, 1, alpha, kWhite);
}

void DrawExterior() {
  // Positions along the locomotive, the cab end positive: two groups of three wheelsets with the
  // wide gap between 2.19 and -2.14.
  static constexpr float kWheelsetY[6] = {6.59f, 4.36f, 2.19f, -2.14f, -4.37f, -6.54f};
  DrawLowShoeRunningGear(1, kWheelsetY, 0.81f, UnitModel(kBodyModel), UnitTexture(kBodyTexture), true, 1, -3.0f, 4.5f);
}

void DrawHandles() {
  const double rate = FrameScale;
  // The handle turns 20.3 degrees per notch, so position 4 aims at 81.2. The animated angle is
  // kept in CabAnimValues between frames and glides there.
  SmoothToward(CabAnimValues[kControllerAngle], 20.3 * orv::Shared(LocoSections[1].ControllerPosition), rate);
  // Shows the direction stored in bogie 1: -30, 0 or 30 degrees for -1, 0 and 1.
  SmoothToward(CabAnimValues[kReverserAngle], 30.0 * orv::Shared(Bogies[1].Direction), rate);
  DrawPart(kControllerModel, 0.699, 7.651, 2.722, -23, 0, CabAnimValues[kControllerAngle]);
  DrawPart(kReverserModel, 0.616, 7.633, 2.727, -23, 0, CabAnimValues[kReverserAngle]);
  // Drawn straight from the control's position without smoothing: -50 degrees at 0 and 10 degrees
  // at 1.
  DrawPart(kSwitchModel, 0.914, 7.531, 2.675, 60.0 * CabControlPosition(FuelPumpSwitchId) - 50.0, 0, 0);
}

void DrawNeedles() {
  // The product is 1 only with the compressor on and the diesel fully up. At a run-up level of 0.8
  // it is 0.8, and the needle stays still. The exact comparison relies on the run-up landing on
  // 1.0.
  const bool charging =
      M62CompressorOn.load(std::memory_order_relaxed) * M62DieselLevel.load(std::memory_order_relaxed) == 1.0f;
  const double shake = ReservoirNeedleShake(charging);
  DrawPart(kBlackNeedle, 0.624, 7.829, 2.836, 20.5, 46.0 - 26.7 * GaugeNeedle(4), 0);          // brake cylinder
  // Only this needle shakes. A reading of 5 turns it to 46 - 84.5 = -38.5 degrees.
  DrawPart(kBlackNeedle, 0.767, 7.834, 2.852, 20.5, 46.0 - 16.9 * GaugeNeedle(3) + shake, 0);  // main reservoir
  // Shares the dial and the scale of the needle above, so equal pressures line up. The 0.001
  // difference in y keeps the two out of the same plane.
  DrawPart(kRedNeedle, 0.767, 7.835, 2.852, 20.5, 46.0 - 16.9 * GaugeNeedle(2), 0);            // brake pipe
  DrawPart(kBlackNeedle, 0.917, 7.827, 2.832, 20.5, 42.0 - 24.0 * GaugeNeedle(1), 0);          // equalising
}

void DrawLamps() {
  const double rate = FrameScale;
  // The lamp has a plain threshold at 0.6 and fades between 0 and 255 over several frames instead
  // of switching hard.
  const bool braking = orv::Shared(AirVolumeById(17).Pressure) > 0.6f;
  SmoothToward(CabAnimValues[kCylinderLamp], braking ? 255.0 : 0.0, rate);
  // The safety device's lamps take new values only while the circuits are settled.
  if (SchemeIsSettled()) {
    // Set on the simulation thread by the safety device.
    SmoothToward(CabAnimValues[kVigilanceLamp], 255.0 * orv::Shared(VigilanceAlarm), rate);
    // While the circuits are not settled, both safety lamps keep their last brightness, and they
    // are still drawn below.
    SmoothToward(CabAnimValues[kRepeatLamp], 255.0 * orv::Shared(VigilanceRepeat), rate);
  }
  // Lamps are drawn in every frame and their brightness is the alpha, so a dark lamp is a fully
  // transparent model.
  DrawPart(kLampModel, 0.845, 7.814, 2.799, 20.5, 0, 0, AlphaOf(CabAnimValues[kCylinderLamp]));
  DrawPart(kLampModel, 1.026, 7.887, 2.862, 10.5, 0, 0, AlphaOf(CabAnimValues[kVigilanceLamp]));
  DrawPart(kLampModel, 0.984, 7.651, 2.724, 67, 0, 0, AlphaOf(CabAnimValues[kRepeatLamp]));
}

}  // namespace

// Passes everything on to the shared cab drawing. The argument orders differ: the frame comes
// after the scale here but right after the texture there, and swapped integers would compile
// without an error.
void M62DrawCabPart(std::uint32_t model, std::uint32_t texture, double x, double y, double z, double angleX,
                    double angleY, double angleZ, double scale, std::int32_t frame, std::uint8_t alpha,
                    std::uint32_t colour) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, true);
}

// The object block must enclose all the parts, and the cab is placed first because their
// coordinates are relative to it. Parts with opacity of their own, such as the lamps and the glow,
// come after the blended interior.
void M62DrawCab() {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0.0f);

  DrawRearMirror(1.5f, 7.23f, 3.16f, 30);
  SetCabSceneLights();
  // The body and running gear are left out in the inside views.
  if (OutsideView()) DrawExterior();

  DrawWiper(false, 0.67f, 7.99f, 3.1f, 1, 0.6f, -13, 7);
  DrawWiper(false, -0.67f, 7.99f, 3.1f, 1, 0.6f, -13, -7);

  // The interior blends at full opacity, so its windows may be see-through.
  Vx.Color3D(kWhite, 254, 0, 0);
  Vx.SetTexture(UnitTexture(kCabTexture));
  // A model handle of 0 skips the interior, while the remaining parts are still drawn.
  if (UnitModel(kCabModel) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kCabModel)), 0, 1);

  DrawSpeedRecorder(false, 0.35f, 7.8f, 2.9f, -30, 0);
  DrawIndependentBrakeValve(254, 0, 1.25f, 7.771f, 3.1f, 235, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(1, static_cast<std::int8_t>(AirCockOpen(1)), 1.193f, 7.55f, 2.95f, 260,
                       static_cast<float>(BrakeValveHandle));
  DrawHandles();
  DrawNeedles();
  DrawCabSignalLamps(static_cast<std::int8_t>(orv::Shared(CabSignalLamp)), 0, 7.988f, 3.419f, 0, 16);
  DrawLamps();
  DrawHeadlightGlow(UnitModel(kGlowModel));
  Vx.EndObj3D();
}

void M62DrawOverlay() {
  // Read once, so both tests below judge the same page even if it changes during the frame.
  const std::int32_t page = orv::Shared(CurrentPage);
  if (page == 0) {
    // The fuel figure scales the last second's use to an hour: 0.01 shows as 36. It therefore
    // jumps with each new second's value and is no average.
    const std::string text =
        "UR=" + orv::FormatFixed(orv::Shared(AirVolumeById(1).Pressure), 2) +
        " TM=" + orv::FormatFixed(orv::Shared(AirVolumeById(2).Pressure), 2) +
        "  Pos=" + orv::FormatRounded(orv::Shared(LocoSections[1].ControllerPosition), 0) +
        "  RPM=" + orv::FormatRounded(M62DieselRpm.load(std::memory_order_relaxed), 0) +
        "  Fuel/Hour=" + orv::FormatRounded(orv::Shared(LocoSections[1].EnergyLastSecond) * 3600.0, 0) +
        "  OP=" + orv::FormatFixed(orv::Shared(LocoSections[1].FieldWeakeningStep), 2);
    Vx.DrawText2D(Font2D, 150, 2, text.c_str(), 0xFFFFFF, 200, 0.6);
  } else if (page == 1 && CabPages.size() > 1) {
    const TCabPage& plan = CabPages[1];
    // Offsets count from the plan's origin, so the spot moves with the page: an OriginX of 100
    // puts it at 1637.
    DrawClickSpot(static_cast<std::int16_t>(plan.OriginX + 1537), static_cast<std::int16_t>(plan.OriginY + 401), 1.0f);
    DrawChangeCabButton(static_cast<std::int16_t>(plan.OriginX + 768), plan.OriginY);
  }
}
