#pragma once
// The circuit-diagram viewer: the locomotive's wiring sheets with their drawing primitives
// repainted every frame in the live state colours of their elements, the running timer counts,
// device names under the mouse and, with the information panel off, an inspection mode that
// writes element ids near the mouse. It never changes a circuit.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

struct TCircuitElement;

// Sheet shown, 0 = viewer closed. Window thread only.
inline std::int32_t SchemeViewerSheet = 0;

// Colours of the viewer (0x00BBGGRR).
inline constexpr TEngineColor SchemeUnpowered = 0x000000;
inline constexpr TEngineColor SchemeEnergised = 0xff5555;    // blue
inline constexpr TEngineColor SchemeLoadCurrent = 0x0000ff;  // red
inline constexpr TEngineColor SchemeCurrentPath = 0x00aa00;  // green
inline constexpr TEngineColor SchemePaper = 0xeeeeff;
inline constexpr TEngineColor SchemeIdText = 0x0000aa;

// The state colour of an element: black, blue while energised, red with current through a load,
// green on a current path (a later rule wins).
TEngineColor SchemeStateColour(const TCircuitElement& element);

// One frame of the viewer, between Begin2D and End2D; draws the open sheet (if any) and then the
// unit's diagram overlay.
void DrawSchemeViewer();

// Input of the viewer (window thread, once per process tick; the caller keeps the key delay).
// F3 (+1) and F4 (-1): the next or previous sheet; past the last, or down from sheet 1, the viewer
// closes; down from 0 it opens the last sheet. A sheet so opened gets Zoom 1.0.
void StepSchemeViewerSheet(int direction);
// A wheel step without Ctrl on the open sheet: -1 zooms out by 0.2 while above 1.0, +1 zooms in.
void ZoomSchemeViewerSheet(int wheelStep);
