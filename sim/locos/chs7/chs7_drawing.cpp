// The ChS7's cab in 3D (mirror, lamp, section 1's pantograph, wipers, shells, brake valves, handles,
// dials, rotary switches, needles, safety device, lamps, headlight glow and window glass), the
// running gear of both sections with section 2's roof and pantograph, and the overlay: the status
// line over the cab view and the blinds, pantographs and buttons of the machine-room plan.
// Window thread, every frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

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
#include "sim/core/smoke_wiper.h"
#include "sim/core/widgets.h"
#include "sim/locos/chs7/chs7.h"
#include "sim/locos/chs7/chs7_cab.h"
#include "sim/locos/shared/dc_unit_status_line.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/klub_display.h"
#include "sim/world/shared_resources.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

using orv::Shared;

namespace {

// The unit's models and textures, in the order Chs7Load loads them.
enum Model {
  // The numbers count from 1 in step with the kModels list of LoadChs7ModelsAndTextures, so a
  // model added or removed in the middle of that list must be added or removed here too. Slip by
  // one and the desk is drawn with the wrong parts. kBody2 comes out as 22, the same number that
  // the load file keeps as kSection2BodyModel.
  kBody = 1,
  kRoof,
  kCabShell,
  kDesk,
  kWindows,
  kController,
  kReverser,
  kKlubBracket,
  kRotarySwitch,
  kDial,
  kElectricNeedle,
  kPressureNeedle,
  kLampEptOn,
  kLampEptLap,
  kLampEptBrake,
  kLampZero,
  kLampRunning,
  kLampSeries,
  kLampSeriesParallel,
  kLampParallel,
  kDeskLighting,
  kBody2,
  kRoof2,
  kCombinedCock,
  kWiperValve,
  kHeadlightGlow,
  kLampVigilanceRepeat,
  kLampVigilanceAlarm,
};
// The same rule holds for textures: the five numbered files load first and take 1 to 5, then the
// two blinds pictures take 6 and 7.
enum Texture { kBodyTexture = 1, kRoofTexture, kCabTexture, kDeskTexture, kWindowTexture, kBlindsRight, kBlindsLeft };

constexpr int kKlubBracketTexture = 26;  // common texture of the safety device's housing

// CabAnimValues entries of the ChS7: the controller, reverser and breaker dials, the first meter.
constexpr std::size_t kControllerAngle = 1, kReverserAngle = 2, kBreakerDial1 = 3, kBreakerDial2 = 4,
                      kChargingNeedle = 5;

constexpr TEngineColor kWhite = 0xFFFFFF;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// A part with the desk texture, frame 1, scale 1, alpha 255, white, smoothed, unless told otherwise.
void Part(Model model, double x, double y, double z, double ax = 0, double ay = 0, double az = 0,
          TEngineColor colour = kWhite, std::uint8_t alpha = 255, Texture texture = kDeskTexture) {
  Chs7DrawCabPart(UnitModel(model), UnitTexture(texture), 1, x, y, z, ax, ay, az, 1.0, alpha, colour, 1);
}

void DrawBodyAndShells() {
  // The outer body and roof are left out unless the view is from outside; the cab shell and desk
  // are drawn in both cases.
  if (OutsideView()) {
    DrawUnitModel(kBody, kBodyTexture, 1);
    DrawUnitModel(kRoof, kRoofTexture, 1);
  }
  DrawUnitModel(kCabShell, kCabTexture, 1);
  DrawUnitModel(kDesk, kDeskTexture, 0);
  if (KlubInstalled != 0) {
    Vx.SetTexture(SharedTexture(kKlubBracketTexture));
    if (UnitModel(kKlubBracket) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(kKlubBracket)), 0, 0);
  }
}

