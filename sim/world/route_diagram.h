#pragma once
// The route diagram across the top of the screen: the driven track ahead of the train's last car
// as a height profile, coloured by curvature, with kilometre posts, speed limits, stations,
// electrification changes, signals, level crossings, brake-test boards and the trains' dots.
// 2D drawing in client pixels (origin top left, y down) between the frame's Begin2D and End2D;
// window thread.
#include <cstdint>
#include <string_view>

#include "engine/include/vextrel_exports.h"

// A box filled with a vertical gradient from topColor to bottomColor, with a dark outline and a
// lighter line just inside its top and bottom edges. Alpha 0..255 (outside values are clamped).
void DrawFrame2D(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, TEngineColor topColor,
                 TEngineColor bottomColor, std::int32_t alpha);

// The diagram in a width x height box at the top of the screen, the profile starting at x =
// startX. The head-up display calls it with the screen width, 150 and 275.
void DrawRouteMap(std::int16_t width, std::int16_t height, std::int16_t startX);

// Colour of a segment's profile line by its track code: green for straight track ("0" or no
// code), yellow for a curve of a radius above 250 m, orange for sharper curves and for codes
// that do not start with a number.
TEngineColor RouteProfileColour(std::string_view code);

// The profile's height on the screen after it has left the strip: above -25 it comes back at
// the bottom edge (height), below the bottom edge it comes back at -25.
double WrapProfileY(double y, std::int32_t height);
