// The train drawing: section 2 and the own train's cars, then the traffic and second trains,
// each vehicle one model at its track position, lit by the sun, the headlight and the night
// lamps.
#include "sim/world/train_drawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/cab_parts.h"
#include "sim/world/ref_files.h"
#include "sim/world/shared_resources.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "sim/core/shared_value.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr TEngineColor kLampColour = 0xCCEEFF;
constexpr TEngineColor kFlashColour = 0xDDFFFF;
constexpr int kFlashModelSlot = 47;

// Instructor event rows by their fixed numbers.
constexpr int kEventTrafficSparks = 42;   // "traf_iskrenie"
constexpr int kEventOncomingTrain = 43;   // "mvps_navstrechu": 2 while the second train runs
constexpr int kEventOwnTrainSparks = 60;  // "poezd_iskren"
constexpr std::int16_t kOncomingRunning = 2;

// The traffic train is drawn only this close to the locomotive, in segments.
constexpr std::int32_t kTrafficDrawSegments = 50;

float F(double v) {
  return static_cast<float>(v);
}

// Bytes that the simulation thread writes (the units' output step, the once-a-second step).
using orv::Shared;
bool Night() {
  return Shared(IsNight) == 1;
}

void DrawModelIfAny(std::uint32_t model, std::int32_t frame) {
  if (model != 0) Vx.DrawModel(static_cast<TModelHandle>(model), frame, 1);
}

// The light set of one vehicle: three sun lights around section 1 that follow the clock, the
// headlight and, at night, the lamps the world drawing collected near the train. Switched off
// again with DeactiveLight(-1) once the vehicle is drawn.
void VehicleLights() {
  if (Lighting != 1 || Shared(SceneLightsOff) != 0) return;
  const TLocoSection& loco = LocoSections[1];
  const double t = DayFactor(SimClock);
  const double a = (90 - SimClock * 15 / 3600) * kPi / 180;
  const TEngineColor sun = SunColour(t);
  const auto sunLight = [&](std::int32_t light, double azimuth, double radius, float pointSize) {
    Vx.SetLight(light, F(loco.X + 700 * std::cos(azimuth)), F(loco.Y + 700 * std::sin(azimuth)), F(loco.Z + 200), sun,
                F(radius), 0, pointSize);
  };
  sunLight(5, a, 9000 * t / 25200, 20);
  sunLight(6, a - kPi / 2, 8000 * t / 25200, 0.1f);
  sunLight(7, a + kPi / 2, 8000 * t / 25200, 0.1f);
  if (HeadlightBrightness > 0) {
    const double h = (loco.Heading + 180.0 * ActiveCab) * kPi / 180;
    Vx.SetLight(1, F(loco.DrawX + 55 * std::cos(h)), F(loco.DrawY + 55 * std::sin(h)), F(loco.Z + 10), kLampColour,
                F(100 * HeadlightBrightness), 0, 0.1f);
  }
  if (!Night()) return;
  // Lamps take lights 2.. upwards; the table holds no more than GL has lights for.
  const int lamps = std::min<int>(LampLightLimit, MaxLampLights);
  for (int k = 1; k <= lamps; ++k) {
    const TLampLight& l = LampLights[static_cast<std::size_t>(k)];
    Vx.SetLight(k + 1, l.X, l.Y, l.Z, kLampColour, l.Range, 0, 0.1f);
  }
}

// Binds the night texture of a vehicle that has one at night (drawn unlit), else sets the
// vehicle lights and binds its day texture. Returns true for the night texture.
bool BindVehicleTexture(const TModelRef& ref) {
  if (Night() && ref.NightTexture > 0) {
    Vx.SetTexture(ref.NightTexture);
    return true;
  }
  VehicleLights();
  Vx.SetTexture(ref.Texture);
  return false;
}

void DrawSparkFlash() {
  Vx.Position3D(0, 0, 0.5f);
  Vx.SetTexture(0);
  Vx.Color3D(kFlashColour, 255, 0, 0);
  DrawModelIfAny(SharedModel(kFlashModelSlot), 0);
}

