#pragma once
// The VL11M (type code 811), a two-section DC freight locomotive and a direct unit: no circuits;
// its logic works on nine cab controls, three air volumes, the shared section, bogie and wheelset
// records and the seven variables below, and it computes its eight series-wound traction motors
// itself (the dynamics step leaves motor code 811 alone and sums the wheelsets' forces).
//
// The controller runs over the notches 0..48 with the running notches 18 (all eight motors in
// series), 33 (two chains of four) and 48 (four chains of two); the field-weakening step goes
// 0, -1 .. -4 (0 = full field).
//
// The variables are zero at process start and live for the whole process. The input writes them
// on the window thread and the steps read them on the simulation thread: relaxed atomics.
#include <atomic>
#include <cstdint>
#include <string>

#include "sim/core/running_gear.h"

inline constexpr std::uint16_t Vl11mTypeCode = 811;

// Cab control ids (the hotkey in brackets; Shift + hotkey moves a control up).
inline constexpr std::uint32_t Vl11mBreakerOnButtonId = 1;     // K, push button
inline constexpr std::uint32_t Vl11mBreakerSwitchId = 2;       // P
inline constexpr std::uint32_t Vl11mPantoMasterId = 3;         // U
inline constexpr std::uint32_t Vl11mPanto1SwitchId = 4;        // I
inline constexpr std::uint32_t Vl11mPanto2SwitchId = 5;        // O
inline constexpr std::uint32_t Vl11mCompressorSwitchId = 6;    // C
inline constexpr std::uint32_t Vl11mFanSwitchId = 7;           // F: 1 low, 2 high speed
inline constexpr std::uint32_t Vl11mSafetySwitchId = 1505;     // N
inline constexpr std::uint32_t Vl11mCabLightSwitchId = 22517;  // backslash: 1 backlight, 2 lamps

inline std::atomic<std::int8_t> Vl11mReverser{0};           // 1 forward, 0 neutral, -1 back
inline std::atomic<std::int8_t> Vl11mControllerPos{0};      // notch 0..48
inline std::atomic<std::int8_t> Vl11mFieldStep{0};          // 0, -1 .. -4
inline std::atomic<std::int8_t> Vl11mMainBreaker{0};        // 1 closed
inline std::atomic<std::int8_t> Vl11mCompressorRequest{0};  // 1 while the main reservoir wants air
inline std::atomic<float> Vl11mPantograph1{0.0f};           // raised fraction 0..1, section 1
inline std::atomic<float> Vl11mPantograph2{0.0f};           // raised fraction 0..1, section 2

// Load, air system, ready state and free (vl11m_load.cpp).
void Vl11mLoad();
void Vl11mBuildPneumatics();
void Vl11mMakeReady();
void Vl11mFree();

// The traction motors (vl11m_motors.cpp); simulation thread, every step B from the equipment step.
void Vl11mStepTractionMotors();
void Vl11mStepTractionMotor(std::int8_t direction, TWheelset& motor, float rimSpeedKmh, float resistance, float voltage,
                            float fieldFactor);

// Keys (vl11m_input.cpp); window thread, every process tick.
void Vl11mHandleInput();

// The steps (vl11m_steps.cpp); simulation thread.
void Vl11mStepEquipment();
void Vl11mStepPneumatics();
void Vl11mStepEverySecond();
void Vl11mStepOutputs();
void Vl11mBuildHintLine();
// The power at hand: the main breaker times section 1's line voltage, kV (traction, compressor
// and fans want more than 2).
float Vl11mAvailablePower();

// Drawing (vl11m_drawing.cpp); window thread.
void Vl11mDrawCab();
void Vl11mDrawSection(std::int32_t section);
void Vl11mDrawOverlay();
// The traction model's status line of the overlay: notch, field step, field current, starting
// resistance, flux coefficient and motor voltage.
std::string Vl11mStatusLine();

// Back to the state of a fresh process (tests).
void Vl11mResetVariables();
