#pragma once
// Models and textures loaded by name through the engine, the four handle lists of the
// locomotive and of the shared cab resources, and the list of files that could not be loaded
// (written to "errors.log" at exit).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/core/reg_table.h"

// Colour keys as the engine takes them (0x00BBGGRR); -1 loads without a key.
inline constexpr std::int32_t NoColorKey = -1;
inline constexpr std::int32_t BlueColorKey = 0xff0000;

// Handle lists: 1-based, element 0 stays 0; every load call appends exactly one element (0 when
// the name is empty or the load fails) so that positions stay fixed whatever is missing.
inline RegTable<std::uint16_t> LocoModels;
inline std::int16_t LocoModelCount = 0;
inline RegTable<std::uint16_t> CommonModels;
inline std::int16_t CommonModelCount = 0;
inline RegTable<std::uint16_t> LocoTextures;
inline std::uint16_t LocoTextureCount = 0;
inline RegTable<std::uint16_t> CommonTextures;
inline std::int32_t CommonTextureCount = 0;

inline constexpr int MaxMissingFiles = 100;
inline std::array<std::string, MaxMissingFiles + 1> MissingFiles;  // 1..100
inline std::int32_t MissingFileCount = 0;

// The texture by file name: ".tga"-style names (third character from the end a lower-case
// "t") through the engine's TGA loader, all others through LoadTextureFromFile. The name must
// not be empty. 0 when loading fails.
std::uint32_t LoadTextureByExt(std::string_view fileName, std::uint8_t detail, std::int32_t transparentColor);
void LoadLocoTexture(std::string_view fileName, std::int32_t transparentColor);
void LoadCommonTexture(std::string_view fileName, std::int32_t transparentColor);
void LoadLocoModel(std::string_view fileName);
void LoadCommonModel(std::string_view fileName);
// Keeps a text once (exact comparison); texts beyond the hundredth distinct one are dropped.
void AddMissingFile(std::string_view text);
void FreeCommonTextures();

// Texture loads of the registration procedures: the engine's LoadTextureFromFile with detail 0
// and the given colour key; 0 for an empty name or a failed load. Handles are kept in 16 bits.
std::uint16_t LoadTableTexture(std::string_view fileName, std::int32_t transparentColor);
struct TextureSize {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
};
// Size of a loaded picture as the engine reports it; 0 x 0 for handle 0 or an unknown handle.
TextureSize GetTableTextureSize(std::uint32_t texture);

// Empties the four handle lists and the missing-file list (a fresh load; tests).
void ResetResourceLists();
