#pragma once
// Circuit propagation: turns the contact states of the circuit tables into energised (Potential)
// and current-carrying (Flow) elements, once per equipment step, then moves the relay contacts
// that follow a coil with a delay and the contacts that follow a cab control's position.
//
// It is a fixed schedule of local relaxation sweeps, not a network analysis: states spread a
// limited number of hops per step and the rest arrives in the next step. Simulation thread only.
//
// Link and jumper ends are resolved to element records once (after the tables change, and for
// jumpers at the start of each propagation), so a sweep does no id lookups and no allocation.
// The links-and-jumpers run after each fed element applies only the connections that a change
// since their last quiet run may have stirred; the states end exactly as with full runs.
#include <cstdint>

// Applies the link rules to every circuit link once, in table order (element 999 is set closed
// with Flow 2 first).
void PropagateSchemeLinks();
// Applies the jumper rules to every placed jumper wire once, in table order.
void PropagateJumperWires();

// Takes a fresh snapshot of the jumper wires (a wire whose pins are not both set joins nothing).
// The propagation calls it itself; the panel input may call it after placing a wire.
void ResolveJumperWires();

// The sweep schedule of one equipment step, after the states were seeded: twice a forward and a
// backward sweep over all elements, then a forward and a backward sweep over each block.
void RunCircuitPropagation();
// Relay contacts driven by a coil through ElementTimers (pick-up and release delays, clicks).
void UpdateTimedContacts();
// Contacts that follow the position of a cab control; they override the timed contacts.
void UpdateControlContacts();
