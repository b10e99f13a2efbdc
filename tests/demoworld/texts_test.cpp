// The demo world's settings and language files, read back as the simulator and the launcher
// read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "tests/support/tempdir.h"
#include "tools/demoworld/demoworld.h"

namespace {

namespace fs = std::filesystem;

// Generated once: the steps write plain files and keep no state.
class DemoTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<orvtest::TempDir>();
    demoworld::Out out(dir_->Path());
    ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "SettingsIni", "LanguageFiles"}));
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static fs::path Root() { return dir_->Path(); }

  // The file's lines; every line must end in CR LF and no other CR or LF may occur.
  static std::vector<std::string> CrLfLines(const std::string& rel) {
    const std::string bytes = orvtest::ReadFileBytes(Root() / rel);
    std::vector<std::string> lines;
    EXPECT_TRUE(bytes.size() >= 2 && bytes.ends_with("\r\n")) << rel << " does not end with CR LF";
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t lf = bytes.find('\n', start);
      if (lf == std::string::npos) break;
      EXPECT_TRUE(lf > start && bytes[lf - 1] == '\r') << rel << ": bare LF after line " << lines.size();
      std::string line = bytes.substr(start, lf - start - 1);
      EXPECT_EQ(line.find('\r'), std::string::npos) << rel << ": stray CR in line " << lines.size() + 1;
      lines.push_back(std::move(line));
      start = lf + 1;
    }
    return lines;
  }

  // Settings as the reader cuts them: the key up to the first "=", the value up to a blank.
  static std::multimap<std::string, std::string> Settings() {
    std::multimap<std::string, std::string> items;
    for (const auto& line : CrLfLines("Settings.ini")) {
      const size_t eq = line.find('=');
      const std::string rest = eq == std::string::npos ? "" : line.substr(eq + 1);
      items.emplace(line.substr(0, eq), rest.substr(0, rest.find(' ')));
    }
    return items;
  }

  // A language entry's text as the reader takes it: after the first "." up to a TAB.
  static std::string EntryText(const std::string& line) {
    const size_t dot = line.find('.');
    const std::string text = dot == std::string::npos ? line : line.substr(dot + 1);
    return text.substr(0, text.find('\t'));
  }

 private:
  static inline std::unique_ptr<orvtest::TempDir> dir_;
};

TEST_F(DemoTexts, SettingsHoldEveryKeyOnceWithNothingCutOnReading) {
  static const char* const kKeys[] = {"WagonsAmount",
                                      "WagonsWithCondition",
                                      "BrakePressureOn100",
                                      "Adhesion",
                                      "CompoundPercent",
                                      "WheelDiametr",
                                      "SpeedometerWearFactor",
                                      "Hour",
                                      "Minute",
                                      "ScreenWidth",
                                      "ScreenHeight",
                                      "ScreenFrequency",
                                      "ScreenDepth",
                                      "StartMeter",
                                      "ChargingPressure",
                                      "LocomotiveType",
                                      "Route",
                                      "RoutePath",
                                      "WeakComputer",
                                      "TMdensity",
                                      "scenery",
                                      "student",
                                      "FullScreen",
                                      "NoAir",
                                      "SceneryName",
                                      "MultiPlayer",
                                      "Professional",
                                      "CullFace",
                                      "Lang",
                                      "Winter",
                                      "IsWriteStrip",
                                      "Vsync",
                                      "TextureCompr",
                                      "Freight",
                                      "FreightWeight",
                                      "LocNum",
                                      "WagsName",
                                      "TMPressure",
                                      "Mirrors",
                                      "Shunting",
                                      "IP",
                                      "TrainNum",
                                      "MipMapping"};
  static_assert(std::size(kKeys) == 43);

  const auto lines = CrLfLines("Settings.ini");
  EXPECT_EQ(lines.size(), 43u);
  for (const auto& line : lines) {
    // A blank would cut the value (or spoil the key) when the file is read back; the key and
    // the value are also limited to 25 and 50 characters.
    EXPECT_EQ(line.find(' '), std::string::npos) << line;
    const size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    EXPECT_LE(eq, 25u) << line;
    EXPECT_LE(line.size() - eq - 1, 50u) << line;
  }
  const auto items = Settings();
  for (const char* key : kKeys) EXPECT_EQ(items.count(key), 1u) << key;
}

