#pragma once
// The ChS4's logic (type code 523) between the cab and its circuits: the ready state, the cab
// input, and the three steps of the simulation thread with the novice hint line. The logic writes
// contacts of circuit elements; the propagation of the next pass spreads what they cause.
//
// The drum controller (tap changer) is turned by two air cylinders, fed by the solenoid valves
// 1580 and 1590 that the drum's own circuit energises. Each pressure pattern of the two cylinders
// has a rest position toward which the drum turns, one step a pass; four steps are one notch
// (ControllerPosition + 1). With the drum's air cock 996 closed the driver turns it by the hand
// crank on page 9 instead.
//
// The variables live for the whole process; nothing resets them at load or in the ready state.
#include <atomic>
#include <cstdint>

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

// The ready state (window thread; Professional off at load, pause menu, keypad, saved run).
void Chs4MakeReady();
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

// The drum rule of one pass: the position the drum turns to from `drum` under the cylinder
// pressures p1 and p2 (above 2.0 high, below low, exactly 2.0 neither), with the controller
// step it makes (+1 forward, -1 backward, 0 when no rule applies and the drum stays).
struct Chs4DrumMove {
  std::int32_t To;
  std::int32_t Step;
};
Chs4DrumMove Chs4NextDrumPosition(std::int32_t drum, double p1, double p2);

// Back to the values of a fresh process (tests).
void Chs4ResetLogicVariables();
