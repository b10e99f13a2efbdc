#pragma once
// The ChS4T electric locomotive (locomotive type 621): one section, two cabs, an air-driven
// power-controller drum.
#include <cstdint>

// The locomotive number the description's variant follows: the integer value of the setting
// "LocNum" (0 when it is missing or no number).
std::int32_t Chs4tSchemeNumber();

// Declares the circuits: replays the generated description "data\chs4t\chs4t.tab" (the power
// sheet and the control supply), then the lamp panel (Chs4tBuildSchemeSheet3) and
// "data\chs4t\chs4t_cu.tab" (the rest of the control circuits, the relay timers and the three
// propagation ranges). From locomotive number 396 on the fan-contact branch of wire 552 takes
// its second form (one element more). 1080 elements (1081), 3524 primitives, 362 links.
void Chs4tBuildScheme();
// The lamp panel of sheet 3: "data\chs4t\chs4t_pum.tab", 139 elements, 303 primitives, 93 links.
void Chs4tBuildSchemeSheet3();
