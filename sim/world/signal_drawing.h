#pragma once
// The route's light signals (mast, title plates, route indicator, lit lamps) and the one lamp
// drawer with its glow, shared by lineside lamp objects and cab lamps.
#include <cstdint>

// Lamp colours of DrawSignalLamp.
enum : std::int32_t { LampUnlit = 0, LampRed = 1, LampYellow = 2, LampGreen = 3, LampWhite = 4, LampBlue = 5 };

// One lamp at (x, 0, z) in the current object frame, its size growing with the distance.
void DrawSignalLamp(std::int32_t colour, std::uint8_t alpha, float x, float z, float scale, double distance);

// Every signal of the route within 1200 m of the view point.
void DrawSignals();
