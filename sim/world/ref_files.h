#pragma once
// REF files map an object name to a model file and one or two texture files. Models and
// textures are loaded lazily, when the drawing first asks for them, through a cache that loads
// every model path once and every texture path once per mipmap flag.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/world/world_object.h"

// One REF entry.
struct TObjRef {
  std::string Name;              // at most 20 characters
  std::string ModelPath;         // REF file's folder + "\" + field 2
  std::string TexturePath;       // folder + "\" + field 3
  std::string NightTexturePath;  // folder + "\" + field 4; empty when field 4 is empty or missing
  std::uint8_t MipMap = 0;       // 1 inside a "[mipmap]" section that was switched on
  std::uint8_t Smooth = 0;       // 1 inside a "[smooth]" section
};

// Entries of every REF file read in the run, in reading order (traffic REF files, the route's
// objects.ref, the scenario's REF lines). 1-based: element 0 is never used.
inline std::vector<TObjRef> ObjRefs(1);
inline std::int32_t ObjRefCount = 0;

// One cache entry: a model entry uses Path (the model path), Model and LodModel; a texture entry
// uses Path (the day-texture path), Texture, NightTexture and MipMap.
struct TMdlTexData {
  std::string Path;
  std::uint32_t Texture = 0;
  std::uint32_t NightTexture = 0;
  std::uint32_t Model = 0;
  std::uint32_t LodModel = 0;
  std::uint8_t MipMap = 0;
};

// 1-based (element 0 never used); only grows.
inline std::vector<TMdlTexData> MdlTexData(1);
inline std::int32_t MdlTexDataCount = 0;

inline constexpr std::uint8_t RefModeModel = 1;
inline constexpr std::uint8_t RefModeTexture = 2;

// Reads folder + "\" + fileName and appends its entries to ObjRefs; duplicate names stay and
// are reported to the missing-file list. An entry whose model or texture name would lead outside
// the program folder (an absolute name, a drive, ".." above it) is skipped with a line in the
// missing-file list naming the file and the line. Returns false with Error naming the file when it
// cannot be read (the entries of an unreadable file are not added).
[[nodiscard]] bool LoadRefFile(std::string_view folder, std::string_view fileName, std::string& Error);

// The first of a REF entry's file names (model, texture, night texture) that would lead outside the
// program folder when joined to `folder`; empty when all stay inside.
std::string RefFileNameOutside(std::string_view folder, std::string_view modelFile, std::string_view textureFile,
                               std::string_view nightTextureFile);

// Appends one entry as a REF line with these fields would, with the given flags (the scenario's
// REF lines use it); reports a duplicate name like LoadRefFile. An entry naming a file outside the
// program folder (RefFileNameOutside) is not added: false.
bool AddObjRef(std::string_view folder, std::string_view name, std::string_view modelFile, std::string_view textureFile,
               std::string_view nightTextureFile, std::uint8_t mipMap, std::uint8_t smooth);

// Mode 1 resolves ref's model handles, mode 2 its texture handles. The first call for a path
// only loads into the cache; the handles reach ref on the next call with the same mode, which
// also sets the resolved flag. A name without a REF entry is reported once and marked resolved.
void LoadRefModel(TModelRef& ref, std::uint8_t mode);

// Empties ObjRefs and the cache (a fresh load; tests). Loaded models and textures stay with the
// engine.
void ClearRefTables();
