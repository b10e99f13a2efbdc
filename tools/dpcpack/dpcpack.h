#pragma once
// Writing DPC packages: each entry deflate-compressed as a zlib stream, a directory at the end.
#include <string>
#include <vector>

namespace orvtools {

struct DpcEntry {
  std::string name;  // Windows-1251, at most 60 characters
  std::string data;
};

// The whole package file. Throws std::invalid_argument for a name longer than 60
// characters or more than 65535 entries.
std::string BuildDpc(const std::vector<DpcEntry>& entries);

}  // namespace orvtools
