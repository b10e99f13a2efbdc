#pragma once
// What the form asks of the system: starting programs, opening links, the newer-version
// question, the display modes and error messages. Production fills these from
// services_system.cpp; tests put recorders in their place.
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace orvantis {

struct DisplayMode {
  int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

struct LauncherServices {
  // Starts a program given by its full path, without arguments, in the working folder given;
  // does not wait. The result is not examined.
  std::function<void(const QString& program, const QString& workingFolder)> startProgram;
  // Hands a checked URL (web page or local document) to the desktop.
  std::function<void(const QUrl& url)> openUrl;
  // Asks, without blocking, whether a newer version exists; calls done later on this thread.
  std::function<void(const QString& server, std::function<void(bool newer)> done)> checkVersion;
  // The modes of the primary display, in the system's order.
  std::function<std::vector<DisplayMode>()> displayModes;
  // Shows an error text (UTF-8) to the user.
  std::function<void(const QString& text)> reportError;
  // The folder the launcher's program file lies in: the simulator is started from there, and
  // help documents must lie inside it.
  QString programFolder;
};

// The services of a real desktop session.
LauncherServices SystemServices();

}  // namespace orvantis
