#include "sim/locos/chs4/chs4_scheme.h"

#include <cstdint>

#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/locos/shared/chs4_family_scheme.h"

namespace {

// The fans' final relay: its make contact keeps the main switch's holding circuit closed for a
// while after the fans stop.
constexpr std::uint32_t kFanRelay = 3710;

}  // namespace

void Chs4BuildScheme() {
  LoadCircuitDescription("data\\chs4\\chs4.tab", false);
  ElementTimers[kFanRelay].Limit = static_cast<std::int16_t>(Chs4DrawFanRelayDelay());
}

int Chs4DrawFanRelayDelay() {
  return Chs4FamilyDrawFanRelayDelay();
}

void Chs4AddTerminalPins() {
  LoadTerminalPins("data\\chs4\\chs4_pins.tab", Chs4FamilyPinDraws());
}

void Chs4AddFaultCandidates() {
  Chs4FamilyAddFaultCandidates(0);
}
