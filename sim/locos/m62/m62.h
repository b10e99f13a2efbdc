#pragma once
// The M62 diesel-electric locomotive (type code 1462), a direct unit: its logic works on its own
// variables, the cab controls, air volumes, bogies and wheelsets of the core and one model of the
// diesel and its main generator; its circuits are a one-element diagram stub.
//
// Start sequence: the fuel pump switch (Shift+P) primes the pump; once primed, the start button
// (K) starts the diesel, which runs up by 0.2 a second; the traction and safety-device switches
// (Shift+U, Shift+N) let the generator work and the controller (A/D, Q/E) sets the notch.
//
// The variables are zero at process start and live for the whole process; nothing resets them
// at load. Those that both threads use are relaxed atomics.
#include <atomic>
#include <cstdint>

inline constexpr std::uint16_t M62TypeCode = 1462;
// The field-weakening switch (the other cab controls are the diesel units' common ones).
inline constexpr std::uint32_t M62FieldWeakeningSwitchId = 7;

// Diesel state: 0 stopped; 0.2 .. 0.8 running up; 1.0 running. Single precision: the run-up
// steps of 0.2 land exactly on 1.0 in it.
inline std::atomic<float> M62DieselLevel{0.0f};
// Priming counter of the fuel pump: 0.1 a pass, primed above 9.0, stops just above 10.0
// (simulation thread only).
inline float M62FuelPumpTime = 0.0f;
inline std::atomic<float> M62DieselRpm{0.0f};
// Generator limits (kW, A, V) and the sum of the six motor currents (A); simulation thread.
inline float M62PowerTarget = 0.0f;
inline float M62CurrentLimit = 0.0f;
inline float M62VoltageLimit = 0.0f;
inline float M62MotorCurrentSum = 0.0f;
// 1 while the compressor governor asks for air.
inline std::atomic<std::int8_t> M62CompressorOn{0};
// Blink timers of the desk's lamps 4 and 5 (desk mode; window thread).
inline double M62Lamp4Timer = 0.0;
inline double M62Lamp5Timer = 0.0;

// Load, MakeReady and Free (m62_load.cpp).
void M62Load();
void M62MakeReady();
void M62Free();
void M62BuildPneumatics();
void M62BuildScheme();

// The diesel, generator and traction motors; one pass of the equipment step.
void M62StepDieselGenerator();

// The steps (m62_steps.cpp).
void M62StepEquipment();
void M62StepPneumatics();
void M62StepOutputs();
void M62StepEverySecond();
void M62BuildHintLine();

// Keys and the optional desk (m62_input.cpp).
void M62HandleInput();

// Drawing (m62_drawing.cpp).
void M62DrawCabPart(std::uint32_t model, std::uint32_t texture, double x, double y, double z, double angleX,
                    double angleY, double angleZ, double scale, std::int32_t frame, std::uint8_t alpha,
                    std::uint32_t colour);
void M62DrawCab();
void M62DrawOverlay();

// Back to the state of a fresh process (tests).
void M62ResetVariables();
