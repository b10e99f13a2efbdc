#pragma once
// Shared cab instruments of the locomotive units: a generic model placer, lamp glows, the
// windscreen wiper with the rain on its glass, the speed indicator with its recorder pens, the
// cab-signal lamp boxes, the 2ES5K lamp bar and block, the vigilance button, and the 2D
// pantograph symbol of the panel pages. 3D procedures draw one block in the caller's frame.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

// The speed indicator's needle state; it persists for the whole program (a cab that draws the
// indicator twice a frame moves it twice).
inline std::int32_t SpeedometerCountdown = 0;  // calls left until the next speed sample
inline float SpeedometerSample = 0;            // last sampled speed, a multiple of the wear factor
inline float SpeedometerTarget = 0;            // where the needle moves in this call
inline double SpeedometerNeedle = 0;           // the speed the needle shows, km/h

// Lamp glow colours of the cab-signal lamps 1 white, 2 red, 3 red-yellow, 4 yellow, 5 green.
TEngineColor CabLampGlowColour(int lamp);

void DrawCabModel(std::uint32_t model, std::uint32_t texture, std::int32_t mesh, double x, double y, double z,
                  double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha, TEngineColor colour,
                  bool smooth);
// Always blended: an alpha above 254 is drawn as 254.
void DrawLampGlow(TEngineColor colour, std::int32_t alpha, float x, float y, float z, float angleX, float angleZ,
                  float scale);
// Nothing on a weak computer; smooths WiperDrawAngle toward WiperAngle once per call.
void DrawWiper(bool mirrored, float x, float y, float z, float dropScale, float bladeLength, float tiltX, float turnZ);
// wideDial: the 225 km/h dial instead of the 150 km/h one.
void DrawSpeedRecorder(bool wideDial, float x, float y, float z, float angleZ, float driveTilt);
void DrawKlubSignalLamps(std::int8_t lamp, float x, float y, float z, float angleZ, float tilt);
// Lamp 6 lights white and red-yellow together.
void DrawCabSignalLamps(std::int8_t lamp, float x, float y, float z, float angleZ, float tilt);
// Code 1..5 lights four rows of three lamps (5 green at the top .. 1 white at the bottom).
void DrawLampBar(std::int8_t code, float x, float y, float z, float angleZ, float angleX, float spacing);
void DrawLampBlock(float x, float y, float z, float angleZ, float angleX, float spacing);
void DrawVigilanceButton(std::int8_t mesh, float x, float y, float z, float angleZ, float tilt, float scale);
// 2D, between the frame's 2D begin and end.
void DrawPantographIcon2D(std::int16_t x, std::int16_t y, double raise, float scale);

// ---- The arithmetic of the speed indicator, for the drawing and its tests ----

// One call's update of the needle state from the wheel speed (km/h) at clock t (tenths of a
// simulated second); driveFactor 1 - Active of the drive's event row (0 drops the needle).
void StepSpeedometer(double wheelSpeedKmh, std::int64_t tenths, double driveFactor);

// Heights of the recorder pens above the dial's origin.
struct TSpeedRecorderPens {
  double Speed, BrakePipe, Time, YellowLamp, Epk, RedYellowLamp, WhiteOrRedLamp;
};
TSpeedRecorderPens SpeedRecorderPens(bool wideDial, double needle, double brakePipe, std::int32_t minute,
                                     int cabSignalLamp, bool epkArmed);
