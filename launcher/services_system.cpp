// The services of a real desktop session.
#include <SDL.h>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>

#include "common/msgbox.h"
#include "launcher/services.h"
#include "launcher/text.h"
#include "launcher/version_check.h"

namespace orvantis {

namespace {

// Every failure shortens the list instead of raising an error, so callers must accept an empty
// one.
std::vector<DisplayMode> SdlDisplayModes() {
  std::vector<DisplayMode> modes;
  // Only the mode list is wanted: SDL must not take over the launcher's signals.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return modes;
  // The count is negative on an SDL error; the loop then does not run.
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) break;
    modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
  }
  // Balances the successful SDL_InitSubSystem above; SDL counts these calls per subsystem.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return modes;
}

}  // namespace

// Fills every member except programFolder, which stays empty until the caller sets it.
LauncherServices SystemServices() {
  LauncherServices s;
  s.startProgram = [](const QString& program, const QString& folder) { QProcess::startDetached(program, {}, folder); };
  s.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  s.checkVersion = [](const QString& server, std::function<void(bool)> done) {
    AskForNewerVersion(server, 5000, std::move(done));
  };
  s.displayModes = SdlDisplayModes;
  s.reportError = [](const QString& text) {
    // With dialogs disabled the text goes through the shared message routine, converted back to
    // Windows-1251; the Qt box would wait for a click.
    if (orv::DialogsDisabled()) {
      orv::ShowMessageBox("Orvantis", FromQ(text));
      return;
    }
    QMessageBox::critical(nullptr, "Orvantis", text);
  };
  return s;
}

}  // namespace orvantis
