/*
 * Opens the engine library with dlopen, checks the version it reports and fills the slots of Vx
 * with the addresses dlsym finds. LoadEngineLibrary drives this: it resolves the path, closes any
 * earlier library, asks DLL_ver for the version and then binds both name sets. Binding goes by
 * name through kExportSlots, which knows how to store an address into the right typed slot. The
 * library handle and Vx are shared by all functions here, and the slots point into the loaded
 * library, so they are usable only while it stays open. A missing export does not fail the load;
 * MissingEngineExports reports it afterwards.
 */
#include "sim/core/engine_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "common/msgbox.h"
#include "common/paths.h"

VextrelApi Vx;

namespace {

// Null means no library is open. This is the only handle kept, so a library has to be closed
// before another is opened into it.
void* EngineLibraryHandle = nullptr;

constexpr std::string_view kMessageCaption = "Vextrel header";

// Every export of the shared list with the code that stores a looked-up address into its slot.
struct ExportSlot {
  std::string_view name;
  void (*store)(VextrelApi&, void*);
  bool (*bound)(const VextrelApi&);
};

// The macro expands the shared export list into one entry per export. Each store function casts
// the plain address back to the exact function type of its own slot, so a signature that differs
// in the list from the library's would be called wrongly without any diagnostic. The lambdas
// capture nothing, which lets them convert to the plain function pointers of ExportSlot.
constexpr ExportSlot kExportSlots[] = {
#define VEXTREL_SLOT_ENTRY(ret, name, params)                                                          \
  {#name, [](VextrelApi& api, void* address) { api.name = reinterpret_cast<ret(*) params>(address); }, \
   [](const VextrelApi& api) { return api.name != nullptr; }},
    VEXTREL_EXPORT_LIST(VEXTREL_SLOT_ENTRY)
#undef VEXTREL_SLOT_ENTRY
};
static_assert(std::size(kExportSlots) == VEXTREL_EXPORT_COUNT);

// The first set, in binding order.
constexpr std::string_view kFirstSet[] = {
    "Get3DPosFree",
    "AutoPause",
    "SetDefaultJPGTransparentColorTolerance",
    "MaxMultiTexturingLayers",
    "IsShadowMapsSupported",
    "IsDOT3Supported",
    "IsVShadersSupported",
    "IsPShadersSupported",
    "FreePlugin",
    "GetPluginHandle",
    "IsPluginLoaded",
    "LoadPlugin",
    "StartEngine",
    "RegProcedure",
    "TextureMipMapping",
    "TextureFiltering",
    "TextureParametrs",
    "AddToLogFile",
    "TextureCompression",
    "EngineMainDraw",
    "EnableStencilBuffer",
    "UpdateRenderRect",
    "StartEngine_DrawToPanel",
    "EngineProcessMessages",
    "ApplicationName",
    "GetFPS",
    "LoadFontFromFile",
    "SetWindowPosition",
    "QuitEngine",
    "PleaseNoLogo",
    "SetGameProcessInterval",
    "ExtractFromPackage",
    "FreeTexture",
    "LoadTexture",
    "LoadTGATexture",
    "LoadTextureFromPackage",
    "LoadTextureFromFile",
    "SetEngineInitParametrs",
    "ReadValueFromIniFile",
    "WriteValueToIniFile",
    "SetEngineInifileName",
    "PrintScreen",
    "GetScreenResX",
    "GetScreenResY",
    "SetCutingPlanes",
    "SetViewAngle",
    "ClearZBuffer",
    "SetZBufferDepth",
    "LoadFromPackage",
    "GetTextureInfo",
    "AddTimer",
    "EnableTimer",
    "DisableTimer",
    "SetTimerInterval",
    "FreeFont",
    "AddStringToConsole",
    "RegisterCommandProcedure",
    "CreateConsole",
    "RegisterCommandValue",
    "ProcessConsole",
    "DrawConsole",
    "ClearConsole",
    "GetLastComParam",
    "Begin2D",
    "End2D",
    "DrawTexture2D",
    "GetTextHeight",
    "DrawTexture2D_Simple",
    "DrawTexture2D_VertexColor",
    "DrawSprite2D_Simple",
    "DrawSprite2D",
    "DrawSprite2D_VertexColor",
    "PutPoint2D",
    "DrawLine2D",
    "DrawRectangle2D",
    "DrawRectangle2D_Fill_VertexColor",
    "DrawCircle2D",
    "DrawEllipse2D",
    "DrawText2D",
    "GetTextWidth",
    "DrawCircle2D_Fill",
    "DrawCircleArc2D",
    "DrawColorLine2D",
    "DrawTexture2D_Split",
    "DrawPolygon2D",
    "DrawSprite2D_Tile",
    "DrawEllipse2D_Fill",
    "DrawPolygon2D_VertexColor",
    "BeginObj3D",
    "EndObj3D",
    "Position3D",
    "Color3D",
    "SetShadowRenderAngle",
    "ModelTrianglesCount",
    "AdductingMatrix3Dto2D",
    "ReturnStandartMatrix3D",
    "DrawAxes",
    "RotateX",
    "RotateY",
    "RotateZ",
    "SetTexture",
    "Position2D",
    "DrawPlane",
    "DrawSphere",
    "DrawCube",
    "DrawLine",
    "DrawPoint",
    "DrawCylinder",
    "CreateFont3D",
    "Write3D",
    "LoadModel",
    "FreeModel",
    "DrawModel",
    "ModelFramesCount",
    "Scale3D",
    "EnableSphereMapping",
    "DisableSphereMapping",
    "SetLight",
    "DrawEllipse",
    "StartRenderToTexture",
    "EndRenderToTexture",
    "CreateTextureToRenderIn",
    "SetFog",
    "DeactiveFog",
    "StartWriteToVideoMemory",
    "EndWriteToVideoMemory",
    "FreeFromVideoMemory",
    "DrawFromVM",
    "DrawSprite",
    "DrawTextureToTexture",
    "SetMultytexturingLayerTexCoordMulti",
    "DrawPolygon3D",
    "CreateAVITexture",
    "FreeAVITexture",
    "SetAviTexture",
    "SetCamera",
    "DeactiveLight",
    "ModelBoundingBox",
    "SetupProjector",
    "DisableProjector",
    "RenderProjection",
    "RenderProjectedTexture",
    "PrepareSceneForProjecting",
    "EndDrawingProjectedScene",
    "Get3DPos",
    "Get2DPos",
    "CalculateFrustum",
    "IsPointInFrustum",
    "IsSphereInFrustum",
    "IsBoxInFrustum",
    "DrawSprite_BillBoard",
    "CreateShadowMap",
    "CastShadowMap",
    "ActivateMultitexturingLayer",
    "DeactiveMultytexturing",
    "SetMultytexturingLayerOffset",
    "DrawTextureToTextureTransparentColor",
    "ZBuffer",
    "ResetMatrix",
    "DirectSoundInit",
    "LoadSample",
    "FreeSample",
    "PlaySample",
    "SetSampleVolume",
    "PlayMusic",
    "StopMusic",
    "SetSample3DPosition",
    "IsMusicPlaying",
    "GetSample3DPosition",
    "GetMousePos",
    "GetMouseButtonPressed",
    "IsKeyPressed",
    "StartKeyboardTextInput",
    "EndKeyboardTextInput",
    "GetKeyboardText",
    "IsMouseMoveing",
    "MouseWheelDelta",
    "Input_JoyDown",
    "Input_JoyDirections",
    "IsRightMouseButtonPressed",
    "IsLeftMouseButtonPressed",
    "NET_Init",
    "NET_Free",
    "NET_Clear",
    "NET_ClearAPL",
    "NET_GetExternalIP",
    "NET_GetHost",
    "NET_GetLocalIP",
    "NET_HostToIP",
    "NET_InitSocket",
    "NET_Write",
    "NET_Send",
    "NET_Recv",
    "NET_Update",
    "RenderTexture2D",
    "WriteTextureInfo",
    "CreateTexture",
    "_glTexCoord2f",
    "IsTexCompressionSupported",
};

// The set added by interface version 2, in binding order.
constexpr std::string_view kSecondSet[] = {
    "ModelMaterial",
    "IsVBOSupported",
    "UseVBO",
    "GetWindowHandle",
    "LoadScene",
    "FreeScene",
    "DrawScene",
    "SceneBoundingBox",
    "LoadShader",
    "FreeShader",
    "SetShader",
    "GiveShaderParams",
    "CollideBoxWithScene",
    "SceneUseMaterial",
    "CullFace",
    "SceneGetLastCollideObjectIndex",
    "SceneObjCount",
    "GetSceneObjectIdent",
    "SceneSetObjActive",
    "SceneSetObj",
    "SceneGetObj",
    "GetModelGeometry",
    "IsFBOSupported",
    "ModelsBump",
    "RenderTexToTexFBO",
    "GiveVShaderTexProjectMatrix",
    "UseFBO",
};

// Together the sets hold 226 names. A name dropped or added by an edit changes a count and stops
// the build until the number here is changed as well.
static_assert(std::size(kFirstSet) == 199);
static_assert(std::size(kSecondSet) == 27);

// Runs only at compile time. The two assertions below rest on it, and they are what allows BindSet
// and MissingEngineExports to use the result of FindSlot without a null check: a misspelt name
// stops the build instead of crashing at load.
template <size_t N>
consteval bool AllInExportList(const std::string_view (&names)[N]) {
  for (std::string_view n : names) {
    bool found = false;
    for (const ExportSlot& s : kExportSlots) found = found || s.name == n;
    if (!found) return false;
  }
  return true;
}
static_assert(AllInExportList(kFirstSet), "every bound name must be in the export list");
static_assert(AllInExportList(kSecondSet), "every bound name must be in the export list");

// Linear search by exact, case-sensitive name. The result points into the static table and stays
// valid for the whole run; a name outside the export list gives null.
const ExportSlot* FindSlot(std::string_view name) {
  for (const ExportSlot& s : kExportSlots) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Looks each name up and stores what it finds, a missing entry included (the slot stays empty).
template <size_t N>
void BindSet(const std::string_view (&names)[N]) {
  for (std::string_view name : names) {
    const ExportSlot* slot = FindSlot(name);
    // dlsym needs a terminated C string, which a string_view does not promise, hence the temporary
    // std::string. With no library open the address is null, so binding then empties the slots of
    // the set.
    void* address = EngineLibraryHandle ? dlsym(EngineLibraryHandle, std::string(name).c_str()) : nullptr;
    slot->store(Vx, address);
  }
}

void ShowBindingError(std::string_view text) {
  orv::ShowMessageBox(kMessageCaption, text, orv::MessageKind::Error);
}

// Does nothing harmful when no library is open, so it can run ahead of every load. Resetting the
// handle keeps a later call from closing the same library twice.
void Unload() {
  if (EngineLibraryHandle) dlclose(EngineLibraryHandle);
  EngineLibraryHandle = nullptr;
}

}  // namespace

bool LoadEngineLibrary(std::string_view fileName) {
  // The error_code overload keeps is_directory from throwing when the path cannot be examined. A
  // name that resolves to nothing and one that resolves to a folder get the same message.
  std::optional<std::filesystem::path> path = orv::ResolvePath(fileName);
  std::error_code ec;
  if (!path || std::filesystem::is_directory(*path, ec)) {
    ShowBindingError("Vextrel DLL (\"" + std::string(fileName) + "\") not found!");
    return false;
  }
  // A path with a "/" makes dlopen take exactly this file, never one found along the search path.
  const std::string file = path->is_absolute() ? path->string() : "./" + path->string();

  // The previous library is closed only once the new file has been found, so a wrong file name
  // leaves the current one loaded.
  Unload();
  // RTLD_NOW resolves the library's undefined functions at once, so an unmet dependency fails here
  // and not at some later engine call. RTLD_LOCAL keeps its symbols out of the lookups of
  // libraries loaded afterwards.
  EngineLibraryHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!EngineLibraryHandle) {
    const char* why = dlerror();
    ShowBindingError("Couldn't load Vextrel DLL for unknown reason!");
    if (why) std::fprintf(stderr, "%s\n", why);
    return false;
  }

