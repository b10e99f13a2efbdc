#pragma once
// The plugin list (the exports and the frame's calls are in EngineCore_plugins.cpp).
#include <string>
#include <vector>

#include "engine/include/vextrel_plugin.h"

namespace vx {

struct TPlugin {
  std::string Name;
  bool Loaded = false;
  void* Module = nullptr;
  TPluginInit Init = nullptr;
  TPluginProc Free = nullptr;
  TPluginProc DrawPre = nullptr;
  TPluginProc DrawPost = nullptr;
  TPluginProc Process = nullptr;
  TPluginOnMessage OnMessage = nullptr;
};

const std::vector<TPlugin>& Plugins();

// The name a plugin file is known by: no folder ("\" or "/"), no extension.
std::string PluginNameOf(const std::string& fileName);

}  // namespace vx
