#pragma once
// The ChS8 electric locomotive (type 812): its fixed equipment. The load calls these first, once
// per process, in this order: models, circuit description, breakers, terminal pins, fault
// candidates, air system, sounds. The breakers, pins and fault candidates name elements of the
// circuit description, so they follow it.

// The kV meter's value (gauge 17): section 1's line voltage while element 8800 is energised.
inline float Voltmeter = 0.0f;

// The 41 models and 18 textures of the locomotive number of the setting "LocNum".
void Chs8LoadCabModels();
// Replays the generated description "data\chs8\chs8.tab": 1465 elements, their drawing on the
// eight sheets, 389 links, nine relay timers and five sweep ranges.
void Chs8BuildScheme();
// The 48 breakers: 80101 and 80102 start off, every other one is off in one load of twenty.
void Chs8RegisterBreakers();
// Replays "data\chs8\chs8_pins.tab": 491 terminals on the two terminal assemblies (pages 11, 12).
void Chs8AddTerminalPins();
// The 137 parts that may fail at random, in the order the draw numbers them.
void Chs8AddFaultCandidates();
// Air cocks, air volumes with their pressure switches, solenoid valves and gauges.
void Chs8BuildPneumatics();
// The sixteen sound slots of the unit (one of the two converter hums at random).
void Chs8LoadSounds();
