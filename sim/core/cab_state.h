#pragma once
// Values of the cab that every locomotive unit shares: the drawn values its cab drawing moves
// from frame to frame, the cab lamp, the end lamps, and the few equipment values the units write
// for the core. The unit's steps (simulation thread) write the lamp and voltage values and the
// drawings (window thread) read them: access those across threads through the shared-value
// helpers.
#include <array>
#include <cstdint>

// The drawn values of the moving cab parts (angles, alphas, needle values), kept for the whole
// run; each unit uses its own elements 1..40 and nothing resets them. Element 0 is the cab
// lamp's range, CabLightIntensity.
inline std::array<double, 41> CabAnimValues{};
// The cab lamp: its range (0 off), position in the cab and colour (0x00BBGGRR), passed to the
// scene lights by every cab drawing.
inline double& CabLightIntensity = CabAnimValues[0];
inline float CabLightX = 0, CabLightY = 0, CabLightZ = 0;
inline std::uint32_t CabLightColor = 0;

// The end lamps of the two cab ends, rows 1 and 2 (cab 1, cab 2), lamps 1..4; 1 lit. Element 0 of
// each row and row 0 are unused.
inline std::array<std::array<std::uint8_t, 5>, 3> EndLamps{};

// 1 when the locomotive carries the electro-pneumatic brake equipment (set by the units that
// have the choice, from the locomotive number).
inline std::uint8_t EptEquipped = 0;
// The line voltage's drop under the locomotive's own load, as a factor of the catenary voltage
// (1.0 no drop); a unit sets it for the next second.
inline float LineVoltageFactor = 1.0f;

// The per-frame follow rule of the cab drawings: at a rate above 25 the value takes the target
// at once; otherwise it moves by (target - value) x rate / TicksPerSecond. The rate is FrameScale
// (850 / (frames per second + 1)) or a multiple of it, so parts move about equally fast at any
// frame rate and jump to their targets when frames are slow.
void SmoothToward(double& value, double target, double rate);

// One tick's move of value toward target at rate per second; a step that would overshoot ends
// on the target.
void FollowTarget(double& value, double target, double rate);

// Back to the values of a fresh start (tests, and a unit's load before it sets its own).
void ResetCabState();
