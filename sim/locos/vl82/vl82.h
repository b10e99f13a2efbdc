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

// ---- The unit's relay logic (vl82_logic.cpp) ----
// Written by one thread and read by the other: access them through orv::Shared / SetShared.

// Notch of the driver's controller, -1..38: 0 the zero notch, -1 a spring-return notch that
// exists only while D is held at 0 (window thread writes, the steps read).
inline std::int8_t Vl82ControllerNotch = 0;
// Latches of sections 1 and 2 (index 0 unused): the holding coil's latch (closed by 8111/8112,
// held by 8101/8102), the main switch (closed by 4201/4202, held by 4101/4102), the current-system
// selector (0 none, 1 AC, 2 DC), the two close latches that are never cleared, and the two
// two-coil changeover switches (0 until a coil has acted).
inline std::uint8_t Vl82HoldingLatch[3] = {};
inline std::uint8_t Vl82MainSwitch[3] = {};
inline std::uint8_t Vl82SystemSelector[3] = {};
inline std::uint8_t Vl82CloseLatchA[3] = {};
inline std::uint8_t Vl82CloseLatchB[3] = {};
inline std::uint8_t Vl82ChangeoverA[3] = {};
inline std::uint8_t Vl82ChangeoverB[3] = {};

// The ready state (every breaker on but the tambour's 21321/21322, handbrakes off, cocks set for
// service, the panel switches in their working positions) and the empty free slot.
void Vl82MakeReady();
void Vl82Free();
// The controller, reverser and field-weakening handle keys and the switch click (every tick).
void Vl82HandleInput();
// The relay logic, traction values, sounds and safety device of one pass of step B.
void Vl82StepEquipment();
void Vl82BuildHintLine();
// The current-system contacts, voltmeters, compressors, bogie reversers and set points (step A).
void Vl82StepEverySecond();
// The cab light, the fan sound and the pantograph arc (step C).
void Vl82StepOutputs();
// The cab, section 2's running gear and pantograph, and the status text (vl82_drawing.cpp).
void Vl82DrawCab();
void Vl82DrawSection(std::int32_t section);
void Vl82DrawOverlay();
void Vl82DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour);
// The controller's cam contacts closed at a notch (-1 opens them all).
bool Vl82CamClosed(std::uint32_t element, int notch);
// Back to the values of a fresh process (tests).
void Vl82ResetVariables();
