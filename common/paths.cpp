/*
 * Turns a data name into a path on disk by splitting it at either separator and walking its parts
 * from the root or the working folder. Each part is tried as spelled, then looked up in a
 * case-folded listing of its folder. The listings sit in one cache shared by all callers, and
 * Resolve holds the mutex for the whole walk. Writing drops the parent folder's listing. The two
 * name checks look at the text alone and never touch the disk.
 */
#include "common/paths.h"

#include <array>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "common/cp1251.h"

namespace fs = std::filesystem;

namespace orv {
namespace {

struct FolderListing {
  // Lower-case Windows-1251 form of each entry -> its real UTF-8 name. The first entry in
  // directory order wins when two differ only by case.
  std::unordered_map<std::string, std::string> byFolded;
};

std::mutex g_cacheMutex;
// Guarded by g_cacheMutex. Relative folders are stored under their relative path, so entries hold
// only while the working folder stays the same; after a change, call ForgetResolvedFolders.
std::unordered_map<std::string, FolderListing> g_cache;

// The caller must hold g_cacheMutex, and the returned reference points into the cache, so it must
// not be used after the lock is released.
const FolderListing& Listing(const fs::path& folder, bool refresh) {
  std::string key = folder.string();
  auto it = g_cache.find(key);
  if (it != g_cache.end() && !refresh) return it->second;
  FolderListing listing;
  std::error_code ec;
  // An error ends the loop instead of throwing, so a folder that cannot be read is cached as an
  // empty listing until it is refreshed.
  for (fs::directory_iterator d(folder.empty() ? fs::path(".") : folder, ec), end; !ec && d != end; d.increment(ec)) {
    std::string name = d->path().filename().string();
    listing.byFolded.emplace(Cp1251ToLower(Utf8ToCp1251(name)), name);
  }
  return g_cache[key] = std::move(listing);
}

std::vector<std::string> SplitComponents(std::string_view name, bool& absolute) {
  std::vector<std::string> parts;
  absolute = !name.empty() && (name.front() == '/' || name.front() == '\\');
  std::string cur;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      // A moved-from string has no specified content, so it is emptied explicitly.
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// Finds one component inside folder; refreshes the folder's listing once before giving up.
std::optional<std::string> FindEntry(const fs::path& folder, const std::string& cp1251Part) {
  std::string utf8 = Cp1251ToUtf8(cp1251Part);
  std::error_code ec;
  // Trying the exact spelling first saves a listing and picks the right file when two names differ
  // only by case.
  if (fs::exists(folder.empty() ? fs::path(utf8) : folder / utf8, ec)) return utf8;
  std::string folded = Cp1251ToLower(cp1251Part);
  for (bool refresh : {false, true}) {
    const FolderListing& l = Listing(folder, refresh);
    auto it = l.byFolded.find(folded);
    if (it != l.byFolded.end()) return it->second;
  }
  return std::nullopt;
}

std::optional<fs::path> Resolve(std::string_view name, bool forWrite) {
  bool absolute = false;
  std::vector<std::string> parts = SplitComponents(name, absolute);
  if (parts.empty()) return std::nullopt;
  std::lock_guard lock(g_cacheMutex);
  fs::path cur = absolute ? fs::path("/") : fs::path();
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    const bool last = i + 1 == parts.size();
    // These are joined as they stand, without a lookup or a check that the result exists.
    if (p == "." || p == "..") {
      cur = cur.empty() ? fs::path(p) : cur / p;
      continue;
    }
    std::optional<std::string> real = FindEntry(cur, p);
    if (!real) {
      // With a folder Save on disk, writing SAVE\New.txt gives Save/New.txt: the folder takes its
      // real name and the new file keeps the given one.
      if (forWrite && last) real = Cp1251ToUtf8(p);
      else return std::nullopt;
    }
    cur = cur.empty() ? fs::path(*real) : cur / *real;
  }
  // The file may be about to appear. If another lookup lists the folder again before that, the
  // refresh in FindEntry still finds the file later.
  if (forWrite) g_cache.erase(cur.parent_path().string());
  return cur;
}

}  // namespace

std::optional<fs::path> ResolvePath(std::string_view cp1251Name) { return Resolve(cp1251Name, false); }

std::optional<fs::path> ResolveForWrite(std::string_view cp1251Name) { return Resolve(cp1251Name, true); }

std::FILE* OpenResolved(std::string_view cp1251Name, const char* mode) {
  // Only the first letter counts, so "r+" resolves like a read and needs an existing file.
  bool writing = mode && (mode[0] == 'w' || mode[0] == 'a');
  auto p = writing ? ResolveForWrite(cp1251Name) : ResolvePath(cp1251Name);
  if (!p) return nullptr;
  return std::fopen(p->c_str(), mode);
}

std::optional<std::string> ReadWholeFile(std::string_view cp1251Name) {
  auto p = ResolvePath(cp1251Name);
  if (!p) return std::nullopt;
  // A device or a pipe may never end (or block the open itself): only regular files are read.
  std::error_code ec;
  if (!fs::is_regular_file(*p, ec)) return std::nullopt;
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks, not character by character: the panel and sheet pictures run to megabytes.
  std::string data;
  std::array<char, 1 << 16> block;
  while (in.read(block.data(), block.size()) || in.gcount() > 0) data.append(block.data(), std::size_t(in.gcount()));
  // Reaching the end also sets the fail state, so only bad() tells a real read error from a normal
  // finish.
  if (in.bad()) return std::nullopt;
  return data;
}

bool StaysInsideProgramFolder(std::string_view cp1251Name) {
  bool absolute = false;
  const std::vector<std::string> parts = SplitComponents(cp1251Name, absolute);
  if (absolute) return false;
  if (!parts.empty() && parts.front().size() >= 2 && parts.front()[1] == ':') return false;  // "C:", "C:name"
  int depth = 0;
  for (const std::string& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      // Checked at every step, not just at the end: a\..\..\b goes 1, 0, -1 and is refused,
      // although its final depth would be 0.
      if (--depth < 0) return false;
    } else {
      ++depth;
    }
  }
  return true;
}

bool IsPlainName(std::string_view cp1251Name) {
  if (cp1251Name.empty() || cp1251Name == "." || cp1251Name == "..") return false;
  for (char ch : cp1251Name) {
    // Where char is signed, Cyrillic bytes would be negative and count as control characters below
    // 32.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c == ':' || c < 32) return false;
  }
  return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view content) {
  fs::path tmp = path;
  // The process id keeps two running programs from writing to the same temporary file.
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Flushing brings out a write error, such as a full disk, while the old file is still in
    // place.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  std::lock_guard lock(g_cacheMutex);
  g_cache.erase(path.parent_path().string());
  return true;
}

void ForgetResolvedFolders() {
  std::lock_guard lock(g_cacheMutex);
  g_cache.clear();
}

}  // namespace orv
