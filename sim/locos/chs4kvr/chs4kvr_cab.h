#pragma once
// Where every part of the ChS4 KVR's cab stands: one table, read by the cab drawing and by the
// demo world's cab builder, so every model sits where the drawing moves it. Metres and degrees in
// the cab frame (x across, the driver at +0.6; y forward, the cab's front at about 9.5; z up, the
// axles at 0.625); a part is moved to (X, Y, Z), then turned about X, Y and Z by RX, RY, RZ, its
// animated turn replacing the one it moves by.
#include <array>
#include <cstdint>

#include "sim/locos/shared/chs4_family_cab.h"  // Chs4CabPlace

// ---- Models and textures (entries of LocoModels and LocoTextures) ----
enum Chs4kvrModel : int {
  kKvrBody = 1,
  kKvrShell = 2,
  kKvrDesk = 3,
  kKvrWindows = 4,
  kKvrBeams = 5,
  kKvrPacketSwitch = 6,
  kKvrReverser = 7,
  kKvrController = 8,
  kKvrRotarySwitch = 9,
  kKvrManometerNeedle = 10,
  kKvrPositionNeedle = 11,
  kKvrNeedle1 = 12,
  kKvrNeedle2 = 13,
  kKvrEptLampS = 14,  // 14..29 the indicator lamps, in the order of their files
  kKvrRadioBacklight = 30,
  kKvrVigilanceLamp = 31,
  kKvrDeskBacklight = 32,
  kKvrRoofKnife = 33,
  kKvrCockHandle = 34,
  kKvrControllerShadow = 35,
  kKvrReverserShadow = 36,
  kKvrEndLamp = 37,
};
enum Chs4kvrTexture : int {
  kKvrBodyTexture = 1,
  kKvrCabTexture = 2,
  kKvrDeskTexture = 3,
  kKvrGlassTexture = 4,
  kKvrBacklightTexture = 5
};