void DrawValvesAndCocks() {
  // 254 is the number under which Chs7StepPneumatics updates this same valve, so the two must
  // change together.
  DrawIndependentBrakeValve(254, -1, 1.282f, 6.92f, 3.305f, -90, static_cast<float>(IndependentValveHandle));
  DrawDriverBrakeValve(-1, -1, 1.064f, 6.959f, 3.151f, -98, static_cast<float>(BrakeValveHandle));
  // With the cock open, AirCockOpen gives 1 and the X turn is 45 * (1 - 1) = 0; closed, it gives 0
  // and the handle stands at 45.
  Part(kCombinedCock, 1.061, 6.902, 2.647, 45.0 * (1 - AirCockOpen(KeyCockId)), 0, -30, kWhite, 255, kCabTexture);
  DrawEpkValve(1, 1, 1, 1.333f, 6.193f, 2.655f, 90);
  // The absolute value turns both wiper valves the same way whatever the sign of the rate: a rate
  // of 2 or -2 gives 30 degrees.
  const double wiper = 15.0 * std::fabs(WiperRate);
  Part(kWiperValve, 1.294, 7.273, 3.208, 0, 0, wiper, kWhite, 255, kCabTexture);
  Part(kWiperValve, 1.294, 7.273, 3.116, 0, 0, wiper, kWhite, 255, kCabTexture);
}

void DrawHandlesAndDials() {
  const double f = FrameScale;
  const std::int8_t handle = Chs7ControllerHandle;
  double& controller = CabAnimValues[kControllerAngle];
  double& reverser = CabAnimValues[kReverserAngle];
  double& dial1 = CabAnimValues[kBreakerDial1];
  double& dial2 = CabAnimValues[kBreakerDial2];
  // The angle shown lives in CabAnimValues between frames and eases toward the handle's place.
  // Below 5 the handle turns 15 degrees a step, so -2 aims at -30 and 2 at 30. From 5 up it stands
  // for field weakening and counts afresh at 10 degrees a step: 5 aims at 10 and 9 at 50.
  SmoothToward(controller, handle < 5 ? 15.0 * handle : (handle - 4) * 10.0, f);
  SmoothToward(reverser, 30.0 * Shared(Bogies[1].Direction), f);
  SmoothToward(dial1, 90.0 * Chs7BreakerClosed, 2 * f);
  SmoothToward(dial2, 90.0 * Chs7BreakerClosed2, 2 * f);

  Part(kReverser, 0.273, 7.223, 3.06, -8.2, 0, std::nearbyint(reverser));
  // The field-weakening positions also set the handle 0.03 lower, and that change is immediate, as
  // the height is not eased like the angle.
  Part(kController, 0.464, 7.23, handle < 5 ? 3.048 : 3.018, -8.2, 0, std::trunc(controller));
  Part(kDial, 0.027, 7.303, 3.08, -8.8, 0, std::nearbyint(dial1));
  Part(kDial, 0.089, 7.303, 3.08, -8.8, 0, std::nearbyint(dial2));
  Part(kDial, -0.582, 7.47, 3.161, -57.5);
  Part(kDial, -0.267, 7.47, 3.161, -57.5);

  struct Rotary {
    double x, y, z, value;
  };
  // Each value is in switch steps, which the loop turns into 45 degrees apiece. The headlight
  // switch moves in quarters, hence the factor 4: a value of 0.5 becomes 2 steps and so 90
  // degrees.
  const Rotary kRotaries[] = {
      {-0.052, 7.367, 3.097, double(Chs7BreakerSwitch)},     {-0.052, 7.263, 3.081, double(Chs7FanSwitch)},
      {-0.134, 7.367, 3.097, double(Chs7PantoSwitch1)},      {-0.134, 7.263, 3.081, double(Chs7PantoSwitch2)},
      {-0.216, 7.367, 3.097, double(Chs7Compressor1Switch)}, {-0.216, 7.263, 3.081, double(Chs7Compressor2Switch)},
      {0.726, 7.367, 3.097, double(Shared(EptPower))},       {-0.216, 7.158, 3.064, double(Chs7CabLightSwitch)},
      {0.06, 7.158, 3.064, 4.0 * Shared(HeadlightSwitch)},   {-0.468, 7.263, 3.081, double(Chs7BlindsSwitch)},
  };
  for (const Rotary& r : kRotaries) Part(kRotarySwitch, r.x, r.y, r.z, -8.8, 0, 45.0 * r.value);
}

// Repeats the test that CompressorRuns makes on the simulation side, so that the needle shakes
// when the compressor is really charging. The product equals 1 just for switch position 1 with the
// governor on; position 2 runs without regard to the governor. A change to one test belongs in
// both.
bool CompressorOneRuns() {
  const std::int8_t s = Chs7Compressor1Switch;
  return Shared(LocoSections[1].LineVoltage) > 2.0f && Chs7BreakerClosed == 1 && (s * Chs7GovernorOn == 1 || s == 2);
}

