// A locomotive unit's circuit description and terminal-pin files. Parts: the description, the
// pin file.
#include "fuzz/support.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Circuit state outlives a call, so each input starts from emptied tables and does not depend on
  // the inputs before it.
  ResetCircuitTables();
  ResetCabTables();
  MissingFileCount = 0;
  const auto parts = orvfuzz::Parts(data, size, 2);
  orvfuzz::WriteFile("data/f/f.tab", parts[0]);
  orvfuzz::WriteFile("data/f/f_pins.tab", parts.size() > 1 ? parts[1] : parts[0]);
  std::string error;
  (void)LoadCircuitDescription("data\\f\\f.tab", size % 2 == 0, &error);
  // Answers true for flags of odd length: "kvr" has three characters, so it gives true.
  const CircuitVariantChoice choice{[](std::string_view flag) { return flag.size() % 2 == 1; }};
  ResetCircuitTables();
  (void)LoadCircuitDescription("data\\f\\f.tab", choice, &error);
  // Draws are repeatable: group 7 with range 3 gives 1, and a range of zero or less gives 0
  // without dividing.
  const TerminalPinDraws draws{[](int group, int range) { return range > 0 ? group % range : 0; }};
  (void)LoadTerminalPins("data\\f\\f_pins.tab", draws, &error);
  return 0;
}
