// The ChS4 KVR's circuits as data, its air system and breakers.
#include <array>
#include <cstdint>
#include <vector>

#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/shared/chs4_family_load.h"
#include "sim/locos/shared/chs4_family_panels.h"
#include "sim/locos/shared/chs4_family_scheme.h"
#include "sim/locos/shared/panel_load.h"

namespace {

// The fans' final relay, and the element its contacts hold on.
constexpr std::uint32_t kFanRelay = 3710;
// The train-heating circuit: a current forced through it is one of the random faults.
constexpr std::uint32_t kHeatingCircuit = 700;

// Where the breakers sit: page, scale, and which start at random (the others start off). Their
// ids and order are the ChS4's; every KVR breaker is of kind 1.
struct BreakerPlace {
  std::uint32_t Id;
  std::uint8_t Page;
  bool Random;
};
constexpr std::array<BreakerPlace, 50> kBreakerPlaces{{
    {15010, 4, true},  {15020, 4, true},  {2660, 5, true},   {2670, 5, true},   {2680, 5, true},   {2720, 12, false},
    {2730, 12, false}, {2740, 3, false},  {2750, 3, false},  {2760, 3, false},  {2770, 3, false},  {2780, 3, false},
    {2790, 3, false},  {2800, 3, false},  {2960, 12, false}, {2980, 12, false}, {3000, 12, false}, {3020, 12, false},
    {3030, 12, false}, {3040, 12, false}, {3360, 3, true},   {3370, 12, true},  {3480, 3, true},   {3550, 12, true},
    {3590, 3, true},   {3950, 3, true},   {4050, 3, true},   {4070, 3, true},   {4080, 3, true},   {4090, 12, false},
    {4100, 12, false}, {4110, 12, true},  {4550, 12, true},  {5350, 12, true},  {6000, 3, false},  {6010, 3, true},
    {6020, 3, false},  {6030, 3, false},  {6040, 3, false},  {6050, 3, true},   {6270, 12, false}, {6280, 12, false},
    {6290, 12, false}, {8000, 3, false},  {8010, 11, false}, {8110, 5, true},   {8130, 3, true},   {8230, 12, true},
    {8240, 3, true},   {8300, 3, true},
}};

float BreakerScale(std::uint8_t page) {
  switch (page) {
    case 4:
      return 0.46f;
    case 11:
      return 0.43f;
    default:
      return 0.5f;
  }
}

}  // namespace

void Chs4kvrBuildScheme() {
  LoadCircuitDescription("data\\chs4kvr\\chs4kvr.tab", false);
  ElementTimers[kFanRelay].Limit = static_cast<std::int16_t>(Chs4FamilyDrawFanRelayDelay());
  ElementTimers[kFanRelay].LinkedId = Chs4kvrDrawFanRelayLink();
}

std::uint32_t Chs4kvrDrawFanRelayLink() {
  if (Random(15) != 3) return 822;
  return Random(3) == 1 ? 664 : 660;
}

void Chs4kvrBuildPneumatics() {
  Chs4FamilyBuildPneumatics(&Chs4kvrVoltmeterValue);
}

void Chs4kvrRegisterBreakers() {
  // Each page's breakers in one row from the left, the next row below when it is full.
  std::array<int, 13> placed{};
  std::vector<PanelBreakerRow> rows;
  for (const BreakerPlace& b : kBreakerPlaces) {
    const int k = placed[b.Page]++;
    const float scale = BreakerScale(b.Page);
    const auto x = static_cast<std::int16_t>(40 + (k % 14) * 66);
    const auto y = static_cast<std::int16_t>(40 + (k / 14) * 120);
    rows.push_back({b.Id, b.Page, 1, scale, b.Random, x, y});
  }
  RegisterPanelBreakers(rows);
}

void Chs4kvrAddTerminalPins() {
  LoadTerminalPins("data\\chs4kvr\\chs4kvr_pins.tab", Chs4FamilyPinDraws());
}

void Chs4kvrAddFaultCandidates() {
  Chs4FamilyAddFaultCandidates(kHeatingCircuit);
}
