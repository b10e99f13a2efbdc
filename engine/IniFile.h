#pragma once
// The engine's own ini-file reader and writer (the engine ini at start-up and the two ini exports).
// Its rules differ from the simulator's Settings.ini reader on purpose: see the notes per operation.
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The decimal separator that "." in key lines becomes. Always "." here (numbers never follow the locale);
// tests set it to see the rule work.
extern char IniDecimalSeparator;

struct TIniKeyValue {
  std::string Key;
  std::string Value;
};

struct TIniSection {
  std::string Name;
  std::vector<TIniKeyValue> Keys;
};

class TiniFile {
 public:
  // Reads the file (Windows-1251 text, LF or CR LF), creating it empty when it does not exist.
  void OpenIniFile(std::string_view fileName);
  // Parses text as if it were the file's content (no file access).
  void ParseText(std::string_view text);

  bool SectionExists(std::string_view section) const;             // name ignoring case
  bool KeyExists(std::string_view section, std::string_view key) const;  // section ignoring case, key exact
  std::string ReadString(std::string_view section, std::string_view key) const;  // "-1" when missing
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void AddSection(std::string_view section);
  // Rewrites the file (sections and key lines only, CR LF) when it holds at least one item. False when the
  // file could not be written.
  bool SaveIniFile() const;
  // The text SaveIniFile writes.
  std::string SavedText() const;

  const std::string& FileName() const { return fileName_; }
  bool HasJunkBeforeSections() const { return junkBeforeSections_; }
  int ItemCount() const { return itemCount_; }
  const std::vector<TIniSection>& Sections() const { return sections_; }

 private:
  TIniSection* FindSection(std::string_view name);
  void AddKeyLine(TIniSection& section, std::string_view line);

  std::string fileName_;
  bool junkBeforeSections_ = false;
  int itemCount_ = 0;
  std::vector<TIniSection> sections_;
};

}  // namespace vx
