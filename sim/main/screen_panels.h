#pragma once
// Screen panels and the mouse pointer. In the 3D cab view the screen panels (the safety device's
// keypad) hide at the right edge with a 20-pixel strip showing and slide out while the mouse is
// over them; their keys light up under the mouse and are marked pressed on a left click for the
// keypad's input handling. The frame draws its own pointer: a small red triangle that turns into an
// arrow pointing out of the screen at the middle of each edge, and fades while the mouse rests.
#include <array>
#include <cstdint>

#include "engine/include/vextrel_exports.h"

// The panel under the mouse in the last 3D-view frame, 0 for none; the input reads it.
inline std::int8_t ScreenPanelHover = 0;
inline std::int16_t PointerAlpha = 0;  // the mouse pointer fades while the mouse rests
// The pointer's three corners; the first is the mouse position.
inline std::array<TScreenPoint, 3> PointerShape{};

// The screen panels and their keys; only while the 3D view is shown (CurrentPage 0).
void DrawScreenPanels();
// The pointer at the current mouse position, at PointerAlpha.
void DrawMousePointer();
// The pointer's corners for a mouse position on a screen of this size.
std::array<TScreenPoint, 3> PointerShapeAt(std::int32_t mx, std::int32_t my, std::int32_t width, std::int32_t height);
