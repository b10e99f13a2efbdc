#pragma once
// The 2D cab page drawing that the frame calls, built on branch m6; an empty stand-in until then
// (pending_m6.cpp).

// The current 2D cab page with its controls, switches, doors, lamps and gauges.
void DrawPanelPage();
