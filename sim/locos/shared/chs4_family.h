#pragma once
// What the ChS4 family's units (ChS4, ChS4 KVR, ChS4T) do alike: the ready state, the cab input
// and the pneumatic step. The units register the same ids for the tables these work on; each keeps
// its own drum position.
#include <atomic>
#include <cstdint>

// ---- The drum (tap changer) ----
// Its rule is the notching drum's (sim/locos/shared/notching_drum.h): positions 10, 15, ..., 45,
// one step a pass; four steps are one notch of the controller (a quarter each).

// ---- The ready state (window thread) ----
// Main reservoir full, breakers on and armed, doors closed, handbrakes off, every cock open but
// the driver's brake valve cock 9721 and the end cock 9712 (left as they are) and the drain and
// vent cocks (closed), the supply and motor-group switches on, the traction isolators free, the
// charger on. Fixed values only: a second call changes nothing. The drum is left where it stands.
void Chs4FamilyMakeReady();

// ---- The cab input (window thread, every tick while the menu is closed) ----
// The driver's controller handle (A, Q, D held; E latched; Shift+A and Shift+D through the
// running positions), the reverser behind its latch, the two manoeuvre buttons, the main-switch
// control switch with its spring-return top position, the drum's hand crank on page 9 (turning
// `drum` while the drum's air cock is closed), the earth-relay button, and the driver's desk
// when it is switched on. `deskHornByte35`: the desk also sets control 538 from its byte 35.
void Chs4FamilyHandleInput(std::atomic<std::int32_t>& drum, bool deskHornByte35);
// The same with the unit's own click slot (the ChS4's is 29).
void Chs4FamilyHandleInput(std::atomic<std::int32_t>& drum, bool deskHornByte35, int clickSlot);

// ---- The pneumatic step (step B, after the score) ----
// The brake valves, the brake pipe, the locomotive's distributor, the bogies' relay volumes and
// cylinders with the high-speed stage, the reservoirs of the solenoid valves, pantographs and
// main switch, drains and leaks, the governors, the air-driven reversers and traction switches,
// sanding and the main reservoir's safety valve.
void Chs4FamilyStepPneumatics();
