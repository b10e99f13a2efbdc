#pragma once
// The keyboard as the units' input procedures read it on the window thread: a key held, the
// shared key-repeat delay that paces the handles, and the controller of the lead section.
#include <cstdint>

// Whether the key (virtual-key code) is held; false without an engine to ask.
bool UnitKeyHeld(int vk);
// Ticks left before a paced key acts again, and a new pause after it acted.
std::int32_t KeyRepeatLeft();
void HoldKeyRepeat(std::int32_t ticks = 10);
// Section 1's controller position (whole notches) as the other thread last saw it.
float LeadController();
void SetLeadController(float notch);
