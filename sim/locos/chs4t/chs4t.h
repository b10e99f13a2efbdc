#pragma once
// The ChS4T electric locomotive (locomotive type 621): one section, two cabs, an air-driven
// power-controller drum. Its circuits are data (chs4t.topo, generated into "data\chs4t\"); its
// pages and everything on them are in chs4t_panels.h.
#include <cstdint>
#include <string>

inline constexpr std::uint16_t Chs4tTypeCode = 621;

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

// ---- Load (chs4t_load.cpp, chs4t_air.cpp) ----

// The locomotive number, set once by the load from the setting "LocNum" (0: missing or no number).
inline std::uint16_t Chs4tLocoNumber = 0;
// The mode given to the locomotive's own air distributor (simulation thread).
inline std::uint8_t Chs4tAirDistributorMode = 0;
// Gauge values the output step keeps (the cab drawing reads them through the gauges 10 and 12).
inline float Chs4tVoltmeterValue = 0.0f;
inline float Chs4tLoadAmmeterValue = 0.0f;

// The folder of the locomotive number's files: "data\chs4t\" and the setting "LocNum".
std::string Chs4tNumberedFolder();

void Chs4tLoad();
// The unit's 15 sound slots; the main switch's off sound counts as playing.
void Chs4tLoadSounds();
// Everything the unit declared stays in the shared tables until the process ends.
void Chs4tFree();
// The air system: 38 cocks, 21 volumes with their pressure switches, 21 solenoid valves, 12
// gauges (their order fixes the gauge numbers the cab drawing reads) and 33 diagram lines.
void Chs4tBuildPneumatics();
// The 47 breakers, each random start drawn just before its row.
void Chs4tRegisterBreakers();
// The 324 terminal pins of the relay and terminal assembly and of the wall behind cab 2.
void Chs4tAddTerminalPins();
// Every element with a coil, a control or a load, then the five fuse switches again.
void Chs4tAddFaultCandidates();
// The ready state: fixed values only, so a second call changes nothing.
void Chs4tMakeReady();
// Step B after the equipment step: brake valves, brake pipe, distributor, relays, cylinders,
// reservoirs, governors, reversers and modes of the bogies, sanding, leaks.
void Chs4tStepPneumatics();
