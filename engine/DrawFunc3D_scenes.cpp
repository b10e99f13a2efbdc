// The scene exports: loading scene files with their models and textures (from
// folders or packages), drawing with frustum culling and material classes, and
// box collision.
#define GL_GLEXT_PROTOTYPES 1
#include "engine/DrawFunc3D_scenes.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "engine/DPC_Packages.h"
#include "engine/EngineUtils.h"
#include "engine/TFrustumClass.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

namespace {

// Owns the scenes. Adding or removing one can move the others, so a pointer from FindScene or
// FindEntity must not be kept across such a change.
std::vector<TScene> g_scenes;
// Raised before use, so the first scene gets 1 and 0 stays free to mean a failed load. It is not
// reset when scenes are freed, so an old id does not come to name a newer scene.
int32_t g_sceneCounter = 0;
int32_t g_lastCollide = -1;

// How many lines belong to a block after its "Entity()" line.
constexpr std::size_t kEntityLines = 8;

// The lines are views into text, which must outlive them. Blank lines are kept, because the parser
// finds fields by counting lines, and a carriage return before the newline is dropped.
// "a\r\n\r\nb\n" gives "a", "" and "b"; the final newline adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Blank-separated reals; nothing unless there are exactly `count` of them and
// all read.
std::optional<std::vector<float>> Reals(std::string_view line, std::size_t count) {
  std::vector<float> out;
  line = Trim(line);
  while (!line.empty()) {
    // At the last word end is npos: substr then takes the whole rest, and line becomes empty to
    // stop the loop. Trimming the rest lets several blanks separate two numbers.
    std::size_t end = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, end);
    const auto v = orv::ParseDouble(word);
    if (!v) return std::nullopt;
    out.push_back(static_cast<float>(*v));
    line = end == std::string_view::npos ? std::string_view() : Trim(line.substr(end));
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

// Cuts src to the field's size and zeroes the unused tail. A text that fills the field has no
// terminating zero, so it has to be read through Length, as ShortText does.
void PutShortText(TShortText128& dst, std::string_view src) {
  const std::size_t n = std::min<std::size_t>(src.size(), sizeof dst.Chars);
  dst.Length = static_cast<uint8_t>(n);
  std::memset(dst.Chars, 0, sizeof dst.Chars);
  std::memcpy(dst.Chars, src.data(), n);
}

std::string ShortText(const TShortText128& t) {
  // Length is capped because an entity can come from a caller through SceneSetObj with any value
  // in it.
  return std::string(t.Chars, std::min<std::size_t>(t.Length, sizeof t.Chars));
}

// Decides whether a path given to LoadScene is a package or a folder. The case of the extension
// does not matter.
bool EndsWithDpc(const std::string& path) {
  return path.size() >= 4 && orv::Cp1251ToLower(path.substr(path.size() - 4)) == ".dpc";
}

TScene* FindScene(int32_t id) {
  for (auto& s : g_scenes)
    if (s.Id == id) return &s;
  return nullptr;
}

TSceneEntity* FindEntity(int32_t scene, int32_t index) {
  TScene* s = FindScene(scene);
  // The sign is tested before the cast, which would turn -1 into a huge index. An unknown scene
  // and a bad index both give null.
  if (!s || index < 0 || static_cast<std::size_t>(index) >= s->Entities.size()) return nullptr;
  return &s->Entities[static_cast<std::size_t>(index)];
}

// A model from a package is loaded through a private temporary file that nobody
// else can name, never through a fixed name in the working folder.
TModelHandle LoadModelFromPackage(const std::string& package, const std::string& entry) {
  const auto bytes = LoadPackageEntry(package, entry);
  if (!bytes) return 0;
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "vextrel-scene-XXXXXX.dmd").string();
  if (ec) pattern = "/tmp/vextrel-scene-XXXXXX.dmd";
  // mkstemps replaces the X's in pattern with a unique name and creates the file, so pattern holds
  // the real path from here on. The 4 is the length of the ".dmd" suffix it must leave alone.
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) {
    Log("Model \"" + entry + "\" could not be unpacked from package \"" + package + "\".");
    return 0;
  }
  std::size_t written = 0;
  // One write may take fewer bytes than asked, so it goes on from where the last stopped. An error
  // ends the loop early, and the size comparison below then keeps a partial model from being
  // loaded.
  while (written < bytes->size()) {
    const ssize_t n = write(fd, bytes->data() + written, bytes->size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(fd);
  TModelHandle model = 0;
  if (written == bytes->size())
    model = LoadModel(pattern.c_str(), 0, 0);
  else
    Log("Model \"" + entry + "\" could not be unpacked from package \"" + package + "\".");
  // Removed whether or not the model loaded, so no temporary file stays behind.
  unlink(pattern.c_str());
  orv::ForgetResolvedFolders();
  return model;
}

// The model's size at the entity's current frame, without the entity's scale; DrawScene and
// CollideBoxWithScene multiply by Scale themselves.
TVector3f EntityBox(const TSceneEntity& e) {
  return ModelBoundingBox(e.Model, e.Frame);
}

// Models are freed once per entity because LoadScene loads one for each, even when names repeat.
// Clearing the list at the end leaves no stale handles to free again.
void FreeSceneResources(TScene& s) {
  std::vector<TTextureHandle> freed;
  for (auto& e : s.Entities) {
    if (e.Model) FreeModel(e.Model);
    // Entities share textures of the same name: each texture is freed once.
    for (TTextureHandle t : {e.Texture1, e.Texture2, e.Texture3}) {
      if (t == 0 || std::find(freed.begin(), freed.end(), t) != freed.end()) continue;
      FreeTexture(t);
      freed.push_back(t);
    }
  }
  s.Entities.clear();
}

// Fills the gap with the last scene, so the order changes and scenes must be found by Id, not by
// position. The test avoids moving the last scene onto itself.
void RemoveScene(std::size_t i) {
  if (i + 1 != g_scenes.size()) g_scenes[i] = std::move(g_scenes.back());
  g_scenes.pop_back();
}

}  // namespace

std::vector<SceneBlock> ParseSceneText(std::string_view text, std::vector<std::string>* problems) {
  std::vector<SceneBlock> blocks;
  const auto lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines outside a block are passed over, so other text between entities does no harm.
    if (Trim(lines[i]) != "Entity()") continue;
    const std::size_t number = blocks.size() + 1;
    // The last line needed is i + 8. With the header at index 10, index 18 must exist, so 18 lines
    // are too few and 19 are enough. Stopping is right because any later header would be even
    // nearer the end.
    if (i + kEntityLines >= lines.size()) {
      if (problems) problems->push_back("entity " + std::to_string(number) + " is cut short by the end of the file");
      break;
    }
    SceneBlock b;
    b.Name = std::string(Trim(lines[i + 4]));
    const auto position = Reals(lines[i + 6], 3);
    const auto scale = Reals(lines[i + 8], 1);
    // Moves to the block's last line, and the loop's own step goes past it. Done before the check,
    // so the lines of a rejected block are not searched for a header either.
    i += kEntityLines;
    if (b.Name.empty() || !position || !scale) {
      if (problems) problems->push_back("entity " + std::to_string(number) + " has no model name, position or scale");
      continue;
    }
    // LoadScene builds the model's file name from this shortened name too.
    if (b.Name.size() > 128) b.Name.resize(128);
    b.X = (*position)[0];
    b.Y = (*position)[1];
    b.Z = (*position)[2];
    b.Scale = (*scale)[0];
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// A reference to the live list, not a copy: scenes loaded or freed later show through it.
const std::vector<TScene>& Scenes() {
  return g_scenes;
}

std::string EntityName(const TSceneEntity& e) {
  return ShortText(e.Name);
}

int32_t FreeAllScenes() {
  const auto count = static_cast<int32_t>(g_scenes.size());
  for (auto& s : g_scenes) FreeSceneResources(s);
  g_scenes.clear();
  return count;
}

}  // namespace vx

using namespace vx;

extern "C" {

// Returns the new scene's id, or 0 if the file cannot be read. Faulty blocks are logged and left
// out without failing the load, so a file with no valid block still gives an empty scene.
int32_t LoadScene(const char* fileName, const char* modelsPath, const char* texturesPath) {
  const std::string file = fileName ? fileName : "";
  const std::string models = modelsPath ? modelsPath : "";
  const std::string textures = texturesPath ? texturesPath : "";
  const auto text = orv::ReadWholeFile(file);
  if (!text) {
    Log("\"" + file + "\" scene file not found.");
    return 0;
  }
  const bool modelsPacked = EndsWithDpc(models);
  const bool texturesPacked = EndsWithDpc(textures);
  std::vector<std::string> problems;
  const auto blocks = ParseSceneText(*text, &problems);
  for (const auto& p : problems) Log("Scene \"" + file + "\": " + p + ", left out.");

  TScene scene;
  scene.Id = ++g_sceneCounter;
  for (const auto& b : blocks) {
    TSceneEntity e;
    // Clears every handle to 0, which the texture loop below and FreeSceneResources both read as
    // "none".
    std::memset(&e, 0, sizeof e);
    PutShortText(e.Name, b.Name);
    if (modelsPacked)
      e.Model = LoadModelFromPackage(models, b.Name + ".dmd");
    else
      e.Model = LoadModel((models + "\\" + b.Name + ".dmd").c_str(), 0, 0);
    e.Position = TVector3f{b.X, b.Y, b.Z};
    e.Scale = b.Scale;
    // The texture names come from the model's material, not from the scene file.
    e.Material = ModelMaterial(e.Model);
    const TShortText128* names[3] = {&e.Material.Texture1, &e.Material.Texture2, &e.Material.Texture3};
    TTextureHandle* handles[3] = {&e.Texture1, &e.Texture2, &e.Texture3};
    for (int slot = 0; slot < 3; ++slot) {
      const std::string name = ShortText(*names[slot]);
      // An empty name or exactly "None" leaves the slot's handle at 0.
      if (name.empty() || name == "None") continue;
      // Reuses the texture of an earlier entity with the same name in the same slot. The same name
      // in another slot is loaded separately. If the match holds 0, the handle stays 0 and the
      // load below is tried again.
      for (const auto& earlier : scene.Entities) {
        const TShortText128* earlierNames[3] = {&earlier.Material.Texture1, &earlier.Material.Texture2,
                                                &earlier.Material.Texture3};
        const TTextureHandle earlierHandles[3] = {earlier.Texture1, earlier.Texture2, earlier.Texture3};
        if (ShortText(*earlierNames[slot]) == name) {
          *handles[slot] = earlierHandles[slot];
          break;
        }
      }
      if (*handles[slot]) continue;
      *handles[slot] = texturesPacked ? LoadTextureFromPackage(textures.c_str(), name.c_str(), 0, -1)
                                      : LoadTextureFromFile((textures + "\\" + name).c_str(), 0, -1);
    }
    e.Active = 1;
    e.BumpMapped = 0;
    e.Smooth = 1;
    e.Frame = 0;
    scene.Entities.push_back(e);
  }
  // The scene joins the list only when complete.
  g_scenes.push_back(std::move(scene));
  return g_scenes.back().Id;
}

void FreeScene(int32_t scene) {
  for (std::size_t i = 0; i < g_scenes.size(); ++i) {
    if (g_scenes[i].Id != scene) continue;
    FreeSceneResources(g_scenes[i]);
    RemoveScene(i);
    // The removal has reordered the list, so the loop must not go on.
    return;
  }
}

// Draws the active entities in list order. With SceneMaterialsOff set, no texture, colour or alpha
// state is touched, and the models take whatever the caller has set.
void DrawScene(int32_t scene) {
  TScene* s = FindScene(scene);
  if (!s) return;
  const bool materials = !Settings.SceneMaterialsOff;
  const bool programs = Caps.VertexProgram && Caps.FragmentProgram;
  if (materials) BeginObj3D();
  for (const auto& e : s->Entities) {
    if (!e.Active) continue;
    // Until a frustum has been computed nothing is culled and every active entity is drawn.
    if (Frustum.Computed) {
      const TVector3f box = EntityBox(e);
      if (!IsBoxInFrustum(e.Position.X, e.Position.Y, e.Position.Z, box.X * e.Scale, box.Y * e.Scale, box.Z * e.Scale))
        continue;
    }
    glPushMatrix();
    // Translation comes before scaling, so the scale acts on the model alone and the position
    // stays in world units.
    glTranslatef(e.Position.X, e.Position.Y, e.Position.Z);
    glScalef(e.Scale, e.Scale, e.Scale);
    bool alphaTest = false;
    // Bump mapping needs a second texture and multitexturing; an entity lacking either falls back
    // to its first texture.
    const bool bump = materials && e.BumpMapped && e.Texture2 != 0 && Caps.Multitexture;
    if (materials) {
      if (bump) {
        const TTextureHandle units[3] = {e.Texture1, e.Texture2, e.Texture3};
        // Counts down so that unit 0 is the active one afterwards, as code that binds a single
        // texture expects.
        for (int u = 2; u >= 0; --u) {
          glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
          glBindTexture(GL_TEXTURE_2D, units[u]);
        }
        if (programs) {
          glEnable(GL_VERTEX_PROGRAM_ARB);
          glEnable(GL_FRAGMENT_PROGRAM_ARB);
        }
        ModelsBump(1);
      } else {
        SetTexture(e.Texture1);
      }
      const uint8_t a = e.Material.Alpha;
      uint8_t alpha = 255;
      // Alpha selects one of three classes. 0 to 220 is passed on as the opacity, so 128 stays
      // 128. 221 to 252 draws at 255 with an alpha test that drops pixels of 0.3 or less, as for
      // cut-out textures. 253 to 255 is drawn at 255 without a test.
      if (a >= 221 && a <= 252) {
        alphaTest = true;
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.3f);
      } else if (a <= 220) {
        alpha = a;
      }
      Color3D(e.Material.Color, alpha, 0, e.Material.Shininess);
    }
    DrawModel(e.Model, e.Frame, e.Smooth);
    if (alphaTest) glDisable(GL_ALPHA_TEST);
    if (bump) {
      // Empties all three units, again ending on unit 0, so the next entity does not inherit these
      // textures.
      for (int u = 2; u >= 0; --u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glBindTexture(GL_TEXTURE_2D, 0);
      }
      if (programs) {
        glDisable(GL_VERTEX_PROGRAM_ARB);
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
      }
      ModelsBump(0);
    }
    glPopMatrix();
  }
  if (materials) EndObj3D();
}

// An unknown scene and an empty one both give 0.
int32_t SceneObjCount(int32_t scene) {
  const TScene* s = FindScene(scene);
  return s ? static_cast<int32_t>(s->Entities.size()) : 0;
}

// Returns a copy, so changes to it take effect only through SceneSetObj. A missing scene or index
// gives an entity of zeros.
TSceneEntity SceneGetObj(int32_t scene, int32_t index) {
  TSceneEntity out;
  std::memset(&out, 0, sizeof out);
  if (const TSceneEntity* e = FindEntity(scene, index)) out = *e;
  return out;
}

// Replaces the whole entity, handles included. FreeScene later frees the handles stored at that
// time, so the ones overwritten here are no longer the scene's to free.
void SceneSetObj(int32_t scene, int32_t index, TSceneEntity entity) {
  if (TSceneEntity* e = FindEntity(scene, index)) *e = entity;
}

void SceneSetObjActive(int32_t scene, int32_t index, uint8_t active) {
  if (TSceneEntity* e = FindEntity(scene, index)) e->Active = active;
}

// Gives the index of the first entity with exactly this name, case included, or -1. Names may
// repeat, since several entities can use one model.
int32_t GetSceneObjectIdent(int32_t scene, const char* name) {
  const TScene* s = FindScene(scene);
  if (!s) return -1;
  const std::string wanted = name ? name : "";
  for (std::size_t i = 0; i < s->Entities.size(); ++i)
    if (ShortText(s->Entities[i].Name) == wanted) return static_cast<int32_t>(i);
  return -1;
}

// The box is given by its centre and full side lengths. Stops at the first active entity it meets
// in list order, which need not be the nearest.
uint8_t CollideBoxWithScene(int32_t scene, float x, float y, float z, float sx, float sy, float sz) {
  // Reset before anything else, so a miss or an unknown scene does not leave the index of an
  // earlier hit.
  g_lastCollide = -1;
  const TScene* s = FindScene(scene);
  if (!s) return 0;
  const float tMin[3] = {x - sx / 2, y - sy / 2, z - sz / 2};
  const float tMax[3] = {x + sx / 2, y + sy / 2, z + sz / 2};
  for (std::size_t i = 0; i < s->Entities.size(); ++i) {
    const TSceneEntity& e = s->Entities[i];
    if (!e.Active) continue;
    const TVector3f box = EntityBox(e);
    const float centre[3] = {e.Position.X, e.Position.Y, e.Position.Z};
    const float half[3] = {box.X * e.Scale / 2, box.Y * e.Scale / 2, box.Z * e.Scale / 2};
    bool overlap = true;
    // Boxes overlap if they do on all three axes, and touching counts. A box at 0 of size 2
    // reaches 1; an entity at 2 of size 2 starts at 1, so 1 >= 1 is a hit on that axis.
    for (int axis = 0; axis < 3 && overlap; ++axis)
      overlap = tMax[axis] >= centre[axis] - half[axis] && tMin[axis] <= centre[axis] + half[axis];
    if (overlap) {
      g_lastCollide = static_cast<int32_t>(i);
      return 1;
    }
  }
  return 0;
}

// The index from the latest CollideBoxWithScene call, or -1. The scene it belongs to is not
// remembered, so ask before testing another one.
int32_t SceneGetLastCollideObjectIndex() {
  return g_lastCollide;
}

TVector3f SceneBoundingBox(int32_t scene) {
  const TScene* s = FindScene(scene);
  if (!s) return TVector3f{0, 0, 0};
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (const auto& e : s->Entities) {
    const TVector3f box = EntityBox(e);
    const float v[3] = {e.Position.X + box.X, e.Position.Y + box.Y, e.Position.Z + box.Z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], v[a]);
      hi[a] = std::max(hi[a], v[a]);
    }
  }
  return TVector3f{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
}

}  // extern "C"
