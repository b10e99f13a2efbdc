#pragma once
// Stand-ins for what the on-screen texts, screen panels, saved runs and circuit-viewer branch
// (m8) builds (sim/main/saved_run* and the others) and the start-up and the input step use.
// Declared with their real names and defined in pending_m8.cpp until that branch lands.
#include <cstdint>

extern float MessageScale;              // text scale of the message in the middle of the screen
extern std::int32_t SchemeViewerSheet;  // diagram sheet shown, 0 = viewer closed
extern std::int8_t ScreenPanelHover;    // screen panel under the pointer, 0 none

// Reads the saved run named by SceneryName: its base scenario, then the saved values.
void LoadSavedScenario();
// Writes the current run as a saved scenario (pause menu, item 2).
void SaveScenario();
