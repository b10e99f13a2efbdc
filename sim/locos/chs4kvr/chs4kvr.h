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
// The line voltmeter's reading (gauge 10), written by the output step.
inline float Chs4kvrVoltmeterValue = 0.0f;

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
