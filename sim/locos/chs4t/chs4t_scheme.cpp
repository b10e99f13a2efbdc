/*
 * Loads the circuit descriptions in three steps, with sheet 3 between the main table and the cu
 * table, and answers their variant flag from the LocNum setting.
 */
#include <string_view>

#include "sim/core/circuit_file.h"
#include "sim/core/settings.h"
#include "sim/locos/chs4t/chs4t.h"

namespace {

// The variant flag of the description: the second form of the branch on wire 552.
constexpr std::string_view kHighNumbers = "LocNum>=396";
constexpr std::int32_t kFirstHighNumber = 396;

CircuitVariantChoice NumberChoice() {
  const bool high = Chs4tSchemeNumber() >= kFirstHighNumber;
  // The number is read once, when the choice is made: 396 turns the flag on, 395 does not, and
  // other flag texts are false.
  return CircuitVariantChoice{[high](std::string_view flag) { return flag == kHighNumbers && high; }};
}

}  // namespace

std::int32_t Chs4tSchemeNumber() {
  return GetSetting("LocNum").IntValue;
}

void Chs4tBuildScheme() {
  const CircuitVariantChoice choice = NumberChoice();
  LoadCircuitDescription("data\\chs4t\\chs4t.tab", choice);
  Chs4tBuildSchemeSheet3();
  LoadCircuitDescription("data\\chs4t\\chs4t_cu.tab", choice);
}

void Chs4tBuildSchemeSheet3() {
  LoadCircuitDescription("data\\chs4t\\chs4t_pum.tab", NumberChoice());
}
