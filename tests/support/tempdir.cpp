/*
 * Gives tests a private folder and a temporary change of working folder, both undone by
 * destructors. Cleanup goes through the error_code overloads, so a failed removal or a vanished
 * old folder is ignored instead of throwing out of a destructor.
 */
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace orvtest {

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "orvtest-XXXXXX").string();
  // mkdtemp replaces the X's inside tmpl itself, so the path may be stored only after this call.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::Write(std::string_view rel, std::string_view bytes) const {
  fs::path p = path_ / std::string(rel);
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScopedCwd::ScopedCwd(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

std::string ReadFileBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace orvtest
