#pragma once
// The 2D cab panel pages: which page is shown, the mouse and key rules of the elements on them
// (valves, thermal elements, hot spots, doors, cab controls, handbrakes, panel switches, jumper
// wires, air cocks) and their drawing. Circuit breakers are clicked by HandleBreakerClicks of the
// equipment step and drawn here. Window thread.
//
// Positions are page pixels; an element's screen position is the shown page's origin plus its
// position, and a picture is under the pointer strictly inside its picture size times its scale.
#include <cstdint>

// Jumper-wire mode: 0 idle, 1 add mode (the next press on a pin starts a wire), 2 a wire is being
// drawn from a pin, -1 delete requested.
inline std::int32_t JumperMode = 0;

// One pass of the mouse rules (every tick, also while the pause menu is shown).
void HandlePanelMouse();
// One pass over the cab controls for push buttons and keys.
void HandlePanelSwitches();

// Draws the shown 2D page; nothing in the 3D cab or the walk view. Inside the frame's 2D block.
void DrawPanelPage();
// The breakers of the shown page from the given origin.
void DrawPanelBreakers(std::int16_t originX, std::int16_t originY);
// The wheelsets, brake shoes and bogies from the given origin (page 1's), and the extinguisher.
void DrawWheelsets2D(std::int16_t originX, std::int16_t originY);
// The driver's mood icon of the head-up display centred at (x, y): 2 doubtful, 3 bad, else good.
void DrawMoodFace(std::int32_t x, std::int32_t y, std::int32_t mood);