void DrawNeedles() {
  double& charging = CabAnimValues[kChargingNeedle];
  if (SchemeIsSettled()) {
    const double target = Shared(LocoSections[1].ChargingCurrent);
    // Closes a share of 2 / TicksPerSecond of the remaining gap at each call, so the needle
    // approaches its reading ever more slowly and does not jump. Until the scheme has settled it
    // keeps its last place.
    charging += (target - charging) * 2.0 / TicksPerSecond;
  }
  // In the order of the meters' row.
  const std::array<double, 8> meters = {
      119 - 2.4 * charging,
      119 - 60 * GaugeNeedle(5),
      119 - 0.242 * GaugeNeedle(6),
      119 - 0.242 * GaugeNeedle(7),
      119 - 0.242 * GaugeNeedle(8),
      119 - 0.242 * GaugeNeedle(9),
      119 - 15.7 * Shared(EptLineCurrent),
      119 - 2.4 * Shared(BatteryCurrent),
  };
  // Gauge numbers follow the order of the RegisterGauge calls in Chs7BuildPneumatics: 5 is the
  // line voltage and 6 to 9 the ammeters. A needle rests at 119 degrees and falls with the
  // reading: 3 on the line voltmeter gives 119 - 180 = -61, and 500 on an ammeter gives 119 - 121
  // = -2. The array and Chs7MeterX must stay equally long and in the same order.
  for (std::size_t k = 0; k < meters.size(); ++k)
    Part(kElectricNeedle, Chs7MeterX[k], Chs7MeterY, Chs7MeterZ, Chs7MeterTurnX, meters[k], 0);

  // The shake is added to the main reservoir's needle alone, and it depends on compressor 1, not
  // on compressor 2.
  const double shake = ReservoirNeedleShake(CompressorOneRuns());
  struct Pressure {
    double angle;
    TEngineColor colour;
  };
  // In the order of the gauges' table.
  const Pressure kPressures[] = {
      {134 - 26.4 * GaugeNeedle(1), 0x000088},         {134 - 26.4 * GaugeNeedle(4), 0x000000},
      {135 - 16.5 * GaugeNeedle(2) + shake, 0x000000}, {134 - 26.4 * GaugeNeedle(12), 0x000088},
      {134 - 26.4 * GaugeNeedle(3), 0x000088},
  };
  // The block is placed and turned about Z first, and the needle is then drawn at the block's own
  // origin with its tilt and reading. Giving all the turns to Part in one go would lose that
  // nesting. As an example, a brake pipe at 5 puts the needle at 134 - 132 = 2 degrees. EndObj3D
  // must close each block, or the next gauge would be placed relative to this one.
  for (std::size_t k = 0; k < Chs7PressureGauges.size(); ++k) {
    const Chs7GaugePoint& g = Chs7PressureGauges[k];
    Vx.BeginObj3D();
    Vx.Position3D(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.Z));
    Vx.RotateZ(static_cast<float>(Chs7PressureBlockTurnZ));
    Part(kPressureNeedle, 0, 0, 0, Chs7PressureNeedleTurnX, kPressures[k].angle, 0, kPressures[k].colour);
    Vx.EndObj3D();
  }
}

