#pragma once
// A test-only unit row (type 523) for the unit bench: the ChS4's real circuit procedures (the
// generated description, pins and fault candidates) with the cab controls, breakers and battery
// the load registers, and the logic's stand-in as its equipment step (before the circuits) and
// pneumatic step (after them). It proves the circuits under the program's own tick and pass
// before the unit's logic exists.
#include "sim/core/loco_units.h"
#include "tests/locos/chs4/chs4_logic_stand_in.h"

namespace orvtest::chs4 {

const TLocoUnit& StandInUnit();
// The stand-in the row drives (reset by the row's Load).
LogicStandIn& StandInLogic();

}  // namespace orvtest::chs4
