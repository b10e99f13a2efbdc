/*
 * Supplies the drawing steps and small queries from which a unit composes its cab and running
 * gear. Placement changes the current transform, so it has to come before the models that stand in
 * the cab. Lookups by number answer 0 for a number outside their tables, which the drawing helpers
 * take as nothing to draw. Several helpers also change the alpha test, culling or texture state
 * that later drawing inherits.
 */
#include "sim/locos/shared/diesel_cab_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "sim/core/Train_Phisic_sway.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/world/cab_parts.h"
#include "sim/world/shared_resources.h"
#include "sim/world/smoke_drawing.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr int kLightTextureSlot = 51;  // "data\global\loc_light.tga"

}  // namespace

// The move comes before the turns, so the cab rotates about the section's own position.
// ViewHeading is already in degrees, while ViewPitch is in radians and needs the conversion.
void PlaceCabOnLeadSection() {
  const TLocoSection& s = LocoSections[1];
  Vx.Position3D(static_cast<float>(s.DrawX), static_cast<float>(s.DrawY), static_cast<float>(s.Z));
  Vx.RotateZ(static_cast<float>(90.0 - ViewHeading));
  Vx.RotateX(static_cast<float>(-ViewPitch * kRadToDeg));
  ApplyCabSway(LocomotiveType, 0, PathCoordinate, TrainSpeedAbs);
}

void PlaceCabWithHeadTilt(float lift) {
  PlaceCabOnLeadSection();
  // Applied after the rotations, so the offset follows the cab's own axes. The 5 cm limit is
  // reached at a HeadTilt of 1.5 either way.
  Vx.Position3D(0, static_cast<float>(std::clamp(HeadTilt / 30.0, -0.05, 0.05)), lift);
}

// Brightness 0.3 gives a = 90; at fog distance 450 the sum is 4050 x 90 / 4501 + 90, about 171,
// and an outside view doubles that to 342, cut to 240. At fog distance 4500 the alpha is just a.
std::uint8_t HeadlightGlowAlpha(double headlightBrightness, double fogDistance, bool outsideView) {
  double a = std::nearbyint(300.0 * headlightBrightness);
  if (a > 120) a = 120;
  // Written as a negated test so that NaN becomes 0 as well; the same form guards the cast below.
  if (!(a > 0)) a = 0;
  double alpha = std::nearbyint((4500.0 - fogDistance) * a / 4501.0 + a);
  if (outsideView) alpha *= 2;
  if (alpha > 240) alpha = 240;
  if (!(alpha > 0)) alpha = 0;
  return static_cast<std::uint8_t>(alpha);
}

// Alpha testing stays off on return, so a caller that needs it must switch it on again.
void DrawHeadlightGlow(std::uint32_t model) {
  orv::Gl.AlphaTest(false);
  Vx.BeginObj3D();
  Vx.CullFace(CullFaceMode);
  Vx.Color3D(0xCCEEFF, HeadlightGlowAlpha(HeadlightBrightness, FogDistance, CameraMode > 0), 0, 0);
  Vx.SetTexture(SharedTexture(kLightTextureSlot));
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), 0, 1);
  Vx.EndObj3D();
  Vx.CullFace(0);
}

void DrawLowShoeRunningGear(int firstWheelset, const float (&wheelsetY)[6], float z, std::uint32_t bodyModel,
                            std::uint32_t bodyTexture, bool smooth, std::int8_t emitter, float smokeY, float smokeZ) {
  for (int k = 0; k < 6; ++k) DrawWheelsetLowShoes(firstWheelset + k, 0, wheelsetY[k], z, 0);
  if (bodyModel != 0) {
    orv::Gl.AlphaTest(true);
    Vx.SetTexture(bodyTexture);
    Vx.DrawModel(static_cast<TModelHandle>(bodyModel), 0, smooth ? 1 : 0);
    orv::Gl.AlphaTest(false);
  }
  // The smoke is drawn with the alpha test off after a body. With a body the test is on at return;
  // without one this function leaves its setting alone.
  DrawExhaustSmoke(emitter, 0, smokeY, smokeZ);
  if (bodyModel != 0) orv::Gl.AlphaTest(true);
}

double ReservoirNeedleShake(bool compressorCharging) {
  const bool blowing = orv::Shared(WhistleOn) != 0 || orv::Shared(HornOn) != 0;
  if (compressorCharging || blowing || orv::Shared(LocoSections[1].Sanding) != 0) return std::cos(5.0 * BlinkPhase);
  return 0.0;
}

std::uint32_t UnitModel(int number) {
  return number >= 0 && static_cast<std::size_t>(number) < LocoModels.size()
             ? LocoModels[static_cast<std::size_t>(number)]
             : 0;
}

std::uint32_t UnitTexture(int number) {
  return number >= 0 && static_cast<std::size_t>(number) < LocoTextures.size()
             ? LocoTextures[static_cast<std::size_t>(number)]
             : 0;
}

// GaugeCount itself is an accepted number, so the size of the array is checked separately.
double GaugeNeedle(int number) {
  return number >= 0 && number <= GaugeCount && static_cast<std::size_t>(number) < Gauges.size()
             ? orv::Shared(Gauges[static_cast<std::size_t>(number)].Needle)
             : 0.0;
}

void DrawUnitModel(int model, int texture, std::uint8_t smoothing) {
  Vx.SetTexture(UnitTexture(texture));
  if (UnitModel(model) != 0) Vx.DrawModel(static_cast<TModelHandle>(UnitModel(model)), 0, smoothing);
}

bool OutsideView() {
  return CabViewX > 2.0 || CabViewX < -0.8 || CameraMode > 0;
}

bool CabShadowsShown() {
  return IsNight == 0 && FogTarget > 500 && SunShading != 0;
}

void SetCabSceneLights(std::uint8_t showPoint) {
  SetSceneLights(orv::Shared(CabLightX), orv::Shared(CabLightY), orv::Shared(CabLightZ), orv::Shared(CabLightColor),
                 static_cast<float>(orv::Shared(CabLightIntensity)), showPoint);
}

std::uint8_t AlphaOf(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}
