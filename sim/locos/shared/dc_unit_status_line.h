#pragma once
// The status line of the direct-current passenger units (ChS7, ChS2K) over the cab view: the
// controller position, the motor and field currents of wheelset 1, the starting resistance of the
// whole position nearest the controller, the flux coefficient and bogie 1's motor voltage.
#include <span>
#include <string>

// "Pos.N=.. Ia=.. Ib=.. R=.. cF=.. U=.."; the resistance table is indexed by the position (a
// position beyond the table reads its last entry).
std::string DcUnitStatusLine(std::span<const float> resistance);
// The line in white at alpha 100, scale 0.55, 20 pixels above the bottom, centred on a fifth of the
// screen width. Window thread, inside the frame's 2D pass.
void DrawDcUnitStatusLine(std::span<const float> resistance);
