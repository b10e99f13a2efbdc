// The launcher's readers: Settings.ini, the language file, locos.ini, the route's station list and
// a scenario's header (and a saved run's first line), as the form reads them at start and when a
// scenario is chosen. Parts: Settings.ini, locos.ini, start_kilometers.dat, the scenario, the
// language file.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <filesystem>

#include "fuzz/support.h"
#include "launcher/form.h"
#include "launcher/loco_table.h"
#include "launcher/settings_link.h"

namespace {

orvantis::LauncherServices Services() {
  orvantis::LauncherServices s;
  s.startProgram = [](const QString&, const QString&) {};
  s.openUrl = [](const QUrl&) {};
  s.reportError = [](const QString&) {};
  s.displayModes = [] { return std::vector<orvantis::DisplayMode>{{1024, 768, 32, 60}}; };
  s.checkVersion = [](const QString&, std::function<void(bool)>) {};
  s.programFolder = QString::fromStdString(std::filesystem::current_path().string());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::UseWorkFolder();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_launcher_files";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  // Logos and folders the form looks for; what it reads is the input's.
  for (const auto& row : orvantis::LocoNameTable) {
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::gray);
    img.save(QString::fromStdString(std::string(row.logo)), "JPG");
  }
  for (const char* f : {"data/chs7/002", "data/pass_wags/setA", "data/freight_wags/cargo1", "routes/f/scenaries"})
    std::filesystem::create_directories(f);
  // One form built before the inputs: Qt fills its font and style caches once, not per input.
  static const std::uint8_t warmUp[] = "Lang=Russian.lng";
  LLVMFuzzerTestOneInput(warmUp, sizeof warmUp - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = orvfuzz::Parts(data, size, 5);
  auto part = [&](std::size_t i, std::string_view otherwise) {
    return i < parts.size() ? std::string_view(parts[i]) : otherwise;
  };
  orvfuzz::WriteFile("Settings.ini", std::string(part(0, "")) + "\r\nRoutePath=f\r\nLang=Russian.lng\r\n");
  orvfuzz::WriteFile("locos.ini", part(1, parts[0]));
  orvfuzz::WriteFile("routes/f/start_kilometers.dat", part(2, parts[0]));
  orvfuzz::WriteFile("routes/f/scenaries/f.sc1", part(3, parts[0]));
  orvfuzz::WriteFile("routes/f/scenaries/saved.sc1", "f.sc1\r\n");
  orvfuzz::WriteFile("lang/Russian.lng", part(4, parts[0]));
  orvantis::ResetSettingsForTests();
  orvantis::TForm1 form(Services());
  try {
    form.FormCreate();
    for (const char* scenario : {"f.sc1", "saved.sc1"}) {
      const int i = form.ScenariesComboBox->findText(scenario);
      if (i < 0) continue;
      form.ScenariesComboBox->setCurrentIndex(i);
      form.ScenariesComboBoxChange();
    }
  } catch (const orvantis::LauncherError&) {
  }
  return 0;
}
