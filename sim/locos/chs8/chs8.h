#pragma once
#include <cstdint>
#include <string>
// The ChS8 electric locomotive (type 812): its fixed equipment. The load calls these first, once
// per process, in this order: models, circuit description, breakers, terminal pins, fault
// candidates, air system, sounds. The breakers, pins and fault candidates name elements of the
// circuit description, so they follow it.

inline constexpr std::uint16_t Chs8TypeCode = 812;

// The kV meter's value (gauge 17): section 1's line voltage while element 8800 is energised.
inline float Voltmeter = 0.0f;

// The two air-driven notching drums: positions 10, 15 .. 45, cyclic; each step moves the
// section's controller position by 0.25. The section-1 drum clicks on reaching 20 and 40.
inline std::int32_t DrumPosition1 = 15;
inline std::int32_t LastDrumPosition1 = 15;
inline std::int32_t DrumPosition2 = 15;
// The drums' servo-cylinder pressures, copied while each drum's cock is open.
inline double DrumPressureA1 = 0, DrumPressureB1 = 0;
inline double DrumPressureA2 = 0, DrumPressureB2 = 0;
// The traction-motor overload relays' trip currents of each section (A), drawn at load.
inline std::int16_t Chs8OverloadSetting1 = 0;
inline std::int16_t Chs8OverloadSetting2 = 0;
// The electrical load smoothed for the cab needle.
inline double SmoothedLoad = 0;
// 1 while the section's Unipuls converter runs.
inline std::uint8_t UnipulsOn1 = 0;
inline std::uint8_t UnipulsOn2 = 0;

// Window thread, once per process: everything of the unit, with its random as-found state.
void Chs8Load();
// The unit's release: nothing to release (the engine frees models and textures at shutdown).
void Chs8Free();
// The locomotive made ready to drive: air, breakers, doors, handbrakes, cocks, controls.
void Chs8MakeReady();

// Simulation thread: the equipment logic at the start of every pass of step B (with the hint
// line while not professional), the air system after the propagation, once a second, and the
// outputs of every tick.
void Chs8StepEquipment();
void Chs8BuildHintLine();
void Chs8StepPneumatics();
void Chs8StepEverySecond();
void Chs8StepOutputs();

// The locomotive number's folder part ("LocNum", kept to 60 characters).
std::string Chs8NumberFolder();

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
