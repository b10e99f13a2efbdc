// The launcher on the demo world's own files: settings, language files, locos.ini and logos.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <iterator>

#include "common/cp1251.h"
#include "common/paths.h"
#include "launcher/loco_table.h"
#include "launcher/settings_link.h"
#include "tests/launcher/launcher_fixture.h"
#include "tools/demoworld/demoworld.h"

namespace {

struct Recorded {
  std::vector<QString> errors;
  std::vector<QUrl> opened;
  std::vector<QString> started;
};

orvantis::LauncherServices ServicesFor(Recorded& r, const QString& folder) {
  orvantis::LauncherServices s;
  s.startProgram = [&r](const QString& p, const QString&) { r.started.push_back(p); };
  s.openUrl = [&r](const QUrl& u) { r.opened.push_back(u); };
  s.reportError = [&r](const QString& t) { r.errors.push_back(t); };
  s.displayModes = [] { return std::vector<orvantis::DisplayMode>{}; };
  s.programFolder = folder;
  return s;
}

}  // namespace

TEST(LauncherDemoWorld, PreparesAndStartsARun) {
  launchertest::EnsureApp();
  orvantis::ResetSettingsForTests();
  orvtest::TempDir dir;
  demoworld::Out out(dir.Path());
  ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "SettingsIni", "LanguageFiles", "LauncherData"}));
  orvtest::ScopedCwd cwd(dir.Path());
  orv::ForgetResolvedFolders();
  const std::string before = orvtest::ReadFileBytes(dir.Path() / "Settings.ini");

  Recorded r;
  orvantis::TForm1 f(ServicesFor(r, QString::fromStdString(dir.Path().string())));
  ASSERT_TRUE(r.errors.empty()) << r.errors.front().toStdString();
  EXPECT_TRUE(f.FormFilled());
  EXPECT_EQ(f.ComboBox1->count(), 16);
  EXPECT_EQ(f.LangComboBox->currentText(), "Russian.lng");
  EXPECT_EQ(f.Button1->text(), QString::fromUtf8("Запуск тренажёра"));
  // The demo world opens on the M62, number 001: the start button alone drives it.
  EXPECT_EQ(f.LocomotiveType(), 1462);
  EXPECT_EQ(f.LocNumComboBox->currentText(), "001");

  // Every locomotive of the list has its logo and numbers.
  for (const auto& row : orvantis::LocoNameTable) {
    launchertest::Choose(f.ComboBox1, QString::fromStdString(std::string(row.name)));
    EXPECT_EQ(f.LocomotiveType(), row.code);
    EXPECT_EQ(f.LocNumComboBox->currentText(), "001") << row.name;
  }
  ASSERT_TRUE(r.errors.empty()) << r.errors.front().toStdString();

  f.Button4->click();  // the help document of the demo world, opened as a file URL
  ASSERT_EQ(r.opened.size(), 1u);
  EXPECT_TRUE(r.opened[0].isLocalFile());
  EXPECT_TRUE(r.opened[0].toLocalFile().endsWith("doc/ru/start.txt"));

  launchertest::Choose(f.ComboBox1, "CHS7");
  f.Button1->click();
  ASSERT_EQ(r.started.size(), 1u);
  const std::string after = orvtest::ReadFileBytes(dir.Path() / "Settings.ini");
  // Same lines in the same order, only values changed.
  auto keys = [](const std::string& text) {
    std::vector<std::string> k;
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t end = text.find("\r\n", pos);
      k.push_back(text.substr(pos, text.find('=', pos) - pos));
      pos = end + 2;
    }
    return k;
  };
  EXPECT_EQ(keys(after), keys(before));
  EXPECT_NE(after.find("LocomotiveType=822\r\n"), std::string::npos);
  EXPECT_NE(after.find("LocNum=001\r\n"), std::string::npos);
  EXPECT_NE(after.find(orv::Utf8ToCp1251("SceneryName=<Нет>\r\n")), std::string::npos);

  // The simulator's reader takes the file as written.
  orvantis::ReadSettingsFile();
  const orvantis::ReaderValues v = orvantis::CurrentReaderValues();
  EXPECT_EQ(v.LocomotiveType, 822);
  EXPECT_EQ(v.RoutePath, "demo");
  EXPECT_EQ(v.Route, 1);
  EXPECT_EQ(orvantis::SettingText("Lang"), "Russian.lng");
}

// The launcher makes every line of locos.ini and of the station file an entry: the demo's files
// hold only lines a user can choose, in both languages and both directions.
TEST(LauncherDemoWorld, ListsHoldOnlyChoosableEntries) {
  launchertest::EnsureApp();
  orvtest::TempDir dir;
  demoworld::Out out(dir.Path());
  ASSERT_TRUE(demoworld::RunSteps(out, {"Folders", "SettingsIni", "LanguageFiles", "LauncherData", "RouteTrack"}));
  orvtest::ScopedCwd cwd(dir.Path());
  for (const char* lang : {"Russian.lng", "English.lng"}) {
    SCOPED_TRACE(lang);
    orvantis::ResetSettingsForTests();
    orv::ForgetResolvedFolders();
    std::string settings = orvtest::ReadFileBytes(dir.Path() / "Settings.ini");
    const std::size_t at = settings.find("\r\nLang=") + 2;
    ASSERT_NE(at, std::string::npos + 2);
    settings.replace(at, settings.find("\r\n", at) - at, std::string("Lang=") + lang);
    std::ofstream(dir.Path() / "Settings.ini", std::ios::binary) << settings;
    Recorded r;
    orvantis::TForm1 f(ServicesFor(r, QString::fromStdString(dir.Path().string())));
    ASSERT_TRUE(r.errors.empty()) << r.errors.front().toStdString();

    ASSERT_EQ(f.ComboBox1->count(), static_cast<int>(std::size(orvantis::LocoNameTable)));
    for (int i = 0; i < f.ComboBox1->count(); ++i) {
      const std::string name = f.ComboBox1->itemText(i).toStdString();
      EXPECT_NE(orvantis::FindLocoByName(name), nullptr) << "locomotive entry " << i << " \"" << name << "\"";
    }

    for (int direction : {0, 1}) {
      launchertest::Choose(f.RouteComboBox, direction);
      ASSERT_EQ(f.StationsComboBox->count(), 4);
      for (int i = 0; i < f.StationsComboBox->count(); ++i) {
        const QString entry = f.StationsComboBox->itemText(i);
        const QStringList words = entry.split(' ');
        EXPECT_FALSE(entry.startsWith('[')) << entry.toStdString();
        ASSERT_GE(words.size(), 3) << entry.toStdString();
        bool first = false, second = false;
        words[1].toInt(&first);
        words[2].toInt(&second);
        EXPECT_TRUE(first && second) << "\"" << entry.toStdString() << "\": the start ordinates are numbers";
        // Choosing it fills the start field with its ordinate for the direction.
        launchertest::Choose(f.StationsComboBox, i);
        EXPECT_EQ(f.StartKMEdit->text(), words[1 + direction]) << entry.toStdString();
      }
    }
  }
}
