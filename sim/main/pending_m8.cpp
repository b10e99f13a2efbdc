// Empty stand-ins: m8 builds the saved-run loader, the on-screen texts, panels and pointer, the
// HUD and the circuit-diagram viewer.
#include "sim/main/pending_m8.h"

void LoadSavedScenario() {}

void DrawHud() {}
void DrawParameterBox() {}
void DrawInfoPanel() {}
void DrawElementTemperatures() {}
void DrawSchemeViewer() {}
void DrawDiagnosticLines() {}
void DrawScreenMessages() {}
void SetPauseMenuOptionStates() {}
void DrawScreenPanels() {}
void DrawLoadingProgress() {}
void DrawMousePointer() {}
void DrawNetworkLines() {}
