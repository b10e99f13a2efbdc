#pragma once
// The simulator's sound slots: 32 numbered slots, each one buffer and one source, filled from
// WAV files and driven by gain and play/stop requests from both simulator threads. The common
// sounds and the sound logic shared by every locomotive live here; the units load their own
// sounds into the slots left to them (7, 10, 13, 18-31) with LoadSoundSlot.
//
// Slots: 0 coupling, 1 brake valve release, 2 brake valve train position, 3 automatic-stop
// valve, 4 curve squeal, 5 brake valve braking, 6 safety-device beep or speedometer ticking,
// 7 running noise, 8 detonator, 9 radio call / scenario voice, 10 rail-joint knock, 11 relay,
// 12 brake squeal, 13 low-speed brake screech, 14 brake-cylinder release, 15/16 equalising
// reservoir inlet/outlet, 17 whistle, 18-31 the locomotive's own.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/sound_sink.h"

// One value per slot (element 32 is spare). What it means depends on what drives the slot:
// the last requested play state, the current ramp gain, or the slot logic's own mode:
// 0 the coupled state last seen, 1 the last brake-valve position, 4 curve squeal on/off,
// 7 the running-noise level, 10 the wheelset that knocked last, 12 the brake-squeal mode,
// 13 the screech gain.
inline std::array<std::atomic<float>, SoundSlotCount + 1> SlotStates{};

// Path coordinate at which the last rail-joint knock started, metres.
inline double LastRailJointPosition = 0;
// Distance accumulator of the wheel-flat knock.
inline double WheelFlatDistance = 0;

// The pending scenario voice message: a file name in the route's "scenaries" folder, empty for
// none. Set by the simulation thread, taken by the window thread; the name is kept under a lock.
void SetScenarioVoiceFile(std::string_view fileName);
std::string ScenarioVoiceFile();

// Opens the sound device, makes the 32 buffers, loads the common sounds and makes the 32
// sources with their settings. Once, at start-up, before the locomotive loads its sounds.
// A common sound that cannot be read is put on the missing-file list; its slot stays silent.
void InitSounds();
// Loads a WAV file into the slot's buffer and gives it to the slot's source at gain 1.0; Loop
// switches looping on (false leaves it as it was). A file that cannot be read or is no usable
// PCM sound goes on the missing-file list and leaves the slot silent.
void LoadSoundSlot(std::string_view FileName, std::int32_t Slot, bool Loop);
// Gain (1.0 when outside 0..1), then play (State 1) or stop (any other) only when State differs
// from the slot's stored state: repeating a request does not restart the sound.
void SetSlotState(std::int32_t State, std::int32_t Slot, double Gain);
// Sets the slot's gain (1.0 when outside 0..1) and plays it from the start.
void PlaySlot(std::int32_t Slot, float Gain);
// One step of a gain ramp toward Target. The source gets the value of the previous call; the
// source plays when the ramp leaves 0 and stops when it rests at 0.
void RampSlotGain(std::int32_t Slot, double Target, float Step);
// As RampSlotGain, but a Target above the current value is taken at once.
void RampSlotGainDown(std::int32_t Slot, double Target, float Step);
// The relay click (slot 11) at the given gain.
void PlayRelaySound(double Gain);
// Air sounds of the driver's brake valve for a handle position index.
void PlayBrakeValveSounds(std::int32_t Position, double Gain);
// Brake squeal (slot 12) and low-speed screech (slot 13) from the first wheelset's brake measure
// and speed magnitude (m/s). Every step B.
void UpdateBrakeSqueal(double BrakeValue, double Speed);
// Voice message, rail-joint clatter, detonator and wheel flat. Once per process tick.
void UpdateEventSounds();
// Running noise, speedometer ticking, curve squeal and the coupling sound. Every step B.
void UpdateRunningSounds();
// Releases every slot and closes the sound device. At shut-down, after the simulation thread
// has stopped.
void FreeSounds();

// Clears the stored slot states, the rail-joint and wheel-flat positions and the voice message
// (a fresh run; tests).
void ResetSoundState();
