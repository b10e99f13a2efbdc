#pragma once
// The driver's controller handle and the reverser of the air-notched electric units (the ChS4
// family and the ChS8), as their input procedures work them from the keys or the driver's desk.
// Window thread, every process tick.
#include <cstdint>

#include "sim/core/cab_tables.h"

// The reverser's neutral position: no key moves the handle while the reverser stands there.
inline constexpr std::int8_t ReverserNeutral = 1;

// A, Q and D hold the handle at 1, 2 or -1 while held; E latches -2. None of them moves it in the
// running positions 5 to 9, while the reverser stands in neutral or while the handle's pause runs.
void HandleControllerKeys(TCabControl& handle, std::int8_t reverser);
// Shift+A and Shift+D step through the running positions 5 to 9, one step per pause of the handle.
void HandleRunningPositions(TCabControl& handle, std::int8_t reverser);
// The handle from the desk's switch matrix: the running-position bits first, then the others; a
// pattern that matches neither leaves it.
void DeskControllerHandle(TCabControl& handle);
// W and S move the reverser one step, only with the handle at 0 and the reverser's latch element
// carrying current.
void HandleReverserKeys(TCabControl& reverser, std::int8_t handle, std::uint32_t latchElement);
// The reverser from the desk: forward, reverse, else neutral.
void DeskReverser(TCabControl& reverser);
// The control with this id (the placeholder record 0 when the unit registered none: nothing
// reads what is written there), and its position as the other thread sees it.
TCabControl& UnitControl(std::uint32_t id);
std::int8_t PositionOf(const TCabControl& c);
void SetPositionOf(TCabControl& c, int position);
// Whether desk switch `input` of row `row` is closed.
bool DeskInput(int input, int row);
bool DeskScanning();
