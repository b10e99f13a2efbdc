#pragma once
// The route's light signals as the core reads them: each signal's position, the segments of its
// approach section, its aspect and the cab-signal code fed into that section, and what the cab
// safety device learns of the signal ahead. The table is written by the window thread and, in
// multiplayer, by the receive thread (aspects only); sim/world/signals.h loads and updates it.
#include <array>
#include <cstdint>
#include <string>

inline constexpr int MaxSignals = 500;
inline constexpr int MaxApproachSegments = 500;

struct TSvetofor {
  std::string Name;            // mast model: "signal_line", "signal_pred", "signal_enter", "signal_exit" or empty
  double X = 0, Y = 0, Z = 0;  // mast position, metres
  double AngleX = 0, AngleY = 0, AngleZ = 0;  // degrees: X the track's pitch negated, Z the heading
  std::uint32_t Model = 0, LodModel = 0, Texture = 0, NightTexture = 0;
  std::uint8_t Smooth = 0, ModelResolved = 0, TextureResolved = 0;
  std::string Kind;       // "ab_entr", "ab_exit", "ab_rout", a block signal's "...l..." ...
  std::string RouteFlag;  // "Y", "I" or anything else; the automatic block may set "Y"
  // 0 dark, 1 red, 2..4 one, two, three or more free blocks ahead, 11 white, 20..22 diverging.
  // Written by the multiplayer receive thread through std::atomic_ref.
  std::int32_t Aspect = 0;
  std::int32_t CabCode = 0;  // 0..3, fed into the approach section
  // The approach section's segments, each stored as segment number minus one; 1..ApproachCount.
  std::array<std::int32_t, MaxApproachSegments + 1> ApproachSegments{};
  std::int32_t ApproachCount = 0;
  std::string Title;      // shown on the cab display
  std::string RouteName;  // set by a scenario's branch tracks
  std::uint8_t BlockFree = 0;
  std::int32_t SignalSegment = 0;  // the segment the signal stands on, as the file gives it
};

// Signals 1..SignalCount of both main tracks (1..Track1SignalCount on track 1); element 0 unused.
inline std::array<TSvetofor, MaxSignals + 1> Signals{};
inline std::int16_t SignalCount = 0;
inline std::int16_t Track1SignalCount = 0;

// Outputs for the cab safety device (CabSignalCode is in sim/core/sim_state.h).
inline std::string NextTargetText;
inline std::string NextSignalTitle;
inline std::string NextSignalName;
inline std::int32_t NextSignalDistance = 0;  // metres
inline std::int32_t NextSignalAspect = 0;
