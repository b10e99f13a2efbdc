#pragma once
// The cab and route resources every locomotive unit and the world drawing share: the two fonts,
// 47 model slots and 57 texture slots in a fixed order (CommonModels / CommonTextures; a resource
// that does not apply or cannot be loaded leaves 0 in its slot), the safety-device keypad panel
// with its 20 keys, and the models of the own train's cars.
#include <cstdint>
#include <string>

#include "engine/include/vextrel_exports.h"
#include "sim/core/widgets.h"  // Font2D, which the shared resources load

inline constexpr int SharedModelSlotCount = 47;
inline constexpr int SharedTextureSlotCount = 57;
inline constexpr int KlubKeyCount = 20;

// The locomotive's data folder under "Data\": the series folder and the number, e.g.
// "chs4\001". Set by the start-up from the type and "LocNum" before the shared resources load.
inline std::string LocoFolder;

// Handle of a shared slot; 0 for a slot not (yet) loaded.
std::uint32_t SharedModel(int slot);
std::uint32_t SharedTexture(int slot);
// Draws a shared model slot (an empty slot draws nothing); binds a shared texture slot.
void DrawSharedModel(int slot, std::int32_t mesh = 0, std::uint8_t smooth = 1);
void BindSharedTexture(int slot);

// Fonts, then the model slots, the texture slots and, when the locomotive carries the first
// safety-device variant, the keypad panel and its keys with the keypad presets. Reads the
// settings, LocomotiveType, LocoFolder, KlubInstalled and Klub2Installed.
void LoadSharedCabResources();

// Cars 1..WagonsAmount of TrainCars get their model and day and night textures from the shared
// wagon slots: compartment cars first in a passenger train, then the open-plan cars.
void AssignTrainCarModels();
