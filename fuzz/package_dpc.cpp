// DPC packages: the directory and the entries inflated by name.
#include <string>

#include "common/bytes.h"
#include "engine/DPC_Packages.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view package = orvfuzz::Text(data, size);
  vx::DpcError err = vx::DpcError::None;
  // The first directory entry's name when there is one, and two names that are no entry.
  std::string first;
  if (size >= vx::kDpcHeaderSize) {
    const std::uint32_t at = orv::LoadLe32(package, vx::kDpcDirectoryOffsetField);
    if (at < size)
      first = std::string(package.substr(at, vx::kDpcNameCapacity).substr(0, package.substr(at).find('\0')));
  }
  for (const std::string& name : {first, std::string("grass.tga"), std::string("")}) {
    (void)vx::ExtractDpcEntry(package, name, &err);
    (void)vx::DpcErrorText(err, "f.dpc", name);
  }
  return 0;
}
