/*
 * Supplies the random side of building a circuit: a callback that draws the wiring of pin groups,
 * a draw for a relay's delay, and the registration of the elements that may fail. Both draws
 * reseed the shared generator from the clock, so their place among other uses of it matters. The
 * fault table is plain data whose row order is passed on as the order of registration.
 */
#include "sim/locos/shared/chs4_family_scheme.h"

#include <cstddef>
#include <iterator>

#include "sim/core/circuits.h"
#include "sim/core/random.h"

namespace {

// The draw of a random pin group that takes the crossed wiring.
constexpr int kCrossedDraw = 3;

struct FaultRow {
  std::uint32_t Id;
  std::uint8_t Kind;  // 0 held open, 1 held closed, 2 forced current, 3 air volume leaking
};

// In the order the random draw numbers them.
constexpr FaultRow kFaultCandidates[] = {
    {550, 2},   {832, 2},     {833, 2},   {822, 2},   {27101, 0},   {368910, 0}, {1511910, 1}, {37712, 0}, {3561, 0},
    {79056, 0}, {8511, 0},    {3800, 0},  {38012, 0}, {3802, 0},    {22000, 0},  {3740, 0},    {3730, 0},  {3290, 0},
    {3220, 0},  {20000, 0},   {3801, 0},  {3281, 0},  {3282, 0},    {151113, 0}, {1571516, 0}, {3710, 0},  {37112, 0},
    {36612, 0}, {3681112, 0}, {37556, 0}, {37578, 0}, {3681112, 1}, {2390, 0},   {2400, 0},    {2410, 0},  {2420, 0},
    {2430, 0},  {2440, 0},    {2450, 0},  {2460, 0},  {2470, 0},    {2480, 0},   {2030, 0},    {2040, 0},  {2050, 0},
    {2060, 0},  {2080, 0},    {2090, 0},  {2100, 0},  {2110, 0},    {2120, 0},   {2130, 0},    {2140, 0},  {2150, 0},
    {2160, 0},  {2170, 0},    {2180, 0},  {2190, 0},  {569, 0},     {570, 0},    {571, 0},     {572, 0},   {573, 0},
    {576, 0},   {575, 0},     {8130, 0},  {3750, 0},  {340112, 0},  {340123, 0}, {551, 2},     {552, 2},   {554, 2},
    {556, 2},   {557, 2},     {562, 2},   {564, 2},   {2210, 0},    {2220, 0},   {2230, 0},    {2240, 0},  {2250, 0},
    {2260, 0},  {387, 2},     {547, 2},   {484, 2},   {2510, 0},    {2520, 0},   {40634, 0},   {2211, 0},  {2221, 0},
    {2231, 0},  {2241, 0},    {2251, 0},  {2261, 0},  {2511, 0},    {2521, 0},   {2621, 0},    {8101, 0},  {9111, 3},
    {9116, 3},  {484, 0},     {20, 2},    {22, 2}};
// Pins the row count, because a row put in or taken out before row 100 also shifts where the extra
// row lands.
static_assert(std::size(kFaultCandidates) == 103);
// The row after which a variant's extra row goes.
constexpr std::size_t kExtraRowAfter = 100;

}  // namespace

TerminalPinDraws Chs4FamilyPinDraws() {
  TerminalPinDraws draws;
  draws.Draw = [](int group, int range) {
    if (group == 1) Randomize();
    const int draw = static_cast<int>(Random(range));
    const bool crossed = draw == kCrossedDraw;
    // Group 1 drawing 0 reseeds here and group 2 drawing 0 does not; with a draw of 3 it is the
    // other way round.
    if ((group == 1 && !crossed) || (group > 1 && crossed)) Randomize();
    return draw;
  };
  return draws;
}

int Chs4FamilyDrawFanRelayDelay() {
  Randomize();
  return Random(20) > 0 ? 50 : 5;
}

void Chs4FamilyAddFaultCandidates(std::uint32_t extraElement) {
  for (std::size_t row = 0; row < std::size(kFaultCandidates); ++row) {
    AddFaultCandidate(kFaultCandidates[row].Id, kFaultCandidates[row].Kind);
    // Row index 99 is {9116, 3}, so the extra element becomes number 101 and {484, 0} and the two
    // rows after it move down by one.
    if (row + 1 == kExtraRowAfter && extraElement != 0) AddFaultCandidate(extraElement, 2);
  }
}
