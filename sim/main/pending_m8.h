#pragma once
// Built by m8; empty stand-ins until then (pending_m8.cpp) keep the start-up and the frame
// linking.

// Saved runs (sim/main/saved_run*): reads the saved run named by SceneryName, its base
// scenario, then the saved values.
void LoadSavedScenario();

// The frame's 2D texts and panels. Each is one step of the frame's 2D pass, called inside
// Begin2D .. End2D, and tests its own conditions unless the frame's order names the gate (noted).
void DrawHud();                   // head-up display (the frame calls it while HudCompact is 0)
void DrawParameterBox();          // the parameter box of HudMode 1..6 at the mouse
void DrawInfoPanel();             // briefing or station timetable by BriefingMode
void DrawElementTemperatures();   // temperatures of the thermal elements on the current page
void DrawSchemeViewer();          // circuit-diagram viewer (and the unit's scheme overlay)
void DrawDiagnosticLines();       // the F9 lines (the frame calls it while HudCompact is not 0)
void DrawScreenMessages();        // the message in the middle, the score and the score message
void SetPauseMenuOptionStates();  // option items 4..8 (the frame calls it while the menu is open)
void DrawScreenPanels();          // sliding screen panels and their keys (frame: CurrentPage 0)
void DrawLoadingProgress();       // loading percentage and the newest missing files
void DrawMousePointer();          // the red triangle pointer
void DrawNetworkLines();          // train numbers in multiplayer, network log, version text
