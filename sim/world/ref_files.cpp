#include "sim/world/ref_files.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/engine_binding.h"
#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/settings.h"
#include "common/textlines.h"
#include "sim/world/text_lines.h"

namespace {

constexpr std::size_t kDuplicateMessageMax = 52;
constexpr std::size_t kNoEntryMessageMax = 50;

// The section state a REF file's lines switch; both flags start at 0 in every file.
struct RefSectionState {
  std::uint8_t Smooth = 0;
  std::uint8_t MipMap = 0;
};

std::string JoinFolder(std::string_view folder, std::string_view field) {
  std::string path(folder);
  path += '\\';
  path.append(field);
  return path;
}

// `path` with `infix` put before its last four characters (the extension of "name.ext"); a path
// shorter than that gets it in front.
std::string InsertBeforeExtension(std::string_view path, std::string_view infix) {
  const std::size_t at = path.size() >= 4 ? path.size() - 4 : 0;
  std::string out(path.substr(0, at));
  out.append(infix);
  out.append(path.substr(at));
  return out;
}

void ReportDuplicate(std::string_view name) {
  std::string text = ORV_CP1251("В REF-файлах повторяется запись ");
  text.append(name);
  AddMissingFile(world_text::Cut(text, kDuplicateMessageMax));
}

// Appends one entry; `seen` holds the names already in ObjRefs when given (a file's load keeps it
// so that a long file is not compared entry by entry against all earlier ones).
void AppendObjRef(TObjRef entry, std::unordered_set<std::string>* seen) {
  bool duplicate = false;
  if (seen) {
    duplicate = !seen->insert(entry.Name).second;
  } else {
    for (std::int32_t i = 1; i <= ObjRefCount; ++i) {
      if (ObjRefs[static_cast<std::size_t>(i)].Name == entry.Name) {
        duplicate = true;
        break;
      }
    }
  }
  // One message per name: the error list keeps each text once anyway.
  if (duplicate) ReportDuplicate(entry.Name);
  ObjRefs.resize(static_cast<std::size_t>(ObjRefCount) + 1);
  ObjRefs.push_back(std::move(entry));
  ObjRefCount = static_cast<std::int32_t>(ObjRefs.size()) - 1;
}

const TObjRef* FindObjRef(std::string_view name) {
  if (name.empty()) return nullptr;
  for (std::int32_t i = std::min<std::int32_t>(ObjRefCount, static_cast<std::int32_t>(ObjRefs.size()) - 1); i >= 1;
       --i) {
    if (ObjRefs[static_cast<std::size_t>(i)].Name == name) return &ObjRefs[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

// The last cache entry for a model path, or for a texture path with its mipmap flag.
const TMdlTexData* FindCached(std::string_view path, std::optional<std::uint8_t> mipMap) {
  for (std::int32_t i = std::min<std::int32_t>(MdlTexDataCount, static_cast<std::int32_t>(MdlTexData.size()) - 1);
       i >= 1; --i) {
    const TMdlTexData& c = MdlTexData[static_cast<std::size_t>(i)];
    if (c.Path == path && (!mipMap || c.MipMap == *mipMap)) return &c;
  }
  return nullptr;
}

TMdlTexData& AppendCacheEntry() {
  MdlTexData.resize(static_cast<std::size_t>(MdlTexDataCount) + 1);
  MdlTexData.emplace_back();
  MdlTexDataCount = static_cast<std::int32_t>(MdlTexData.size()) - 1;
  return MdlTexData.back();
}

void ReportBadFile(std::string_view path) {
  std::string text = ORV_CP1251("Ошибка в файле ");
  text.append(path);
  AddMissingFile(text);
}

// In winter a "_snow" picture beside the texture is taken instead when there is one.
std::string SeasonalTexturePath(std::string_view path) {
  if (Winter == 1 && path.size() > 3) {
    std::string snow = InsertBeforeExtension(path, "_snow");
    if (CanOpenFile(snow)) return snow;
  }
  return std::string(path);
}

std::uint32_t LoadOneTexture(std::string_view path) {
  const std::string file = SeasonalTexturePath(path);
  const std::uint32_t texture = LoadTextureByExt(file, 0, NoColorKey);
  // Name the file that actually failed: in winter that may be the "_snow" picture.
  if (texture == 0) ReportBadFile(file);
  return texture;
}

void LoadModelIntoCache(const TObjRef& entry) {
  TMdlTexData& c = AppendCacheEntry();
  c.Path = entry.ModelPath;
  if (!CanOpenFile(entry.ModelPath)) {
    AddMissingFile(ORV_CP1251("не найден файл модели ") + entry.ModelPath);
    return;
  }
  c.Model = EngineLoadModel(entry.ModelPath);
  if (c.Model == 0) ReportBadFile(entry.ModelPath);
  // The low-detail model is optional: no message when there is none.
  const std::string lod = InsertBeforeExtension(entry.ModelPath, "_lod3");
  if (CanOpenFile(lod)) {
    c.LodModel = EngineLoadModel(lod);
    if (c.LodModel == 0) ReportBadFile(lod);
  }
}

void LoadTexturesIntoCache(const TObjRef& entry) {
  // The engine applies its mipmap switch to textures created from now on; it stays as set.
  if (Vx.TextureMipMapping) Vx.TextureMipMapping(entry.MipMap);
  TMdlTexData& c = AppendCacheEntry();
  c.MipMap = entry.MipMap;
  c.Path = entry.TexturePath;
  if (!CanOpenFile(entry.TexturePath)) {
    AddMissingFile(ORV_CP1251("не найден файл текстуры ") + entry.TexturePath);
    return;
  }
  // Loading may append to the cache no further, but take the handles through an index anyway.
  const std::size_t at = MdlTexData.size() - 1;
  const std::uint32_t day = LoadOneTexture(entry.TexturePath);
  MdlTexData[at].Texture = day;
  if (entry.NightTexturePath.empty()) return;
  if (!CanOpenFile(entry.NightTexturePath)) {
    AddMissingFile(ORV_CP1251("не найден файл ночной текстуры ") + entry.NightTexturePath);
    return;
  }
  MdlTexData[at].NightTexture = LoadOneTexture(entry.NightTexturePath);
}

}  // namespace

bool LoadRefFile(std::string_view folder, std::string_view fileName, std::string& Error) {
  Error.clear();
  const std::string file = JoinFolder(folder, fileName);
  const std::optional<std::string> data = orv::ReadWholeFile(file);
  if (!data) {
    Error = file + ": the REF file cannot be opened.";
    return false;
  }
  std::unordered_set<std::string> seen;
  for (std::int32_t i = 1; i <= ObjRefCount && static_cast<std::size_t>(i) < ObjRefs.size(); ++i) {
    seen.insert(ObjRefs[static_cast<std::size_t>(i)].Name);
  }
  RefSectionState state;
  const bool mipMapAllowed = GetSetting("MipMapping").IntValue == 1;
  const std::vector<std::string_view> lines = orv::SplitLines(*data);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty() || line.front() == ';' || line.front() == '[') {
      if (line == "[smooth]")
        state.Smooth = 1;
      else if (line == "[not_smooth]")
        state.Smooth = 0;
      else if (line == "[mipmap]") {
        if (mipMapAllowed) state.MipMap = 1;
      } else if (line == "[not_mipmap]")
        state.MipMap = 0;
      continue;
    }
    std::int32_t index = 1;
    const std::string name = NextField(line, '\t', index);
    const std::string model = NextField(line, '\t', index);
    const std::string texture = NextField(line, '\t', index);
    const std::string night = NextField(line, '\t', index);
    if (const std::string outside = RefFileNameOutside(folder, model, texture, night); !outside.empty()) {
      AddMissingFile(file + " line " + std::to_string(n + 1) + ": the file name " + orv::QuotedForMessage(outside) +
                     " leads outside the program folder, entry skipped");
      continue;
    }
    TObjRef entry;
    entry.Name = std::string(world_text::Cut(name, WorldObjectNameMaxLength));
    entry.ModelPath = JoinFolder(folder, model);
    entry.TexturePath = JoinFolder(folder, texture);
    if (!night.empty()) entry.NightTexturePath = JoinFolder(folder, night);
    entry.MipMap = state.MipMap;
    entry.Smooth = state.Smooth;
    AppendObjRef(std::move(entry), &seen);
  }
  return true;
}

std::string RefFileNameOutside(std::string_view folder, std::string_view modelFile, std::string_view textureFile,
                               std::string_view nightTextureFile) {
  for (const std::string_view name : {modelFile, textureFile, nightTextureFile}) {
    // The name of its own is relative (no leading separator, no drive); joined to the REF file's
    // folder it must stay in the program's.
    const bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
    const bool drive = name.size() >= 2 && name[1] == ':';
    if (absolute || drive || !orv::StaysInsideProgramFolder(JoinFolder(folder, name))) return std::string(name);
  }
  return {};
}

bool AddObjRef(std::string_view folder, std::string_view name, std::string_view modelFile, std::string_view textureFile,
               std::string_view nightTextureFile, std::uint8_t mipMap, std::uint8_t smooth) {
  if (!RefFileNameOutside(folder, modelFile, textureFile, nightTextureFile).empty()) return false;
  TObjRef entry;
  entry.Name = std::string(world_text::Cut(name, WorldObjectNameMaxLength));
  entry.ModelPath = JoinFolder(folder, modelFile);
  entry.TexturePath = JoinFolder(folder, textureFile);
  if (!nightTextureFile.empty()) entry.NightTexturePath = JoinFolder(folder, nightTextureFile);
  entry.MipMap = mipMap;
  entry.Smooth = smooth;
  AppendObjRef(std::move(entry), nullptr);
  return true;
}

void LoadRefModel(TModelRef& ref, std::uint8_t mode) {
  const TObjRef* entry = FindObjRef(ref.Name);
  if (!entry) {
    if (!ref.Name.empty() && ref.Name != "time_el") {
      std::string text = ORV_CP1251("Не найдена запись в Ref-файле ");
      text += ref.Name;
      AddMissingFile(world_text::Cut(text, kNoEntryMessageMax));
      // Not tried again.
      ref.ModelResolved = 1;
      ref.TextureResolved = 1;
    }
    return;
  }
  ref.Smooth = entry->Smooth;
  if (mode == RefModeModel) {
    if (const TMdlTexData* c = FindCached(entry->ModelPath, std::nullopt)) {
      ref.Model = c->Model;
      ref.LodModel = c->LodModel;
      ref.ModelResolved = 1;
      return;
    }
    // Copy: loading appends to the cache, and the entry must not be read through a moved table.
    const TObjRef e = *entry;
    LoadModelIntoCache(e);
  } else if (mode == RefModeTexture) {
    if (const TMdlTexData* c = FindCached(entry->TexturePath, entry->MipMap)) {
      ref.Texture = c->Texture;
      ref.NightTexture = c->NightTexture;
      ref.TextureResolved = 1;
      return;
    }
    const TObjRef e = *entry;
    LoadTexturesIntoCache(e);
  }
}

void ClearRefTables() {
  ObjRefs.assign(1, TObjRef{});
  ObjRefCount = 0;
  MdlTexData.assign(1, TMdlTexData{});
  MdlTexDataCount = 0;
}
