// Plugins: shared libraries loaded on the client's request and called at the frame's fixed places.
#include "engine/EngineCore_plugins.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/cp1251.h"
#include "common/msgbox.h"
#include "common/paths.h"
#include "engine/EngineHooks.h"
#include "engine/EngineUtils.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

namespace vx {

namespace {

std::vector<TPlugin> g_plugins;
std::string g_loadedName;  // LoadPlugin's text result

void BoxAndLog(const std::string& text) {
  orv::ShowMessageBox("Plugin Unit", text);
  Log(text);
}

template <typename T>
T Entry(void* module, const char* name) {
  return reinterpret_cast<T>(dlsym(module, name));
}

// Calls one entry of every loaded plugin. By index, and re-reading the entry each time: a plugin may load
// or free plugins from inside its own call.
template <typename Pick, typename... Args>
void CallAll(Pick pick, Args... args) {
  for (std::size_t i = 0; i < g_plugins.size(); ++i) {
    if (!g_plugins[i].Loaded) continue;
    auto fn = pick(g_plugins[i]);
    if (fn) fn(args...);
  }
}

void Unload(TPlugin& p) {
  // Copies first: the plugin's Free may load another plugin, which moves the list.
  const std::string name = p.Name;
  void* const module = p.Module;
  const TPluginProc free = p.Free;
  p.Loaded = false;
  if (free) free();
  if (dlclose(module) == 0)
    Log("Plugin \"" + name + "\" has been freed properly.");
  else
    Log("Error unloading plugin \"" + name + "\"!");
}

}  // namespace

const std::vector<TPlugin>& Plugins() {
  return g_plugins;
}

std::string PluginNameOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("\\/");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void PluginsDrawPre() {
  CallAll([](const TPlugin& p) { return p.DrawPre; });
}
void PluginsDrawPost() {
  CallAll([](const TPlugin& p) { return p.DrawPost; });
}
void PluginsProcess() {
  CallAll([](const TPlugin& p) { return p.Process; });
}
void PluginsOnMessage(const TEngineMessage& msg) {
  CallAll([](const TPlugin& p) { return p.OnMessage; }, &msg);
}

void PluginsFreeAll() {
  for (std::size_t i = 0; i < g_plugins.size(); ++i)
    if (g_plugins[i].Loaded) Unload(g_plugins[i]);
  g_plugins.clear();
}

}  // namespace vx

using namespace vx;

extern "C" {

const char* LoadPlugin(const char* fileName, int32_t param) {
  const std::string file = fileName ? fileName : "";
  g_loadedName.clear();
  const auto path = orv::ResolvePath(file);
  if (!path || !std::filesystem::is_regular_file(*path)) {
    BoxAndLog("File \"" + file + "\" not found!");
    return g_loadedName.c_str();
  }
  TPlugin p;
  p.Name = PluginNameOf(file);
  // An absolute path, so the loader never searches its own folders for a file of that name.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(*path, ec);
  p.Module = dlopen((ec ? *path : full).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!p.Module) {
    const char* why = dlerror();
    BoxAndLog("Error loading plugin \"" + p.Name + "\"!");
    if (why) Log(why);
    return g_loadedName.c_str();
  }
  p.Init = Entry<TPluginInit>(p.Module, "Init");
  p.Free = Entry<TPluginProc>(p.Module, "Free");
  p.DrawPre = Entry<TPluginProc>(p.Module, "DrawPre");
  p.DrawPost = Entry<TPluginProc>(p.Module, "DrawPost");
  p.Process = Entry<TPluginProc>(p.Module, "Process");
  p.OnMessage = Entry<TPluginOnMessage>(p.Module, "OnMessage");
  p.Loaded = true;
  const TPluginInit init = p.Init;
  const std::string name = p.Name;
  g_plugins.push_back(std::move(p));
  // Before StartEngine the log is recreated at start, so a line written now would be lost anyway.
  if (!Engine.QuitFlag) Log("Plugin \"" + name + "\" loaded successfully.");
  if (init) init(param, Engine.WindowHandle, Settings.ProcessInterval);
  g_loadedName = name;
  return g_loadedName.c_str();
}

void FreePlugin(const char* name) {
  const std::string wanted = name ? name : "";
  for (auto& p : g_plugins) {
    if (p.Loaded && p.Name == wanted) {
      Unload(p);
      return;
    }
  }
  Log("Plugin \"" + wanted + "\" is not loaded!");
}

uint8_t IsPluginLoaded(const char* name) {
  const std::string wanted = orv::Cp1251ToLower(name ? name : "");
  for (const auto& p : g_plugins)
    if (orv::Cp1251ToLower(p.Name) == wanted) return p.Loaded ? 1 : 0;
  return 0;
}

void* GetPluginHandle(const char* name) {
  const std::string wanted = orv::Cp1251ToLower(name ? name : "");
  for (const auto& p : g_plugins)
    if (orv::Cp1251ToLower(p.Name) == wanted) return p.Module;
  return nullptr;
}

}  // extern "C"
