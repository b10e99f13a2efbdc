// The engine's ini files, and the two ini exports.
#include "engine/IniFile.h"

#include <filesystem>

#include "common/cp1251.h"
#include "common/paths.h"
#include "engine/EngineUtils.h"
#include "engine/include/vextrel.h"

namespace vx {

// AddKeyLine applies this while parsing, so a change affects only text parsed or keys added
// afterwards, not values already held.
char IniDecimalSeparator = '.';

namespace {

// Also true for an empty line, which is what lets ParseText call front() on the lines that pass.
bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// The results are views into text, which must outlive them. "a\r\nb\n" gives "a" and "b": the
// final line end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

void TiniFile::OpenIniFile(std::string_view fileName) {
  fileName_ = std::string(fileName);
  auto content = orv::ReadWholeFile(fileName);
  if (!content) {
    // Only a name that resolves to nothing is created. A file that exists but could not be read is
    // left untouched and parsed as empty.
    if (!orv::ResolvePath(fileName)) {
      if (auto p = orv::ResolveForWrite(fileName)) orv::WriteFileAtomically(*p, "");
    }
    content = std::string();
  }
  ParseText(*content);
}

void TiniFile::ParseText(std::string_view text) {
  // Everything from an earlier parse is dropped first, so one object can be used for several files
  // in turn.
  sections_.clear();
  itemCount_ = 0;
  junkBeforeSections_ = false;
  for (std::string_view line : SplitLines(text)) {
    if (IsBlank(line)) continue;
    if (line.front() == ';' || line.front() == '#') continue;
    // The bracket must be the very last character: "[Main] " with a trailing space is not a header
    // and is handled as a key line.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // A repeated section name gets its own entry rather than being merged; the lookups therefore
      // go on past the first match. itemCount_ counts sections and keys together.
      sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      ++itemCount_;
      continue;
    }
    if (sections_.empty()) {
      junkBeforeSections_ = true;
      continue;
    }
    AddKeyLine(sections_.back(), line);
  }
}

// The first "=" ends the key and any later ones are dropped from the value: "Pos=1.5=2" gives key
// "Pos" and value "1.52" with the default separator. A line without "=" becomes a key with an
// empty value. Spaces around either part are kept.
void TiniFile::AddKeyLine(TIniSection& section, std::string_view line) {
  TIniKeyValue kv;
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    kv.Key = std::string(line);
  } else {
    kv.Key = std::string(line.substr(0, eq));
    for (char c : line.substr(eq + 1)) {
      if (c == '=') continue;
      kv.Value += c == '.' ? IniDecimalSeparator : c;
    }
  }
  section.Keys.push_back(std::move(kv));
  ++itemCount_;
}

// Returns the first match. The pointer goes into sections_, so adding a section can invalidate it.
TIniSection* TiniFile::FindSection(std::string_view name) {
  for (auto& s : sections_)
    if (orv::Cp1251EqualNoCase(s.Name, name)) return &s;
  return nullptr;
}

bool TiniFile::SectionExists(std::string_view section) const {
  if (itemCount_ == 0) return false;
  for (const auto& s : sections_)
    if (orv::Cp1251EqualNoCase(s.Name, section)) return true;
  return false;
}

// Looks through every section of that name, so a key held only by a repeated section is found too.
bool TiniFile::KeyExists(std::string_view section, std::string_view key) const {
  for (const auto& s : sections_) {
    if (!orv::Cp1251EqualNoCase(s.Name, section)) continue;
    for (const auto& k : s.Keys)
      if (k.Key == key) return true;
  }
  return false;
}

std::string TiniFile::ReadString(std::string_view section, std::string_view key) const {
  // This check compares the key exactly, so asking for a key in a different letter case gives
  // "-1". A stored value of "-1" looks the same to the caller; KeyExists tells them apart.
  if (!KeyExists(section, key)) return "-1";
  for (const auto& s : sections_) {
    if (!orv::Cp1251EqualNoCase(s.Name, section)) continue;
    for (const auto& k : s.Keys)
      if (orv::Cp1251EqualNoCase(k.Key, key)) return k.Value;
  }
  return "-1";
}

void TiniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // An existing key keeps its place, and its value is replaced exactly as given, without the
  // character rules of AddKeyLine.
  if (KeyExists(section, key)) {
    for (auto& s : sections_) {
      if (!orv::Cp1251EqualNoCase(s.Name, section)) continue;
      for (auto& k : s.Keys)
        if (k.Key == key) {
          k.Value = std::string(value);
          return;
        }
    }
    return;
  }
  // AddSection does nothing when the section is there, so the FindSection after it cannot return
  // null. It must run first, because adding may move the sections.
  AddSection(section);
  TIniSection* s = FindSection(section);
  std::string line = std::string(key) + "=" + std::string(value);
  // A new key takes the same route as a parsed line, which also counts it and applies the rules
  // for "=" and "." to the value.
  AddKeyLine(*s, line);
}

void TiniFile::AddSection(std::string_view section) {
  if (FindSection(section)) return;
  sections_.push_back({std::string(section), {}});
  ++itemCount_;
}

// Built from the parsed data alone, so comments and blank lines from the source are gone, and a
// key line that had no "=" comes back with one.
std::string TiniFile::SavedText() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.Name + "]\r\n";
    for (const auto& k : s.Keys) out += k.Key + "=" + k.Value + "\r\n";
  }
  return out;
}

bool TiniFile::SaveIniFile() const {
  // With no items the file is not touched and this counts as success, so a file holding only
  // comments keeps them.
  if (itemCount_ == 0) return true;
  auto p = orv::ResolveForWrite(fileName_);
  if (!p) return false;
  bool ok = orv::WriteFileAtomically(*p, SavedText());
  orv::ForgetResolvedFolders();
  return ok;
}

}  // namespace vx

namespace {
std::string g_iniResult;  // the text result of ReadValueFromIniFile, valid until its next call
}

extern "C" const char* ReadValueFromIniFile(const char* fileName, const char* section, const char* key) {
  std::string name = fileName ? fileName : "";
  // The check must precede OpenIniFile, which would create a missing file. The caller can tell the
  // cases apart: empty text for no file, "-1" for a missing section or key. An empty value also
  // reads as empty text.
  if (!orv::ResolvePath(name) || !std::filesystem::is_regular_file(*orv::ResolvePath(name))) {
    vx::Log("File \"" + name + "\" not found!");
    g_iniResult.clear();
    return g_iniResult.c_str();
  }
  vx::TiniFile ini;
  ini.OpenIniFile(name);
  std::string sec = section ? section : "", k = key ? key : "";
  if (!ini.KeyExists(sec, k)) {
    vx::Log("File \"" + name + "\" is incorrect ini file!");
    g_iniResult = "-1";
    return g_iniResult.c_str();
  }
  g_iniResult = ini.ReadString(sec, k);
  return g_iniResult.c_str();
}

extern "C" void WriteValueToIniFile(const char* fileName, const char* section, const char* key,
                                    const char* value) {
  std::string name = fileName ? fileName : "";
  auto path = orv::ResolvePath(name);
  // As with reading, a missing file is reported and not created.
  if (!path || !std::filesystem::is_regular_file(*path)) {
    vx::Log("File \"" + name + "\" not found!");
    return;
  }
  vx::TiniFile ini;
  ini.OpenIniFile(name);
  // Null arguments become empty strings, since a string_view cannot be built from a null pointer.
  // The change stays in memory until SaveIniFile rewrites the whole file.
  ini.WriteString(section ? section : "", key ? key : "", value ? value : "");
  if (!ini.SaveIniFile()) vx::Log("File \"" + name + "\" could not be written!");
}
