#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace orvtest {

// A fresh folder under the system temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / std::string(rel); }
  // Writes bytes as given, creating folders on the way.
  void Write(std::string_view rel, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// Changes the working folder for the lifetime of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& to);
  ~ScopedCwd();

 private:
  std::filesystem::path old_;
};

std::string ReadFileBytes(const std::filesystem::path& p);

}  // namespace orvtest
