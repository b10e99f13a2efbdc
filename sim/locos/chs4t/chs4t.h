#pragma once
// The ChS4T electric locomotive (locomotive type 621): one section, two cabs, an air-driven
// power-controller drum. Its circuits are data (chs4t.topo, generated into "data\chs4t\"); its
// pages and everything on them are in chs4t_panels.h.
#include <array>
#include <atomic>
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

// ---- The logic between the cab and the circuits (chs4t_steps.cpp, chs4t_input.cpp) ----
// The logic writes contacts of circuit elements; the propagation of the next pass spreads what
// they cause. The power controller's drum is turned by two air cylinders (the own volumes of the
// solenoid valves 1580 and 1590, fed through cock 996), one step a pass by the family's drum rule;
// four steps are one notch. With cock 996 closed the driver turns it by the hand crank on page 9
// instead. Nothing resets these variables during a run.

// Drum position: 10, 15, ..., 45. Written by the simulation thread while cock 996 is open and by
// the window thread's crank while it is closed.
inline std::atomic<std::int32_t> Chs4tDrumPosition{15};
// The drum position last seen by the drum's air puff (simulation thread).
inline std::int32_t Chs4tDrumSoundPosition = 15;
// Pressures of the drum cylinders 1580 and 1590, copied while cock 996 is open.
inline double Chs4tDrumCylinder1Pressure = 0;
inline double Chs4tDrumCylinder2Pressure = 0;
// 1 while the louvre drive 4530 carries current (read by the cab drawing).
inline std::atomic<std::uint8_t> Chs4tLouvresRunning{0};
// The product of the states of breakers 2980 and 2990 (the contacts 211 and 212 follow it).
inline std::uint8_t Chs4tBreakerPairState = 0;

// Step B, first thing in every pass: the hint line, the drum, the controller, drum and main-switch
// contacts, whistle and horn, compressors, headlight, sounds, field weakening, the bogies' brake
// value, louvres, the safety device, the automatic-stop trip timer and the main switch's air.
void Chs4tStepEquipment();
// The novice hint line (from Chs4tStepEquipment while Professional is off).
void Chs4tBuildHintLine();
// Step C, every tick: the drum's cam contacts, the load ammeter, the fan sound, the cab light and
// end lamps, the pantograph arc, the line voltage and the voltmeter.
void Chs4tStepOutputs();
// Step A, once a second: energy, fan relays, random relay drop and breaker trips, sounds, heat
// rates, auxiliary compressor, overvoltage, latches, speed and load relays, the speed relay's air,
// the reverser and mode contacts, the breaker pair.
void Chs4tStepEverySecond();
// The unit's keys, the drum's hand crank, the latch reset and the desk (window thread, every tick
// while the menu is closed).
void Chs4tHandleInput();
// Back to the values of a fresh process (tests).
void Chs4tResetLogicVariables();

// ---- The drawing (chs4t_drawing.cpp; window thread, every frame) ----
// The shown values live in CabAnimValues slots 1 to 13 and 15 to 24; slot 3 is the main-switch
// selector's angle, which the desk page's indicator follows.

// The label boxes (row 0, first seven), the Z lamps (row 1) and the Y lamps (row 2) of page 3 as
// last seen while the circuits were settled.
inline std::array<std::array<std::int8_t, 18>, 3> Chs4tPanelLampStates{};

// The cab as seen from the driver's seat (inside the frame's own object block), with the body,
// louvres, wheelsets and pantographs while the eye is outside the cab.
void Chs4tDrawCab();
// One model under a transform: moved, turned about X, Y and Z, scaled, textured and tinted (the
// low byte of alpha), drawn smoothed.
void Chs4tDrawCabPart(std::uint32_t model, std::uint32_t texture, double x, double y, double z, double rotX,
                      double rotY, double rotZ, double scale, std::int32_t frame, std::int32_t alpha,
                      std::uint32_t colour);
// The live indications over pages 1, 3, 5, 9 and 18 (2D, after the page).
void Chs4tDrawOverlay();
// The controller and drum bars over sheet 1 of the diagram viewer.
void Chs4tDrawSchemeOverlay();
// The controller position as page 9 writes it ("12.25", "3"), and the energy meter's reading
// (100000 + kWh, halves to even).
std::string Chs4tPositionText(float position);
std::string Chs4tEnergyMeterText(float energyMeter);