void DrawSafetyDevice() {
  const std::int8_t lamp = static_cast<std::int8_t>(Shared(CabSignalLamp));
  // The lamp code is read once and serves whichever of the two sets of equipment is fitted. The
  // choice by KlubInstalled matches the one in Chs7StepPneumatics, so the device drawn is the
  // device that is being simulated.
  if (KlubInstalled != 0) {
    const Chs7GaugePoint& k = Chs7KlubUnit;
    const Chs7GaugePoint& l = Chs7KlubSignalLamps;
    DrawKlubUnit(static_cast<float>(k.X), static_cast<float>(k.Y), static_cast<float>(k.Z),
                 static_cast<float>(Chs7KlubTurnZ));
    DrawKlubSignalLamps(lamp, static_cast<float>(l.X), static_cast<float>(l.Y), static_cast<float>(l.Z), 0,
                        static_cast<float>(Chs7KlubSignalLampsTurnX));
    // The display gets the housing's own point and turn, which keeps its figures on the housing
    // when Chs7KlubUnit is moved.
    DrawKlubDisplay(static_cast<std::uint8_t>(CabControlPosition(Chs7EpkKeyId)), 1, Shared(Bogies[1].Direction),
                    static_cast<float>(k.X), static_cast<float>(k.Y), static_cast<float>(k.Z),
                    static_cast<float>(Chs7KlubTurnZ), VolumePressure(1));
  } else {
    DrawSpeedRecorder(true, 1.122f, 7.185f, 3.535f, 37, -5);
    DrawCabSignalLamps(lamp, 0.005f, 7.77f, 3.55f, 0, 31);
    if (Shared(VigilanceRepeat) == 1) Part(kLampVigilanceRepeat, 0, 0, 0.04);
    if (Shared(VigilanceAlarm) == 1) Part(kLampVigilanceAlarm, 0, 0, 0.04);
  }
}

void DrawLamps() {
  // Without brake power none of the three lamps shows. With it, the first stays lit and the
  // command adds one more: 1 for lap, 2 for braking.
  if (Shared(EptPower) == 1) {
    const std::int8_t command = Shared(EptCommand);
    Part(kLampEptOn, 0, 0, 0);
    if (command == 1) Part(kLampEptLap, 0, 0, 0);
    if (command == 2) Part(kLampEptBrake, 0, 0, 0);
  }
  // Positions are fractional while the controller travels, so the ranges have to meet without
  // gaps: 0.25 already lights the series lamp and 20.25 the series-parallel one. At 20, 38 and 56
  // the running lamp burns together with the lamp of the group just completed.
  const float p = Shared(LocoSections[1].ControllerPosition);
  if (p == 0) Part(kLampZero, 0, 0, 0);
  if (p == 20 || p == 38 || p == 56) Part(kLampRunning, 0, 0, 0);
  if (p > 0 && p <= 20) Part(kLampSeries, 0, 0, 0);
  if (p > 20 && p <= 38) Part(kLampSeriesParallel, 0, 0, 0);
  if (p > 38 && p <= 56) Part(kLampParallel, 0, 0, 0);
  // Drawn at alpha 96 so that the lit overlay lets the desk show through. Switch position 2 has no
  // overlay here, as it lights the cab from the roof in StepCabLight.
  if (Chs7CabLightSwitch == 1) Part(kDeskLighting, 0, 0, 0, 0, 0, 0, kWhite, 96);
}

// Called at the end of Chs7DrawCab, once the cab behind the glass is already drawn; the glass
// blends over it. The inner object pair keeps the colour setting next to the one model that needs
// it.
void DrawWindowGlass() {
  Vx.BeginObj3D();
  SetCabSceneLights();
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  DrawUnitModel(kWindows, kWindowTexture, 1);
  Vx.EndObj3D();
}

}  // namespace

void Chs7DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour, std::uint8_t smoothing) {
  DrawCabModel(model, texture, frame, x, y, z, angleX, angleY, angleZ, scale, alpha, colour, smoothing != 0);
}

void Chs7DrawCab() {
  // A tilt of the head shifts the whole cab a little along Y, held within 0.05 either way.
  // HeadTilt 0.6 gives 0.02, and anything past 1.5 gives no more than 0.05.
  const double tilt = std::clamp(HeadTilt / 30.0, -0.05, 0.05);
  Vx.BeginObj3D();
  // The placement on the section has to come before the shift, and both before the drawing calls,
  // since the parts below are given in the cab frame.
  PlaceCabOnLeadSection();
  Vx.Position3D(0, static_cast<float>(tilt), 0.3f);

  DrawRearMirror(1.55f, 7.18f, 3.25f, 30);
  SetCabSceneLights();
  // Gauge 10 follows Chs7PantoTarget1, so the pantograph moves with the needle and not with the
  // switch. StepLineVoltage reads the same needle, which keeps the picture and the line voltage in
  // step.
  DrawPantograph(0, 4.189f, 4.718f, 0, static_cast<float>(0.9 * GaugeNeedle(10)), 1.0f);
  DrawWiper(false, 0.569f, 7.998f, 3.172f, 1.2f, 0.8f, -30, 5);
  DrawWiper(false, -0.569f, 7.998f, 3.172f, 1.2f, 0.8f, -30, -5);

  DrawBodyAndShells();
  DrawValvesAndCocks();
  DrawHandlesAndDials();
  DrawNeedles();
  DrawSafetyDevice();
  DrawLamps();
  DrawHeadlightGlow(UnitModel(kHeadlightGlow));
  DrawWindowGlass();
  Vx.EndObj3D();
}

