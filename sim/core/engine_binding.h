#pragma once
// The simulator's only way to the engine: libVextrel.so is loaded at run time and every export
// is bound by name into one function slot of Vx. Simulator code calls Vx.Name(...), never the
// library directly; tests install a fake engine into the same table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/include/vextrel_exports.h"

// One function slot per engine export, generated from the shared export list. A slot whose
// export the library lacks stays empty.
struct VextrelApi {
#define VEXTREL_API_SLOT(ret, name, params) ret(*name) params = nullptr;
  VEXTREL_EXPORT_LIST(VEXTREL_API_SLOT)
#undef VEXTREL_API_SLOT
};

extern VextrelApi Vx;

// The lowest interface version the simulator works with.
inline constexpr std::uint8_t kRequiredEngineVersion = 2;

// Loads the library from the working folder ("./" + fileName, no search elsewhere), checks its
// version and binds the exports. On failure it has shown a message box ("Vextrel header") and
// returns false; nothing is left bound.
bool LoadEngineLibrary(std::string_view fileName);
// Binds the first set of exports (interface version 1) into Vx.
void BindEngineExports();
// Binds the set added by interface version 2.
void BindEngineExportsV2();
// terminate: ends the process at once with exitCode (no unloading, no static clean-up: the
// simulation thread may still be running). Otherwise unloads the library and empties Vx.
void FreeEngineLibrary(bool terminate, int exitCode = 0);

// The names bound by BindEngineExports and BindEngineExportsV2, in binding order.
const std::vector<std::string_view>& EngineExportNamesV1();
const std::vector<std::string_view>& EngineExportNamesV2();
// Bound names (of both sets) whose slot stayed empty: the library lacks them.
std::vector<std::string_view> MissingEngineExports();
// True while a library is loaded.
bool EngineLibraryLoaded();
