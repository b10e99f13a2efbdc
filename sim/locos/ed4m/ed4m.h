#pragma once
// The ED4M (type code 3154), a DC electric multiple unit and a direct unit: no circuits. The head
// car carries the cab (the one locomotive section); behind it run the train's cars, the first
// WagonsWithCondition of them motor cars with a pantograph and two powered bogies each, the last
// one the tail car. The traction set point (section 1's ControllerPosition) is ramped by the
// driver's controller; the dynamics step turns it into force with the unit's motor formula.
//
// The multiple unit's procedures are shared with the ED9M (shared/emu_unit.h).
//
// The variables are zero at process start and live for the whole process. The input writes them
// on the window thread and the steps read them on the simulation thread: relaxed atomics.
#include <atomic>
#include <cstdint>

#include "sim/locos/shared/emu_unit.h"

inline constexpr std::uint16_t Ed4mTypeCode = 3154;

inline std::atomic<std::int8_t> Ed4mCompressorOn{0};      // 1 while the governor asks for air
inline std::atomic<std::int8_t> Ed4mController{0};        // -5..5: traction above 0, electric braking below
inline std::atomic<std::uint8_t> Ed4mMainSwitch{0};       // 1 on
inline std::atomic<std::uint8_t> Ed4mPantographUp{0};     // 1: the pantographs of all motor cars raised
inline std::atomic<std::uint8_t> Ed4mInstrumentLight{0};  // 1 on
inline std::atomic<std::int16_t> Ed4mLocNumber{0};        // "LocNum"; below 164 the first cab layout
inline std::atomic<double> Ed4mLineVoltage{0.0};          // kV through the raised pantographs
inline std::atomic<std::int32_t> Ed4mMotorCars{0};        // the motor cars the load built

const EmuUnit& Ed4mUnit();

// Load and free (ed4m_load.cpp); window thread.
void Ed4mLoad();
void Ed4mBuildPneumatics();
void Ed4mFree();

// Keys (ed4m_input.cpp); window thread, every process tick.
void Ed4mHandleInput();

// The steps (ed4m_steps.cpp); simulation thread.
void Ed4mStepEquipment();
void Ed4mStepOutputs();
void Ed4mStepEverySecond();
void Ed4mBuildHintLine();
void Ed4mStepPneumatics();

// The cab, the pantographs on the motor cars and the (empty) overlay (ed4m_drawing.cpp); window
// thread, every frame. The cab part: model, texture, frame, place, turns, scale, alpha, colour.
void Ed4mDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double rx, double ry, double rz, double scale, std::uint8_t alpha, std::uint32_t colour);
void Ed4mDrawCab();
void Ed4mDrawCars();
void Ed4mDrawOverlay();

// Back to the state of a fresh process (tests).
void Ed4mResetVariables();
