#include "common/msgbox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/cp1251.h"

namespace orv {

bool DialogsDisabled() {
  const char* v = std::getenv("VEXTREL_NO_DIALOGS");
  return v && std::strcmp(v, "1") == 0;
}

void ShowMessageBox(std::string_view caption, std::string_view text, MessageKind kind) {
  std::string c = Cp1251ToUtf8(caption);
  std::string t = Cp1251ToUtf8(text);
  if (!DialogsDisabled()) {
    Uint32 flags = kind == MessageKind::Error     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr) == 0) return;
  }
  // No dialog wanted, or none could be shown (no display): the text must still reach someone.
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
}

}  // namespace orv
