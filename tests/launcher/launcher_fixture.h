#pragma once
// A small world for the launcher form: Settings.ini, two language files, locos.ini, logos,
// numbers folders, wagon sets, a route with stations and scenarios. Services are recorders.
#include <QString>
#include <QUrl>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launcher/form.h"
#include "tests/support/tempdir.h"

namespace launchertest {

// Creates the application object once (offscreen platform).
void EnsureApp();

// The Settings.ini of the fixture as UTF-8 lines (written as Windows-1251 with CR LF).
std::vector<std::string> DefaultSettingsLines();

struct Recorder {
  std::vector<std::pair<QString, QString>> started;  // program, working folder
  std::vector<QUrl> opened;
  std::vector<QString> errors;
  std::vector<QString> versionServers;
  std::function<void(bool)> pendingVersionAnswer;
  std::vector<orvantis::DisplayMode> modes;
};

using Settings = std::map<std::string, std::string>;

class World {
 public:
  // Lines replace or add keys of the default Settings.ini: {"Lang", "English.lng"}.
  explicit World(const std::map<std::string, std::string>& overrides = {}, bool withLocos = true);
  ~World();

  const std::filesystem::path& Root() const { return dir_.Path(); }
  void WriteUtf8(const std::string& rel, const std::string& utf8Text);  // CR LF, Windows-1251
  std::string SettingsBytes() const;
  std::string SettingsValue(const std::string& key) const;  // last line of the key, UTF-8

  orvantis::LauncherServices Services();
  orvantis::TForm1& Form();  // created on first use
  Recorder rec;

 private:
  orvtest::TempDir dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
  std::unique_ptr<orvantis::TForm1> form_;
};

// Chooses an entry of a list as the user does.
void Choose(QComboBox* box, int index);
void Choose(QComboBox* box, const QString& text);
// Types into the locomotive list.
void TypeLoco(orvantis::TForm1& f, const QString& text);

}  // namespace launchertest