void DrawSecondSection() {
  const TLocoSection& s = LocoSections[2];
  Vx.BeginObj3D();
  VehicleLights();
  Vx.Position3D(F(s.DrawX), F(s.DrawY), F(s.Z));
  Vx.RotateZ(F(90 - s.Heading));
  Vx.RotateY(F(CarSway(0)));
  Vx.RotateX(F(-s.Pitch * 180 / kPi));
  if (s.BodyTexture > 0) Vx.SetTexture(static_cast<TTextureHandle>(s.BodyTexture));
  if (s.BodyModel > 0) Vx.DrawModel(s.BodyModel, 0, 1);
  Vx.DeactiveLight(-1);
  Vx.EndObj3D();
}

void DrawOwnCar(std::int32_t i, std::int32_t carCount, bool sparks) {
  const TVehicle& car = TrainCars[static_cast<std::size_t>(i)];
  const TWorldObject& o = car.Object;
  Vx.BeginObj3D();
  BindVehicleTexture(o);
  Vx.Position3D(F(car.PlaceX), F(car.PlaceY), F(o.Z));
  Vx.RotateZ(F(90 - o.AngleZ));
  // After a derailment the last car stands turned off the track.
  if (ImpactLatch != 0 && i == carCount) Vx.RotateZ(30);
  if (TrainCoupled == 1) Vx.RotateY(F(CarSway(i)));
  Vx.RotateX(F(-o.AngleX * 180 / kPi));
  DrawModelIfAny(o.Model, 0);
  Vx.DeactiveLight(-1);
  if (sparks && i == carCount - 4) DrawSparkFlash();
  Vx.EndObj3D();
}

void DrawConsistVehicle(TVehicle& v, std::int32_t index, std::int32_t frame, bool sparks) {
  TWorldObject& o = v.Object;
  Vx.BeginObj3D();
  if (o.ModelResolved == 0) LoadRefModel(o, RefModeModel);
  if (o.TextureResolved == 0) LoadRefModel(o, RefModeTexture);
  const bool nightTexture = BindVehicleTexture(o);
  Vx.Position3D(F(o.X), F(o.Y), F(o.Z));
  Vx.RotateZ(F(90 - o.AngleZ));
  Vx.RotateX(F(-o.AngleX * 180 / kPi));
  DrawModelIfAny(o.Model, frame);
  if (!nightTexture) Vx.DeactiveLight(-1);
  // The flash has its own block: its lift and colour must not carry over to the pantographs.
  if (sparks && index == 3) {
    Vx.BeginObj3D();
    DrawSparkFlash();
    Vx.EndObj3D();
  }
  for (int p = 1; p <= 2; ++p) {
    const TVehiclePantograph& pan = v.Pantographs[static_cast<std::size_t>(p)];
    if (pan.Raise > 0) DrawPantograph(0, pan.Y, pan.Z, 0, pan.Raise, 1.0f);
  }
  Vx.EndObj3D();
}

void DrawConsist(TTrainConsist& train, std::int32_t frame, bool sparks) {
  const int count = std::min<int>(train.VehicleCount, MaxConsistVehicles);
  for (int i = 1; i <= count; ++i) DrawConsistVehicle(train.Vehicles[static_cast<std::size_t>(i)], i, frame, sparks);
}

}  // namespace

double CarSway(std::int32_t car) {
  const double s = 25.0 * car + PathCoordinate;
  return std::abs(std::cos(1.2 * kPi * s / 90)) * std::cos(1.2 * kPi * s / 12) * TrainSpeedAbs / 90;
}

void DrawTrainCars() {
  DrawSecondSection();
  // TrainCars holds 100 cars; the start-up limits the count, this keeps the loop inside it.
  const std::int32_t cars = std::clamp<std::int32_t>(WagonsAmount, 0, MaxTrainCars);
  const bool sparks = TriggerEventActive(kEventOwnTrainSparks) == 1;
  for (std::int32_t i = 1; i <= cars; ++i) DrawOwnCar(i, cars, sparks);
}

void DrawTrafficTrains() {
  const bool sparks = TriggerEventActive(kEventTrafficSparks) == 1;
  const bool oncoming = TriggerEventActive(kEventOncomingTrain) == kOncomingRunning;
  const std::lock_guard lock(TrafficTrainsMutex);
  const std::int64_t apart = static_cast<std::int64_t>(TrafficTrain.Segment) - CurrentSegment;
  if (std::llabs(apart) < kTrafficDrawSegments && TrafficTrain.VehicleCount > 0) DrawConsist(TrafficTrain, 1, sparks);
  if (oncoming && SecondTrain.VehicleCount > 0) DrawConsist(SecondTrain, 0, sparks);
}
