#pragma once
// A test-only unit row (type 812) for the unit bench: the ChS8's real equipment procedures (the
// generated description, breakers, pins, fault candidates, air system) with the two sections and
// the 52 cab controls at the start positions the load gives them, and no logic: what the unit's
// steps would write, the tests write by hand. It proves the circuits under the program's own tick
// and pass before the unit's logic exists.
#include "sim/core/loco_units.h"

namespace orvtest::chs8 {

const TLocoUnit& StandInUnit();

}  // namespace orvtest::chs8
