#pragma once
// The VL82M two-section AC/DC electric locomotive (type code 882), a circuit unit: its power and
// control circuits are a generated circuit description (vl82.topo) that the load replays, and its
// logic sets contacts and reads potentials and currents by element id.
//
// The variables are zero at process start and live for the whole process; nothing resets them
// at load.
#include <cstdint>
#include <string_view>

inline constexpr std::uint16_t Vl82TypeCode = 882;

// The generated files the load replays, and the two diagram pictures.
inline constexpr std::string_view Vl82CircuitFile = "data\\vl82\\vl82.tab";
inline constexpr std::string_view Vl82PinFile = "data\\vl82\\vl82_pins.tab";
inline constexpr std::string_view Vl82PowerSheetPicture = "data\\vl82\\sch_silov.bmp";
inline constexpr std::string_view Vl82ControlSheetPicture = "data\\vl82\\sch_cu.bmp";

// The three-position cock on the pneumatic panel of section 1 that selects the feed of air
// volume 5 (0 from volume 3, 1 none, 2 from the main reservoir); section 2's is cock 32. It has
// an id of its own, so the cab's key cock 31 does not take its place.
inline constexpr std::uint32_t Vl82ThreeWayCock1 = 30;
inline constexpr std::uint32_t Vl82ThreeWayCock2 = 32;

// The locomotive number as the load reads it: leading blanks, an optional sign, then decimal
// digits, or hexadecimal ones after "$", "x" or "0x"; it stops at the first character that is
// no digit and keeps what it has read. A text that does not begin with a number gives 0.
std::int64_t Vl82LocoNumber(std::string_view text);

// Load and what it registers (vl82_load.cpp), in the order the load calls them.
void Vl82Load();
void Vl82BuildScheme();
void Vl82RegisterBreakers();
void Vl82AddTerminalPins();
void Vl82BuildPneumatics();
void Vl82AddFaultCandidates();

// The air system, one pass of the equipment step (vl82_steps.cpp).
void Vl82StepPneumatics();

// The line voltmeters of the cab, kV (gauges 9 and 10), written once a second.
inline float DcVoltmeter = 0;
inline float AcVoltmeter = 0;
