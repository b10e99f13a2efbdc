// Package exports and the entry reader the loaders use.
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/paths.h"
#include "engine/DPC_Packages.h"
#include "engine/EngineUtils.h"
#include "engine/include/vextrel.h"

namespace vx {

// Reads one entry out of a package on disk and hands it on as bytes, as a malloc'd stream record
// or as a file. LoadPackageEntry does the reading and reports failures, so both exports, which
// turn a null argument into an empty name, just return when it yields nothing.
std::optional<std::string> LoadPackageEntry(std::string_view packageName, std::string_view entry) {
  DpcError err = DpcError::None;
  std::optional<std::string> data;
  if (!orv::ResolvePath(packageName)) {
    err = DpcError::NotFound;
  } else if (auto file = orv::ReadWholeFile(packageName)) {
    data = ExtractDpcEntry(*file, entry, &err);
  } else {
    err = DpcError::NotFound;
  }
  if (!data) ErrorBoxAndLog(DpcErrorText(err, packageName, entry));
  return data;
}

}  // namespace vx

extern "C" {

TEngineStream* LoadFromPackage(const char* package, const char* entry) {
  auto data = vx::LoadPackageEntry(package ? package : "", entry ? entry : "");
  if (!data) return nullptr;
  // One block, record and bytes together, so the caller releases it with a single free().
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(TEngineStream) + data->size() + 1));
  if (!block) return nullptr;
  auto* s = reinterpret_cast<TEngineStream*>(block);
  // Data points into the block itself, just past the record, so it lives and dies with s and must
  // not be freed separately.
  s->Data = block + sizeof(TEngineStream);
  s->Size = static_cast<uint32_t>(data->size());
  s->Position = 0;
  std::memcpy(s->Data, data->data(), data->size());
  return s;
}

void ExtractFromPackage(const char* package, const char* entry, const char* outFile) {
  auto data = vx::LoadPackageEntry(package ? package : "", entry ? entry : "");
  if (!data) return;
  const std::string out = outFile ? outFile : "";
  auto path = orv::ResolveForWrite(out);
  if (!path || !orv::WriteFileAtomically(*path, *data)) vx::Log("Couldn't write \"" + out + "\"!");
  // Reached after a failed write as well as a good one, but not when the entry could not be read.
  orv::ForgetResolvedFolders();
}

}  // extern "C"
