// Empty stand-ins for the world-object module, not built here; see world_objects_pending.h.
#include "sim/world/world_objects_pending.h"

void PlaceObjectAhead(std::string_view, double, double, float) {}
void PlaceObjectAtSegment(std::string_view, std::int32_t, double) {}
void SetLastPlacedObjectTag(std::string_view) {}
void AddObjRefEntry(std::string_view, std::string_view, std::string_view, std::string_view) {}
void ShiftWorldObjects(double, double) {}
