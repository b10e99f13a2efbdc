#pragma once
// The F9 block: diagnostic text lines at the top left of the screen, drawn instead of the head-up
// display and the timetable while HudCompact is set. The texts are fixed literals of the program.
#include <cstdint>
#include <string>

// The rectifier part of the fourth line, rebuilt in every frame that draws the lines.
inline std::string EngineDataText;

// One frame of the diagnostic lines (window thread, 2D block).
void DrawDiagnosticLines();

// Line 6: the event code being typed and the active event rows, then the fault code being typed
// and the faults already applied; each list stops growing once the text reaches 250 characters.
std::string DiagnosticTroublesLine();
