#pragma once
// DPC packages: many data files in one, each entry deflate-compressed, found by name through
// a directory. The texture and scene loaders read entries through here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Layout of a package file (little-endian).
inline constexpr std::size_t kDpcHeaderSize = 26;
inline constexpr std::size_t kDpcCountOffset = 16;
inline constexpr std::size_t kDpcDirectoryOffsetField = 22;
inline constexpr std::size_t kDpcEntrySize = 73;
inline constexpr std::size_t kDpcNameCapacity = 60;
inline constexpr std::size_t kDpcStoredSizeField = 61;
inline constexpr std::size_t kDpcUnpackedSizeField = 65;
inline constexpr std::size_t kDpcDataOffsetField = 69;

enum class DpcError {
  None,
  NotFound,      // the package file does not exist
  BadMagic,      // not a package
  Truncated,     // the directory or an entry's data lies beyond the end of the file
  BadDirectory,  // a name longer than its field
  NoEntry,       // no entry of that name
  BadData,       // the entry does not inflate to its unpacked size
};

// The entry's unpacked bytes from a package already in memory; the first entry whose name
// matches ignoring case. Nothing on failure, with the reason in *error.
std::optional<std::string> ExtractDpcEntry(std::string_view package, std::string_view entry, DpcError* error);

// The message text the engine shows for a failure (Windows-1251, names as given).
std::string DpcErrorText(DpcError error, std::string_view packageName, std::string_view entry);

// Reads an entry from a package file found through the path resolver. Every failure shows a
// box titled "Error" and logs the same text; callers log their own line on top.
std::optional<std::string> LoadPackageEntry(std::string_view packageName, std::string_view entry);

}  // namespace vx
