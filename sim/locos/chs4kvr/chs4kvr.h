#pragma once
// The ChS4 KVR electric locomotive (type code 524): the ChS4 with a train-heating circuit fed by
// the transformer's heating winding, its own terminal assemblies, breakers that switch themselves
// off when overheated, and its own cab. Its circuits are the ChS4's with the KVR's changes
// (chs4kvr.topo, generated into "data\chs4kvr\chs4kvr.tab"); its pages take the ChS4's rows from
// its own folder "data\chs4kvr\".
//
// The variables below live for the whole process.
#include <atomic>
#include <cstdint>
#include <string>

inline constexpr std::uint16_t Chs4kvrTypeCode = 524;

// The drum position of the power controller (10, 15, ..., 45; 15 at process start): the hand
// crank (window thread, while the drum's air cock is closed) and the equipment step (simulation
// thread) turn it; the output step and the panel overlay read it. Never reset during the run.
inline std::atomic<std::int32_t> Chs4kvrDrumPhase{15};
// The drum position at the last check of the drum's air puff (simulation thread).
inline std::int32_t Chs4kvrLastDrumPhase = 15;
// Pressures of the drum's servo cylinders 1580 and 1590, copied while the drum's air cock is open.
inline double Chs4kvrServoPressure1 = 0;
inline double Chs4kvrServoPressure2 = 0;
// The line voltmeter's reading (gauge 10), written by the output step.
inline float Chs4kvrVoltmeterValue = 0.0f;
// The load ammeter's needle value: the electrical load followed at 3 a second (step C; read by
// the cab drawing through the shared-value helpers).
inline double Chs4kvrLoadNeedle = 0;

// Entries of LocoTextures: 1..5 the cab's, 6..13 the drum pictures of positions 10, 15, ..., 45.
inline constexpr int Chs4kvrCabTextureCount = 5;
inline constexpr int Chs4kvrFirstDrumTexture = 6;
inline constexpr int Chs4kvrModelCount = 37;

// The folder of the locomotive number's files: "data\chs4kvr\" and the setting "LocNum", looked
// up anew at each call.
std::string Chs4kvrNumberedFolder();

// ---- Load (chs4kvr_load.cpp) and its builders (chs4kvr_scheme.cpp) ----
void Chs4kvrLoad();
// The fifteen sound slots; the main switch's off sound counts as playing.
void Chs4kvrLoadSounds();
// Replays "data\chs4kvr\chs4kvr.tab" (703 elements, their drawing, links, timers, the block and
// the zones), then draws the fan relay's release delay and the element it holds on.
void Chs4kvrBuildScheme();
// The fan relay's linked element as the description draws it: 822, or in one load of fifteen 660
// (twice as often) or 664.
std::uint32_t Chs4kvrDrawFanRelayLink();
// The ChS4's air system, its tenth gauge showing Chs4kvrVoltmeterValue.
void Chs4kvrBuildPneumatics();
// The 50 breakers, all switching themselves off when overheated.
void Chs4kvrRegisterBreakers();
// The 263 terminals of pages 4, 5 and 8: two groups wired crosswise in one load of five each,
// seven terminals of the strip dead in one load of twenty each.
void Chs4kvrAddTerminalPins();
// The ChS4's 103 rows with the heating circuit 700 (kind 2) after row 100.
void Chs4kvrAddFaultCandidates();
// Nothing: what the unit registered stays until the process ends.
void Chs4kvrFree();

// ---- Ready state, cab input, pneumatic step (the family's) ----
// The ChS4's ready state; the heating cable 7001 keeps its position.
void Chs4kvrMakeReady();
// The ChS4's input, the crank turning Chs4kvrDrumPhase; the desk's byte 35 also sets control 538.
void Chs4kvrHandleInput();
void Chs4kvrStepPneumatics();

// ---- The logic between the cab and the circuits (chs4kvr_steps.cpp; the family's steps with
// the KVR's figures, sim/locos/shared/chs4_family_steps.h) ----
// Step B, first thing in every pass, with the novice hint line; the integrated safety device
// where the locomotive carries it.
void Chs4kvrStepEquipment();
void Chs4kvrBuildHintLine();
// Step C, every tick: cam contacts, load needle, fans, cab light and end lamps, lights-out flag,
// line voltage and voltmeter.
void Chs4kvrStepOutputs();
// Step A, once a second: energy, fans, heat rates, the random faults (the grille's and the
// breakers' only in professional mode), earth relays, charger, sanding contacts, voltage drop.
void Chs4kvrStepEverySecond();
// Back to the values of a fresh process (tests).
void Chs4kvrResetLogicVariables();

// ---- The cab in 3D and the live pictures of the pages (chs4kvr_drawing.cpp) ----
// The value the controller-position indicator shows (window thread; never reset).
inline double Chs4kvrPositionNeedle = 0;
// One cab part in its own object block: moved, turned about X, then Y, then Z, scaled unless the
// scale is 1, textured, coloured (not additive), mesh `frame` drawn smoothed.
void Chs4kvrDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                        double rotX, double rotY, double rotZ, double scale, std::uint8_t alpha, std::uint32_t colour);
// The cab, relative to the camera (window thread, every frame). Its one effect on the
// simulation: EptPower from element 8963 while the circuits are settled.
void Chs4kvrDrawCab();
// The live pictures of the 2D pages: the desk's rotary switch, the drum picture, controller
// figure, crank hints and thermometer of page 9, the open main switch's bar, the uncoupling spot
// and change-cab button of the plan, the two earth relays' dots, the energy meter.
void Chs4kvrDrawOverlay();
