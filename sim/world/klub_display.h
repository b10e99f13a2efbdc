#pragma once
// The safety device's colour display, drawn as 3D text and small models in the cab: speed
// digits and speed arc, permitted and target speed, the lit cab-signal lamp, mode letter, clock,
// station, route coordinate, pressures, carrier frequency, track data, acceleration, vigilance
// indicator and the prompt/entry line. Two housings exist with the same content and different
// layouts.
//
// Callers (the locomotive units' cab drawing) draw a display only while the device is fitted
// (KlubInstalled). Which of the two layouts a unit uses is the unit's own choice by its housing;
// Klub2Installed is a different device without keypad or display and selects neither.
#include <cstdint>

// Each call runs ProcessKlubKeypad first, then draws in its own BeginObj3D .. EndObj3D block at
// (X, Y, Z) turned by Angle about z (DrawKlubDisplay2: by Tilt about x, then Angle about z).
// ShowDevicePart 1 adds the permitted speed, the lamp with its glow and the permitted and
// target dots; nothing but the keypad runs unless Power is 1. Direction is the reverser (1, 0,
// -1); ThirdPressure is the unit's second pressure line.
void DrawKlubDisplay(std::uint8_t ShowDevicePart, std::uint8_t Power, std::int8_t Direction, float X, float Y, float Z,
                     float Angle, float ThirdPressure);
void DrawKlubDisplay2(std::uint8_t ShowDevicePart, std::uint8_t Power, std::int8_t Direction, float X, float Y, float Z,
                      float Tilt, float Angle, float ThirdPressure);

// A speed in km/h as degrees along the speed arc of the first and of the second layout. The
// speed is taken to the nearest multiple of 5 (halves to even) first.
float MapKlubSpeedToScale(float v);
float MapKlubSpeedToScale2(float v);
