#pragma once
// The route's light signals (mast, title plates, route indicator, lit lamps) and the one lamp
// drawer with its glow, shared by lineside lamp objects and cab lamps.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/world/world_object.h"

struct TSvetofor;

// Lamp colours of DrawSignalLamp.
enum : std::int32_t { LampUnlit = 0, LampRed = 1, LampYellow = 2, LampGreen = 3, LampWhite = 4, LampBlue = 5 };

// REF models of the title plates and the route indicator, resolved on first drawing (their
// names come from PlateRefName and SignalIndicatorRefName).
inline TModelRef PlateRef;
inline TModelRef SignalIndicatorRef;
// Resolves PlateRef by PlateRefName (again when the name changed).
void ResolvePlateRef();

// One lamp at (x, 0, z) in the current object frame, its size growing with the distance.
void DrawSignalLamp(std::int32_t colour, std::uint8_t alpha, float x, float z, float scale, double distance);

// Every signal of the route within 1200 m of the view point.
void DrawSignals();

// The lamps a signal lights for its aspect and the active signal events.
struct TLitLamp {
  std::int32_t Colour = 0;
  float Height = 0;  // metres on the mast
  bool Flashing = false;
};
struct TLitLamps {
  std::array<TLitLamp, 6> Lamps{};
  int Count = 0;
};
TLitLamps SignalLamps(const TSvetofor& signal);

// A side track's entry, exit or route signal shows red, or green while the exit event lets the
// traffic train out; other signals keep their aspect. Writes the signal's Aspect.
void ApplySideTrackRule(TSvetofor& signal);

// The yellow lamps of a route indicator showing "|", "\", "/" or "-": count lamps at (x, z);
// false for any other text (written as text).
bool RouteIndicatorLamp(char pattern, int i, float& x, float& z, int& count);

// A route indicator's text in its yellow 3D lettering, in the current object frame.
void WriteRouteIndicatorText(const std::string& text);
