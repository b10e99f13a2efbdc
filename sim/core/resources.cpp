/*
 * Loads textures and models through the engine wrappers and appends their handles, narrowed to 16
 * bits, to four 1-based lists. Callers find a resource by its load order, so an empty name or a
 * failed load still takes a position and stores 0. Shared model files that cannot be opened are
 * also noted in MissingFiles. ResetResourceLists forgets the handles without engine calls, so
 * FreeCommonTextures has to run before it if the textures are to be released.
 */
#include "sim/core/resources.h"

#include <algorithm>
#include <string>

#include "sim/core/resources_engine.h"
#include "sim/core/settings.h"

// In "cab.tga" the tested character is at index 7 - 3 = 4. The size test comes first because the
// unsigned subtraction would wrap on names shorter than three characters.
std::uint32_t LoadTextureByExt(std::string_view fileName, std::uint8_t detail, std::int32_t transparentColor) {
  // The TGA loader is chosen by a lower-case "t" only; ".TGA" goes to LoadTextureFromFile,
  // which picks its own loader by the upper-cased extension.
  if (fileName.size() >= 3 && fileName[fileName.size() - 3] == 't') {
    std::uint32_t texture = 0;
    if (!EngineLoadTgaTexture(fileName, texture)) return 0;
    return texture;
  }
  return EngineLoadTextureFromFile(fileName, detail, transparentColor);
}

namespace {

// Count and list grow together, so the new handle is always at list[count]. Each caller passes the
// highest value of its count's type as the limit, so the increment cannot overflow.
template <class Count>
void AppendHandle(RegTable<std::uint16_t>& list, Count& count, std::int64_t limit, std::string_view table,
                  std::uint32_t handle) {
  if (!RoomForOneMore(count, limit, table)) return;
  ++count;
  list.Append() = static_cast<std::uint16_t>(handle);
}

}  // namespace

void LoadLocoTexture(std::string_view fileName, std::int32_t transparentColor) {
  const std::uint32_t h = fileName.empty() ? 0 : LoadTextureByExt(fileName, 0, transparentColor);
  AppendHandle(LocoTextures, LocoTextureCount, UINT16_MAX, "LocoTextures", h);
}

void LoadCommonTexture(std::string_view fileName, std::int32_t transparentColor) {
  const std::uint32_t h = fileName.empty() ? 0 : LoadTextureByExt(fileName, 0, transparentColor);
  AppendHandle(CommonTextures, CommonTextureCount, INT32_MAX, "CommonTextures", h);
}

void LoadLocoModel(std::string_view fileName) {
  const std::uint32_t h = fileName.empty() ? 0 : EngineLoadModel(fileName);
  AppendHandle(LocoModels, LocoModelCount, INT16_MAX, "LocoModels", h);
}

void LoadCommonModel(std::string_view fileName) {
  std::uint32_t h = 0;
  // The file is probed first so that an absent one is recorded by name. A file that opens but that
  // the engine rejects yields 0 without a record.
  if (CanOpenFile(fileName)) {
    h = EngineLoadModel(fileName);
  } else if (!fileName.empty()) {
    AddMissingFile("Res model file not found " + std::string(fileName));
  }
  AppendHandle(CommonModels, CommonModelCount, INT16_MAX, "CommonModels", h);
}

void AddMissingFile(std::string_view text) {
  if (MissingFileCount >= MaxMissingFiles) return;
  // Element 0 is unused, so the search covers 1..MissingFileCount.
  const auto first = MissingFiles.begin() + 1;
  if (std::find(first, first + MissingFileCount, text) != first + MissingFileCount) return;
  ++MissingFileCount;
  MissingFiles[static_cast<std::size_t>(MissingFileCount)] = std::string(text);
}

void FreeCommonTextures() {
  for (std::int32_t i = 1; i <= CommonTextureCount; ++i) EngineFreeTexture(CommonTextures[static_cast<std::size_t>(i)]);
}

std::uint16_t LoadTableTexture(std::string_view fileName, std::int32_t transparentColor) {
  if (fileName.empty()) return 0;
  return static_cast<std::uint16_t>(EngineLoadTextureFromFile(fileName, 0, transparentColor));
}

TextureSize GetTableTextureSize(std::uint32_t texture) {
  if (texture == 0) return {};
  return EngineTextureSize(texture);
}

void ResetResourceLists() {
  LocoModels.Clear();
  LocoModelCount = 0;
  CommonModels.Clear();
  CommonModelCount = 0;
  LocoTextures.Clear();
  LocoTextureCount = 0;
  CommonTextures.Clear();
  CommonTextureCount = 0;
  for (auto& s : MissingFiles) s.clear();
  MissingFileCount = 0;
}