TEST_F(DemoTexts, SettingsFitTheDemoWorld) {
  const auto items = Settings();
  auto value = [&](const char* key) {
    auto it = items.find(key);
    return it == items.end() ? std::string() : it->second;
  };
  // The route and the language file the settings name are there.
  EXPECT_EQ(value("RoutePath"), "demo");
  EXPECT_TRUE(fs::is_directory(Root() / "routes" / value("RoutePath")));
  EXPECT_TRUE(fs::is_regular_file(Root() / "lang" / value("Lang"))) << value("Lang");
  EXPECT_EQ(value("Route"), "1");
  EXPECT_GE(orv::LeadingInt(value("StartMeter")), 1);
  // A window of 1024 x 768 at a depth the start-up keeps as it is.
  EXPECT_EQ(value("ScreenWidth"), "1024");
  EXPECT_EQ(value("ScreenHeight"), "768");
  EXPECT_TRUE(value("ScreenDepth") == "16" || value("ScreenDepth") == "32");
  EXPECT_EQ(value("FullScreen"), "0");
  // Pressures read with "." whatever the locale.
  EXPECT_DOUBLE_EQ(orv::FloatOrZero(value("TMPressure")), 5.0);
  EXPECT_DOUBLE_EQ(orv::FloatOrZero(value("ChargingPressure")), 5.0);
  // Russian values are Windows-1251 bytes, not UTF-8.
  EXPECT_EQ(value("student"), orv::Utf8ToCp1251("Стажёр"));
  EXPECT_EQ(value("SceneryName"), orv::Utf8ToCp1251("<Нет>"));
}

TEST_F(DemoTexts, LanguageFilesHold200EntriesNumberedInOrder) {
  for (const char* file : {"lang/Russian.lng", "lang/English.lng"}) {
    SCOPED_TRACE(file);
    const auto lines = CrLfLines(file);
    ASSERT_EQ(lines.size(), 200u);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // The reader numbers entries by order and skips empty lines and ";" lines, so every line
      // must be an entry, and its number must match its place.
      EXPECT_TRUE(line.starts_with(std::to_string(i + 1) + ".")) << line;
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
      EXPECT_FALSE(EntryText(line).empty()) << line;
    }
    // The fixed scenario rows are stored as "SceneryName", which is read back up to a blank.
    for (int n : {52, 53, 54, 55}) EXPECT_EQ(EntryText(lines[n - 1]).find(' '), std::string::npos) << n;
  }
}

TEST_F(DemoTexts, RussianCaptionsAreCyrillicAndEnglishIsPlainText) {
  const auto ru = CrLfLines("lang/Russian.lng");
  const auto en = CrLfLines("lang/English.lng");
  ASSERT_EQ(ru.size(), 200u);
  ASSERT_EQ(en.size(), 200u);
  auto has_cyrillic = [](const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xC0; });
  };
  // The launcher's captions, without the links and the unused entries among them.
  for (int n = 6; n <= 64; ++n) {
    if (n == 36 || (n >= 57 && n <= 62)) continue;
    EXPECT_TRUE(has_cyrillic(EntryText(ru[n - 1]))) << ru[n - 1];
  }
  for (const auto& line : en) {
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << line;
  }
}

TEST_F(DemoTexts, LinkEntriesNameDocumentsOfTheDemoWorld) {
  for (const char* file : {"lang/Russian.lng", "lang/English.lng"}) {
    const auto lines = CrLfLines(file);
    ASSERT_EQ(lines.size(), 200u);
    for (int n : {36, 57, 58, 59}) {
      const std::string link = EntryText(lines[n - 1]);
      EXPECT_TRUE(fs::is_regular_file(Root() / link)) << file << " entry " << n << ": " << link;
    }
  }
}

// The hint line joins some entries as they stand (the braking hints on a red-yellow cab signal or
// when too fast, then "take off power"): each pair must read as two sentences, a full stop and a
// blank between them.
TEST_F(DemoTexts, HintEntriesJoinedByTheProgramReadAsSentences) {
  static const std::pair<int, int> kJoined[] = {{149, 151}, {150, 151}, {149, 152}, {150, 152}, {151, 152},
                                                {153, 155}, {154, 155}, {153, 156}, {154, 156}, {155, 156}};
  for (const char* file : {"lang/Russian.lng", "lang/English.lng"}) {
    const auto lines = CrLfLines(file);
    ASSERT_EQ(lines.size(), 200u);
    for (const auto& [first, next] : kJoined) {
      const std::string a = EntryText(lines[static_cast<size_t>(first - 1)]);
      const std::string b = EntryText(lines[static_cast<size_t>(next - 1)]);
      const std::string joined = a + b;
      EXPECT_TRUE(a.ends_with(". ") && !b.starts_with(' '))
          << file << " entries " << first << " and " << next << " join as \"" << orv::Cp1251ToUtf8(joined) << "\"";
    }
  }
}

}  // namespace

// Every generated file has one owning step: a second write of the same file, whatever the case
// or separator of its name, stops the generator instead of silently replacing the first.
TEST(DemoWorldOut, AFileWrittenTwiceIsAnError) {
  orvtest::TempDir dir;
  demoworld::Out out(dir.Path());
  out.Bytes("data/paper.bmp", "one");
  EXPECT_THROW(out.Bytes("Data\\Paper.BMP", "two"), std::runtime_error);
  EXPECT_THROW(out.Text("data/paper.bmp", "three\n"), std::runtime_error);
  EXPECT_EQ(orvtest::ReadFileBytes(dir.Path() / "data/paper.bmp"), "one");
  EXPECT_NO_THROW(out.Bytes("data/paper2.bmp", "four"));
}
