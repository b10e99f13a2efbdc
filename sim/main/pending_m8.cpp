// Empty stand-ins: m8 builds the saved runs, the on-screen texts and the circuit viewer.
#include "sim/main/pending_m8.h"

float MessageScale = 0.75f;
std::int32_t SchemeViewerSheet = 0;
std::int8_t ScreenPanelHover = 0;

void LoadSavedScenario() {}
void SaveScenario() {}
