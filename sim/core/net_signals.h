#pragma once
// The part of the route's signal table that the multiplayer client uses: the signal count and
// each signal's aspect. A stand-in until the signal module brings the full record under the
// same names (Signals[i].Aspect, SignalCount), so the client's code stays as it is.
#include <array>
#include <cstdint>

inline constexpr int MaxSignals = 500;

struct TSvetofor {
  // 0 dark, 1 red, 2..4 one, two, three or more free blocks ahead, 11 white, 20..22 diverging.
  // Written by the multiplayer receive thread through std::atomic_ref.
  std::int32_t Aspect = 0;
};

// Signals 1..SignalCount of both main tracks; element 0 unused.
extern std::array<TSvetofor, MaxSignals + 1> Signals;
extern std::int16_t SignalCount;
