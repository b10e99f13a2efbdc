// Empty stand-ins for the object placing and the REF table, whose own module (object_placing.cpp,
// ref_files.cpp) is on its way: delete this file when they arrive.
#include "sim/world/object_placing.h"
#include "sim/world/ref_files.h"

void PlaceObjectAhead(std::string_view, double, double, float) {}
void PlaceObjectAtSegment(std::string_view, std::int32_t, double) {}
void AddObjRef(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view, std::uint8_t,
               std::uint8_t) {}