  // Looked up directly and not through Vx, because no slot is bound until the version has been
  // accepted.
  auto version = reinterpret_cast<std::uint8_t (*)()>(dlsym(EngineLibraryHandle, "DLL_ver"));
  if (!version) {
    ShowBindingError("Corrupted Vextrel DLL!");
    Unload();
    return false;
  }
  // With a required version of 2, a library reporting 1 is closed again and refused, while 2 or 3
  // goes on to binding.
  if (version() < kRequiredEngineVersion) {
    ShowBindingError("Application was compiled for Vextrel version 1.1!\nPlease, upgrade your Vextrel DLL.");
    Unload();
    return false;
  }

  // Empties all slots first, including those of exports that neither name set binds, so no address
  // from an earlier library survives. Past the version check both conditions below hold, so both
  // sets are bound.
  Vx = VextrelApi{};
  if (version() >= 1) BindEngineExports();
  if (version() >= 2) BindEngineExportsV2();
  return true;
}

void BindEngineExports() {
  BindSet(kFirstSet);
}

void BindEngineExportsV2() {
  BindSet(kSecondSet);
}

// The exit code matters only when terminate is true; that branch does not return.
void FreeEngineLibrary(bool terminate, int exitCode) {
  if (terminate) {
    // Nothing is unloaded and no static clean-up runs: the simulation thread may still be
    // working on the shared tables.
    std::fflush(nullptr);
    // Unlike exit, _exit does not flush the stdio buffers, which is why the fflush has to come
    // before it.
    _exit(exitCode);
  }
  // The slots are emptied before the library is closed, so none is left pointing at unmapped code.
  Vx = VextrelApi{};
  // The handle is given up even when dlclose fails, so EngineLibraryLoaded turns false and the
  // close is not tried again.
  if (EngineLibraryHandle && dlclose(EngineLibraryHandle) != 0) {
    EngineLibraryHandle = nullptr;
    ShowBindingError("Couldn't free Vextrel DLL!");
    return;
  }
  EngineLibraryHandle = nullptr;
}

// Built on the first call and kept, so the returned reference stays valid. The views point at
// string literals and own nothing.
const std::vector<std::string_view>& EngineExportNamesV1() {
  static const std::vector<std::string_view> names(std::begin(kFirstSet), std::end(kFirstSet));
  return names;
}

const std::vector<std::string_view>& EngineExportNamesV2() {
  static const std::vector<std::string_view> names(std::begin(kSecondSet), std::end(kSecondSet));
  return names;
}

// Judges by the slots of Vx, not by asking the library: before any binding it returns all 226
// names, and a fake installed in a slot counts as present. Names of the first set come first.
std::vector<std::string_view> MissingEngineExports() {
  std::vector<std::string_view> missing;
  for (const auto* set : {&EngineExportNamesV1(), &EngineExportNamesV2()}) {
    for (std::string_view name : *set) {
      if (!FindSlot(name)->bound(Vx)) missing.push_back(name);
    }
  }
  return missing;
}

// Tells only that a handle is open; functions placed directly into Vx do not make it true.
bool EngineLibraryLoaded() {
  return EngineLibraryHandle != nullptr;
}
