// Orvantis, the launcher: one form to prepare a run, which writes Settings.ini and starts the
// simulator.
#include <QApplication>
#include <QNetworkProxyFactory>

#include "launcher/form.h"
#include "launcher/services.h"

// The program's main block: the form is filled when it is made and writes the settings back
// when it is closed.
static int RunLauncher(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvantis");
  // The form is laid out in pixels: one style everywhere keeps its controls' margins, and so the
  // room left for their captions, what the layout was measured with.
  QApplication::setStyle("Fusion");
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  orvantis::LauncherServices services = orvantis::SystemServices();
  services.programFolder = QCoreApplication::applicationDirPath();
  orvantis::TForm1 form(std::move(services));
  form.show();
  return app.exec();
}

int main(int argc, char** argv) {
  return RunLauncher(argc, argv);
}
