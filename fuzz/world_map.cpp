// The route's object map and REF files. Parts: route1.map, objects.ref.
#include "sim/world/world_map.h"
#include "fuzz/line.h"
#include "sim/core/resources.h"
#include "sim/world/ref_files.h"
#include "sim/world/world_object.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::LoadLine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvfuzz::RestoreLine();
  ClearWorldObjects();
  ClearRefTables();
  MissingFileCount = 0;
  const auto parts = orvfuzz::Parts(data, size, 2);
  orvfuzz::WriteFile("routes/f/route1.map", parts[0]);
  orvfuzz::WriteFile("routes/f/objects.ref", parts.size() > 1 ? parts[1] : parts[0]);
  std::string error;
  (void)LoadWorldMap("routes\\f", error);
  // A REF file read on its own, as the traffic folder's are.
  (void)LoadRefFile("routes\\f", "objects.ref", error);
  return 0;
}
