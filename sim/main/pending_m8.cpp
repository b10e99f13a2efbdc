// Stand-ins: the on-screen texts and saved-runs branch (m8) builds these.
#include "sim/main/pending_m8.h"

SharedText MessageText;
float MessageScale = 0.75f;
std::int32_t SchemeViewerSheet = 0;
std::int8_t ScreenPanelHover = 0;

void SaveScenario() {}
