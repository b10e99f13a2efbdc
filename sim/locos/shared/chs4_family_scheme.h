#pragma once
// What the ChS4 family's circuit builders share: the random draws of the terminal pins and of the
// fan relay, and the table of the parts that may fail at random.
#include <cstdint>

#include "sim/core/circuit_file.h"

// The draws of the terminal pins' random groups and dead terminals: one draw per group, a draw of
// 3 wiring the group crosswise. The generator is reseeded from the clock just before group 1,
// after group 1 when it kept the usual wiring, and after each later group that drew the crossed
// one.
TerminalPinDraws Chs4FamilyPinDraws();

// The fan relay's release delay in passes: the generator reseeded from the clock, then 50 unless
// Random(20) gives 0 (then 5).
int Chs4FamilyDrawFanRelayDelay();

// The 103 elements (and two air volumes) that may fail at random, in the order the draw uses; a
// variant's extra row (kind 2: a current forced through `extraElement`) goes after row 100 when
// `extraElement` is not 0.
void Chs4FamilyAddFaultCandidates(std::uint32_t extraElement);
