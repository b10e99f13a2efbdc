/*
 * Cuts one fuzz input into the texts of several files and keeps those files in a temporary folder
 * named after the process. UseWorkFolder has to run before WriteFile or RemoveFile, because their
 * relative paths resolve against the current folder it sets. Changes on disk are followed by
 * dropping the path resolver's listings.
 */
#include "fuzz/support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/paths.h"

namespace fs = std::filesystem;

namespace orvfuzz {

std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size, std::size_t maxParts) {
  const std::string_view text = Text(data, size);
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (parts.size() + 1 < maxParts) {
    const std::size_t at = text.find(kPartSeparator, from);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(from, at - from));
    from = at + kPartSeparator.size();
  }
  // Runs even for empty input, so callers can rely on parts[0]; with maxParts 2, later separators
  // stay inside the second part.
  parts.emplace_back(text.substr(from));
  return parts;
}

void UseWorkFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  ::setenv("VEXTREL_NO_DIALOGS", "1", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec) / ("orv-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  fs::current_path(dir, ec);
  orv::ForgetResolvedFolders();
  // Removed when the fuzzer ends normally; a crash leaves it for a look.
  static const fs::path remove = dir;
  // atexit takes a plain function pointer, so the lambda captures nothing and reads the static
  // path.
  std::atexit([] {
    std::error_code e;
    fs::current_path(fs::temp_directory_path(e), e);
    fs::remove_all(remove, e);
  });
}

void WriteFile(const std::string& relativePath, std::string_view bytes) {
  const fs::path path(relativePath);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  orv::ForgetResolvedFolders();
}

void RemoveFile(const std::string& relativePath) {
  std::error_code ec;
  fs::remove(relativePath, ec);
  orv::ForgetResolvedFolders();
}

}  // namespace orvfuzz
