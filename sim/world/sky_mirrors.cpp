// Sky dome and rear-view mirrors.
#include "sim/world/sky_mirrors.h"

#include <algorithm>
#include <cmath>

#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/shared_resources.h"
#include "sim/world/train_drawing.h"
#include "sim/world/world_drawing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A full layer has alpha 240 because a transition adds 4 for each of 60 minutes.
constexpr std::uint8_t kFull = 240;
enum : int {
  kModelSky = 1,
  kModelMirrorGlass = 43,
  kModelMirrorHousing = 44,
  kTextureNight = 1,
  kTextureSunrise = 32,
  kTextureDay = 33,
  kTextureSunset = 34,
};

}  // namespace

std::vector<TSkyLayer> SkyLayers(std::int32_t hour, std::int32_t minute, int sunriseHour, int sunsetHour) {
  std::vector<TSkyLayer> out;
  if (hour < 0 || hour > 24) return out;
  const int h = hour, s = sunriseHour, e = sunsetHour;
  // The two layers of a transition always add up to 240: at minute 15 the incoming one has 60 and
  // the outgoing one 180.
  const auto in = static_cast<std::uint8_t>(std::clamp(4 * minute, 0, int{kFull}));
  const auto fade = static_cast<std::uint8_t>(kFull - in);
  // With sunrise 6 and sunset 20, night turns to sunrise during hour 5, sunrise to day during 9,
  // day to sunset during 16 and sunset to night during 20. These hours stay apart only if sunset
  // is at least 8 hours after sunrise.
  if (h < s) out.push_back({kTextureNight, h == s - 1 ? fade : kFull});
  if (s - 1 <= h && h < s + 4) out.push_back({kTextureSunrise, h == s - 1 ? in : h == s + 3 ? fade : kFull});
  if (s + 3 <= h && h < e - 3) out.push_back({kTextureDay, h == s + 3 ? in : h == e - 4 ? fade : kFull});
  if (e - 4 <= h && h < e + 1) out.push_back({kTextureSunset, h == e - 4 ? in : h == e ? fade : kFull});
  if (e <= h) out.push_back({kTextureNight, h == e ? in : kFull});
  return out;
}

void DrawSky(float x, float y, float z) {
  Vx.BeginObj3D();
  Vx.DeactiveLight(-1);  // the sky is never lit
  Vx.Position3D(x, y, z);
  // At noon, 43200 s, the angle is 180 - 180 = 0.
  Vx.RotateZ(static_cast<float>(SimClock * 15 / 3600 - 180));
  if (!WeakComputer) Vx.Scale3D(1.2f);
  const std::uint32_t sky = SharedModel(kModelSky);
  for (const TSkyLayer& layer : SkyLayers(Hour, Minute, SunriseHour, SunsetHour)) {
    Vx.Color3D(0xFFFFFF, layer.Alpha, 0, 0);
    Vx.SetTexture(SharedTexture(layer.TextureSlot));
    if (sky != 0) Vx.DrawModel(static_cast<TModelHandle>(sky), 0, 1);
  }
  Vx.EndObj3D();
}

TMirrorCamera MirrorCamera() {
  const TLocoSection& section = LocoSections[1];
  // 210 is half a turn plus the 30 degrees to the side. ViewHeading is in degrees, while ViewPitch
  // goes into the sine and cosine as radians.
  const double a = (ViewHeading + 210) * kPi / 180;
  const double r = std::cos(ViewPitch) * DriverEyeY + CabViewY;
  const double s = DriverEyeX - CabViewX;
  TMirrorCamera c{};
  c.EyeX = section.DrawX + r * std::cos(a) + s * std::sin(a);
  c.EyeY = section.DrawY + r * std::sin(a) - s * std::cos(a);
  c.EyeZ = section.Z + DriverEyeZ + std::sin(ViewPitch) * DriverEyeY - CabViewZ;
  // The target lies one unit from the eye at the same height, so pitch moves the eye but does not
  // tilt the view.
  c.TargetX = c.EyeX + std::cos(a);
  c.TargetY = c.EyeY + std::sin(a);
  c.TargetZ = c.EyeZ;
  return c;
}

void RenderMirrorView() {
  if (MirrorTexture == 0) return;
  const TMirrorCamera c = MirrorCamera();
  Vx.StartRenderToTexture(MirrorTexture);
  Vx.BeginObj3D();
  orv::Gl.AlphaTest(true);
  orv::Gl.LookAt(c.EyeX, c.EyeY, c.EyeZ, c.TargetX, c.TargetY, c.TargetZ, 0, 0, 1);
  // The dome is centred on the mirror's eye, not the driver's, and comes first so that the world
  // is drawn over it.
  DrawSky(static_cast<float>(c.EyeX), static_cast<float>(c.EyeY), static_cast<float>(c.EyeZ));
  DrawWorld(MirrorViewDistance);
  // The traffic trains and the driven section stay out of the mirror.
  DrawTrainCars();
  Vx.DeactiveLight(-1);
  orv::Gl.AlphaTest(false);
  Vx.EndObj3D();
  Vx.EndRenderToTexture();
}

void DrawRearMirror(float x, float y, float z, float angleZ) {
  if (MirrorTexture == 0) return;
  DrawCabModel(SharedModel(kModelMirrorGlass), MirrorTexture, 1, x, y, z, 0, 0, angleZ, 1, 255, 0xFFFFFF, true);
  // The housing is shifted by 0.007 in y so that it does not coincide with the glass.
  DrawCabModel(SharedModel(kModelMirrorHousing), 0, 1, x, y + 0.007, z, 0, 0, angleZ, 1, 255, 0x000000, true);
}
