#pragma once
// The route's lineside world drawn once per view: lazy loading of models and textures, far
// "big_" objects, near objects by the class their name gives them, lamp lights for the night.
#include <array>
#include <cstdint>
#include <string_view>

#include "sim/core/engine_binding.h"
#include "sim/core/sim_state.h"  // NearRouteFeature, which the world drawing sets

// The camera's ground point, set by the draw callback; world distances are measured from it.
struct TViewPoint {
  float X = 0, Y = 0;
};
inline TViewPoint ViewPoint;
// View distance of the main 3D pass, metres (set at start-up). The mirror pass draws with 301.
inline std::int16_t ViewDistance = 800;
inline constexpr std::int16_t MirrorViewDistance = 301;

// Night lamp lights gathered from the "light" objects of the last DrawWorld call.
struct TLampLight {
  float X = 0, Y = 0, Z = 0;
  std::int16_t Range = 0;
};
inline constexpr int MaxLampLights = 6;  // GL lights 2..7; the sun keeps 5..7 only by day
inline std::array<TLampLight, MaxLampLights + 1> LampLights{};  // slots 1..LampLightLimit
inline std::uint8_t LampLightLimit = 5;

// 1 once a far object's texture was loaded in the current pass; cleared after every frame.
inline std::uint8_t FarTextureLoaded = 0;
// Progress of the background loading, percent; the draw callback shows a loading text below 99.
inline std::int16_t WorldLoadPercent = 0;
// Offset of the car shown at level crossings, metres.
inline float CrossingCarX = 100, CrossingCarY = 0;

// Inputs of the drawing that the main program drives (until its own modules declare them here).
inline std::int32_t ConX = 0;                  // switch-frame offset of the animated points
inline std::uint8_t HornOn = 0;          // 1 while the horn sounds
inline std::int32_t Lighting = 1;        // 1 when the scene is lit per object
inline std::uint8_t SceneLightsOff = 0;  // 1 switches the per-object lights off
inline std::int32_t CullFaceMode = 0;    // the engine face-culling mode restored after texts
inline std::int32_t ShowTrackDebug = 0;  // 1 draws the track's debug view with the world

// Draws the world for one view; a view distance of 301 is the mirror pass.
void DrawWorld(std::int16_t viewDistance);

struct TWorldObject;
// The lights for one drawn thing while Lighting is 1 and SceneLightsOff is 0: the sun, the
// headlight and the night lamp lights, around the world object, or around the driven
// locomotive when object is null (the signals).
void SceneLightSetup(const TWorldObject* object);

// Sun strength of the clock time t (seconds): seconds since sunrise in the morning, seconds
// to sunset in the afternoon, 0 at night.
double DayFactor(double t);

// Colour of the sun lights for a day factor (DayFactor): white-yellow, bluer as the day goes
// on; the blue stays inside its byte on a long day, and a NaN factor gives the morning colour.
TEngineColor SunColour(double daylight);

// What DrawWorld does with a near object of this name (the first matching class decides).
enum class NearObjectClass {
  PonabBoard,    // "ukaz_ponab"
  Switch,        // "x100_" / "track"
  SignalmanStop, // "signalistStop"
  Ks2,           // "ks2"
  TrackWorker,   // "puteec"
  RoadCrossing,  // "road_cross" / "road100"
  Vegetation,    // "v_..."
  Plain,
};
NearObjectClass ClassifyNearObject(std::string_view name);