// ---- The shared instruments ----
inline constexpr Chs4CabPlace Chs4kvrMirror{1.515, 8.65, 3.42, 0, 0, 30};
inline constexpr Chs4CabPlace Chs4kvrWipers[2] = {{0.58, 9.45, 3.2, -29, 0, 6}, {-0.58, 9.45, 3.2, -29, 0, -6}};
inline constexpr Chs4CabPlace Chs4kvrSpeedRecorder{1.123, 8.697, 3.317, 0, 0, 48};
inline constexpr Chs4CabPlace Chs4kvrKlubUnit{1.127, 8.705, 3.2, 0, 0, 48};
inline constexpr Chs4CabPlace Chs4kvrIndependentValve{1.282, 8.406, 3.234, 0, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrDriverValve{1.063, 8.459, 3.151, 0, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrEpkValve{1.34, 7.794, 2.724, 0, 0, -90};
inline constexpr Chs4CabPlace Chs4kvrVigilanceButton{0.104, 8.561, 2.989, 0, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrKlubSignalLamps{0, 9.14, 3.5, 30, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrCabSignalLamps{0, 9.247, 3.55, 31, 0, 0};

// ---- Air cocks (a closed cock turns 60 degrees about its axis) ----
struct Chs4kvrCockPlace {
  Chs4CabPlace At;
  std::uint32_t Cock;
  bool TurnsAboutY;  // else about X
};
inline constexpr std::array<Chs4kvrCockPlace, 3> Chs4kvrCocks{{
    {{0.994, 8.491, 2.501, 0, 0, 0}, 9781, false},
    {{1.134, 8.42, 2.336, 0, 0, 0}, 9721, false},
    {{1.281, 8.32, 2.785, 0, 0, -90}, 9811, true},
}};

// ---- Packet switches: turned about Z by Degrees x (position - Offset) ----
struct Chs4kvrPacketPlace {
  Chs4CabPlace At;
  std::uint32_t Control;
  int Degrees;
  int Offset;
};
constexpr Chs4CabPlace Chs4kvrPacketAt(double x, double y, double z) {
  return {x, y, z, -8, 0, 0};
}
inline constexpr std::array<Chs4kvrPacketPlace, 11> Chs4kvrPacketSwitches{{
    {Chs4kvrPacketAt(0.009, 8.884, 3.059), 368, 45, 0},
    {Chs4kvrPacketAt(-0.094, 8.884, 3.059), 396, 45, 0},
    {Chs4kvrPacketAt(-0.199, 8.884, 3.059), 420, 45, 0},
    {Chs4kvrPacketAt(-0.302, 8.884, 3.059), 8192, 45, 0},
    {Chs4kvrPacketAt(0.009, 8.75, 3.04), 456, 45, 1},
    {Chs4kvrPacketAt(-0.094, 8.75, 3.04), 402, 45, 0},
    {Chs4kvrPacketAt(-0.199, 8.75, 3.04), 418, 45, 0},
    {Chs4kvrPacketAt(-0.302, 8.75, 3.04), 414, 45, 0},
    {Chs4kvrPacketAt(0.009, 8.66, 3.027), 611, 45, 2},
    {Chs4kvrPacketAt(-0.094, 8.66, 3.027), 608, 45, 0},
    {Chs4kvrPacketAt(-0.405, 8.66, 3.027), 331, 90, 0},
}};

// ---- Handles and rotary switches ----
inline constexpr Chs4CabPlace Chs4kvrReverser{0.333, 8.733, 3.038, -8, 0, 0};
// The controller handle below position 5 and from it on (2 cm lower); its shadow.
inline constexpr Chs4CabPlace Chs4kvrControllerLow{0.502, 8.731, 3.084, -8, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrControllerHigh{0.502, 8.731, 3.064, -8, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrControllerShadow{0.502, 8.739, 3.041, -8, 0, 0};
inline constexpr Chs4CabPlace Chs4kvrRotarySwitches[2] = {{0.116, 8.885, 3.067, -8, 0, 0},
                                                          {0.698, 7.525, 3.574, 90, 0, 0}};

// The controller handle's target angle for handle position p.
constexpr double Chs4kvrControllerAngle(int p) {
  return p < 5 ? 15.0 * p : 10.0 * (p - 4);
}

// ---- Instrument needles (turned 32 about X; their angle about Y is the drawing's) ----
struct Chs4kvrNeedlePlace {
  int Model;
  Chs4CabPlace At;
};
constexpr Chs4CabPlace Chs4kvrNeedleAt(double x, double y, double z) {
  return {x, y, z, 32, 0, 0};
}
inline constexpr std::array<Chs4kvrNeedlePlace, 14> Chs4kvrNeedles{{
    {kKvrManometerNeedle, Chs4kvrNeedleAt(0.525, 9.015, 3.188)},
    {kKvrManometerNeedle, Chs4kvrNeedleAt(0.663, 9.015, 3.188)},
    {kKvrManometerNeedle, Chs4kvrNeedleAt(0.799, 9.015, 3.188)},
    {kKvrManometerNeedle, Chs4kvrNeedleAt(0.936, 9.015, 3.188)},
    {kKvrPositionNeedle, Chs4kvrNeedleAt(0.011, 9.004, 3.19)},
    {kKvrNeedle1, Chs4kvrNeedleAt(0.386, 9.003, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(0.291, 9.005, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(0.196, 9.005, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(0.103, 9.005, 3.192)},
    {kKvrNeedle1, Chs4kvrNeedleAt(-0.138, 9.003, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(-0.232, 9.005, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(-0.327, 9.005, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(-0.422, 9.005, 3.192)},
    {kKvrNeedle2, Chs4kvrNeedleAt(-0.517, 9.005, 3.192)},
}};
// Each needle's angle about Y at value 0 and its degrees per unit (for the demo's dials).
struct Chs4kvrNeedleScale {
  double Zero, PerUnit;
};
inline constexpr std::array<Chs4kvrNeedleScale, 14> Chs4kvrNeedleScales{{
    {136.5, -17},
    {138, -26.8},
    {138, -26.8},
    {138, -26.8},
    {138, -9.8},
    {121, -15.8},
    {118, -0.123},
    {118, -0.123},
    {116, -0.238},
    {116, -5.9},
    {116, -2.44},
    {1, -2.15},
    {120, -2.45},
    {120, -2.45},
}};

// ---- Lamps and backlights drawn at the origin: where their models carry them ----
// The indicator lamps in the order of their models (14..30: the EPT lamps S, P, T, then the
// drawing's lamp table), on the instrument panel's row above the needles, facing the driver. The
// row keeps to the part of the panel the driver sees: the panel's left end (the meters left of
// x -0.2) lies beyond his view.
constexpr Chs4CabPlace Chs4kvrLampAt(int k) {
  return {-0.10 + 0.035 * k, 9.065, 3.262, 32, 0, 0};
}
inline constexpr int Chs4kvrLampCount = 17;  // models 14..30
// The desk backlight (model 32) lights the desk's instrument row from below the panel's edge.
inline constexpr Chs4CabPlace Chs4kvrDeskBacklight{0.2, 8.98, 3.14, 32, 0, 0};

// The vigilance lamps (model 31), their glows turned 27 about X.
inline constexpr std::array<Chs4CabPlace, 3> Chs4kvrVigilanceLamps{{
    {-0.378, 9.003, 3.296, 0, 0, 0},
    {0.671, 9.003, 3.295, 0, 0, 0},
    {0.949, 9.003, 3.295, 0, 0, 0},
}};

// ---- The eight end lamps (model 37): cab 1's, then cab 2's, lamps 1..4 ----
struct Chs4kvrEndLampPlace {
  Chs4CabPlace At;
  std::uint32_t Colour;
  std::uint8_t Alpha;
};
inline constexpr std::uint32_t Chs4kvrEndLampRed = 0x3333ff, Chs4kvrEndLampWhite = 0xffffff;
inline constexpr std::array<Chs4kvrEndLampPlace, 8> Chs4kvrEndLamps{{
    {{-0.922, 9.53, 2.125, 0, 0, -9}, Chs4kvrEndLampRed, 254},
    {{-0.617, 9.58, 2.125, 0, 0, -9}, Chs4kvrEndLampWhite, 200},
    {{0.617, 9.58, 2.125, 0, 0, 9}, Chs4kvrEndLampWhite, 200},
    {{0.922, 9.53, 2.125, 0, 0, 9}, Chs4kvrEndLampRed, 254},
    {{0.922, -9.53, 2.125, 0, 0, 171}, Chs4kvrEndLampRed, 254},
    {{0.617, -9.58, 2.125, 0, 0, 171}, Chs4kvrEndLampWhite, 200},
    {{-0.617, -9.58, 2.125, 0, 0, 189}, Chs4kvrEndLampWhite, 200},
    {{-0.922, -9.53, 2.125, 0, 0, 189}, Chs4kvrEndLampRed, 254},
}};

// ---- Outside ----
inline constexpr std::array<float, 6> Chs4kvrWheelsetY{7.011f, 4.706f, 2.394f, -2.394f, -4.706f, -7.011f};
inline constexpr Chs4CabPlace Chs4kvrPantographs[2] = {{0, 5.03, 4.52, 0, 0, 0}, {0, -5.03, 4.52, 0, 0, 0}};
inline constexpr Chs4CabPlace Chs4kvrRoofKnife{0.29, 0.749, 4.969, 0, 0, 0};
