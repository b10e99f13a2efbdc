#pragma once
// The ChS4 electric locomotive (type code 523): an AC passenger locomotive of two bogies of three
// motors, with an air-driven tap changer (the drum), air-driven reversers and traction switches,
// and a main switch closed by air. Its circuits are data (chs4.topo, generated into
// "data\chs4\chs4.tab"); its pages and everything on them are in chs4_panels.h.
//
// The variables below are zero at process start and live for the whole process.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/locos/shared/chs4_family.h"  // the drum rule, shared by the family

inline constexpr std::uint16_t Chs4TypeCode = 523;

// ---- Models and textures of the cab and body (engine handles, 0 when a load failed) ----
inline std::uint32_t Chs4CabWallsModel = 0;
inline std::uint32_t Chs4CabDeskModel = 0;
inline std::uint32_t Chs4ControllerModel = 0;
inline std::uint32_t Chs4ManometerNeedleModel = 0;
inline std::uint32_t Chs4PacketSwitchModel = 0;
inline std::uint32_t Chs4MainSwitchDialModel = 0;
inline std::uint32_t Chs4ReverserModel = 0;
inline std::uint32_t Chs4PsIndicatorModel = 0;
inline std::uint32_t Chs4AmmeterNeedleModel = 0;
inline std::uint32_t Chs4LampModel = 0;
inline std::uint32_t Chs4BodyModel = 0;
inline std::uint32_t Chs4RsModel = 0;
inline std::uint32_t Chs4RsBacklightModel = 0;
inline std::uint32_t Chs4BodyTexture = 0;
inline std::uint32_t Chs4DeskTexture = 0;
inline std::uint32_t Chs4CabInsideTexture = 0;
// The desk lamps, in the order of their files: fans of the motors, rectifiers and reactors, oil
// pump, zero position, drum moving, 850, wheel slip, fast switch, sanding, auxiliary compressor,
// the three lamps of the electro-pneumatic brake, earth fault.
inline constexpr int Chs4LampTextureCount = 15;
inline std::array<std::uint32_t, Chs4LampTextureCount> Chs4LampTextures{};
inline std::uint32_t Chs4RsBacklightTexture = 0;
// Entries of LocoTextures the load fills: the drum pictures of positions 10, 15, ..., 45.
inline constexpr int Chs4FirstDrumTexture = 1;
inline constexpr int Chs4DrumTextureCount = 8;

// The line voltmeter's reading (gauge 10): the line voltage while contact 20112 is closed.
inline float Chs4LineVoltmeter = 0.0f;

// ---- Load, its builders and the release (chs4_load.cpp, chs4_models.cpp, chs4_air.cpp) ----
void Chs4Load();
void Chs4LoadCabModels();
void Chs4LoadSounds();
void Chs4Free();
// The air system: 37 cocks, 18 volumes with their pressure switches, 14 solenoid valves, 10
// gauges (their order fixes the gauge numbers the cab drawing reads).
void Chs4BuildPneumatics();
// The 50 breakers, 15010 and 15020 first.
void Chs4RegisterBreakers();

// The folder of the locomotive number's files: prefix ("Data\chs4\" or "data\chs4\") and the
// setting "LocNum", looked up anew at each call, cut together to 60 characters.
std::string Chs4NumberedFolder(std::string_view prefix);

// The ready state (window thread; Professional off at load, the pause menu, the keypad, a saved
// run): fixed values only, so a second call changes nothing.
void Chs4MakeReady();

// Back to the state of a fresh process (tests).
void Chs4ResetVariables();

// ---- The logic between the cab and the circuits (chs4_steps.cpp; the ready state, the input
// and the pneumatic step are the family's, sim/locos/shared/chs4_family.h) ----
// The logic writes contacts of circuit elements; the propagation of the next pass spreads what
// they cause. The drum controller (tap changer) is turned by two air cylinders, fed by the
// solenoid valves 1580 and 1590 that the drum's own circuit energises. Each pressure pattern of
// the two cylinders has a rest position toward which the drum turns, one step a pass; four steps
// are one notch (ControllerPosition + 1). With the drum's air cock 996 closed the driver turns it
// by the hand crank on page 9 instead. Nothing resets these variables at load or in the ready
// state.

// Drum position: 10, 15, ..., 45 (45 and 10 are neighbours; 10 and 30 are whole positions).
// Written by the simulation thread and, through the crank while cock 996 is closed, by the window
// thread.
inline std::atomic<std::int32_t> Chs4DrumPosition{15};
// The drum position at the last check of the drum's air puff (simulation thread).
inline std::int32_t Chs4DrumLastPosition = 15;
// Pressures of the drum cylinders 1580 and 1590, copied while cock 996 is open.
inline double Chs4DrumCylinder1Pressure = 0;
inline double Chs4DrumCylinder2Pressure = 0;
// Frame of the cab's main-switch dial: 1 while lamp 3782 carries current, else 2 while 3781 does,
// else 0. Read by the cab drawing.
inline std::atomic<std::int32_t> Chs4MainSwitchDialFrame{0};
// The charge ammeter's needle value, following the electrical load while the battery charges.
// Written by step C, read by the cab drawing: access it through the shared-value helpers.
inline double Chs4ChargeAmmeter = 0;

// The unit's keys, the desk, the drum's hand crank and the earth-relay button (window thread,
// every tick while the menu is closed).
void Chs4HandleInput();
// Step B, first thing in every pass: sounds, the drum, the contacts of the controller, drum,
// reversers, traction switches and main switch, relays, whistle and horn, compressors, field
// weakening, headlight, the safety device and the main switch's coils.
void Chs4StepEquipment();
// The novice hint line (from Chs4StepEquipment while Professional is off).
void Chs4BuildHintLine();
// Step B after the score: the brake valves, the brake pipe, the distributor, cylinders and
// reservoirs, the governors and the air-driven reversers and traction switches.
void Chs4StepPneumatics();
// Step C, every tick: the drum's cam contacts, the charge ammeter, fan sounds, cab light, the
// lights-out flag, the line voltage and the voltmeter.
void Chs4StepOutputs();
// Step A, once a second: energy meter, fan air-flow relays, heat rates, auxiliary compressor,
// the random events, earth relays, charger, reverser contacts, the line's voltage drop.
void Chs4StepEverySecond();

// Back to the values of a fresh process (tests).
void Chs4ResetLogicVariables();

// ---- The cab in 3D and the live pictures of the pages (chs4_drawing.cpp; the places of the cab's
// parts are the family's table, sim/locos/shared/chs4_family_cab.h) ----

// The value the controller-position indicator shows; follows the controller while the drum's
// circuits are on, else rests at 4 (window thread; never reset).
inline double Chs4PositionIndicator = 0;
// The cab, relative to the camera, inside the frame's cab block (window thread, every frame).
// Its one effect on the simulation: EptPower from element 8963 while the circuits are settled.
void Chs4DrawCab();
// The live pictures of the 2D pages: the desk's main-breaker dial, the drum picture, controller
// text, crank hints and thermometer of page 9, the open main switch and the uncoupling lever on
// the plan, two relay lamps, the energy meter.
void Chs4DrawOverlay();
