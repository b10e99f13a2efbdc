#pragma once
// The ChS4's circuits as data (locomotive type 523): the circuit description with its diagram
// sheets, the terminal pins of the panel pages and the parts that may fail at random. The load
// calls them in this order, between the air system and the breakers (the description) and after
// the breakers (pins, then fault candidates).

// Replays the generated description "data\chs4\chs4.tab": 682 elements, their drawing, links,
// the relay timers, the propagation block and the named zones; then draws the fan relay's
// release delay (5 passes in one load of twenty, else 50).
void Chs4BuildScheme();
// The fan relay's release delay in passes as the description draws it: the generator reseeded
// from the clock, then 50 unless Random(20) gives 0 (then 5).
int Chs4DrawFanRelayDelay();

// Replays the pin file "data\chs4\chs4_pins.tab": 418 terminals, four groups of them wired
// crosswise in one load of five.
void Chs4AddTerminalPins();

// The 103 elements (and two air volumes) that may fail at random, in the order the draw uses.
void Chs4AddFaultCandidates();
