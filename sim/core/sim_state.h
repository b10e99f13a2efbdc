#pragma once
// Running state of the simulation that the core formulas read and the main program writes:
// speeds, rates and the line voltage. One definition each, shared by every module.
#include <cstdint>

inline double TicksPerSecond = 40.0;  // process ticks per second; per-tick rates are divided by it
inline double SpeedKmh = 0;           // train speed, km/h
inline double CatenaryVoltage = 0;    // line voltage seen by the locomotive, kV
inline float ImpactShock = 0;         // 0..1: 1 after a hard coupling or collision
inline float AmbientTemperature = 0;  // outside air, degrees Celsius
