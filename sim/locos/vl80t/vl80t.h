#pragma once
// The VL80T two-section AC electric locomotive (type code 880), driven from the cab of section 1,
// a circuit unit: its power and control circuits are a generated circuit description
// (vl80t.topo) that the load replays, and its logic sets contacts and reads potentials and
// currents by element id.
//
// The variables are zero at process start and live for the whole process; nothing resets them
// at load.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint16_t Vl80tTypeCode = 880;

// The generated files the load replays, and the two diagram pictures.
inline constexpr std::string_view Vl80tCircuitFile = "data\\vl80t\\vl80t.tab";
inline constexpr std::string_view Vl80tPinFile = "data\\vl80t\\vl80t_pins.tab";
inline constexpr std::string_view Vl80tPowerSheetPicture = "data\\vl80t\\sch_vl80t_silov.bmp";
inline constexpr std::string_view Vl80tControlSheetPicture = "data\\vl80t\\sch_vl80t_cu.bmp";

// 1 for the equipped locomotives (numbers 1422 and 1818: the electro-pneumatic brake supply in
// the circuits, its cab switch 8192, passenger air distributors), else 0. Set by the load before
// anything else; the circuits, controls, air step and cab drawing read it.
inline std::uint8_t EquipmentVariant = 0;

// The contact-line voltmeter's value (volts); gauge 7 shows it, the equipment step writes it.
inline float Vl80tVoltmeterValue = 0;

// The locomotive folder of a "LocNum" text: "data\vl80t\" + the number (its first 50
// characters). A text that is no plain folder name (a separator, a drive, "." or "..") names no
// folder of its own: the loads then look in "data\vl80t\" and fail there as with no number.
std::string Vl80tLocoFolder(std::string_view locNum);

// Load, ready state, free, and what the load registers (vl80t_load.cpp), in the order the load
// calls them.
void Vl80tLoad();
void Vl80tMakeReady();
void Vl80tFree();
void Vl80tBuildScheme();
void Vl80tRegisterBreakers();
void Vl80tAddTerminalPins();
void Vl80tBuildPneumatics();
void Vl80tAddFaultCandidates();

// The air system, one pass of step B (vl80t_steps.cpp).
void Vl80tStepPneumatics();
// Once a second (step A): energy meters, compressor governor and compressors, transformer relays
// and hum, the splitter latch, the brake-valve and pressure-switch contacts, the bogie reversers,
// the screen dimming, the EPT event contact and the random breaker trip.
void Vl80tStepEverySecond();
// Every tick (step C): the cab light and the pantograph arc.
void Vl80tStepOutputs();

// The driver's keys, once per process tick on the window thread (vl80t_input.cpp): the
// controller handle (cab control 1214, -1 to 6), the reverser handle (1212, -1 to 4) and the
// bogie directions, which take the reverser position so that positions 2 to 4 weaken the field.
void Vl80tHandleInput();
// The running notch (0 to 33) of a section's controller position (0 to 38): one below it up to
// 18, 17 from 18 to 22, five below it above; 0 for anything else, NaN included.
float Vl80tGetNotch(float position);

// The receiver exchange (vl80t_receiver.cpp): the "kz" text applied every tick, and the "d9"
// exchange, entered only while the receiver is present and the circuits are settled.
void Vl80tApplyKzText();
void Vl80tExchangeReceiverText();
// The last "d9" text of full length (the next call's copy, and the status overlay's), the
// receiver's latch of both main breakers, and the ring of received brake-valve positions whose
// average is the valve's position. They live for the whole process.
inline std::string ReceiverD9Text;
inline std::int32_t ReceiverLatch = 0;
inline std::array<std::int32_t, 61> BrakeValveSamples{};
inline std::size_t BrakeValveSampleIndex = 0;

// The start ramp of each auxiliary machine, 0 stopped to 1 running: 1 and 2 the compressors of
// sections 1 and 2, then fans 1 to 4 of section 1 and 2 in turn (3 fan 1 section 1, 4 fan 1
// section 2, ...). Index 0 unused.
inline float Vl80tAuxStart[11] = {};

// The equipment logic, one pass of step B before the circuits are evaluated (vl80t_logic.cpp),
// and the novice's hint line it builds first (vl80t_hints.cpp).
void Vl80tStepEquipment();
void Vl80tBuildHintLine();

// The cab, section 2's running gear and pantograph, and the text over the screen, on the window
// thread every frame (vl80t_drawing.cpp).
void Vl80tDrawCab();
void Vl80tDrawSection(std::int32_t section);
void Vl80tDrawOverlay();
// One model of the cab with its transform, texture, colour and alpha (above 255 drawn as 255).
void Vl80tDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                      double angleX, double angleY, double angleZ, double scale, std::int32_t alpha,
                      std::uint32_t colour);
// The overlay's texts (Windows-1251): the status line of the cab view (the handles' names, the
// drum position and the first motor's traction values) and the receiver's diagnostics line (empty
// but in the modes "d9" and "kz").
std::string Vl80tStatusLine();
std::string Vl80tReceiverLine();
