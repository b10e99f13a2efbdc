// The route's signal files on a small line, then the automatic block and the search for the next
// signal over them. Parts: svetofor1.dat, svetofor2.dat.
#include "sim/world/signals.h"
#include "fuzz/line.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/world/event_table.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::LoadLine();
  FillEventTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvfuzz::RestoreLine();
  MissingFileCount = 0;
  const auto parts = orvfuzz::Parts(data, size, 2);
  orvfuzz::WriteFile("routes/f/svetofor1.dat", parts[0]);
  orvfuzz::WriteFile("routes/f/svetofor2.dat", parts.size() > 1 ? parts[1] : "");
  std::string error;
  if (!LoadSignals("routes\\f", error)) return 0;
  for (const int route : {1, 2}) {
    Route = route;
    UpdateSignalAspects();
    UpdateSignalIndications();
    FindNextSignal();
  }
  Route = 1;
  return 0;
}
