#pragma once
// World-object procedures that the scenario reader and the floating origin call but whose module
// (the world map, REF entries and object placing) is not built here yet. Declared with their
// names and signatures; the stand-ins in world_objects_pending.cpp do nothing. The module that
// builds them deletes both files and includes its own header where this one is included.
#include <cstdint>
#include <string_view>

// Places an object Distance metres ahead of the locomotive along the driven track, Lateral metres
// to the right of the direction of travel, Height metres up.
void PlaceObjectAhead(std::string_view Name, double Distance, double Lateral, float Height);
// Places an object one metre into segment Segment of the driven track, Lateral metres to the right.
void PlaceObjectAtSegment(std::string_view Name, std::int32_t Segment, double Lateral);
// Segment and point the last placing reached.
inline std::int32_t LastPlacedSegment = 0;
inline double LastPlacedX = 0, LastPlacedY = 0;
// Sets the parameter text (the code) of the object placed last.
void SetLastPlacedObjectTag(std::string_view Tag);
// Appends a REF entry (name cut to 20 characters; an empty night texture stays empty), with a
// line in the error list for each earlier entry of the same name.
void AddObjRefEntry(std::string_view Name, std::string_view ModelPath, std::string_view TexturePath,
                    std::string_view NightTexturePath);
// Moves the x (by -ShiftX) and y (by -ShiftY) of every world object.
void ShiftWorldObjects(double ShiftX, double ShiftY);
