#pragma once
// Stand-ins for what the input and 2D-panel branch builds (F1, F9 and Ctrl+F9 state, the pause
// menu's sun-shading option, the unit's key cock, the mood face of the head-up display, the 2D
// cab page of the frame). Declared here with their real
// names so the on-screen texts and the head-up display can read and call them; defined in
// pending_m6.cpp until that branch lands.
#include <cstdint>

extern std::int32_t InfoOverlay;  // F1: 1 = information panel and state colours (1 at start)
extern std::uint8_t HudCompact;   // F9: 1 = diagnostic lines instead of the head-up display
extern std::int32_t HudMode;      // Ctrl+F9: 0..6, which tuning value is shown at the mouse
extern std::uint8_t SunShading;   // pause-menu option 8
extern std::int32_t KeyCockId;    // the cock between the driver's brake valve and the pipe (0 none)

void DrawMoodFace(std::int32_t x, std::int32_t y, std::int32_t mood);

// The current 2D cab page with its controls, switches, doors, lamps and gauges.
void DrawPanelPage();
