// What a Vextrel plugin library exports. A plugin is a shared library (.so) the client loads with
// LoadPlugin; the engine looks up these six entries by name (each may be missing) and calls them on the
// window thread with the GL context current:
//   Init       once, when loaded: the client's parameter, the engine window and the process interval (ms)
//   DrawPre    each frame, after the clear, before the client's draw procedure
//   DrawPost   each frame, after the client's draw procedure
//   Process    each process tick, after the client's process procedure
//   OnMessage  each message of the engine window, before the engine handles it (it cannot change it)
//   Free       when the plugin is freed, before the library is unloaded
// Declare them extern "C" with default visibility, e.g.
//   extern "C" __attribute__((visibility("default"))) void Init(int32_t param, TWindowHandle w, uint8_t ms);
#pragma once

#include "engine/include/vextrel_exports.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*TPluginInit)(int32_t param, TWindowHandle window, uint8_t processInterval);
typedef void (*TPluginProc)(void);
typedef void (*TPluginOnMessage)(const TEngineMessage* msg);

#ifdef __cplusplus
}
#endif
