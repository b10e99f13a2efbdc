#pragma once
// The ED9M (type code 3159), the AC variant of the ED4M multiple unit (shared/emu_unit.h): the same
// procedures on variables of its own, fed from 27.5 kV, with the controller's traction positions
// 1 and 2 only, its own motor formula, no switch click, the headlights by Shift+H / H and one
// smaller cab (the ED4M's second layout with its own places).
#include <atomic>
#include <cstdint>

#include "sim/locos/shared/emu_unit.h"

inline constexpr std::uint16_t Ed9mTypeCode = 3159;

inline std::atomic<std::int8_t> Ed9mCompressorOn{0};
inline std::atomic<std::int8_t> Ed9mController{0};  // -5..2
inline std::atomic<std::uint8_t> Ed9mMainSwitch{0};
inline std::atomic<std::uint8_t> Ed9mPantographUp{0};
inline std::atomic<std::uint8_t> Ed9mInstrumentLight{0};
inline std::atomic<double> Ed9mLineVoltage{0.0};    // kV
inline std::atomic<std::int32_t> Ed9mMotorCars{0};  // the motor cars the load built

const EmuUnit& Ed9mUnit();

// Load and free (ed9m_load.cpp); window thread.
void Ed9mLoad();
void Ed9mBuildPneumatics();
void Ed9mFree();

// Keys (ed9m_input.cpp); window thread, every process tick.
void Ed9mHandleInput();

// The steps (ed9m_steps.cpp); simulation thread.
void Ed9mStepEquipment();
void Ed9mStepOutputs();
void Ed9mStepEverySecond();
void Ed9mBuildHintLine();
void Ed9mStepPneumatics();

// Drawing (ed9m_drawing.cpp); window thread, every frame.
void Ed9mDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double rx, double ry, double rz, double scale, std::uint8_t alpha, std::uint32_t colour);
void Ed9mDrawCab();
void Ed9mDrawCars();
void Ed9mDrawOverlay();

// Back to the state of a fresh process (tests).
void Ed9mResetVariables();
