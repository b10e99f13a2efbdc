#pragma once
// Shared cab and running-gear parts every locomotive unit draws from the shared model slots:
// wheelsets with their brake shoes, the three pantograph linkages, the brake valves with their
// cocks, the two safety-device housings, and the per-frame cab and scene lights. Each call is
// one BeginObj3D .. EndObj3D block placed at (x, y, z) in the caller's frame; angles in degrees.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

// Wheelset `index` (1..; 0 turns the wheel by PathCoordinate and keeps the shoes released)
// turned by its rolled distance, with its two shoes applied while its brake cylinder holds more
// than 0.2 or its handbrake is on, tinted by the shoe heat.
void DrawWheelset(std::int32_t index, float x, float y, float z, float angleZ);
// The same with the shoes set further out (bogies of the m62, te10u, ed4m and ed9m units).
void DrawWheelsetLowShoes(std::int32_t index, float x, float y, float z, float angleZ);

// Pantographs raised by `raise` (the head's lift in model units), scaled as a whole.
void DrawPantograph(float x, float y, float z, float angleZ, float raise, float scale);
void DrawPantographL13u(float x, float y, float z, float angleZ, float raise, float scale);
void DrawPantographSingleArm(float x, float y, float z, float angleZ, float raise, float scale);

// The brake-device model (one of its two meshes) and the optional "_kon" model.
void DrawBrakeDevice367(std::int32_t mesh, float x, float y, float z, float angleZ);
void DrawKonModel(float x, float y, float z, float angleZ);
// A negative cock state draws no cock.
void DrawEpkValve(std::int32_t mesh, std::int8_t cock1, std::int8_t cock2, float x, float y, float z, float angleZ);
void DrawDriverBrakeValve(std::int8_t cock1, std::int8_t cock2, float x, float y, float z, float angleZ, float handle);
// kind 254 or 215; the cock shows only for a state above 0.
void DrawIndependentBrakeValve(std::int16_t kind, std::int8_t cock, float x, float y, float z, float angleZ,
                               float handle);
// The safety-device housings.
void DrawKlubUnit(float x, float y, float z, float angleZ);
void DrawKlubUnit2(float x, float y, float z, float tiltX, float angleZ);

// The frame's lights while Lighting is 1 and SceneLightsOff is 0: light 0 the cab lamp at (x, y, z); at night the
// collected lamp lights as lights 2.., by day three sun lights 5-7 around the cab.
void SetSceneLights(float x, float y, float z, TEngineColor colour, float range, std::uint8_t showPoint);

// ---- The arithmetic of the parts, for the drawing and its tests ----

struct TPantographGeometry {
  float Length;  // arm length L
  float Pivot;   // pivot offset P of the lower arms
  float Reach;   // D: the raise at which the arms stand upright
  double Base;   // phi0, radians: the arms' angle when lowered
};
inline constexpr TPantographGeometry kDiamondPantograph{1.18f, 0.61f, 2.97f, 3.14159265358979323846 / 60};
inline constexpr TPantographGeometry kL13uPantograph{1.07f, 0.5f, 2.65f, 3.14159265358979323846 / 45};

// The raise the linkage draws: a unit's bad value beyond +-D counts as +-D, and NaN as 0, so
// that the arcsine and the transforms stay finite.
float PantographRaiseInReach(const TPantographGeometry& g, float raise);
// The lower arms' angle in degrees for a raise: arcsin(raise / D) + phi0.
double PantographArmDegrees(const TPantographGeometry& g, float raise);

// Whether wheelset `index` presses its shoes (0 and indexes out of range never do).
bool WheelsetShoesApplied(std::int32_t index);
