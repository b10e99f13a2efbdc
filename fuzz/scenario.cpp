// Scenario files on a small line: header, timetable, restrictions, briefing, faults, objects,
// traffic, REF lines, troubles and branch tracks.
#include "sim/world/scenario.h"
#include "fuzz/line.h"
#include "sim/core/Stations.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/resources.h"
#include "sim/world/event_table.h"
#include "sim/world/ref_files.h"
#include "sim/world/world_object.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::LoadLine();
  FillEventTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input starts from the same run: the scenario's tables and what it placed are emptied.
  orvfuzz::RestoreLine();
  ClearScenario();
  ClearWorldObjects();
  ClearRefTables();
  ClearFaults();
  Stations.assign(1, TStation{});
  StationCount = 0;
  MissingFileCount = 0;
  orvfuzz::WriteFile("routes/f/scenaries/f.sc1", orvfuzz::Text(data, size));
  std::string error;
  (void)LoadScenario("f.sc1", error);
  return 0;
}
