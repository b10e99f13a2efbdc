#pragma once
// The ChS2K (type code 343), a DC passenger locomotive and a direct unit: no circuits; its logic
// works on its own variables, two cab controls, its air volumes and cocks, and the shared
// section, bogie and wheelset records. The main program's dynamics step computes its six motors
// (motor code 343) with the shared DC motor model from the controller position, field step and
// line voltage written here.
//
// The controller is automatic: the driver holds the handle, the unit moves the controller
// position 0..46 in quarter steps and stops on the running notches 20 (series), 34
// (series-parallel) and 46 (parallel), within the current setpoint.
//
// The variables are zero at process start and live for the whole process. The input writes them
// on the window thread and the steps read them on the simulation thread: the byte variables are
// relaxed atomics; the values the gauges follow by pointer are plain floats read and written
// through orv::Shared.
#include <atomic>
#include <cstdint>

#include "engine/include/vextrel_exports.h"

inline constexpr std::uint16_t Chs2kTypeCode = 343;
// Cab controls: the cab lamp (backslash key, 0 off, 1 dim, 2 bright) and the EPK key (N).
inline constexpr std::uint32_t Chs2kCabLampId = 5;
inline constexpr std::uint32_t Chs2kEpkKeyId = 1505;
inline constexpr float Chs2kDefaultSetpoint = 400.0f;

// The handle as a key holds it: 2 automatic up, 1 one step up, 0 neutral, -1 one step down,
// -2 automatic down.
inline std::atomic<std::int8_t> Chs2kHandleCommand{0};
// The automatic run: 0 none, 1 up to the next running notch, -1 down to the next lower running
// notch or to 0, -2 down to 0.
inline std::atomic<std::int8_t> Chs2kAutoMode{0};
// 0 the controller may step; 1 a manual step reached a whole position; 2 an automatic run stopped
// on a running notch. Back to 0 with the handle neutral.
inline std::atomic<std::int8_t> Chs2kControllerLatch{0};
// The current limit of an automatic run, A.
inline std::atomic<float> Chs2kCurrentSetpoint{Chs2kDefaultSetpoint};
// Main breaker switch: 0 off, 1 on, 2 closing position.
inline std::atomic<std::int8_t> Chs2kMainBreakerSwitch{0};
inline std::atomic<std::uint8_t> Chs2kMainBreakerOn{0};
inline std::atomic<std::int8_t> Chs2kFanSwitch{0};  // -1 .. 1, the fans run at 1
inline std::atomic<std::int8_t> Chs2kCompressor1Switch{0};
inline std::atomic<std::int8_t> Chs2kCompressor2Switch{0};
// 1 while the main reservoir is low and the compressors are wanted.
inline std::atomic<std::uint8_t> Chs2kGovernorContact{0};
inline std::atomic<std::int8_t> Chs2kPantograph1Switch{0};
inline std::atomic<std::int8_t> Chs2kPantograph2Switch{0};
// Raise targets (1.0 up, 0.0 down); gauges 10 and 11 follow them and their needles are the
// pantographs' heights 0..1.
inline float Chs2kPantograph1Target = 0.0f;
inline float Chs2kPantograph2Target = 0.0f;
// Render targets of the two cab monitors, 512 x 384.
inline TTextureHandle Chs2kMonitor1Texture = 0;
inline TTextureHandle Chs2kMonitor2Texture = 0;

// Load, air system, ready state and free (chs2k_load.cpp); window thread.
void Chs2kLoad();
void Chs2kBuildPneumatics();
void Chs2kBuildScheme();  // a direct unit: builds nothing
void Chs2kMakeReady();
void Chs2kFree();

// Keys (chs2k_input.cpp); window thread, every process tick.
void Chs2kHandleInput();

// The steps (chs2k_steps.cpp); simulation thread.
void Chs2kStepEquipment();
void Chs2kStepPneumatics();
void Chs2kStepEverySecond();
void Chs2kStepOutputs();
void Chs2kBuildHintLine();

// The two cab monitors and the overlay (chs2k_monitors.cpp); window thread. Each monitor draws
// into its render target in a 512 x 384 grid scaled to the screen, in the frames the program
// selects; the overlay runs every frame after the panel pages.
void Chs2kRenderDisplay1();
void Chs2kRenderDisplay2();
void Chs2kDrawOverlay();

// The 3D cab (chs2k_drawing.cpp); window thread, every frame the cab is drawn.
void Chs2kDrawCab();

// Back to the state of a fresh process (tests).
void Chs2kResetVariables();
