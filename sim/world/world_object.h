#pragma once
// One named object of the route's world: its REF name, placement and the model and texture
// handles resolved for it. Lineside objects, signal masts and the rail vehicles all use it.
#include <cstdint>
#include <string>

inline constexpr std::size_t WorldObjectNameMaxLength = 20;
inline constexpr std::size_t WorldObjectTagMaxLength = 5;

struct TWorldObject {
  std::string Name;            // REF name, at most 20 characters
  double X = 0, Y = 0, Z = 0;  // metres: east, north, height
  double AngleX = 0, AngleY = 0, AngleZ = 0;
  std::string Tag;  // per-object parameter text, at most 5 characters
  // Handles are kept at full width (GL names need not fit in 16 bits); 0 = none.
  std::uint32_t Model = 0;
  std::uint32_t LodModel = 0;
  std::uint32_t Texture = 0;
  std::uint32_t NightTexture = 0;
  std::uint8_t Smooth = 0;
  std::uint8_t ModelResolved = 0;    // 1 once Model and LodModel came from the cache
  std::uint8_t TextureResolved = 0;  // 1 once Texture and NightTexture came from the cache
};
