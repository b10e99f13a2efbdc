/*
 * Appends to, pops from and clears the shared WorldObjects list, setting WorldObjectCount after
 * each change so that the count and the vector's size agree.
 */
#include "sim/world/world_object.h"

void AddWorldObject(std::string_view name, double x, double y, double z, double angleX, double angleZ) {
  TWorldObject o;
  o.Name = std::string(name.substr(0, WorldObjectNameMaxLength));
  o.X = x;
  o.Y = y;
  o.Z = z;
  o.AngleX = angleX;
  o.AngleZ = angleZ;
  WorldObjects.push_back(std::move(o));
  WorldObjectCount = static_cast<std::int32_t>(WorldObjects.size());
}

void RemoveLastWorldObject() {
  // pop_back on an empty vector is undefined, so an empty list is left alone.
  if (WorldObjects.empty()) return;
  WorldObjects.pop_back();
  WorldObjectCount = static_cast<std::int32_t>(WorldObjects.size());
}

void ClearWorldObjects() {
  WorldObjects.clear();
  WorldObjectCount = 0;
}
