#pragma once
// Stand-ins for what the on-screen texts, screen panels, saved runs and circuit-viewer branch
// (m8) builds and the input step uses. Declared with their real names and defined in
// pending_m8.cpp until that branch lands.
#include <cstdint>

#include "sim/core/shared_text.h"

extern SharedText MessageText;          // the message in the middle of the screen
extern float MessageScale;              // its text scale
extern std::int32_t SchemeViewerSheet;  // diagram sheet shown, 0 = viewer closed
extern std::int8_t ScreenPanelHover;    // screen panel under the pointer, 0 none

// Writes the current run as a saved scenario (pause menu, item 2).
void SaveScenario();
