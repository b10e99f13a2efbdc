#pragma once
// Running state of the simulation that the core formulas read and the main program writes:
// speeds, rates and the line voltage. One definition each, shared by every module.
#include <cstdint>

inline double TicksPerSecond = 40.0;  // process ticks per second; per-tick rates are divided by it
inline double SpeedKmh = 0;           // train speed, km/h
inline double CatenaryVoltage = 0;    // line voltage seen by the locomotive, kV
inline float ImpactShock = 0;         // 0..1: 1 after a hard coupling or collision
inline float AmbientTemperature = 0;  // outside air, degrees Celsius

// Set by the process tick from the train speed and the path travelled; read by the sounds.
inline double TrainSpeedAbs = 0;   // train speed magnitude, m/s
inline double TickDistance = 0;    // distance moved in the last process tick, metres (signed)
inline double PathCoordinate = 0;  // metres travelled along the route
inline double ViewPitch = 0;       // pitch of the cab view, radians

inline std::int8_t TrainCoupled = 1;  // 1 while the wagons are coupled to the locomotive

// Rail joints under the train: set from the current segment's code by the process tick.
inline std::int32_t RailJointsOn = 0;  // above 0 while the joints clatter
inline std::int16_t RailLength = 50;   // metres between two rail joints

// The second variant of the integrated cab safety device (KlubInstalled is the first, in Track.h);
// set by the start-up from the locomotive type and number.
inline std::uint8_t Klub2Installed = 0;
