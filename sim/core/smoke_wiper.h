#pragma once
// Per-step state of the exhaust smoke of the diesel units, the windscreen wiper with the rain
// drops it clears, and the helper that moves a value smoothly toward a target. The drawings read
// this state; the smoke runs on the simulation thread, the wiper and rain on the window thread.
#include <array>
#include <cstdint>

#include "engine/include/vextrel_exports.h"

inline constexpr int SmokePuffCount = 10;
inline constexpr int MaxSmokeEmitters = 255;  // emitters are numbered 1..255

struct TSmokePuff {
  float X, Y, Z;  // offsets from the exhaust, metres
  float Size;     // metres
  float Alpha;    // 0..255
};
// Per emitter (1-based), puffs 1..10 (element 0 of both unused).
inline std::array<std::array<TSmokePuff, SmokePuffCount + 1>, MaxSmokeEmitters + 1> SmokeParticles{};
inline std::array<TEngineColor, MaxSmokeEmitters + 1> SmokeColors{};
inline std::array<float, MaxSmokeEmitters + 1> SmokeRise{};               // current rise per step
inline std::array<float, MaxSmokeEmitters + 1> SmokeRiseTarget{};         // rise the current one follows
inline std::array<std::int16_t, MaxSmokeEmitters + 1> SmokeStartAlpha{};  // opacity of a new puff

// Wiper: sweeps between WiperLimit and 180 - WiperLimit degrees.
inline float WiperRate = 0;         // degrees per step, signed by the direction; 0 off
inline double WiperAngle = 0;       // degrees
inline float WiperLimit = 30;       // a locomotive may set another
inline double WiperDrawAngle = 0;   // the blade as drawn (smoothed by the wiper drawing)
inline float WiperRadiusScale = 0;  // set by the wiper drawing
inline float WiperLength = 0;       // set by the wiper drawing

inline constexpr int RainDropCount = 1024;
struct TRainDrop {
  float X, Y, Size;
  float Angle, Radius;  // about the wiper pivot
  std::uint8_t Alpha;
};
inline std::array<TRainDrop, RainDropCount> RainDrops{};  // placed at random by the start-up

// Moves value toward target by (target - value) x rate per second, without overshooting.
void ApproachValue(float& value, float target, float rate);
// One step of an exhaust's puffs. Mode 1 running, 0 stopped, between them starting; load 0..15.
void UpdateExhaustSmoke(std::uint8_t Emitter, float Mode, float Load);
// The wiper's sweep and the rain drops; ten times a second from the process tick.
void UpdateWiperAndRain();

// Clears the smoke, the wiper and the drops (tests).
void ResetSmokeAndWiper();
