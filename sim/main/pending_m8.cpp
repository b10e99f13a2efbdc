// Empty stand-ins; the on-screen texts, panels and pointer, the HUD and the circuit-diagram
// viewer are built by m8.
#include "sim/main/pending_m8.h"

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
