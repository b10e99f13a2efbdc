#pragma once
// The named objects of the route's world: lineside objects of the route's map, objects placed
// while the program runs, and, through TModelRef, signal masts and rail vehicles, whose model and
// textures are found through the REF files (sim/world/ref_files.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t WorldObjectNameMaxLength = 20;
inline constexpr std::size_t WorldObjectTagMaxLength = 5;

// The REF name of a drawn thing and the model and texture handles resolved for it by
// LoadRefModel. Handles are kept at full width (GL names need not fit in 16 bits); 0 = none.
struct TModelRef {
  std::string Name;  // REF name, at most 20 characters
  std::uint32_t Model = 0;
  std::uint32_t LodModel = 0;  // low-detail model
  std::uint32_t Texture = 0;   // day texture
  std::uint32_t NightTexture = 0;
  std::uint8_t Smooth = 0;           // the REF entry's smooth flag
  std::uint8_t ModelResolved = 0;    // 1 once Model and LodModel came from the cache
  std::uint8_t TextureResolved = 0;  // 1 once Texture and NightTexture came from the cache
};

// Drops what the drawing loaded for the reference (model and texture handles and the loaded
// flags), so that the models are looked up again; the name stays.
inline void ForgetLoadedModels(TModelRef& ref) {
  ref.Model = ref.LodModel = ref.Texture = ref.NightTexture = 0;
  ref.Smooth = ref.ModelResolved = ref.TextureResolved = 0;
}

// One route object: its name and handles plus its placement.
struct TWorldObject : TModelRef {
  double X = 0, Y = 0, Z = 0;                 // metres: east, north, height
  double AngleX = 0, AngleY = 0, AngleZ = 0;  // degrees; AngleZ is the heading
  std::string Tag;                            // per-object parameter text from the map, at most 5 characters
};

// Object number i (1..WorldObjectCount) is WorldObjects[i - 1]; the count always equals the
// vector's size. Window thread only. Code that appends objects while walking the list keeps
// indices, never references, across the append.
inline std::vector<TWorldObject> WorldObjects;
inline std::int32_t WorldObjectCount = 0;

// Appends an object with these values, AngleY 0, an empty Tag and every handle and flag 0. The
// name is cut to 20 characters.
void AddWorldObject(std::string_view name, double x, double y, double z, double angleX, double angleZ);

// Takes the last object out again (the event object that does not fit its place).
void RemoveLastWorldObject();

// Empties the list (a fresh load; tests).
void ClearWorldObjects();
