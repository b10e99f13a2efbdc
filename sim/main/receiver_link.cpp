#include "sim/main/receiver_link.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <vector>

#include "common/cp1251.h"

namespace {

constexpr const char* kReceiverTitle = "ORVSReceiver";
constexpr std::size_t kMinMessageLength = 11;

// The window found last time: checked first, so that the window list is walked only while the
// receiver is not known.
Window FoundWindow = 0;

// The X display of the engine's window (SDL's own connection); null without an SDL window.
Display* SdlDisplay() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// Windows may vanish while they are looked at: their errors are ignored for the lookup's length
// (the default handler would end the process).
class TXErrorsIgnored {
 public:
  explicit TXErrorsIgnored(Display* d) : display_(d) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreXError);
  }
  ~TXErrorsIgnored() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  TXErrorsIgnored(const TXErrorsIgnored&) = delete;
  TXErrorsIgnored& operator=(const TXErrorsIgnored&) = delete;

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

bool HasReceiverTitle(Display* d, Window w) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) != 0 && name != nullptr) {
    const bool match = std::strcmp(name, kReceiverTitle) == 0;
    XFree(name);
    if (match) return true;
  }
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool match = false;
  if (XGetWindowProperty(d, w, netName, 0, 16, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    match = type == utf8 && format == 8 && after == 0 &&
            std::string_view(reinterpret_cast<const char*>(data), count) == kReceiverTitle;
  }
  if (data != nullptr) XFree(data);
  return match;
}

// The children of a window, bottom to top; empty when it has none or is gone.
std::vector<Window> ChildrenOf(Display* d, Window w) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> list;
  if (XQueryTree(d, w, &root, &parent, &children, &count) != 0 && children != nullptr) {
    list.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return list;
}

// A top-level window with the receiver's title; a window manager's frame holds the client one
// level further down.
bool FindOnX11() {
  Display* d = SdlDisplay();
  if (d == nullptr) return false;
  TXErrorsIgnored guard(d);
  if (FoundWindow != 0 && HasReceiverTitle(d, FoundWindow)) return true;
  FoundWindow = 0;
  for (int screen = 0; screen < ScreenCount(d); ++screen) {
    for (Window top : ChildrenOf(d, RootWindow(d, screen))) {
      if (HasReceiverTitle(d, top)) {
        FoundWindow = top;
        return true;
      }
      for (Window client : ChildrenOf(d, top)) {
        if (HasReceiverTitle(d, client)) {
          FoundWindow = client;
          return true;
        }
      }
    }
  }
  return false;
}

bool ReadSdlClipboard(std::string& text) {
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  std::string_view view(utf8);
  // Enough bytes for one character more than a message may have: anything longer is refused
  // anyway, and a huge clipboard is not converted ten times a second.
  constexpr std::size_t kMaxBytes = 4 * (ReceiverTextMaxLength + 1);
  if (view.size() > kMaxBytes) view = view.substr(0, kMaxBytes);
  text = orv::Utf8ToCp1251(view);
  SDL_free(utf8);
  return true;
}

bool WriteSdlClipboard(std::string_view text) {
  return SDL_SetClipboardText(orv::Cp1251ToUtf8(text).c_str()) == 0;
}

bool IsModeCode(std::string_view code) {
  return code == "d9" || code == "k2" || code == "kz";
}

}  // namespace

TReceiverPlatform SystemReceiverPlatform() {
  return {&FindOnX11, &ReadSdlClipboard, &WriteSdlClipboard};
}

TReceiverPlatform ReceiverPlatform = SystemReceiverPlatform();

void UpdateReceiverLink() {
  if (!ReceiverPlatform.FindReceiverWindow()) {
    ReceiverPresent.store(0, std::memory_order_relaxed);
    return;
  }
  ReceiverPresent.store(1, std::memory_order_relaxed);
  std::string text;
  if (!ReceiverPlatform.ReadClipboard(text)) return;
  if (text.size() >= kMinMessageLength && text.size() <= ReceiverTextMaxLength) {
    const std::string_view mode = std::string_view(text).substr(0, 2);
    if (IsModeCode(mode)) {
      ReceiverText.Set(text);
      ReceiverMode.Set(mode);
    }
  }
  ReceiverPlatform.WriteClipboard(ReceiverReply.Get());
}

std::string TextCopy(std::string_view text, std::size_t first, std::size_t count) {
  if (first < 1 || first > text.size()) return {};
  return std::string(text.substr(first - 1, count));
}

void ResetReceiverLink() {
  ReceiverPresent.store(0, std::memory_order_relaxed);
  ReceiverMode.Clear();
  ReceiverText.Clear();
  ReceiverReply.Clear();
  FoundWindow = 0;
}
