#pragma once
// The EP1M (type code 31714), an AC passenger locomotive and a direct unit: no circuits; its logic
// works on fourteen cab controls, the common air volumes, the shared section, bogie and wheelset
// records and the nine variables below. It computes its six traction motors itself, in traction
// and in regenerative braking (the dynamics step takes the forces it writes for motor code 31714).
//
// The driver's controller handle runs -36..36: traction above 4, a neutral zone -4..4 that the
// handle crosses in jumps of 4, regenerative braking below -4. Control 12 chooses automatic speed
// control (the current regulated toward the speed setting) or manual control.
//
// The variables are zero at process start and live for the whole process. The input writes them
// on the window thread and the steps read them on the simulation thread: relaxed atomics.
#include <atomic>
#include <cstdint>

#include "engine/include/vextrel_exports.h"
#include "sim/core/running_gear.h"

inline constexpr std::uint16_t Ep1mTypeCode = 31714;

// Cab controls (hotkey in brackets; Shift + hotkey one position up, the hotkey alone down).
inline constexpr std::uint32_t Ep1mCabLampId = 5;             // backslash: 1 dim, 2 bright
inline constexpr std::uint32_t Ep1mSafetySwitchId = 1505;     // N
inline constexpr std::uint32_t Ep1mEptSwitchId = 8192;        // V
inline constexpr std::uint32_t Ep1mAuxMachines3Id = 3;        // U: fans
inline constexpr std::uint32_t Ep1mAuxMachines2Id = 2;        // R: fans
inline constexpr std::uint32_t Ep1mAuxMachines1Id = 1;        // F: fans
inline constexpr std::uint32_t Ep1mCompressorSwitchId = 4;    // C
inline constexpr std::uint32_t Ep1mTractionSwitchId = 6;      // T
inline constexpr std::uint32_t Ep1mDisplayPowerId = 7;        // Y
inline constexpr std::uint32_t Ep1mPantograph1Id = 8;         // I
inline constexpr std::uint32_t Ep1mPantograph2Id = 9;         // O
inline constexpr std::uint32_t Ep1mMainSwitchOnId = 10;       // K, push button
inline constexpr std::uint32_t Ep1mMainSwitchControlId = 11;  // P
inline constexpr std::uint32_t Ep1mAutoSpeedControlId = 12;   // G, starts on

// The handle's ends and the edge of its neutral zone.
inline constexpr float Ep1mHandleTop = 36.0f;
inline constexpr float Ep1mNeutralZone = 4.0f;

inline std::atomic<float> Ep1mControllerPos{0.0f};          // -36..36
inline std::atomic<std::int16_t> Ep1mSpeedSetting{0};       // km/h, 0..160 in steps of 2
inline std::atomic<float> Ep1mForceSetpoint{0.0f};          // 0..1200, from the handle
inline TTextureHandle Ep1mDisplayTexture = 0;               // render target of the cab display
inline std::atomic<std::int8_t> Ep1mReverser{0};            // 1 forward, 0 neutral, -1 back
inline std::atomic<std::uint8_t> Ep1mCompressorRequest{0};  // 1 while the main reservoir is low
inline std::atomic<std::uint8_t> Ep1mMainSwitch{0};         // 1 closed
inline std::atomic<std::int8_t> Ep1mDisplayPage{0};         // 0 dark, 1 and 3..7
inline std::atomic<float> Ep1mTractionPower{0.0f};          // kW of all motors, below 0 regenerating

// Load, ready state and free (ep1m_load.cpp); window thread.
void Ep1mLoad();
void Ep1mBuildScheme();  // a direct unit: builds nothing
void Ep1mMakeReady();
void Ep1mFree();

// The traction and regenerative-braking model (ep1m_traction.cpp); simulation thread, step B.
void Ep1mStepTraction();
void Ep1mStepTractionMotor(std::uint8_t enabled, std::int8_t reverser, std::uint8_t regen, TWheelset& wheelset,
                           std::uint8_t automatic, float fieldFactor, float speedSetting, float setpoint,
                           float lineVolts);

// Keys (ep1m_input.cpp); window thread, every process tick.
void Ep1mHandleInput();

// The steps (ep1m_steps.cpp); simulation thread.
void Ep1mStepEquipment();
void Ep1mStepPneumatics();
void Ep1mStepEverySecond();
void Ep1mStepOutputs();
void Ep1mBuildHintLine();

// The cab display (ep1m_display.cpp); window thread. The render fills Ep1mDisplayTexture with the
// page shown; a dial needle runs from radius r1 to r2 around (cx, cy) of the 518 x 384 grid at
// the angle value x k + a0 (radians), scaled by sx and sy to the screen.
void Ep1mRenderDisplay();
void Ep1mDrawDialLine(std::uint32_t colour, std::uint8_t alpha, double width, double k, double a0, double r1, double r2,
                      double cy, double cx, double value, float sx, float sy);

// The 3D cab and the overlay (ep1m_drawing.cpp); window thread, every frame.
void Ep1mDrawCab();
void Ep1mDrawOverlay();

// Back to the state of a fresh process (tests).
void Ep1mResetVariables();
