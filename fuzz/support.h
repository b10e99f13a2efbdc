#pragma once
// What the fuzz targets share: the parts of an input that stands for several files, and a working
// folder of the process's own where the readers that take file names find the input's files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvfuzz {

// The line that separates the files of one input ("\n#--#\n"); the dictionaries name it too.
inline constexpr std::string_view kPartSeparator = "\n#--#\n";

// The input as text, cut at the separators into at most maxParts parts (the last keeps the rest).
std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size, std::size_t maxParts);
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Makes a fresh folder under the system's temporary folder the working folder (once per process)
// and sets what every reader of the system expects of a run without a screen: no dialogs. The
// corpus folders given to such a target must therefore be absolute paths.
void UseWorkFolder();
// Writes a file under the working folder (folders made on the way) and forgets the resolver's
// listings, so the next read finds it.
void WriteFile(const std::string& relativePath, std::string_view bytes);
void RemoveFile(const std::string& relativePath);

}  // namespace orvfuzz
