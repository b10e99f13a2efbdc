#pragma once
// The ChS7 (type code 822), a two-section DC passenger locomotive and a direct unit: no circuits;
// its logic works on its own variables, the cab controls, air volumes, bogies, wheelsets and the
// two sections. The main program's dynamics step computes its eight motors (motor code 822) with
// the shared DC motor model from the controller position, field step and line voltage written
// here.
//
// The controller runs in quarter steps from 0 to 56 with the running positions 20 (series), 38
// (series-parallel) and 56 (parallel); the handle (A one step, Q fast, D step down, E fast run-down,
// Shift+A / Shift+D field weakening) moves it in the equipment step.
//
// The variables are zero at process start and live for the whole process (the pantograph switches
// start at -1 from the load). The input writes them on the window thread and the steps read them
// on the simulation thread: the byte variables are relaxed atomics; the values the gauges follow
// by pointer are plain floats read and written through orv::Shared.
#include <atomic>
#include <cstdint>
#include <string>

inline constexpr std::uint16_t Chs7TypeCode = 822;
// The EPK key (the automatic-stop valve's key), moved by the main program with Shift+N / N.
inline constexpr std::uint32_t Chs7EpkKeyId = 1505;

// Handle: 0 hold, 1 step up, 2 fast up, -1 step down, -2 fast run-down (latched); 5 .. 9 the
// field-weakening positions 1 .. 5.
inline std::atomic<std::int8_t> Chs7ControllerHandle{0};
// Main breaker switch: 0 off, 1 on, 2 close (springs back to 1).
inline std::atomic<std::int8_t> Chs7BreakerSwitch{0};
inline std::atomic<std::int8_t> Chs7BreakerClosed{0};
inline std::atomic<std::int8_t> Chs7BreakerClosed2{0};  // the second indicator, set and cleared with it
inline std::atomic<std::int8_t> Chs7FanSwitch{0};       // -1, 0 off, 1
// Compressor switches: 0 off, 1 by the governor, 2 manual.
inline std::atomic<std::int8_t> Chs7Compressor1Switch{0};
inline std::atomic<std::int8_t> Chs7Compressor2Switch{0};
// 1 while the main reservoir must be charged (set below 7.5, cleared above 9.0).
inline std::atomic<std::int8_t> Chs7GovernorOn{0};
// Cab lighting: 0 off, 1 desk lighting, 2 cab lamp.
inline std::atomic<std::int8_t> Chs7CabLightSwitch{0};
// 0 free, 1 one step done, 2 a fast run stopped at 20 or 38; cleared with the handle at 0.
inline std::atomic<std::int8_t> Chs7StepLatch{0};
inline std::atomic<std::int8_t> Chs7BlindsSwitch{0};  // 1 forces the resistor blinds open
inline std::atomic<std::int8_t> Chs7BlindsOpen{0};
// Run-down to the next running position (T): 0 idle, 1 requested, 2 running.
inline std::atomic<std::int8_t> Chs7RunDown{0};
// Pantograph switches: -1 lower all, 0 down, 1 up, 2 reset (springs back to 1).
inline std::atomic<std::int8_t> Chs7PantoSwitch1{0};
inline std::atomic<std::int8_t> Chs7PantoSwitch2{0};
// Raise targets: 1 up, 0 down, -0.01 blocked until a reset. Gauges 10 and 11 follow them: their
// needles are the pantographs' raise fractions.
inline float Chs7PantoTarget1 = 0.0f;
inline float Chs7PantoTarget2 = 0.0f;
// The four cab ammeters (gauges 6 to 9 follow them).
inline float Chs7Ammeter1 = 0.0f;
inline float Chs7Ammeter2 = 0.0f;
inline float Chs7Ammeter3 = 0.0f;
inline float Chs7Ammeter4 = 0.0f;

// Load, air system, ready state and free (chs7_load.cpp).
void Chs7Load();
void Chs7BuildPneumatics();
void Chs7MakeReady();
void Chs7Free();

// Keys (chs7_input.cpp); window thread, every process tick.
void Chs7HandleInput();

// The steps (chs7_steps.cpp); simulation thread.
void Chs7StepEquipment();
void Chs7StepPneumatics();
void Chs7StepEverySecond();
void Chs7StepOutputs();
void Chs7BuildHintLine();

// Drawing (chs7_drawing.cpp); window thread.
void Chs7DrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour, std::uint8_t smoothing);
void Chs7DrawCab();
void Chs7DrawSection(std::int32_t section);
void Chs7DrawOverlay();
// The status line of the cab view ("Pos.N=... U=...").
std::string Chs7StatusLine();

// Back to the state of a fresh process (tests).
void Chs7ResetVariables();
