// Declarations of every export of the Vextrel engine library (libVextrel.so).
// The records, the usage rules (text results, threads, the free procedure without init) and the list itself
// are in vextrel_exports.h. The library is built with hidden visibility, so only what is marked VEXTREL_API
// leaves it; clients do not link against it but find each export by name with dlsym.
#pragma once

#include "engine/include/vextrel_exports.h"

#define VEXTREL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

#define VEXTREL_DECLARE_EXPORT(ret, name, params) VEXTREL_API ret name params;
VEXTREL_EXPORT_LIST(VEXTREL_DECLARE_EXPORT)
#undef VEXTREL_DECLARE_EXPORT

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(TModelMaterial) == 396, "TModelMaterial is packed");
static_assert(sizeof(TPolygon2DVertex) == 16, "alpha sits in a 4-byte field");
static_assert(sizeof(TPolygon3DVertex) == 28, "alpha sits in a 4-byte field");
#endif
