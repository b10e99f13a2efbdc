#pragma once
// What the frame calls in the other engine modules. Each procedure is defined by the module that owns it
// (3D drawing state, console, sound, plugins); until that module defines it, an empty weak stand-in in
// EngineHooks.cpp is linked instead, so the frame runs on its own.
#include <cstdint>

#include "engine/include/vextrel_exports.h"

namespace vx {

// 3D drawing state (start-up step 16): texture-layer offsets, light slots, the sphere list, the quadric, FBO.
void StartDrawingState();
// Shutdown step 3: frees every resource list, logging the counted lines.
void FreeAllResources();
// Start of every frame: empties the object-state stack, clears the multitexturing and frustum-computed flags.
void ResetFrameState();

// Console: a typed character (Windows-1251) while the console exists; and emptying its history and commands.
void ConsoleCharInput(uint8_t code);
void ConsoleClearAll();

// Plugins: their entry points at the frame's fixed places, and unloading all at shutdown.
void PluginsDrawPre();
void PluginsDrawPost();
void PluginsProcess();
void PluginsOnMessage(const TEngineMessage& msg);
void PluginsFreeAll();

// Sound: the once-a-second music loop check, and closing the sound at shutdown.
void SoundMusicLoopCheck();
void SoundClose();

}  // namespace vx
