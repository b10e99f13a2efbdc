#pragma once
// A small unit made for the bench's own tests, registered through the real registration
// procedures. Its circuit (ids as below):
//
//   battery 809 -> 10 (cab control 20 at position 1) -> 16 (door 1's interlock) -> 11 (breaker 11)
//     11 -> 12 relay coil (load 1, returned by a link to 999)
//     11 -> 13 make contact of coil 12, picking up 5 passes after the coil draws current
//             -> 14 motor (load 1, returned by a link to 999)
//     11 -> 15 a load-free contact to the return, open (a fault that closes it shorts breaker 11)
//   pins: 1 on element 13, 2 on the return 999 (a jumper between them shorts breaker 11 too)
//
// Control 20 (key C: Shift+C up, C down) and panel switch 18 (on element 18 of its own) are on
// page 1; its MakeReady puts control 20 at 1. Each pass its equipment step runs the basic safety
// device, switched on by cab control 1505 at 1 (set by MakeReady). With SlowChain the unit also
// declares a chain 809 -> 41 -> 42 -> ... -> 46 in an order one pass's sweeps cannot finish; with
// FeedsRecord0 a breaker 31 that names no element closes record 0 and element 17, hung from the
// unregistered id 888888 and linked to 13, feeds it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/loco_units.h"

namespace orvbench::fixture {

struct FixtureOptions {
  bool SlowChain = false;
  bool FeedsRecord0 = false;
};
inline FixtureOptions Options;
inline int MakeReadyCalls = 0;

// Files the unit's Load reads (pictures of its page, control and switch), for BenchOptions.Files.
std::vector<std::pair<std::string, std::string>> Files();
// The unit's row, standing in for the ChS4's code 523.
const TLocoUnit& Unit();

}  // namespace orvbench::fixture
