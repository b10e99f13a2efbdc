// Empty stand-ins for the frame's calls into modules that define them themselves (see EngineHooks.h).
#include "engine/EngineHooks.h"

#define VX_WEAK __attribute__((weak))

namespace vx {

VX_WEAK void StartDrawingState() {}
VX_WEAK void FreeAllResources() {}
VX_WEAK void ResetFrameState() {}
VX_WEAK void ConsoleCharInput(uint8_t) {}
VX_WEAK void ConsoleClearAll() {}
VX_WEAK void PluginsDrawPre() {}
VX_WEAK void PluginsDrawPost() {}
VX_WEAK void PluginsProcess() {}
VX_WEAK void PluginsOnMessage(const TEngineMessage&) {}
VX_WEAK void PluginsFreeAll() {}
VX_WEAK void SoundMusicLoopCheck() {}
VX_WEAK void SoundClose() {}

}  // namespace vx
