#pragma once
#include <cstdint>
#include <string>
// The ChS8 electric locomotive (type 812): its fixed equipment. The load calls these first, once
// per process, in this order: models, circuit description, breakers, terminal pins, fault
// candidates, air system, sounds. The breakers, pins and fault candidates name elements of the
// circuit description, so they follow it.

inline constexpr std::uint16_t Chs8TypeCode = 812;

// The kV meter's value (gauge 17): section 1's line voltage while element 8800 is energised.
inline float Chs8VoltmeterValue = 0.0f;

// The two air-driven notching drums: positions 10, 15 .. 45, cyclic; each step moves the
// section's controller position by 0.25. The section-1 drum clicks on reaching 20 and 40.
inline std::int32_t Chs8DrumPhase1 = 15;
inline std::int32_t Chs8LastDrumPhase = 15;
inline std::int32_t Chs8DrumPhase2 = 15;
// The drums' servo-cylinder pressures, copied while each drum's cock is open.
inline double Chs8Drum1ServoPressure1 = 0, Chs8Drum1ServoPressure2 = 0;
inline double Chs8Drum2ServoPressure1 = 0, Chs8Drum2ServoPressure2 = 0;
// The traction-motor overload relays' trip currents of each section (A), drawn at load.
inline std::int16_t Chs8OverloadSetting1 = 0;
inline std::int16_t Chs8OverloadSetting2 = 0;
// The electrical load smoothed for the cab needle.
inline double Chs8LoadNeedle = 0;
// 1 while the section's Unipuls converter runs.
inline std::uint8_t Chs8UnipulsOn1 = 0;
inline std::uint8_t Chs8UnipulsOn2 = 0;

// Window thread, once per process: everything of the unit, with its random as-found state. It
// starts from the unit's own state as a fresh process has it (ResetChs8State), so a second run
// in one process (a test's) starts as the first.
void Chs8Load();
void ResetChs8State();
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

// Window thread: the unit's own keys, the drums' hand cranks and the driver's desk, every tick.
void Chs8HandleInput();
// Every frame: the cab (inside its own object block), the 2D pages' extras, and one section of
// the locomotive seen from outside (1 the running gear of the driven one, else the second one).
void Chs8DrawCab();
void Chs8DrawOverlay();
void Chs8DrawSection(std::int32_t section);
// One cab part: the model in its own object block, moved, turned about X, Y and Z, scaled,
// textured and coloured, drawn smoothed with mesh `frame`.
void Chs8DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour);
// The desk's red controller-position figure of a set point: the whole number nearest to it,
// below 10 led by "0" with the safety device and by two blanks without.
std::string Chs8ControllerFigure(double setpoint, bool klub);
// A set point as the high-voltage-chamber pages show it: up to 15 significant digits, no
// trailing zeros.
std::string Chs8SetpointText(double setpoint);
// The bar of a desk knob on page 27, through its centre at the drawn angle (0 falls to the right).
struct Chs8KnobBar {
  int X1, Y1, X2, Y2;
};
Chs8KnobBar Chs8DeskKnobBar(int cx, int cy, double angle);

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