void Chs7DrawSection(std::int32_t section) {
  // Section 1 needs just its wheelsets here, because Chs7DrawCab draws its body, roof and
  // pantograph.
  if (section == 1) {
    static constexpr float kWheelsetY[4] = {5.437f, 2.227f, -2.493f, -5.703f};
    for (int k = 1; k <= 4; ++k) DrawWheelset(k, 0, kWheelsetY[k - 1], 0.925f, 0);
    return;
  }
  const double d = PathCoordinate;
  const double pi = 3.14159265358979323846;
  // Body sway in degrees, growing with speed and zero at a standstill. The quick cosine repeats
  // every 20 units of path, and the slow one swells and fades it every 75. At a speed of 90 the
  // peak is 1 degree.
  Vx.RotateY(
      static_cast<float>(std::fabs(std::cos(1.2 * d * pi / 90)) * std::cos(1.2 * d * pi / 12) * TrainSpeedAbs / 90));
  Vx.RotateX(static_cast<float>(-LocoSections[2].Pitch * kRadToDeg));
  DrawUnitModel(kRoof2, kRoofTexture, 1);
  // The Y values are section 1's with the sign turned, as this section faces the other way. The
  // height is 0.3 more than the 4.718 used in the cab, which matches the 0.3 by which Chs7DrawCab
  // raises its parts.
  DrawPantograph(0, -4.189f, 5.018f, 0, static_cast<float>(0.9 * GaugeNeedle(11)), 1.0f);
  static constexpr float kWheelsetY[4] = {-5.437f, -2.227f, 2.493f, 5.703f};
  // Wheelsets 5 to 8 belong to this section, in the order in which RegisterChs7RunningGear
  // registers them, so the table index is k - 5.
  for (int k = 5; k <= 8; ++k) DrawWheelset(k, 0, kWheelsetY[k - 5], 0.925f, 0);
}

std::string Chs7StatusLine() {
  return DcUnitStatusLine(Chs7StartingResistance);
}

void Chs7DrawOverlay() {
  const std::int32_t page = Shared(CurrentPage);
  if (page <= 0) {
    DrawDcUnitStatusLine(Chs7StartingResistance);
    return;
  }
  // The plan is page 1, and the size test guards the access to CabPages[1] below.
  if (page != 1 || CabPages.size() < 2) return;
  const TCabPage& plan = CabPages[1];
  // Plan positions are offsets from the page's origin, so the blinds, buttons and icons move along
  // with the page.
  const int ox = plan.OriginX, oy = plan.OriginY;
  if (Chs7BlindsOpen == 1) {
    for (const auto& [texture, x, y] : {std::tuple{kBlindsRight, 406, 83}, std::tuple{kBlindsLeft, 405, 467}}) {
      const std::uint32_t t = UnitTexture(texture);
      // Without the query function the size stays zero and the picture is drawn with no width or
      // height, where calling through the empty pointer would crash.
      const TTextureInfo info = Vx.GetTextureInfo ? Vx.GetTextureInfo(t) : TTextureInfo{};
      Vx.DrawTexture2D(t, ox + x, oy + y, info.Width, info.Height, 0, 255, kWhite, 0, 0, 0);
    }
  }
  DrawClickSpot(static_cast<std::int16_t>(ox + 966), static_cast<std::int16_t>(oy + 714), 1.0f);
  DrawChangeCabButton(static_cast<std::int16_t>(ox + 480), static_cast<std::int16_t>(oy + 366));
  DrawPantographIcon2D(static_cast<std::int16_t>(ox + 246), static_cast<std::int16_t>(oy + 95), GaugeNeedle(10), 1.5f);
  DrawPantographIcon2D(static_cast<std::int16_t>(ox + 718), static_cast<std::int16_t>(oy + 480), GaugeNeedle(11), 1.5f);
}
