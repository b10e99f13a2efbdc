#pragma once
// Dispatch to the running locomotive unit. The unit's row is chosen once, before its Load, and
// every role goes through that row for the rest of the run: a later change of LocomotiveType
// (a scenario header naming another type) does not switch units. A code that names no unit runs
// the program without a locomotive unit; every role of an empty row is skipped.
#include <cstdint>

#include "sim/core/loco_units.h"

// Chooses the row of typeCode (an empty row when no unit has that code). Called by the init
// callback before the Load dispatch; the simulation thread must not be running yet.
void SelectLocoUnit(std::uint16_t typeCode);
// The row chosen by SelectLocoUnit (an empty row before it).
const TLocoUnit& CurrentLocoUnit();

// The MakeReady dispatcher: the unit's ready-to-drive state. Window thread; any time.
void MakeLocoReady();

// Window thread: the init callback (right after elements 100 and 999 are registered), the free
// callback (after the sounds and the desk are released), ProcessInput (every tick, menu closed).
void LoadLocoUnit();
void FreeLocoUnit();
void LocoHandleInput();

// Simulation thread: step A (RunEverySecondStep), the start of step B (RunEquipmentStep),
// step B after the score, step C.
void LocoStepEverySecond();
void LocoStepEquipment();
void LocoStepPneumatics();
void LocoStepOutputs();

// Frame (and the circuit-diagram viewer for the scheme overlay). Each cab display is rendered
// only while gate() allows it, asked again before each one.
void LocoRenderDisplays(bool (*gate)());
void LocoDrawCars();
// Draws section s; for units that want it, alphaTestOff is called just before.
void LocoDrawSection(std::int32_t section, void (*alphaTestOff)());
void LocoDrawCab();
void LocoDrawOverlay();
void LocoDrawSchemeOverlay();
