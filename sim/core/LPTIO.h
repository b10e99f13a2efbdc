#pragma once
// The parallel-port driver's desk: lamps on the port's data lines and a matrix of switches
// (8 rows addressed by data bits 0-2, 5 inputs on the status lines).
//
// The desk is off in a normal run. It is switched on by the settings key "LptDesk" (see
// AttachPanelDeskFromSettings); F7 switches it off.
//
// Threads: ScanPanel runs on the window thread and SetPanelLamp on the simulation thread; both
// change PanelOutput and write the port, so both hold PanelMutex. PanelInputs is written
// through std::atomic_ref for the simulation thread's readers.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sim/core/LptDevice.h"

inline constexpr int PanelInputCount = 5;
inline constexpr int PanelRowCount = 8;
inline constexpr std::uint8_t PanelLamp4Bit = 8;
inline constexpr std::uint8_t PanelLamp5Bit = 16;
inline constexpr std::uint8_t PanelRowBits = 7;

// The port object of the desk; owned by the desk (FreePanel destroys it) unless PanelKeepDevice.
extern TLptDevice* PanelDevice;
extern std::uint8_t LptPortNumber;    // address byte of the desk's port: 0x20 = base 0x378
extern std::uint8_t LptDataRegister;  // register of the desk's output
// Data register value: bits 0-2 the row address, 8 lamp 4, 16 lamp 5. Guarded by PanelMutex.
extern std::uint8_t PanelOutput;
extern std::uint8_t PanelKeepDevice;
// PanelInputs[input][row] = 1 while that switch is closed.
extern std::uint8_t PanelInputs[PanelInputCount][PanelRowCount];
// Last state given to each lamp, by lamp number.
extern std::array<std::uint8_t, 6> PanelLampStates;
// The five inputs decoded from the last status read.
extern std::int32_t PanelStatusBits[PanelInputCount];
// 1 switches the desk on.
extern std::int32_t PanelScanEnabled;
extern std::mutex PanelMutex;

// Lamp 4 or 5 on (State 1) or off (any other state); the port is written only on a change.
void SetPanelLamp(std::uint8_t Lamp, std::uint8_t State);
// Fills PanelStatusBits from a status register byte.
void DecodePanelStatus(std::uint8_t Status);
// One scan of the switch matrix; for the ChS4 units also the two lamps that follow circuit
// elements 3781 and 3782.
void ScanPanel();
// Releases the port object (unless PanelKeepDevice).
void FreePanel();

// Gives the desk a port object over the backend on port portNumber (0x10, 0x20, 0x30) and
// switches it on. False, with the reason in error, when the port's status cannot be read.
bool AttachPanelDesk(std::unique_ptr<LptBackend> backend, std::uint8_t portNumber, std::string& error);
// Reads the settings key "LptDesk" (1 = 0x3BC, 2 = 0x378, 3 = 0x278; absent or 0 = no desk)
// and attaches the desk through ppdev. Call after the settings are loaded. A desk that cannot
// be opened is reported on standard error and stays off.
bool AttachPanelDeskFromSettings();
