// Empty stand-ins: the input and 2D-panel branch (m6) builds these.
#include "sim/main/pending_m6.h"

std::int32_t InfoOverlay = 1;
std::uint8_t HudCompact = 0;
std::int32_t HudMode = 0;
std::uint8_t SunShading = 1;
std::int32_t KeyCockId = 0;

void DrawMoodFace(std::int32_t, std::int32_t, std::int32_t) {}
void DrawPanelPage() {}
