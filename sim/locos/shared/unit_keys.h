#pragma once
// The keyboard as the units' input procedures read it on the window thread: a key held, the
// shared key-repeat delay that paces the handles, and the controller of the lead section.
#include <cstdint>

// Whether the key (virtual-key code) is held; false without an engine to ask.
bool UnitKeyHeld(int vk);
// Ticks left before a paced key acts again, and a new pause after it acted.
std::int32_t KeyRepeatLeft();
void HoldKeyRepeat(std::int32_t ticks = 10);
// The left mouse button is held; false without an engine to ask.
bool LeftButtonHeld();
// Shift is held.
bool ShiftHeld();
// The key-repeat pause has run out: a paced key may act.
bool KeyRepeatOver();
// The pause of the handles that keep a delay of their own beside the key-repeat one (the
// controller, field and reverser keys of the electric units, the ChS4 family's crank): run out,
// and a new pause after a key acted.
bool ControlRepeatOver();
void HoldControlRepeat(std::int32_t ticks);
// A handle moved by a key clicks in the next tick (the unit's input plays the click).
void RequestClick();
// The same, unless the circuits are being propagated.
void RequestKeyClick();
// The controller keys of the TEP70 and the 2TE10U: A (once per repeat pause) or Q (every fourth
// tick while held) one notch up to `top`, D or E one notch down to 0, each move with its click.
// Returns the notch after the keys.
int StepControllerKeys(int notch, int top);
// Shift+H switches the headlight to `on`, H alone off.
void StepHeadlightKeys(double on);
// Shift+V switches the electro-pneumatic brake on, V alone off; section 1 sands while X is held.
void StepEptAndSandingKeys();
// Section 1's controller position (whole notches) as the other thread last saw it.
float LeadController();
void SetLeadController(float notch);
